// The LED array plug-in as a host loads it: the replies of its property
// rows, and what the list-taking commands allocate, call and give back, with
// injected allocation failures.
// Golden scripts (tests/scripts/ledarray_*.qs) hold the validation texts and
// the simulated LEDs over time.
#include <gtest/gtest.h>

#include <string>

#include "host_control.h"
#include "quorbitsim.h"
#include "session.h"

using qtest::Lines;
using qtest::Session;

namespace {

class LEDArrayTest : public qtest::PluginFixture {};

// Each getter row: a value set in the simulation comes back under the row's
// selector as the row's kind of atom (unsigned values never negative, signed
// ones with their sign, floats as floats, the colour order by name).
TEST_F(LEDArrayTest, GettersReplyTheirValueAsTheirKind) {
    struct Row {
        const char* property;
        const char* value; // as sim set takes it
        const char* reply; // the reply line after "l[0] "
    };
    const Row rows[] = {
        {"PowerEnabled", "-2147483648", "powerEnabled -2147483648"},
        {"MaxLEDCount", "4294967295", "maxLEDCount 4294967295"},
        {"MinLEDCount", "2147483648", "minLEDCount 2147483648"},
        {"MaxAddress", "4294967295", "maxAddress 4294967295"},
        {"MinAddress", "2147483648", "minAddress 2147483648"},
        {"MaxAnimationPatternCount", "4294967295", "maxAnimationPatternCount 4294967295"},
        {"MinAnimationPatternCount", "3000000000", "minAnimationPatternCount 3000000000"},
        {"MaxAnimationID", "-1", "maxAnimationID -1"},
        {"MinAnimationID", "-2147483648", "minAnimationID -2147483648"},
        {"MaxFadeTime", "4294967295", "maxFadeTime 4294967295"},
        {"MinFadeTime", "2147483648", "minFadeTime 2147483648"},
        {"ColorOrder", "LED_COLOR_ORDER_RGB", "colorOrder LED_COLOR_ORDER_RGB"},
        {"Gamma", "3", "gamma 3.0"},
        {"MaxGamma", "4294967295", "maxGamma 4294967295"},
        {"MinGamma", "2147483648", "minGamma 2147483648"},
        {"Brightness", "0.25", "brightness 0.25"},
        {"MaxBrightness", "1", "maxBrightness 1.0"},
        {"MinBrightness", "-0.5", "minBrightness -0.5"},
    };
    Session s;
    s.run("new l QuorbitLEDArray");
    for (const Row& r : rows) {
        const std::string message = std::string("get") + r.property;
        SCOPED_TRACE(message);
        EXPECT_EQ(s.run(std::string("sim set l ") + r.property + " " + r.value + "\nl " + message),
                  (Lines{std::string("l[0] ") + r.reply}));
    }
}

// Each setter row hands its argument to the library as it came (5 stays 5,
// which the library refuses as a yes-or-no setting while ranges are on and
// stores while they are off; an unknown colour order name becomes -1),
// replies nothing, and posts its failure text when the library refuses.
TEST_F(LEDArrayTest, SettersHandTheirArgumentOverAndPostTheLibrarysRefusal) {
    struct Row {
        const char* line;
        Lines traced_and_posted;
        const char* stored; // sim get after it, nullptr: not looked at
    };
    const Row rows[] = {
        {"l setPowerEnabled 5",
         {"lib QuorbitLEDArray_setPowerEnabled l 5",
          "error l: setPowerEnabled failed: PowerEnabled takes 0 or 1, not 5"},
         "PowerEnabled 1"},
        {"sim ranges off\nl setPowerEnabled 5\nsim ranges on",
         {"lib QuorbitLEDArray_setPowerEnabled l 5"},
         "PowerEnabled 5"},
        {"l setPowerEnabled 4294967296", {"lib QuorbitLEDArray_setPowerEnabled l 0"}, nullptr},
        {"l setColorOrder LED_COLOR_ORDER_RGBW",
         {"lib QuorbitLEDArray_setColorOrder l 3"},
         "ColorOrder LED_COLOR_ORDER_RGBW"},
        {"l setColorOrder purple",
         {"lib QuorbitLEDArray_setColorOrder l -1",
          "error l: setColorOrder failed: -1 is no value of LEDArrayColorOrder"},
         "ColorOrder LED_COLOR_ORDER_RGBW"},
        {"l setColorOrder FAN_MODE_ON",
         {"error l: setColorOrder failed: FAN_MODE_ON is no value of LEDArrayColorOrder"},
         "ColorOrder LED_COLOR_ORDER_RGBW"},
        {"l setGamma 2.5", {"lib QuorbitLEDArray_setGamma l 2.5"}, "Gamma 2.5"},
        {"l setGamma 3", {"lib QuorbitLEDArray_setGamma l 3.0"}, "Gamma 3.0"},
        {"l setGamma 5.5",
         {"lib QuorbitLEDArray_setGamma l 5.5",
          "error l: setGamma failed: Gamma 5.5 is above the maximum 5 (MaxGamma)"},
         "Gamma 3.0"},
        {"l setBrightness 0.5", {"lib QuorbitLEDArray_setBrightness l 0.5"}, "Brightness 0.5"},
        {"l setBrightness -0.1",
         {"lib QuorbitLEDArray_setBrightness l -0.1",
          "error l: setBrightness failed: Brightness -0.1 is below the minimum 0 (MinBrightness)"},
         "Brightness 0.5"},
    };
    Session s;
    s.run("new l QuorbitLEDArray\ntrace on");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(s.run(r.line), r.traced_and_posted);
        if (r.stored) {
            const std::string stored = r.stored;
            EXPECT_EQ(s.run("sim get l " + stored.substr(0, stored.find(' '))),
                      (Lines{"sim: l " + stored}));
        }
    }
    s.run("trace off");
    for (const char* setter : {"setPowerEnabled 1", "setColorOrder LED_COLOR_ORDER_RGB",
                               "setGamma 2.0", "setBrightness 1.0", "stopAnimation 0"}) {
        const std::string message = std::string(setter).substr(0, std::string(setter).find(' '));
        SCOPED_TRACE(message);
        EXPECT_EQ(
            s.run("sim fail QuorbitLEDArray_" + message + " 0x05 \"LED bus fault\"\nl " + setter),
            (Lines{"error l: " + message + " failed: LED bus fault"}));
    }
}

