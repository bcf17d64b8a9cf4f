// Patches in the runner: a refused file leaves nothing behind, a plug-in box
// is an object like one of `new`, and a patch whose lines never end is cut
// off with a note instead of exhausting the stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "host_control.h"
#include "runner.h"
#include "session.h"

using qtest::Lines;
using qtest::Session;

namespace {

class PatchTest : public qtest::PluginFixture {
protected:
    // Writes the text as a patch file of the test's own; its path.
    std::string patch_file(const std::string& text) {
        // Named after the test and a random number: other test programs may
        // write into the same folder at once.
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("quorbit-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(std::random_device()()) + ".maxpat");
        std::ofstream(path, std::ios::binary) << text;
        files_.push_back(path);
        return path.string();
    }
    void TearDown() override {
        for (const auto& f : files_)
            std::filesystem::remove(f);
        PluginFixture::TearDown();
    }

private:
    std::vector<std::filesystem::path> files_;
};

// A patch that would make an object, register a dictionary and print at
// load, with BOXES added to its boxes.
std::string patch_with(const std::string& boxes) {
    return R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "newobj", "text": "loadbang"}},
        {"box": {"id": "obj-2", "maxclass": "newobj", "text": "print loaded"}},
        {"box": {"id": "obj-3", "varname": "leds", "maxclass": "newobj", "text": "QuorbitLEDArray"}},
        {"box": {"id": "obj-4", "maxclass": "newobj", "text": "dict chase", "data": {"time": 5}}})" +
           boxes + R"(],
      "lines": [{"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}}]}})";
}

TEST_F(PatchTest, ARefusedFileMakesNothing) {
    struct Case {
        const char* what;
        std::string text; // empty: no file
        const char* refusal;
    };
    const Case cases[] = {
        {"no file", "", "patch: cannot read "},
        {"no JSON", "{\"patcher\": ", "not a patcher file: it is no JSON text"},
        {"no patcher", R"({"boxes": []})", "not a patcher file: it holds no patcher"},
        {"a box without an id", patch_with(R"(, {"box": {"maxclass": "toggle"}})"),
         "not a patcher file: a box without an id or a maxclass"},
        {"two boxes of one name",
         patch_with(R"(, {"box": {"id": "x", "varname": "leds", "maxclass": "button"}})"),
         "two boxes are named leds"},
        {"a name in use", patch_with(R"(, {"box": {"id": "taken", "maxclass": "button"}})"),
         "an object named taken exists already"},
        {"a reserved name",
         patch_with(R"(, {"box": {"id": "x", "varname": "click", "maxclass": "button"}})"),
         "\"click\" is a reserved word"},
        {"a name inside a subpatcher",
         patch_with(R"(, {"box": {"id": "sub", "maxclass": "newobj", "text": "p sub",
             "patcher": {"boxes": [{"box": {"id": "x", "varname": "two words", "maxclass": "button"}}],
             "lines": []}}})"),
         "\"sub.two words\" cannot name an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.run("new taken QuorbitDataAdapter");
        const std::string path =
            c.text.empty() ? std::string("no-such-patch.maxpat") : patch_file(c.text);
        const Lines out = s.run_failing("patch \"" + path + "\"");
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NE(out[0].find(c.refusal), std::string::npos) << out[0];
        EXPECT_EQ(s.object("leds"), nullptr);
        EXPECT_FALSE(qhost::dict_refs("chase").has_value());
        // Every name is free again: the file's objects and boxes were never
        // made, nor did its loadbang print.
        EXPECT_EQ(s.run("new leds QuorbitLEDArray"), Lines{"leds[0] attach"});
        EXPECT_EQ(s.run_failing("click obj-1"),
                  Lines{"host: line 4: click: no patch box is named obj-1"});
    }
}

