// Atoms as the host prints them in its output: a float as the shortest text
// that reads back as the same number, a symbol bare or double-quoted so that
// it reads back as itself, control characters escaped. Shared by quorbit-sim
// and the simulated library, which joins a rig object's atoms into a text
// the same way.
#pragma once

#include <string>
#include <string_view>

namespace qtext {

// The white space that separates atoms.
inline bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Where the first character at or after i that is no white space stands
// (text.size() when there is none).
inline std::size_t skip_space(std::string_view text, std::size_t i) {
    while (i < text.size() && is_space(text[i]))
        i++;
    return i;
}

// How a bare token reads: as a long (decimal digits, an optional sign), as a
// float (with a point or an exponent), or as neither (a symbol).
enum class NumberForm { none, integer, real };
NumberForm number_form(std::string_view token);

std::string format_float(double v);
// A symbol as it reads back: bare, or double-quoted when it would not (its
// control characters then written as \n, \r, \t or \xHH).
std::string format_symbol(std::string_view text);
// The text with every control character (below 0x20, and 0x7f) written as
// \n, \r, \t or \xHH, so that it stays on one output line.
std::string escape_controls(std::string_view text);

} // namespace qtext
