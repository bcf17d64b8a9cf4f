// The pictures of runs as a browser shows them: each file is XML and keeps
// to SVG 1.1's structure (the elements and attributes the picture uses,
// checked against a schema with libxml2); the small runs beside their golden
// listings (tests/sim/pictures) read back as they should; and headless
// Chromium draws what the runs did: a LED set red at 200 ms is red in its
// band after 200 ms and dark before, a LED at full white shows on its lane,
// the motor's position line rises between its start and its target, start
// and stop stand on the motor's lane, marks of one instant each show in
// their colour, labels end inside the page, and the README's picture shows
// its animation's step. When Chromium cannot start, the test fails.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/relaxng.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_data.h"

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path work_dir() {
    fs::path dir = fs::current_path() / "pictures";
    fs::create_directories(dir);
    return dir;
}

// Runs quorbit-sim on the script and gives the picture it wrote, in a file
// of the running test's own (CTest runs the tests at once).
fs::path draw(const fs::path& script) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test_name = test->name();
    std::replace(test_name.begin(), test_name.end(), '/', '-');
    const fs::path svg = work_dir() / (test_name + "-" + script.parent_path().filename().string() +
                                       "-" + script.stem().string() + ".svg");
    const std::string command = "\"" QUORBIT_SIM "\" --svg \"" + svg.string() + "\" \"" +
                                script.string() + "\" > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return svg;
}

fs::path example(const std::string& name) {
    return fs::path(QUORBIT_SOURCE_DIR) / "examples" / (name + ".qs");
}
fs::path small_run(const std::string& name) {
    return fs::path(QUORBIT_SOURCE_DIR) / "tests/sim/pictures" / (name + ".qs");
}

// The small runs with golden listings, each showing a few of what a picture
// draws.
const char* const small_runs[] = {"motor", "ledarray", "dataadapter", "instant"};

std::vector<fs::path> scripts() {
    std::vector<fs::path> all;
    for (const char* name : {"motor", "ledarray", "dataadapter", "demo"})
        all.push_back(example(name));
    for (const char* name : small_runs)
        all.push_back(small_run(name));
    return all;
}

// Whether the document is well-formed XML that the schema of the picture's
// part of SVG 1.1 takes; why not, when it is not.
std::string svg11_fault(const std::string& text) {
    xmlDocPtr doc =
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "picture.svg", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return "not well-formed XML";
    xmlRelaxNGParserCtxtPtr parser = xmlRelaxNGNewParserCtxt(QUORBIT_SVG_SCHEMA);
    xmlRelaxNGPtr schema = xmlRelaxNGParse(parser);
    std::string fault;
    if (!schema) {
        fault = "the schema does not parse";
    } else {
        xmlRelaxNGValidCtxtPtr valid = xmlRelaxNGNewValidCtxt(schema);
        xmlRelaxNGSetValidStructuredErrors(
            valid, [](void*, xmlErrorPtr) {}, nullptr);
        if (xmlRelaxNGValidateDoc(valid, doc) != 0)
            fault = "not SVG 1.1 as the schema has it";
        xmlRelaxNGFreeValidCtxt(valid);
        xmlRelaxNGFree(schema);
    }
    xmlRelaxNGFreeParserCtxt(parser);
    xmlFreeDoc(doc);
    return fault;
}

TEST(PictureFile, IsXmlInSvg11sStructure) {
    for (const fs::path& script : scripts()) {
        SCOPED_TRACE(script.string());
        const std::string text = file_text(draw(script));
        EXPECT_EQ(svg11_fault(text), "");
    }
    // The schema refuses what SVG 1.1 does not have.
    const std::string good = file_text(draw(scripts()[0]));
    const std::pair<std::string, std::string> faults[] = {
        {"<rect class=\"page\"", "<rect data-time=\"1\" class=\"page\""},
        {"<title>", "<title><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"", "<svg xmlns=\"urn:other\""},
        {"</svg>", ""}};
    for (const auto& [from, to] : faults) {
        std::string bad = good;
        bad.replace(bad.find(from), from.size(), to);
        EXPECT_NE(svg11_fault(bad), "") << to;
    }
}

// Each small run's picture reads back as its golden listing says.
TEST(PictureFile, ShowsWhatTheRunDid) {
    for (const char* name : small_runs) {
        SCOPED_TRACE(name);
        const std::string data = qtest::picture_data(file_text(draw(small_run(name))));
        const fs::path listing = small_run(name).replace_extension(".data");
        if (data != file_text(listing)) {
            // Beside the build, to compare or take as the new listing.
            std::ofstream(work_dir() / (std::string(name) + ".data.actual"), std::ios::binary)
                << data;
        }
        EXPECT_EQ(data, file_text(listing));
    }
}

// ---- Chromium -----------------------------------------------------------------

