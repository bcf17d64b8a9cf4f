#include "suggest.h"

#include "quorbitsim.h"

namespace qsim {

std::optional<std::string> closest_name(std::string_view word,
                                        const std::vector<std::string>& names) {
    return qlib::closest_name(word, names);
}

} // namespace qsim
