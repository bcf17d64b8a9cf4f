// What a host program needs of its platform: loading a plug-in module and
// finding its entry point, and whether standard input is a terminal.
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

bool stdin_is_terminal();

} // namespace qplatform