// Chromium as the setting names it, else the first on the search path.
std::string chromium() {
    if (const char* set = std::getenv("QUORBIT_CHROMIUM"); set && *set)
        return set;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        for (const char* name : {"chromium", "chromium-browser"})
            if (fs::exists(fs::path(dir) / name))
                return (fs::path(dir) / name).string();
    return "";
}

using Image = qtest::Pixels;

// The picture as headless Chromium draws it, one pixel per unit (a window
// taller than the page: a short window shows less than its height).
Image render_in_chromium(const fs::path& svg, double width, double height) {
    const std::string browser = chromium();
    EXPECT_NE(browser, "") << "no chromium on the search path (or QUORBIT_CHROMIUM)";
    const fs::path png = fs::path(svg).replace_extension(".png");
    const fs::path profile = work_dir() / (svg.stem().string() + "-profile");
    fs::remove_all(profile);
    fs::remove(png);
    fs::create_directories(profile);
    std::string command = "\"" + browser +
                          "\" --headless --disable-gpu --disable-quic --no-first-run "
                          "--disable-background-networking --disable-component-update "
                          "--disable-sync --hide-scrollbars --force-device-scale-factor=1";
    // Chromium refuses to start as root inside its sandbox.
    if (geteuid() == 0)
        command += " --no-sandbox";
    command += " --user-data-dir=\"" + profile.string() + "\" --screenshot=\"" + png.string() +
               "\" --window-size=" + std::to_string(static_cast<int>(width)) + "," +
               std::to_string(static_cast<int>(height) + 300) + " \"file://" +
               fs::absolute(svg).string() + "\" > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    fs::remove_all(profile);
    Image image = qtest::picture_png(file_text(png));
    EXPECT_FALSE(image.rgb.empty()) << "Chromium wrote no picture: " << command;
    return image;
}

// The picture as librsvg's own converter draws it, one pixel per unit. The
// converter runs as a program of its own, as Chromium does, so that the
// libraries it loads (fontconfig keeps its caches until the process ends)
// stay out of the sanitizers' view of the test.
Image render_in_librsvg(const fs::path& svg, double width, double height) {
    const fs::path png = fs::path(svg).replace_extension(".rsvg.png");
    fs::remove(png);
    const std::string command = "rsvg-convert --width=" + std::to_string(static_cast<int>(width)) +
                                " --height=" + std::to_string(static_cast<int>(height)) +
                                " --format=png --output=\"" + png.string() + "\" \"" +
                                svg.string() + "\" > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Image image = qtest::picture_png(file_text(png));
    EXPECT_FALSE(image.rgb.empty()) << "rsvg-convert wrote no picture: " << command;
    return image;
}

struct Drawn {
    std::vector<std::string> lines;
    qtest::Axis time;
    double width = 0, height = 0;
};

Drawn drawn(const fs::path& svg) {
    Drawn d;
    std::istringstream in(file_text(svg));
    for (std::string line; std::getline(in, line);)
        d.lines.push_back(line);
    for (const std::string& line : d.lines)
        if (line.starts_with("<svg ")) {
            d.width = qtest::picture_double(line, "width");
            d.height = qtest::picture_double(line, "height");
        }
    d.time = qtest::picture_time_axis(d.lines).value();
    return d;
}

// The coordinate of a time, through the time axis the other way round.
double x_of(const Drawn& d, double t) {
    return d.time.p0 + (t - d.time.v0) * (d.time.p1 - d.time.p0) / (d.time.v1 - d.time.v0);
}

// The first line that begins with the text, and its index.
std::size_t find_line(const Drawn& d, const std::string& begins, std::size_t from = 0) {
    for (std::size_t i = from; i < d.lines.size(); i++)
        if (d.lines[i].starts_with(begins))
            return i;
    ADD_FAILURE() << "no line begins with " << begins;
    return 0;
}

// The time a mark stands for: at its foot when it was moved aside from
// others of its instant.
double mark_time(const Drawn& d, const std::string& mark) {
    const std::size_t foot = mark.find("<line class=\"foot\"");
    return d.time(foot == std::string::npos ? qtest::picture_double(mark, "x1")
                                            : qtest::picture_double(mark, "x2", foot));
}

// The marks on the lane of the object named so.
std::vector<std::string> marks_of(const Drawn& d, const std::string& name) {
    std::vector<std::string> marks;
    const std::size_t label = find_line(d, "<text class=\"lane-name\"");
    for (std::size_t i = label; i < d.lines.size(); i++) {
        if (!d.lines[i].starts_with("<text class=\"lane-name\"") ||
            qtest::picture_text(d.lines[i]) != name)
            continue;
        for (std::size_t k = i + 1; k < d.lines.size(); k++) {
            if (d.lines[k] == "<g class=\"lane\">" ||
                d.lines[k].starts_with("<g class=\"axis time"))
                break;
            if (d.lines[k].starts_with("<g class=\"mark "))
                marks.push_back(d.lines[k]);
        }
    }
    return marks;
}

