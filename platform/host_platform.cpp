#include "host_platform.h"

#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace quorbit {

LoadedModule load_plugin_module(const std::string& path) {
    LoadedModule m;
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (!h) {
        m.error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return m;
    }
    m.handle = reinterpret_cast<void*>(h);
    m.main = reinterpret_cast<PluginMain>(reinterpret_cast<void*>(GetProcAddress(h, "main")));
#else
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        m.error = why ? why : ("cannot load " + path);
        return m;
    }
    m.handle = h;
    m.main = reinterpret_cast<PluginMain>(dlsym(h, "main"));
#endif
    if (!m.main)
        m.error = path + " exports no main";
    return m;
}

bool stdin_is_terminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(0) != 0;
#endif
}

void stdout_binary_mode() {
#if defined(_WIN32)
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

} // namespace quorbit
