/* Export and import markings for the project's shared libraries and plug-in
 * modules. This is the only header that knows which platform it is built for. */
#ifndef QUORBIT_PLATFORM_H
#define QUORBIT_PLATFORM_H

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

/* The file suffix the host gives plug-in modules on this platform. */
#if defined(_WIN32)
#define QUORBIT_PLUGIN_SUFFIX ".mxe64"
#else
#define QUORBIT_PLUGIN_SUFFIX ".so"
#endif

#endif
