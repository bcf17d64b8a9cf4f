/*
 * Checks closest_name: a word one slip away from a listed name brings back that name, while a word
 * too far off, an empty word or an exact name brings back nothing.
 */
#include <gtest/gtest.h>

#include "suggest.h"

using qsim::closest_name;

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

} // namespace
