// The picture of a run (--svg): what each class's lane shows, read back as a
// person reads the chart, against a golden listing beside its script; the
// same script writing the same bytes; and an hour of reports at the fastest
// data interval kept at the picture's resolution, not event by event.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "picture.h"
#include "picture_data.h"
#include "runner.h"
#include "session.h"

namespace {

class PictureTest : public qtest::PluginFixture {};

// The picture of the script's run on a fresh rig; the script must run to
// its end.
std::string picture_of(const std::string& script) {
    qlib::reset();
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    qsim::Options options;
    options.plugin_dir = QUORBIT_TEST_PLUGIN_DIR;
    options.picture = true;
    std::string svg;
    {
        qsim::Runner runner(options, out);
        std::istringstream in(script);
        EXPECT_TRUE(runner.run_stream(in, false));
        svg = runner.picture_svg();
    }
    std::fclose(out);
    return svg;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST_F(PictureTest, EachClassShowsWhatItsRunDid) {
    for (const char* name : {"motor", "ledarray", "dataadapter"}) {
        SCOPED_TRACE(name);
        const std::string dir = QUORBIT_PICTURES_DIR;
        const std::string script = file_text(dir + "/" + name + ".qs");
        ASSERT_FALSE(script.empty());
        const std::string data = qtest::picture_data(picture_of(script));
        const std::string expected = file_text(dir + "/" + name + ".data");
        if (data != expected) {
            // Beside the build, to compare or take as the new listing.
            std::ofstream(std::string(name) + ".data.actual", std::ios::binary) << data;
        }
        EXPECT_EQ(data, expected);
    }
}

// A picture written over a longer file leaves exactly the picture; one
// written where no file can be made is refused.
TEST_F(PictureTest, APictureFileHoldsThePictureAlone) {
    const std::string path = "picture-file-test.svg";
    std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
    ASSERT_TRUE(qsim::write_picture_file(path, "<svg/>\n"));
    EXPECT_EQ(file_text(path), "<svg/>\n");
    const std::string longer(6000, 'y');
    ASSERT_TRUE(qsim::write_picture_file(path, longer));
    EXPECT_EQ(file_text(path), longer);
    std::remove(path.c_str());
    ASSERT_TRUE(qsim::write_picture_file(path, "<svg/>"));
    EXPECT_EQ(file_text(path), "<svg/>");
    std::remove(path.c_str());
    EXPECT_FALSE(qsim::write_picture_file("no-such-folder/picture.svg", "<svg/>"));
}

TEST_F(PictureTest, TheSameScriptWritesTheSameBytes) {
    const std::string script = file_text(std::string(QUORBIT_PICTURES_DIR) + "/ledarray.qs");
    const std::string first = picture_of(script);
    ASSERT_NE(first.find("<g class=\"led\""), std::string::npos);
    EXPECT_EQ(picture_of(script), first);
}

// An hour of simulated time with the motor reporting every 20 ms all along
// (a move of 1000000 at 250 a second) and an animation stepping every ms:
// the picture keeps no more than its buckets can show.
TEST_F(PictureTest, AnHourAtTheFastestIntervalIsKeptAtThePicturesResolution) {
    const std::string svg =
        picture_of("new motor QuorbitMotorPositionController\n"
                   "motor setDataInterval 20\nmotor setVelocityLimit 250\nmotor start\n"
                   "motor setEngaged 1\nmotor setTargetPosition 1000000\n"
                   "new leds QuorbitLEDArray\n"
                   "dict fast {\"pattern\": [{\"r\": 255}, {\"g\": 255}], \"startAddress\": 0, "
                   "\"endAddress\": 1, \"time\": 1, \"animationType\": "
                   "\"LED_ANIMATION_TYPE_FORWARD_SCROLL\"}\n"
                   "leds setAnimation 0 fast\n"
                   "wait 3600000\n");
    const std::size_t line = svg.find("<polyline class=\"series position\"");
    ASSERT_NE(line, std::string::npos);
    const std::size_t shown = count_of(svg.substr(line, svg.find('\n', line) - line), ",");
    // 180000 reports, four points at most for each bucket that held any.
    EXPECT_GT(shown, qsim::Picture::buckets / 2);
    EXPECT_LE(shown, 4 * qsim::Picture::buckets);
    // Two LEDs, a span at most per bucket each.
    EXPECT_LE(count_of(svg, "<rect x="), 2 * qsim::Picture::buckets);
    EXPECT_NE(svg.find("quorbit-sim: a run of 3600000 ms"), std::string::npos);
}

} // namespace
