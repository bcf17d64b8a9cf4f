/*
 * Finds known names for a mistyped word: one search is handed to the library, the other compares
 * name endings here.
 */
#include "suggest.h"

#include <algorithm>
#include <cctype>

#include "quorbitsim.h"

namespace qsim {

namespace {

char lower(char c) {
    // std::tolower is undefined for negative values, which a plain char can hold.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

std::optional<std::string> closest_name(std::string_view word,
                                        const std::vector<std::string>& names) {
    return qlib::closest_name(word, names);
}

std::optional<std::string> name_ending_in(std::string_view word,
                                          const std::vector<std::string>& names) {
    if (word.empty())
        return std::nullopt;
    for (const std::string& name : names) {
        // The size test comes first so that the unsigned index cannot wrap. For "grb",
        // LED_COLOR_ORDER_GRB has 19 characters, so index 15 must be '_'.
        if (name.size() <= word.size() || name[name.size() - word.size() - 1] != '_')
            continue;
        const std::string_view end = std::string_view(name).substr(name.size() - word.size());
        if (std::equal(end.begin(), end.end(), word.begin(),
                       [](char a, char b) { return lower(a) == lower(b); }))
            return name;
    }
    return std::nullopt;
}

} // namespace qsim