// Stopping an animation that is not running (never set, or stopped before)
// succeeds, with ranges on or off, and leaves the running one and the LEDs
// as they were.
TEST_F(LEDArrayTest, StoppingAnAnimationThatIsNotRunningChangesNothing) {
    Session s;
    s.run("new l QuorbitLEDArray\n"
          "dict one {\"pattern\": [{\"r\": 9}], \"startAddress\": 0, \"endAddress\": 1, "
          "\"time\": 100, \"animationType\": \"LED_ANIMATION_TYPE_FORWARD_SCROLL\"}\n"
          "l setAnimation 1 one\nl setLED 5 1 2 3 4");
    const Lines shown = {"sim: l LED 0 9 0 0 0", "sim: l LED 1 9 0 0 0", "sim: l LED 2 0 0 0 0",
                         "sim: l LED 3 0 0 0 0", "sim: l LED 4 0 0 0 0", "sim: l LED 5 1 2 3 4"};
    ASSERT_EQ(s.run("sim leds l 0 5"), shown);
    EXPECT_EQ(s.run("l stopAnimation 2\nsim ranges off\nl stopAnimation 3\nsim ranges on"),
              Lines{});
    EXPECT_EQ(s.run("sim leds l 0 5"), shown);
    EXPECT_EQ(s.run("l stopAnimation 1\nl stopAnimation 1\nsim leds l 0 1"),
              (Lines{"sim: l LED 0 0 0 0 0", "sim: l LED 1 0 0 0 0"}));
}

