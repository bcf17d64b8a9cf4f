// The pictures of the tutorials as a browser shows them: each file is XML
// and keeps to SVG 1.1's structure (the elements and attributes the picture
// uses, checked against a schema with libxml2), and headless Chromium draws
// what the run did: a LED set red at 200 ms is red in its band after 200 ms
// and dark before, the motor's position line rises between its start and its
// target, and the detach mark stands where the detach happened. When Chromium
// cannot start, the test fails.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/relaxng.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
    const fs::path svg =
        work_dir() / (std::string(test->name()) + "-" + script.parent_path().filename().string() +
                      "-" + script.stem().string() + ".svg");
    const std::string command = "\"" QUORBIT_SIM "\" --svg \"" + svg.string() + "\" \"" +
                                script.string() + "\" > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return svg;
}

std::vector<fs::path> scripts() {
    std::vector<fs::path> all;
    for (const char* name : {"motor", "ledarray", "dataadapter"}) {
        all.push_back(fs::path(QUORBIT_SOURCE_DIR) / "examples" / (std::string(name) + ".qs"));
        all.push_back(fs::path(QUORBIT_SOURCE_DIR) / "tests/sim/pictures" /
                      (std::string(name) + ".qs"));
    }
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

struct Image {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(double x, double y) const {
        const auto px = static_cast<unsigned>(x), py = static_cast<unsigned>(y);
        return &rgb[(static_cast<std::size_t>(py) * width + px) * 3];
    }
};

Image read_png(const fs::path& file) {
    Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.string().c_str()))
        return image;
    png.format = PNG_FORMAT_RGB;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        image.rgb.clear();
        return image;
    }
    image.width = png.width;
    image.height = png.height;
    return image;
}

// The picture as headless Chromium draws it, one pixel per unit.
Image render(const fs::path& svg, double width, double height) {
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
               std::to_string(static_cast<int>(height)) + " \"file://" +
               fs::absolute(svg).string() + "\" > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    fs::remove_all(profile);
    Image image = read_png(png);
    EXPECT_FALSE(image.rgb.empty()) << "Chromium wrote no picture: " << command;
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
    for (std::size_t i = 0; i < d.lines.size(); i++) {
        if (d.lines[i].starts_with("<svg ")) {
            d.width = qtest::picture_double(d.lines[i], "width");
            d.height = qtest::picture_double(d.lines[i], "height");
        }
        if (d.lines[i].starts_with("<g class=\"axis time\""))
            d.time = qtest::picture_axis(d.lines, i + 1, "x1").value();
    }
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

// A tutorial's picture, and as Chromium draws it.
class PictureInChromium : public testing::Test {
protected:
    void show(const std::string& tutorial) {
        const fs::path svg = draw(fs::path(QUORBIT_SOURCE_DIR) / "examples" / (tutorial + ".qs"));
        d = drawn(svg);
        image = render(svg, d.width, d.height);
        ASSERT_FALSE(image.rgb.empty());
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
// The position line's blue, as drawn and anti-aliased over the lane.
bool is_position_blue(const unsigned char* p) {
    return p[2] > 140 && p[0] < 110 && p[1] > 90 && p[1] < 160;
}

TEST_F(PictureInChromium, LedSetRedAt200MsIsRedAfterAndDarkBefore) {
    ASSERT_NO_FATAL_FAILURE(show("ledarray"));
    const std::size_t band =
        find_line(d, "<g class=\"led\" shape-rendering=\"crispEdges\"><title>LED 0</title>");
    const std::string& span = d.lines[find_line(d, "<rect x=", band)];
    const double y = qtest::picture_double(span, "y") + qtest::picture_double(span, "height") / 2;
    for (double t : {20.0, 100.0, 190.0})
        EXPECT_TRUE(is_dark(image.at(x_of(d, t), y))) << t << " ms";
    for (double t : {210.0, 500.0, 1000.0})
        EXPECT_TRUE(is_red(image.at(x_of(d, t), y))) << t << " ms";
}

TEST_F(PictureInChromium, MotorPositionRisesBetweenStartAndTarget) {
    ASSERT_NO_FATAL_FAILURE(show("motor"));
    const std::string& lane = d.lines[find_line(d, "<rect class=\"lane-area\"")];
    const double top = qtest::picture_double(lane, "y");
    const double bottom = top + qtest::picture_double(lane, "height");
    // The highest blue pixel of the position line in the column of a time.
    auto line_y = [&](double t) {
        const double x = x_of(d, t);
        for (double y = top; y < bottom; y++)
            if (is_position_blue(image.at(x, y)))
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

TEST_F(PictureInChromium, DetachMarkStandsWhereTheDetachHappened) {
    ASSERT_NO_FATAL_FAILURE(show("dataadapter"));
    const std::string& mark = d.lines[find_line(d, "<g class=\"mark detach\"")];
    // The tutorial detaches at 101 ms (after waits of 1 and 100 ms).
    const double x = qtest::picture_double(mark, "x1");
    EXPECT_NEAR(x, x_of(d, 101), 0.01);
    const double y = (qtest::picture_double(mark, "y1") + qtest::picture_double(mark, "y2")) / 2;
    EXPECT_TRUE(is_red(image.at(x, y)));
    EXPECT_FALSE(is_red(image.at(x - 8, y)));
    EXPECT_FALSE(is_red(image.at(x + 8, y)));
}

} // namespace
