// quorbit-sim's runner with the plug-ins loaded: which lines make a --strict
// run fail, the hints a person gets on standard error, and plug-in files that
// cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quorbit_platform.h"
#include "session.h"

using qtest::Lines;
using qtest::Session;

namespace {

class RunnerTest : public qtest::PluginFixture {};

// Errors of plug-ins and of messages the host could not deliver count; other
// output, host notes on standard error and errorevent outputs do not.
TEST_F(RunnerTest, StrictCountsErrorLinesAndNothingElse) {
    const std::pair<const char*, bool> cases[] = {
        {"new l QuorbitLEDArray\nl getHubPortCount\nsim get l HubPort\nstats\ntime\n"
         "echo error l: not a post\nsim error l 3 overheat\nnew far QuorbitLEDArray hubport=5",
         false},
        {"new l QuorbitLEDArray\nl setGamma 9", true}, // error l: setGamma failed: ...
        {"new l QuorbitLEDArray\nl frobnicate", true}, // doesn't understand
        {"new l QuorbitLEDArray\nl setGamma", true},   // bad arguments
        {"new l QuorbitLamp", true},                   // no such object
        {"sim fail QuorbitLEDArray_create 5\nnew l QuorbitLEDArray", true}, // new l failed
    };
    for (const auto& [script, counted] : cases) {
        SCOPED_TRACE(script);
        Session s;
        s.run(script);
        EXPECT_EQ(s.printed_errors(), counted);
    }
}

// A bad line says what it expected on standard output; the closest name, and
// for a property every name the command takes, go to the hints.
TEST_F(RunnerTest, RefusedLinesHintAtTheClosestName) {
    Session s;
    s.run("new lamp QuorbitLEDArray");
    struct Case {
        const char* line;
        Lines out;
        Lines hints; // a hint ending in ':' is a list, compared up to there
    };
    const Case cases[] = {
        {"wiat 100",
         {"host: line 2: wiat is neither a command nor an object name"},
         {"host: line 2: did you mean wait?"}},
        {"lmap getAttached",
         {"host: line 3: lmap is neither a command nor an object name"},
         {"host: line 3: did you mean lamp?"}},
        {"zzzz", {"host: line 4: zzzz is neither a command nor an object name"}, {}},
        {"sim get lmap Gamma",
         {"host: line 5: unknown object lmap"},
         {"host: line 5: did you mean lamp?"}},
        {"sim rigg",
         {"host: line 6: unknown sim command rigg"},
         {"host: line 6: did you mean rig?"}},
        {"sim fail Quorbit_getHubPrt 5",
         {"host: line 7: sim fail: the library has no function Quorbit_getHubPrt"},
         {"host: line 7: did you mean Quorbit_getHubPort?"}},
        {"sim set lamp Gama 2",
         {"host: line 8: sim set: QuorbitLEDArray channel has no property Gama"},
         {"host: line 8: did you mean Gamma?",
          "host: line 8: sim set takes these properties of lamp:"}},
        {"sim set lamp Attached 1",
         {"host: line 9: sim set: Attached is a state the library keeps itself and cannot be set"},
         {"host: line 9: sim set takes these properties of lamp:"}},
        {"sim get lamp Atached",
         {"host: line 10: sim get: QuorbitLEDArray channel has no property Atached"},
         {"host: line 10: did you mean Attached?",
          "host: line 10: sim get takes these properties of lamp:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(s.run_failing(c.line), c.out);
        Lines hints = s.take_hints();
        ASSERT_EQ(hints.size(), c.hints.size());
        for (std::size_t i = 0; i < hints.size(); i++) {
            if (c.hints[i].back() != ':') {
                EXPECT_EQ(hints[i], c.hints[i]);
                continue;
            }
            // The list: every name once, the states only for sim get.
            EXPECT_EQ(hints[i].rfind(c.hints[i] + " ", 0), 0u) << hints[i];
            const bool get = c.hints[i].find("sim get") != std::string::npos;
            EXPECT_NE(hints[i].find(" Gamma "), std::string::npos);
            EXPECT_NE(hints[i].find(" ChannelPersistence "), std::string::npos);
            EXPECT_EQ(hints[i].find(" Attached ") != std::string::npos, get) << hints[i];
        }
    }
}

// An object whose addressing fits no channel of the rig gets one note on
// standard error when it is created; one that fits a taken channel does not.
TEST_F(RunnerTest, CreationNotesAddressingThatMatchesNoDevice) {
    Session s;
    EXPECT_EQ(s.run("new far QuorbitMotorPositionController serialnumber=1 hubport=3\n"
                    "new led QuorbitLEDArray\nnew led2 QuorbitLEDArray @hubport 1"),
              Lines{"led[0] attach"});
    EXPECT_EQ(s.take_hints(), (Lines{"host: far: no device matches serialnumber=1 hubport=3 "
                                     "channel=-1 (see sim rig)"}));
}

// A plug-in file that is there but is no module, or has no main, is named
// with the system's reason, each time a new object asks for its class.
TEST_F(RunnerTest, PluginsThatCannotBeLoadedAreNamedWithTheSystemsReason) {
    Session s(false, QUORBIT_UNLOADABLE_DIR);
    const std::string dir = QUORBIT_UNLOADABLE_DIR;
    for (const char* cls : {"QuorbitBroken", "QuorbitNoMain", "QuorbitBroken"}) {
        SCOPED_TRACE(cls);
        const Lines out = s.run(std::string("new a ") + cls);
        ASSERT_EQ(out.size(), 1u);
        const std::string file =
            (std::filesystem::path(dir) / (std::string(cls) + QUORBIT_PLUGIN_SUFFIX)).string();
        const std::string prefix = std::string("host: ") + cls + ": cannot load " + file + ": ";
        ASSERT_EQ(out[0].rfind(prefix, 0), 0u) << out[0];
        const std::string reason = out[0].substr(prefix.size());
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(reason.find(dir), std::string::npos) << "the path twice: " << reason;
    }
    EXPECT_EQ(s.run("new a QuorbitNothing"), Lines{"host: QuorbitNothing: no such object"});
    EXPECT_TRUE(s.printed_errors());
}

} // namespace
