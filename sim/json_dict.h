// The `dict` command's JSON text made into a host dictionary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host_api.h"

namespace qsim {

// Parses one JSON object (white space and a trailing # comment may follow) and
// builds a new host dictionary from it: members become keys; integers longs,
// numbers with a fraction or exponent floats, strings symbols, true and false
// the longs 1 and 0; an array gives the key its elements as atoms; an object
// (as a member's value or an array element) becomes an object atom holding a
// dictionary, and an array inside an array an object atom holding an atom
// array. Returns NULL and sets *error when the text is no such object.
t_dictionary* json_to_dictionary(std::string_view text, std::string* error);

// Walks JSON text passing over its strings (quotes and escapes included):
// calls visit(c) for every other character until visit returns true, and
// returns where it stopped (text.size() when it never did).
template <class Visit> std::size_t scan_outside_strings(std::string_view text, Visit visit) {
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                i++;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (visit(c)) {
            return i;
        }
    }
    return text.size();
}

} // namespace qsim
