// What a loaded library or plug-in can ask its platform about the modules of
// its own process: the file a module was loaded from, and an exported symbol
// of a module that is already loaded. A module is named by the address of
// anything inside it (a function it exports), so that the caller finds the
// very module it runs with, wherever the system found it.
#pragma once

#include <filesystem>

namespace qplatform {

// The file of the module that holds address; empty when the system cannot
// tell.
std::filesystem::path module_file(const void* address);

// The symbol the module that holds address exports under name, looked up
// without loading anything; NULL when it exports none.
void* module_symbol(const void* address, const char* name);

} // namespace qplatform
