// "Did you mean": the known name closest to a mistyped one, for the hints
// quorbit-sim gives on standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qsim {

// The name among names nearest to word, when it is near enough to be a
// likely slip: the simulated library's closest_name (quorbitsim.h), which
// the rig object's refusals use too.
std::optional<std::string> closest_name(std::string_view word,
                                        const std::vector<std::string>& names);

// The first of names that ends in word after an underscore, case ignored
// ("grb" for LED_COLOR_ORDER_GRB): a name given without its type's prefix.
std::optional<std::string> name_ending_in(std::string_view word,
                                          const std::vector<std::string>& names);

} // namespace qsim
