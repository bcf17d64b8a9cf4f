// What the fuzz targets share: the plug-ins loaded into the host layer, the
// object a target drives, a fuzz input read as lines of script atoms and as
// messages sent to that object, and the checks every input must pass (no
// host memory block and no dictionary reference left behind).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// An object of the class that serves every input of a target: created with
// no arguments once the plug-ins are loaded, and settled. Aborts when it
// cannot be created.
t_object* new_settled_object(const char* class_name, const char* name);

// A line read as a message: its selector and its atoms, the selector first.
struct Message {
    std::string_view selector;
    std::vector<t_atom> atoms;
};

// The line as a message; none when it does not lex, is empty, is a "sysmem N"
// line (which arms the fault) or does not start with a symbol.
std::optional<Message> message_of(std::string_view line);

// Sends the message's arguments to the object under its selector, then lets
// the library settle.
void send(t_object* obj, const Message& message);

// Aborts, so that the fuzzer reports the input, when a host memory block or a
// reference on the dictionary registered as `dict` is left over.
void check_nothing_left(const char* dict = nullptr);

// "sysmem N" arms the host memory fault for the N-th request from now; true
// when the line was such a command.
bool memory_fault_line(const std::vector<t_atom>& atoms);

} // namespace qtest