// A plug-in box is the object `new` makes: traced under its name, addressed
// by every command that takes an object, freed by free.
TEST_F(PatchTest, APlugInBoxIsAnObject) {
    Session s(true);
    const std::string path = patch_file(patch_with(""));
    const Lines made = s.run("patch \"" + path + "\"");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made[0], "lib QuorbitLEDArray_create");
    EXPECT_NE(std::find(made.begin(), made.end(), "lib Quorbit_open leds"), made.end());
    EXPECT_NE(std::find(made.begin(), made.end(), "print loaded: bang"), made.end());
    EXPECT_EQ(made.back(), "leds[0] attach");
    EXPECT_EQ(qhost::dict_refs("chase"), 0);
    ASSERT_NE(s.object("leds"), nullptr);
    EXPECT_NE(s.handle("leds"), nullptr);
    EXPECT_EQ(s.run("sim detach leds"), (Lines{"leds[0] detach"}));
    EXPECT_EQ(s.run("free leds"), (Lines{"lib QuorbitLEDArray_delete leds"}));
    EXPECT_EQ(s.object("leds"), nullptr);
}

// The picture of a run has a lane for a plug-in box, labelled with its name
// and class.
TEST_F(PatchTest, APlugInBoxHasItsLaneInThePicture) {
    const std::string path = patch_file(patch_with(""));
    qsim::Options options;
    options.plugin_dir = QUORBIT_TEST_PLUGIN_DIR;
    options.picture = true;
    // The run's output goes to a file of the test's own, not looked at.
    std::FILE* out = std::fopen(patch_file("").c_str(), "w");
    ASSERT_NE(out, nullptr);
    {
        qsim::Runner runner(options, out, nullptr);
        ASSERT_TRUE(runner.run_line("patch \"" + path + "\"", 1));
        ASSERT_TRUE(runner.run_line("wait 100", 2));
        const std::string svg = runner.picture_svg();
        EXPECT_NE(svg.find(">leds</text>"), std::string::npos);
        EXPECT_NE(svg.find(">QuorbitLEDArray</text>"), std::string::npos);
    }
    std::fclose(out);
}

// A loop of lines, and a cascade too large to finish, end with one note each
// (which --strict counts); the next line runs as usual.
TEST_F(PatchTest, RunawayMessagesAreCutOff) {
    std::string loop = R"({"patcher": {"boxes": [
        {"box": {"id": "go", "maxclass": "button"}},
        {"box": {"id": "t", "maxclass": "newobj", "text": "t b b"}}],
      "lines": [{"patchline": {"source": ["go", 0], "destination": ["t", 0]}},
                {"patchline": {"source": ["t", 0], "destination": ["t", 0]}},
                {"patchline": {"source": ["t", 1], "destination": ["t", 0]}}]}})";
    // Thirty triggers, each banging the next twice: 2^30 messages.
    std::string boxes = R"({"box": {"id": "go", "maxclass": "button"}})";
    std::string lines = R"({"patchline": {"source": ["go", 0], "destination": ["t0", 0]}})";
    for (int i = 0; i < 30; i++) {
        const std::string t = std::to_string(i), next = std::to_string(i + 1);
        boxes.append(R"(, {"box": {"id": "t)")
            .append(t)
            .append(R"(", "maxclass": "newobj", "text": "t b b"}})");
        for (const char* outlet : {"0", "1"})
            lines.append(R"(, {"patchline": {"source": ["t)")
                .append(t)
                .append("\", ")
                .append(outlet)
                .append(R"(], "destination": ["t)")
                .append(next)
                .append(R"(", 0]}})");
    }
    boxes += R"(, {"box": {"id": "t30", "maxclass": "newobj", "text": "t b"}})";
    const std::string cascade =
        R"({"patcher": {"boxes": [)" + boxes + R"(], "lines": [)" + lines + "]}}";
    const std::pair<std::string, std::string> cases[] = {
        {loop, "host: patch: t: stack overflow: its lines lead round in a loop"},
        {cascade, "more than 100000 messages from one event"},
    };
    for (const auto& [text, note] : cases) {
        Session s;
        s.run("patch \"" + patch_file(text) + "\"");
        const Lines out = s.run("click go");
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NE(out[0].find(note), std::string::npos) << out[0];
        EXPECT_TRUE(s.printed_errors());
        EXPECT_EQ(s.run("click go\necho after").back(), "after");
    }
}

} // namespace