// A picture, and as the browser or library the test is for draws it.
class PictureDrawn : public testing::TestWithParam<std::string> {
protected:
    void show_file(const fs::path& svg) {
        d = drawn(svg);
        image = GetParam() == "librsvg" ? render_in_librsvg(svg, d.width, d.height)
                                        : render_in_chromium(svg, d.width, d.height);
        ASSERT_FALSE(image.rgb.empty());
    }
    void show(const std::string& tutorial) { show_file(draw(example(tutorial))); }
    const unsigned char* at(double x, double y) const {
        return image.at(static_cast<unsigned>(x), static_cast<unsigned>(y));
    }
    Drawn d;
    Image image;
};

bool is_red(const unsigned char* p) {
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}
bool is_dark(const unsigned char* p) {
    return p[0] < 40 && p[1] < 40 && p[2] < 40;
}
bool is_white(const unsigned char* p) {
    return p[0] > 245 && p[1] > 245 && p[2] > 245;
}
// The position line's blue, as drawn and anti-aliased over the lane.
bool is_position_blue(const unsigned char* p) {
    return p[2] > 140 && p[0] < 110 && p[1] > 90 && p[1] < 160;
}
// Near the colour #rrggbb (an edge of a 2-pixel line blends a little).
bool is_colour(const unsigned char* p, const std::string& hex) {
    for (int c = 0; c < 3; c++)
        if (std::abs(p[c] - std::stoi(hex.substr(1 + 2 * c, 2), nullptr, 16)) > 40)
            return false;
    return true;
}

// The middle row of the band of the LED.
double band_middle(const Drawn& d, int led) {
    for (const std::string& line : d.lines)
        if (line.starts_with("<rect class=\"band\"") &&
            line.find("<title>LED " + std::to_string(led) + "</title>") != std::string::npos)
            return qtest::picture_double(line, "y") + qtest::picture_double(line, "height") / 2;
    ADD_FAILURE() << "no band of LED " << led;
    return 0;
}

TEST_P(PictureDrawn, LedSetRedAt200MsIsRedAfterAndDarkBefore) {
    ASSERT_NO_FATAL_FAILURE(show("ledarray"));
    const double y = band_middle(d, 0);
    for (double t : {20.0, 100.0, 190.0})
        EXPECT_TRUE(is_dark(at(x_of(d, t), y))) << t << " ms";
    for (double t : {210.0, 500.0, 1000.0})
        EXPECT_TRUE(is_red(at(x_of(d, t), y))) << t << " ms";
}

// LED 1 fades to full white by 1000 ms: white in its band, and its band
// parted from the next by a row of the lane's own colour, which is no white.
TEST_P(PictureDrawn, WhiteShowsOnTheLane) {
    ASSERT_NO_FATAL_FAILURE(show("ledarray"));
    const std::string& band = d.lines[find_line(d, "<rect class=\"band\"")];
    const double bottom = qtest::picture_double(band, "y") + qtest::picture_double(band, "height");
    const double x = x_of(d, 1050);
    EXPECT_TRUE(is_white(at(x, band_middle(d, 1))));
    EXPECT_TRUE(is_dark(at(x_of(d, 20), band_middle(d, 1))));
    const unsigned char* parting = at(x, bottom + 0.5);
    EXPECT_FALSE(is_white(parting));
    EXPECT_FALSE(is_dark(parting));
    EXPECT_LT(parting[0] + parting[1] + parting[2], 3 * 225);
}

TEST_P(PictureDrawn, MotorPositionRisesBetweenStartAndTarget) {
    ASSERT_NO_FATAL_FAILURE(show("motor"));
    const std::string& lane = d.lines[find_line(d, "<rect class=\"lane-area\"")];
    const double top = qtest::picture_double(lane, "y");
    const double bottom = top + qtest::picture_double(lane, "height");
    // The highest blue pixel of the position line in the column of a time.
    auto line_y = [&](double t) {
        const double x = x_of(d, t);
        for (double y = top; y < bottom; y++)
            if (is_position_blue(at(x, y)))
                return y;
        return -1.0;
    };
    // The move runs from 0 ms (target 500) and reports every 200 ms until it
    // stops at 1000 ms; the line rises (up the page) all the way.
    double before = bottom;
    for (double t : {300.0, 500.0, 700.0, 900.0}) {
        const double y = line_y(t);
        EXPECT_GT(y, top) << t << " ms";
        EXPECT_LT(y, before) << t << " ms";
        before = y;
    }
    // It ends at the target's height.
    const std::string& target = d.lines[find_line(d, "<g class=\"mark target\"")];
    EXPECT_NEAR(line_y(995), qtest::picture_double(target, "cy"), 3);
}

