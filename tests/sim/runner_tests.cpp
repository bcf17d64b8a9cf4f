// quorbit-sim's runner with the plug-ins loaded: which lines make a --strict
// run fail, the hints a person gets on standard error, plug-in files that
// cannot be loaded, the host memory fault a script arms with "sysmem fail N",
// the sweep of that fault over every host memory request of a script that
// takes every buffer path, and the line that ends a run being the last one
// printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_control.h"
#include "quorbitsim.h"
#include "runner.h"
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
         {"host: line 6: did you mean rig?", "host: line 6: the sim commands:"}},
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
        // The list of sim commands after an unknown one has its own test.
        if (std::string_view(c.line).starts_with("sim rigg"))
            hints.resize(std::min(hints.size(), c.hints.size()));
        ASSERT_EQ(hints.size(), c.hints.size());
        for (std::size_t i = 0; i < hints.size(); i++) {
            if (c.hints[i].back() != ':' || c.hints[i].ends_with("commands:")) {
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
// standard error when it is created; one that fits only taken channels is
// told which objects hold them, and gets its channel once they let it go.
TEST_F(RunnerTest, CreationNotesAddressingThatMatchesNoDeviceOrATakenOne) {
    Session s;
    EXPECT_EQ(s.run("new far QuorbitMotorPositionController serialnumber=1 hubport=3\n"
                    "new led QuorbitLEDArray\nnew led2 QuorbitLEDArray @hubport 1"),
              Lines{"led[0] attach"});
    EXPECT_EQ(
        s.take_hints(),
        (Lines{"host: far: no device matches serialnumber=1 hubport=3 channel=-1 (see sim rig)",
               "host: led2: the channel it matches is held by led; it attaches once led lets "
               "it go (see sim rig)"}));
    EXPECT_EQ(s.run("free led"), Lines{"led2[0] attach"});
    // A channel that is free but detached is waited for: no note.
    EXPECT_EQ(s.run("sim detach led2\nfree led2\nnew led3 QuorbitLEDArray"),
              Lines{"led2[0] detach"});
    EXPECT_EQ(s.take_hints(), Lines{});
}

// A name whose creation failed is recalled by each later line that names it,
// until an object is created under it.
TEST_F(RunnerTest, ALineNamingAFailedCreationRecallsIt) {
    Session s;
    s.run("sim fail QuorbitLEDArray_create 5\nnew led QuorbitLEDArray\nnew m QuorbitLamp");
    s.take_hints();
    const std::pair<const char*, const char*> cases[] = {
        {"led getDeviceName", "host: line 4: led was not created: its new on line 2 failed"},
        {"free m", "host: line 5: m was not created: its new on line 3 failed"},
        {"sim get led Gamma", "host: line 6: led was not created: its new on line 2 failed"},
    };
    for (const auto& [line, recalled] : cases) {
        SCOPED_TRACE(line);
        s.run_failing(line);
        EXPECT_EQ(s.take_hints(), Lines{recalled});
    }
    s.run("new led QuorbitLEDArray\nfree led");
    s.run_failing("led getDeviceName");
    EXPECT_EQ(s.take_hints(), Lines{});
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

TEST_F(RunnerTest, SysmemFailRefusesTheNthHostMemoryRequestOnce) {
    Session s;
    s.run("new l QuorbitLEDArray");
    // Each setLEDs asks for one block: the second one from now is refused.
    EXPECT_EQ(s.run("sysmem fail 2\nl setLEDs 0 0 1 1 1 1\nl setLEDs 0 0 1 1 1 1\n"
                    "l setLEDs 0 0 1 1 1 1"),
              (Lines{"error l: setLEDs: Memory allocation failed for color array."}));
    // 0 cancels a pending fault.
    EXPECT_EQ(s.run("sysmem fail 1\nsysmem fail 0\nl setLEDs 0 0 1 1 1 1"), Lines{});
    // The record and the outlets of a new object are host memory too.
    for (const char* n : {"1", "2", "3"})
        EXPECT_EQ(s.run(std::string("sysmem fail ") + n + "\nnew m QuorbitLEDArray"),
                  (Lines{"host: new m failed"}))
            << n;
    for (const char* line : {"sysmem fail", "sysmem fail -1", "sysmem fail x", "sysmem 1",
                             "sysmem fail 1 2", "sysmem fail 1.5"})
        EXPECT_EQ(s.run_failing(line).size(), 1u) << line;
    EXPECT_EQ(s.run("stats"), (Lines{"host: sysmem 0"}));
}

// One step of the sweep's script: its lines, whether it asks the host for
// memory, and the object it creates (a refused request there leaves no object
// for the later steps).
struct Step {
    const char* lines;
    bool allocates = true;
    const char* creates = nullptr;
};

// Every buffer path of the plug-ins: the records and outlets of two objects,
// the LED colours and the animation pattern, each transfer's send, receive
// and reply buffers, and the error reporter's detail text, on the host's
// thread and in a completion on a library thread.
const Step sweep_steps[] = {
    {"new led QuorbitLEDArray", true, "led"},
    {"new da QuorbitDataAdapter", true, "da"},
    {"dict chase {\"pattern\": [{\"r\": 255}, {\"g\": 255}], \"startAddress\": 0, \"endAddress\": "
     "3, \"time\": 100, \"animationType\": \"LED_ANIMATION_TYPE_FORWARD_SCROLL\"}",
     false},
    {"led setLEDs 0 3 1 2 3 4 5 6 7 8"},
    {"led setAnimation 1 chase"},
    {"sim fail QuorbitLEDArray_setAnimation 12 \"animation memory is full\"\n"
     "led setAnimation 1 chase"},
    {"da sendPacket 1 2"},
    {"da sendPacketAsync 1 2\nwait 1"},
    {"da sendPacketWaitResponse 1 2"},
    {"da i2cSendReceive 80 32 1 2 2"},
    {"da i2cSendReceive 80 2"},
    {"da i2cComplexTransaction 80 s1r2 16"},
    {"sim fail QuorbitDataAdapter_sendPacket 5 \"bus fault\"\nda sendPacket 7"},
    {"sim fail QuorbitDataAdapter_sendPacket_async 5 \"bus busy\"\nda sendPacketAsync 7\nwait 1"},
    {"free led", false},
    {"free da", false},
    {"stats\nrefs chase", false},
};

struct StepRun {
    Lines output;
    long requests = 0; // host memory requests the step made
};

std::vector<StepRun> run_sweep_script(Session& s) {
    std::vector<StepRun> runs;
    for (const Step& step : sweep_steps) {
        StepRun r;
        const long before = qhost::sysmem_allocations();
        std::istringstream lines(step.lines);
        std::string line;
        while (std::getline(lines, line)) {
            bool ran = false;
            Lines out = s.run_either(line, &ran);
            r.output.insert(r.output.end(), out.begin(), out.end());
        }
        r.requests = qhost::sysmem_allocations() - before;
        runs.push_back(r);
    }
    return runs;
}

bool is_failure_text(const std::string& line) {
    return line.rfind("error ", 0) == 0 || line.find(" failed") != std::string::npos;
}

bool is_outlet_line(const std::string& line) {
    const std::size_t bracket = line.find("[");
    return bracket != std::string::npos && bracket < line.find(' ');
}

TEST_F(RunnerTest, EveryHostMemoryRequestOfAScriptCanFailSafely) {
    std::vector<StepRun> baseline;
    {
        Session s;
        baseline = run_sweep_script(s);
    }
    long total = 0;
    for (const StepRun& r : baseline)
        total += r.requests;
    ASSERT_EQ(baseline.back().output, (Lines{"host: sysmem 0", "host: dict chase refs 0"}));
    // Every step that takes a buffer path asks for memory: a path missed here
    // is a path the sweep does not check.
    for (std::size_t i = 0; i < std::size(sweep_steps); i++)
        EXPECT_EQ(baseline[i].requests > 0, sweep_steps[i].allocates) << sweep_steps[i].lines;

    for (long n = 1; n <= total + 1; n++) {
        SCOPED_TRACE("request " + std::to_string(n) + " of " + std::to_string(total));
        qlib::reset();
        Session s;
        ASSERT_EQ(s.run("sysmem fail " + std::to_string(n)), Lines{});
        const std::vector<StepRun> runs = run_sweep_script(s);
        qhost::sysmem_fail_at(0);

        // The step whose request is refused.
        std::size_t step = 0;
        for (long seen = 0; step < baseline.size(); step++) {
            seen += baseline[step].requests;
            if (seen >= n)
                break;
        }
        for (std::size_t i = 0; i < runs.size(); i++) {
            const char* lines = sweep_steps[i].lines;
            if (i < step || step == runs.size()) {
                EXPECT_EQ(runs[i].output, baseline[i].output) << lines;
            } else if (i == step) {
                // The refused step posts a failure and reports no success.
                bool posted = false;
                for (const std::string& line : runs[i].output) {
                    EXPECT_FALSE(is_outlet_line(line)) << lines << ": " << line;
                    posted = posted || is_failure_text(line);
                }
                EXPECT_TRUE(posted) << lines;
                EXPECT_NE(runs[i].output, baseline[i].output) << lines;
            } else if (!sweep_steps[step].creates) {
                EXPECT_EQ(runs[i].output, baseline[i].output) << lines;
            }
        }
        // Nothing is left allocated or referenced, whatever was refused.
        EXPECT_EQ(runs.back().output, (Lines{"host: sysmem 0", "host: dict chase refs 0"}));
        EXPECT_EQ(qhost::sysmem_live(), 0);
    }
    std::printf("allocation sweep: %ld host memory requests, each refused in turn\n", total);
}

// What a runner with the wall clock prints while run drives it, the runner
// gone.
std::string realtime_output(const std::function<void(qsim::Runner&)>& run) {
    std::FILE* file = std::tmpfile();
    if (!file)
        return "no temporary file";
    {
        qsim::Options options;
        options.plugin_dir = QUORBIT_TEST_PLUGIN_DIR;
        options.realtime = true;
        qsim::Runner runner(options, file);
        run(runner);
    }
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

TEST_F(RunnerTest, NothingIsPrintedAfterTheLineThatEndsTheRun) {
    const std::string text = realtime_output([](qsim::Runner& runner) {
        // A failed send whose completion falls due about 160 ms after the
        // line that ends the run (200 bytes at 10 kHz).
        std::string packet;
        for (int i = 0; i < 200; i++)
            packet += " 7";
        std::istringstream script("new a QuorbitDataAdapter\nwait 20\n"
                                  "a setFrequency FREQUENCY_10KHZ\n"
                                  "sim fail QuorbitDataAdapter_sendPacket_async 5 \"late\"\n"
                                  "a sendPacketAsync" +
                                  packet + "\nnobody getDeviceName\n");
        EXPECT_FALSE(runner.run_stream(script, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    });
    EXPECT_EQ(text, "a[0] attach\nhost: line 6: nobody is neither a command nor an object name\n");
}

// An object's name is a bare word that begins with a letter and that neither a
// command nor a word beginning the host's own lines takes; a refused name
// creates nothing (the rig's one LED array is still free afterwards).
TEST_F(RunnerTest, ObjectNamesAreBareWordsThatNoCommandTakes) {
    Session s;
    const std::string rule = " cannot name an object: a name is a word of letters, digits, _, - "
                             "and ., beginning with a letter";
    const std::pair<std::string, std::string> cases[] = {
        {"\"host: time\"", "\"host: time\"" + rule},
        {"9lives", "9lives" + rule},
        {"_led", "_led" + rule},
        {"a/b", "a/b" + rule},
        {"m[0]", "\"m[0]\"" + rule},
        {"\"\"", "\"\"" + rule},
        {"host", "\"host\" is a reserved word and cannot name an object"},
        {"error", "\"error\" is a reserved word and cannot name an object"},
        {"lib", "\"lib\" is a reserved word and cannot name an object"},
        {"wait", "\"wait\" is a reserved word and cannot name an object"},
        {"sim", "\"sim\" is a reserved word and cannot name an object"},
        {"scheduler", "\"scheduler\" is a reserved word and cannot name an object"},
    };
    int line = 0;
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(s.run_failing("new " + name + " QuorbitLEDArray"),
                  Lines{"host: line " + std::to_string(++line) + ": " + reason});
    }
    EXPECT_EQ(s.run("new L-1.a_b QuorbitLEDArray\nL-1.a_b getChannel"),
              (Lines{"L-1.a_b[0] attach", "L-1.a_b[0] channel 0"}));
}

// wait takes 0 to 1e12 milliseconds; anything else is refused before the
// clock moves, with the virtual clock and with the wall clock alike.
TEST_F(RunnerTest, WaitTakesZeroToAMillionMillionMilliseconds) {
    const std::string usage = "usage: wait MS (a number of milliseconds, 0 to 1e12)";
    const char* refused[] = {"wait -1",   "wait -0.5",  "wait 1000000000001",
                             "wait 1e13", "wait 1e999", "wait ten",
                             "wait"};
    {
        Session s;
        int line = 0;
        for (const char* l : refused)
            EXPECT_EQ(s.run_failing(l),
                      Lines{"host: line " + std::to_string(++line) + ": " + usage})
                << l;
        EXPECT_EQ(s.run("time\nwait 0\nwait 1e12\ntime"),
                  (Lines{"host: time 0.0", "host: time 1000000000000.0"}));
    }
    std::string expected;
    for (std::size_t i = 0; i < std::size(refused); i++)
        expected += "host: line " + std::to_string(i + 1) + ": " + usage + "\n";
    EXPECT_EQ(realtime_output([&](qsim::Runner& runner) {
                  int line = 0;
                  for (const char* l : refused)
                      EXPECT_FALSE(runner.run_line(l, ++line)) << l;
                  EXPECT_TRUE(runner.run_line("wait 0", ++line));
              }),
              expected);
}

// The text written to a temporary file by write.
std::string written(const std::function<void(std::FILE*)>& write) {
    std::FILE* file = std::tmpfile();
    if (!file)
        return "no temporary file";
    write(file);
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// At the prompt, "help" lists every command of the language on the hints
// stream and is no line of the script; in a script it is an unknown name.
TEST_F(RunnerTest, HelpAtThePromptListsEveryCommand) {
    std::string output;
    const std::string hints = written([&](std::FILE* hints_file) {
        output = written([&](std::FILE* out) {
            qsim::Options options;
            options.plugin_dir = QUORBIT_TEST_PLUGIN_DIR;
            qsim::Runner runner(options, out, hints_file);
            std::istringstream in("help\n  help  # again\necho after\n");
            EXPECT_TRUE(runner.run_stream(in, true));
        });
    });
    EXPECT_EQ(output, "> > > after\n> \n");
    const std::string help = qsim::Runner::command_help();
    EXPECT_EQ(hints, "quorbit-sim: one command a line; help lists them; the end of input ends the "
                     "run\n" +
                         help + help);
    for (const char* command :
         {"new NAME CLASS", "free NAME", "NAME SELECTOR", "dict NAME JSON", "wait MS", "echo ATOM",
          "trace on", "time ", "stats ", "sysmem fail N", "refs NAME", "sim COMMAND",
          "scheduler NAME", "patch FILE", "click NAME", "fail-always", " respond ",
          " enums enum rig"})
        EXPECT_NE(help.find(command), std::string::npos) << command;
    for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);

    Session s;
    EXPECT_EQ(s.run_failing("help"),
              Lines{"host: line 1: help is neither a command nor an object name"});
}

// A class that is not found, with no class close to its name, is hinted with
// the plug-in folder searched and the classes it holds.
TEST_F(RunnerTest, AClassNotFoundNamesTheFolderSearched) {
    Session s(false, QUORBIT_UNLOADABLE_DIR);
    EXPECT_EQ(s.run("new a QuorbitLamp"), Lines{"host: QuorbitLamp: no such object"});
    EXPECT_EQ(s.take_hints(),
              Lines{"host: line 1: no plug-in file QuorbitLamp" +
                    std::string(QUORBIT_PLUGIN_SUFFIX) +
                    " in the plug-in folder " QUORBIT_UNLOADABLE_DIR ", which holds none"});
    Session built;
    built.run("new a Quorbit");
    const Lines hints = built.take_hints();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_NE(hints[0].find(", which holds QuorbitDataAdapter QuorbitLEDArray "
                            "QuorbitMotorPositionController"),
              std::string::npos)
        << hints[0];
}

} // namespace
