// What the fuzz targets share: the plug-ins loaded into the host layer, a
// fuzz input read as lines of script atoms, and the checks every input must
// pass (no host memory block and no dictionary reference left behind).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host_api.h"

namespace qtest {

// Loads the three plug-in modules of the build and drops all output (once).
void load_plugins();

// The input as lines.
std::vector<std::string_view> lines_of(const uint8_t* data, std::size_t size);

// A line's atoms as a message box would make them; empty when it does not lex.
std::vector<t_atom> atoms_of(std::string_view line);

// Lets the simulated library run what is due (completions, attaches).
void settle();

// Aborts, so that the fuzzer reports the input, when a host memory block or a
// reference on the dictionary registered as `dict` is left over.
void check_nothing_left(const char* dict = nullptr);

// "sysmem N" arms the host memory fault for the N-th request from now; true
// when the line was such a command.
bool memory_fault_line(const std::vector<t_atom>& atoms);

} // namespace qtest
