// The `dict` command's JSON text made into a host dictionary.
#pragma once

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

} // namespace qsim