// The motor tutorial starts the stream at 0 ms and stops it at 1000 ms: each
// a line of its own colour on the motor's lane, the stop where it happened.
TEST_P(PictureDrawn, StartAndStopStandOnTheMotorsLane) {
    ASSERT_NO_FATAL_FAILURE(show("motor"));
    for (const auto& [kind, time] : {std::pair{"start", 0.0}, std::pair{"stop", 1000.0}}) {
        SCOPED_TRACE(kind);
        const std::string& mark = d.lines[find_line(d, std::string("<g class=\"mark ") + kind)];
        const double x = qtest::picture_double(mark, "x1");
        const double y =
            (qtest::picture_double(mark, "y1") + qtest::picture_double(mark, "y2")) / 2;
        EXPECT_TRUE(is_colour(at(x, y), qtest::picture_attribute(mark, "stroke").value()));
        EXPECT_NEAR(mark_time(d, mark), time, 0.01);
    }
}

TEST_P(PictureDrawn, DetachMarkStandsWhereTheDetachHappened) {
    ASSERT_NO_FATAL_FAILURE(show("dataadapter"));
    const std::string& mark = d.lines[find_line(d, "<g class=\"mark detach\"")];
    // The tutorial detaches at 101 ms (after waits of 1 and 100 ms).
    const double x = qtest::picture_double(mark, "x1");
    EXPECT_NEAR(x, x_of(d, 101), 0.01);
    const double y = (qtest::picture_double(mark, "y1") + qtest::picture_double(mark, "y2")) / 2;
    EXPECT_TRUE(is_red(at(x, y)));
    EXPECT_FALSE(is_red(at(x - 8, y)));
    EXPECT_FALSE(is_red(at(x + 8, y)));
}

// The tour's LED lane has five marks at 0 ms (attach, detach, attach,
// errorevent, post): each is drawn apart from the others in its own colour,
// with its foot at 0 ms and its title.
TEST_P(PictureDrawn, MarksOfOneInstantEachShow) {
    ASSERT_NO_FATAL_FAILURE(show("demo"));
    std::vector<double> xs;
    for (const std::string& mark : marks_of(d, "leds")) {
        if (mark_time(d, mark) > 0.01)
            continue;
        EXPECT_NE(qtest::picture_text(mark), "");
        const double x = qtest::picture_double(mark, "x1");
        const double y =
            (qtest::picture_double(mark, "y1") + qtest::picture_double(mark, "y2")) / 2;
        EXPECT_TRUE(is_colour(at(x, y), qtest::picture_attribute(mark, "stroke").value())) << mark;
        xs.push_back(x);
    }
    ASSERT_EQ(xs.size(), 5u);
    for (std::size_t i = 1; i < xs.size(); i++)
        EXPECT_GE(xs[i] - xs[i - 1], 6);
}

// Nothing of any picture is drawn past the page's right edge: the last
// columns hold the page's white alone, and every label that was cut has its
// whole text as a title.
TEST_P(PictureDrawn, LabelsEndInsideThePage) {
    for (const char* tutorial : {"demo", "dataadapter", "motor"}) {
        SCOPED_TRACE(tutorial);
        ASSERT_NO_FATAL_FAILURE(show(tutorial));
        for (unsigned y = 0; y < static_cast<unsigned>(d.height); y++)
            for (unsigned x = static_cast<unsigned>(d.width) - 2; x < d.width; x++)
                ASSERT_TRUE(is_white(image.at(x, y))) << x << "," << y;
        for (const std::string& line : d.lines) {
            if (line.find("\xe2\x80\xa6<") != std::string::npos) {
                EXPECT_NE(line.find("<title>"), std::string::npos) << line;
            }
        }
    }
}

// The README's picture runs past its animation's step at 1100 ms: LED 10
// shows the pattern's first colour, red, before the step and another after.
TEST_P(PictureDrawn, TheReadmePictureShowsTheAnimationsStep) {
    // A copy, so that the screenshot lands beside the build.
    const fs::path svg = work_dir() / "readme-ledarray.svg";
    fs::copy_file(fs::path(QUORBIT_SOURCE_DIR) / "docs/ledarray.svg", svg,
                  fs::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(show_file(svg));
    const double y = band_middle(d, 10);
    EXPECT_TRUE(is_red(at(x_of(d, 1050), y)));
    const unsigned char* after = at(x_of(d, 1150), y);
    EXPECT_FALSE(is_red(after));
    EXPECT_FALSE(is_dark(after));
}

INSTANTIATE_TEST_SUITE_P(In, PictureDrawn, testing::Values("chromium", "librsvg"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
