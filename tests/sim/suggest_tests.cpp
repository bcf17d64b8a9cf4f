#include <gtest/gtest.h>

#include "suggest.h"

using qsim::closest_name;
using qsim::name_ending_in;

namespace {

TEST(Suggest, NamesTheNearestSlipAndNothingFarOff) {
    const std::vector<std::string> commands = {"new",   "free", "dict",  "wait", "echo",
                                               "trace", "time", "stats", "refs", "sim"};
    const std::pair<const char*, const char*> cases[] = {
        {"wiat", "wait"},   // two neighbours swapped
        {"tim", "time"},    // a character left out
        {"Stats", "stats"}, // case ignored
        {"frees", "free"},  // one too many
        {"trcae", "trace"},
    };
    for (const auto& [word, near] : cases)
        EXPECT_EQ(closest_name(word, commands), std::optional<std::string>(near)) << word;
    for (const char* far : {"lamp", "zzzz", "", "wait"}) // "wait" is a name itself
        EXPECT_EQ(closest_name(far, commands), std::nullopt) << far;
    // Both names lie near the word, one letter missing for the first and six for the second, and
    // the nearer must win.
    EXPECT_EQ(closest_name("Quorbit_getHubPrt", {"Quorbit_getHubPort", "Quorbit_getHubPortCount"}),
              "Quorbit_getHubPort");
}

// A value name given without its type's prefix: whole words after an
// underscore, case ignored, the first such name of the list.
TEST(Suggest, FindsTheNameThatEndsInTheWordsGiven) {
    const std::vector<std::string> orders = {"LED_COLOR_ORDER_RGB", "LED_COLOR_ORDER_GRB",
                                             "LED_COLOR_ORDER_GRBW"};
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"GRB", "LED_COLOR_ORDER_GRB"},
        {"grbw", "LED_COLOR_ORDER_GRBW"},
        {"ORDER_RGB", "LED_COLOR_ORDER_RGB"},
        {"RB", std::nullopt},                  // not a whole word
        {"LED_COLOR_ORDER_GRB", std::nullopt}, // the whole name
        {"", std::nullopt},
    };
    for (const auto& [word, name] : cases)
        EXPECT_EQ(name_ending_in(word, orders), name) << word;
}

} // namespace
