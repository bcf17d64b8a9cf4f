// The device library as a host loads it: this program links a stand-in
// device library, the simulated library without the rig entry point, in
// place of the simulated one, from a folder of its own that holds a
// quorbit-rig.json beside it, and loads the built plug-ins, which then run
// with it. The library takes its rig from that file when it is loaded, and
// its clock follows the wall clock; creating a rig object posts that it
// needs the simulated library and makes nothing; a device class loads,
// creates and answers as usual.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host_control.h"
#include "host_platform.h"
#include "quorbitlib.h"
#include "quorbitsim.h"

namespace {

struct Posts {
    std::vector<std::string> lines;
    Posts() {
        qhost::set_console_hook([this](t_object* obj, const char* text) {
            lines.push_back(qhost::object_label(obj) + ": " + text);
        });
    }
    ~Posts() { qhost::set_console_hook(nullptr); }
};

t_class* load(const std::string& name) {
    const qplatform::LoadedModule m = qplatform::load_plugin_module(
        std::string(QUORBIT_TEST_PLUGIN_DIR) + "/" + name + QUORBIT_PLUGIN_SUFFIX);
    EXPECT_NE(m.main, nullptr) << m.error;
    if (m.main)
        m.main();
    return qhost::find_class(name);
}

TEST(RigStandIn, TheRigIsTheFileBesideTheLibraryAndTheClockTheWallClock) {
    const qlib::RigStatus status = qlib::rig_status();
    EXPECT_EQ(status.path, qlib::rig_file_beside_library());
    EXPECT_EQ(std::filesystem::path(status.path).filename(), "quorbit-rig.json");
    EXPECT_EQ(std::filesystem::path(status.path).parent_path().filename(), "standin");
    EXPECT_EQ(status.reason, "");
    const std::vector<std::string> rig = qlib::rig_lines();
    ASSERT_EQ(rig.size(), 2u);
    EXPECT_EQ(rig[0], "QuorbitLEDArray serial 41 hubport 0 channel 0 attached");
    EXPECT_EQ(rig[1], "QuorbitLEDArray serial 42 hubport 0 channel 0 detached");
    const double before = qlib::now_ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(qlib::now_ms() - before, 19.0);
}

TEST(RigStandIn, TheRigObjectIsNotMadeAndTheDeviceClassesAre) {
    // The stand-in is this program's device library, loaded before any
    // plug-in: the program calls it itself.
    const char* version = nullptr;
    ASSERT_EQ(Quorbit_getLibraryVersion(&version), QUORBIT_OK);
    Posts posts;
    t_class* rig = load("QuorbitRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(qhost::new_object(rig, "rig", 0, nullptr), nullptr);
    ASSERT_EQ(posts.lines.size(), 1u);
    EXPECT_EQ(posts.lines[0],
              "rig: QuorbitRig needs the simulated device library (the simulator package's "
              "quorbitlib), and the device library in use is another");

    t_class* motor = load("QuorbitMotorPositionController");
    ASSERT_NE(motor, nullptr);
    t_object* m = qhost::new_object(motor, "m", 0, nullptr);
    ASSERT_NE(m, nullptr);
    std::vector<std::string> replies;
    qhost::set_outlet_hook([&](t_object*, int, t_symbol* selector, short argc, const t_atom* argv) {
        replies.push_back(std::string(selector->s_name) + " " +
                          (argc > 0 ? atom_getsym(&argv[0])->s_name : ""));
    });
    EXPECT_EQ(qhost::send(m, "getLibraryVersion", 0, nullptr), qhost::SendResult::ok);
    qhost::set_outlet_hook(nullptr);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], "libraryVersion quorbitlib 2.4.1 (simulated rig)");
    object_free(m);
    EXPECT_EQ(posts.lines.size(), 1u) << posts.lines.back();
}

} // namespace
