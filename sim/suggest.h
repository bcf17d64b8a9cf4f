// "Did you mean": the known name closest to a mistyped one, for the hints
// quorbit-sim gives on standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qsim {

// The name among names nearest to word by edits (a character inserted,
// removed, replaced, or two neighbours swapped; case ignored), when it is near
// enough to be a likely slip: at most one edit for every three characters of
// word, and at least one. The first of equally near names; none when nothing
// is near or word is itself a name.
std::optional<std::string> closest_name(std::string_view word,
                                        const std::vector<std::string>& names);

// The first of names that ends in word after an underscore, case ignored
// ("grb" for LED_COLOR_ORDER_GRB): a name given without its type's prefix.
std::optional<std::string> name_ending_in(std::string_view word,
                                          const std::vector<std::string>& names);

} // namespace qsim