// "setLEDs" makes exactly one allocation, however many colours it carries,
// and one library call; a fault found before the colours allocates nothing,
// and a colour fault gives the array back.
TEST_F(LEDArrayTest, SetLEDsAllocatesOnceAndCallsOnce) {
    Session s(true);
    s.run("new l QuorbitLEDArray");
    std::string line = "l setLEDs 0 99";
    std::string traced = "lib QuorbitLEDArray_setLEDs l 0 99 [";
    for (int i = 0; i < 100; i++) {
        line.append(" ").append(std::to_string(i)).append(" 1 2 3");
        traced.append(i ? " " : "").append(std::to_string(i)).append(",1,2,3");
    }
    traced += "] 100 250";
    struct Case {
        std::string line;
        long allocations;
        Lines output;
    };
    const Case cases[] = {
        {line + " 250", 1, {traced}},
        {"l setLEDs 0 9 1 2 3",
         0,
         {"error l: setLEDs: Color data must be in groups of 4 (r g b w), optionally followed by "
          "fadeTime."}},
        {"l setLEDs 0 9 1 2 3 4 5 6 7 x", 1, {"error l: setLEDs: Color 1 'w' must be an integer."}},
        {"l setLEDs 0 9 1 2 3 4 5 6 7 8 9 10 256 12",
         1,
         {"error l: setLEDs: Color 2 'b' must be between 0 and 255."}},
        {"l setLEDs 0 9 1 2 3 4 -1 6 7 8",
         1,
         {"error l: setLEDs: Color 1 'r' must be between 0 and 255."}},
        {"l setLEDs 0 9 1 2 3 4 5 6.5 7 8",
         1,
         {"error l: setLEDs: Color 1 'g' must be an integer."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        const long before = qhost::sysmem_allocations();
        EXPECT_EQ(s.run(c.line), c.output);
        EXPECT_EQ(qhost::sysmem_allocations() - before, c.allocations);
        EXPECT_EQ(qhost::sysmem_live(), 0);
    }
}

// Without memory for their arrays the commands post their allocation text
// and call nothing; the dictionary is given back.
TEST_F(LEDArrayTest, AllocationFailuresArePostedAndCallNothing) {
    Session s(true);
    s.run("new l QuorbitLEDArray\n"
          "dict a {\"pattern\": [{\"r\": 1}, {\"g\": 2}], \"startAddress\": 0, \"endAddress\": 9, "
          "\"time\": 50, \"animationType\": \"LED_ANIMATION_TYPE_RANDOMIZE\"}");
    qhost::sysmem_fail_at(1);
    EXPECT_EQ(s.run("l setLEDs 0 3 1 2 3 4 5 6 7 8 100"),
              (Lines{"error l: setLEDs: Memory allocation failed for color array."}));
    qhost::sysmem_fail_at(1);
    EXPECT_EQ(s.run("l setAnimation 1 a"),
              (Lines{"error l: setAnimation: Memory allocation failed for pattern array."}));
    EXPECT_EQ(qhost::dict_refs("a"), 0);
    EXPECT_EQ(qhost::sysmem_live(), 0);

    // With memory again both go through, one allocation each.
    const long before = qhost::sysmem_allocations();
    EXPECT_EQ(s.run("l setLEDs 0 3 1 2 3 4 5 6 7 8 100\nl setAnimation 1 a"),
              (Lines{"lib QuorbitLEDArray_setLEDs l 0 3 [1,2,3,4 5,6,7,8] 2 100",
                     "lib QuorbitLEDArray_setAnimation l 1 [1,0,0,0 0,2,0,0] 2 {0,9,50,3}"}));
    EXPECT_EQ(qhost::sysmem_allocations() - before, 2);
    EXPECT_EQ(qhost::dict_refs("a"), 0);
}

} // namespace
