// The build's plug-ins, as the unit tests and the fuzz targets load
// them: each module from the plug-in folder, its main run once per process.
#pragma once

#include <string>

#include "host_platform.h"
#include "quorbit_classes.h"

namespace qtest {

// Loads the plug-in modules from dir and runs each one's main, on the
// first call only: "" when every module loaded and its main returned 0, else
// what went wrong with the first one that did not.
inline std::string load_build_plugins(const std::string& dir) {
    static const std::string outcome = [&] {
        for (const char* cls : quorbit_classes) {
            const std::string path = dir + "/" + cls + QUORBIT_PLUGIN_SUFFIX;
            const qplatform::LoadedModule m = qplatform::load_plugin_module(path);
            if (!m.main)
                return "cannot load " + path + ": " + m.error;
            if (const int status = m.main(); status != 0)
                return std::string(cls) + ": main returned " + std::to_string(status);
        }
        return std::string();
    }();
    return outcome;
}

} // namespace qtest
