// The system's module loader, for the platform sources that load a module or
// look one up: LoadLibrary and its kin on Windows, dlopen and its kin
// elsewhere.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif
