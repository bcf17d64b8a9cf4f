// The picture of a run (--svg) as a file: where it may go, the same script
// writing the same bytes, a time axis in the unit the run's length suits, a
// legend of what the picture holds with a colour for each, and long runs
// kept at the picture's resolution, not event by event. What the lanes show
// is read back against golden listings in tests/picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "picture.h"
#include "runner.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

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

std::string file_text(const fs::path& path) {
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

// Before a run: a path is taken when a picture can be made there, and only
// an SVG picture is ever written over; trying leaves every path as it was.
TEST_F(PictureTest, APicturesPathIsTriedBeforeTheRun) {
    const fs::path dir = "picture-path-test";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    const struct {
        const char* name;
        const char* content; // nullptr: no file there
        bool usable;
    } cases[] = {
        {"new.svg", nullptr, true},
        {"old.svg", "<?xml version=\"1.0\"?>\n<svg/>", true},
        {"spaced.svg", " \r\n\t<svg xmlns=\"http://www.w3.org/2000/svg\"/>", true},
        {"script.qs", "new leds QuorbitLEDArray\n", false},
        {"empty.svg", "", false},
        {"text.svg", "  svg\n", false},
        {"xml-like.svg", "<?xm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        if (c.content)
            std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(qsim::picture_file_usable(path.string()), c.usable);
        if (c.content)
            EXPECT_EQ(file_text(path), c.content);
        else
            EXPECT_FALSE(fs::exists(path));
    }
    for (const fs::path& refused :
         {fs::path(""), dir / "folder", dir / "no-such-folder" / "run.svg", dir / "new.svg" / "x"})
        EXPECT_FALSE(qsim::picture_file_usable(refused.string())) << refused;
#ifndef _WIN32
    // A link to a picture still to be made stays a link to nothing.
    fs::create_symlink("target.svg", dir / "link.svg");
    EXPECT_TRUE(qsim::picture_file_usable((dir / "link.svg").string()));
    EXPECT_TRUE(fs::is_symlink(dir / "link.svg"));
    EXPECT_FALSE(fs::exists(dir / "target.svg"));
#endif
    fs::remove_all(dir);
}

TEST_F(PictureTest, TheSameScriptWritesTheSameBytes) {
    const std::string script = file_text(fs::path(QUORBIT_PICTURES_DIR) / "ledarray.qs");
    const std::string first = picture_of(script);
    ASSERT_NE(first.find("<image "), std::string::npos);
    EXPECT_EQ(picture_of(script), first);
}

// The time axis counts in milliseconds up to 10 s, in seconds up to 10
// minutes, in minutes beyond.
TEST_F(PictureTest, TheTimeAxisCountsInTheUnitTheRunSuits) {
    const struct {
        const char* wait;
        const char* unit;
        const char* title;
        const char* last_tick;
    } cases[] = {
        {"400", "ms", "400 ms", ">400<"},
        {"10000", "ms", "10000 ms", ">10000<"},
        {"20000", "s", "20 s", ">20<"},
        {"3600000", "min", "60 min", ">60<"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        const std::string svg = picture_of(std::string("new leds QuorbitLEDArray\nwait ") + c.wait);
        EXPECT_NE(svg.find(std::string("simulated time (") + c.unit + ")"), std::string::npos);
        EXPECT_NE(svg.find(std::string("a run of ") + c.title + "</title>"), std::string::npos);
        const std::size_t axis = svg.find("<g class=\"axis time\"");
        ASSERT_NE(axis, std::string::npos);
        EXPECT_NE(svg.find(c.last_tick, axis), std::string::npos);
    }
}

// The legend names each kind of line and mark the picture holds and no
// other, each in a colour of its own; a line and its legend entry share it.
TEST_F(PictureTest, TheLegendHoldsWhatThePictureHoldsEachInItsColour) {
    static const std::regex entry(
        R"re(<line [^>]*stroke="(#[0-9a-f]{6})"[^>]*/><text [^>]*>([^<]*)</text>)re");
    static const std::regex mark(
        R"re(<g class="mark ([a-z]+)"><title>[^<]*</title><line [^>]*stroke="(#[0-9a-f]{6})")re");
    static const std::regex line(
        R"re(<polyline [^>]*stroke="(#[0-9a-f]{6})"[^>]*><title>([^<]*)</title>)re");
    for (const char* tutorial : {"motor", "ledarray", "dataadapter", "demo"}) {
        SCOPED_TRACE(tutorial);
        const std::string svg =
            picture_of(file_text(fs::path(QUORBIT_EXAMPLES_DIR) / (std::string(tutorial) + ".qs")));
        const std::size_t legend_end = svg.find("</g>", svg.find("<g class=\"legend\">"));
        const std::string legend = svg.substr(0, legend_end);
        std::map<std::string, std::string> colour_of;
        std::set<std::string> colours;
        for (std::sregex_iterator it(legend.begin(), legend.end(), entry), end; it != end; ++it) {
            colour_of[(*it)[2]] = (*it)[1];
            EXPECT_TRUE(colours.insert((*it)[1]).second) << (*it)[1] << " twice";
        }
        std::set<std::string> held;
        const std::string body = svg.substr(legend_end);
        for (std::sregex_iterator it(body.begin(), body.end(), mark), end; it != end; ++it) {
            held.insert((*it)[1]);
            EXPECT_EQ(colour_of[(*it)[1]], (*it)[2]) << (*it)[1];
        }
        for (std::sregex_iterator it(body.begin(), body.end(), line), end; it != end; ++it) {
            held.insert((*it)[2]);
            EXPECT_EQ(colour_of[(*it)[2]], (*it)[1]) << (*it)[2];
        }
        // Targets are dots, drawn without a line.
        if (body.find("<g class=\"mark target\"") != std::string::npos)
            held.insert("target");
        std::set<std::string> named;
        for (const auto& [label, colour] : colour_of)
            named.insert(label);
        EXPECT_EQ(named, held);
    }
}

// An hour of simulated time with the motor reporting every 20 ms all along
// (a move of 1000000 at 250 a second) and an animation stepping every ms
// over a 1024-LED strip: the picture keeps no more than its buckets can show,
// the LEDs one image whose size does not grow with the time steps.
TEST_F(PictureTest, AnHourAtTheFastestIntervalIsKeptAtThePicturesResolution) {
    const std::string svg =
        picture_of("new motor QuorbitMotorPositionController\n"
                   "motor setDataInterval 20\nmotor setVelocityLimit 250\nmotor start\n"
                   "motor setEngaged 1\nmotor setTargetPosition 1000000\n"
                   "new leds QuorbitLEDArray\n"
                   "dict fast {\"pattern\": [{\"r\": 255}, {\"g\": 255}, {\"b\": 255}], "
                   "\"startAddress\": 0, \"endAddress\": 1023, \"time\": 1, \"animationType\": "
                   "\"LED_ANIMATION_TYPE_FORWARD_SCROLL\"}\n"
                   "leds setAnimation 0 fast\n"
                   "wait 3600000\n");
    const std::size_t line = svg.find("<polyline class=\"series left\"");
    ASSERT_NE(line, std::string::npos);
    const std::size_t shown = count_of(svg.substr(line, svg.find('\n', line) - line), ",");
    // 180000 reports, four points at most for each bucket that held any.
    EXPECT_GT(shown, qsim::Picture::buckets / 2);
    EXPECT_LE(shown, 4 * qsim::Picture::buckets);
    EXPECT_EQ(count_of(svg, "<image "), 1u);
    EXPECT_NE(svg.find("LEDs 0 to 1023: 1024 lit"), std::string::npos);
    EXPECT_LT(svg.size(), 2000000u);
}

// Strips created and freed one after another each keep a lane of their own
// life's width: the picture of many grows with their number, not with their
// LEDs times the time steps of the run.
TEST_F(PictureTest, FreedStripsKeepOnlyWhatTheirLanesShow) {
    std::string script = "dict anim {\"pattern\": [{\"r\": 255}, {\"g\": 255}], \"startAddress\": "
                         "0, \"endAddress\": 1023, \"time\": 10, \"animationType\": "
                         "\"LED_ANIMATION_TYPE_FORWARD_SCROLL\"}\n";
    for (int i = 0; i < 100; i++) {
        // Not "s" + std::to_string(i): gcc's -O3 -Wrestrict misreads that.
        std::string name = "s";
        name += std::to_string(i);
        script.append("new ").append(name).append(" QuorbitLEDArray\n").append(name);
        script.append(" setAnimation 0 anim\nwait 1000\nfree ").append(name).append("\n");
    }
    const std::string svg = picture_of(script);
    EXPECT_EQ(count_of(svg, "<image "), 100u);
    EXPECT_LT(svg.size(), 100u * 4000);
}

} // namespace
