// What a host program needs of its platform: loading a plug-in module and
// finding its entry point, where its own executable is, whether standard
// input is a terminal, and standard output that writes its bytes as they are.
#pragma once

#include <string>

namespace qplatform {

using PluginMain = int (*)(void);

struct LoadedModule {
    void* handle = nullptr;
    PluginMain main = nullptr;
    std::string error; // the system's reason, when handle or main is missing
};

// Loads the module at path (kept loaded for the life of the process) and looks
// up its exported "main".
LoadedModule load_plugin_module(const std::string& path);

// The folder of the running program's executable; empty when the system
// cannot tell.
std::string executable_folder();

bool stdin_is_terminal();

// Standard output writes "\n" as itself, never as "\r\n", so that what a
// program prints is the same on every platform.
void stdout_binary_mode();

} // namespace qplatform
