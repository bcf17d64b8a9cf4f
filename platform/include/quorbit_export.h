/* Declaration markings for the project's shared libraries and plug-in modules:
 * export and import, C linkage, and the printf format check. The one header of the
 * plug-in facing interfaces that knows which compiler and platform it is
 * built for. */
#ifndef QUORBIT_EXPORT_H
#define QUORBIT_EXPORT_H

/* A C interface's declarations, with C linkage when read as C++. */
#ifdef __cplusplus
#define QUORBIT_BEGIN_C extern "C" {
#define QUORBIT_END_C   }
#else
#define QUORBIT_BEGIN_C
#define QUORBIT_END_C
#endif

#if defined(_WIN32)
#define QUORBIT_EXPORT __declspec(dllexport)
#define QUORBIT_IMPORT __declspec(dllimport)
#else
#define QUORBIT_EXPORT __attribute__((visibility("default")))
#define QUORBIT_IMPORT
#endif

/* Format checks for printf-style functions. MinGW's C++ runtime formats with
 * its own C99 printf (%zu, %lld), which "gnu_printf" describes; its "printf"
 * means the older system one without them. */
#if defined(__MINGW32__)
#define QUORBIT_PRINTF(fmt_index, first_arg)                                                       \
    __attribute__((format(gnu_printf, fmt_index, first_arg)))
#elif defined(__GNUC__)
#define QUORBIT_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#else
#define QUORBIT_PRINTF(fmt_index, first_arg)
#endif

#endif
