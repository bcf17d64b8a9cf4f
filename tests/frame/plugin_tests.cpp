// What the three plug-in modules share, checked on each of them as loaded by
// a host: registration, the library calls of creation and destruction, the
// device event outputs and the failure texts of the common messages.
#include <gtest/gtest.h>

#include <string>

#include "host_control.h"
#include "quorbitsim.h"
#include "session.h"

using qtest::Lines;
using qtest::Session;

namespace {

class PluginTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        qtest::load_plugins();
        qsim::reset();
    }
    void TearDown() override { EXPECT_EQ(hostctl::sysmem_live(), 0); }

    const std::string& cls() const { return GetParam(); }
};

// The common messages in registration order, each with its argument type
// code.
const std::pair<const char*, short> common_messages[] = {
    {"getLibraryVersion", A_NOTHING},
    {"getAttached", A_NOTHING},
    {"getIsOpen", A_NOTHING},
    {"getIsChannel", A_NOTHING},
    {"getIsLocal", A_NOTHING},
    {"setIsLocal", A_LONG},
    {"getIsRemote", A_NOTHING},
    {"setIsRemote", A_LONG},
    {"getServerName", A_NOTHING},
    {"setServerName", A_SYM},
    {"getServerPeerName", A_NOTHING},
    {"getServerHostname", A_NOTHING},
    {"getServerUniqueName", A_NOTHING},
    {"getChannel", A_NOTHING},
    {"setChannel", A_LONG},
    {"getChannelClass", A_NOTHING},
    {"getChannelClassName", A_NOTHING},
    {"getChannelName", A_NOTHING},
    {"getChannelSubclass", A_NOTHING},
    {"getDeviceClass", A_NOTHING},
    {"getDeviceClassName", A_NOTHING},
    {"getDeviceID", A_NOTHING},
    {"getDeviceLabel", A_NOTHING},
    {"setDeviceLabel", A_SYM},
    {"getDeviceName", A_NOTHING},
    {"getDeviceSerialNumber", A_NOTHING},
    {"setDeviceSerialNumber", A_LONG},
    {"getDeviceSKU", A_NOTHING},
    {"getDeviceVersion", A_NOTHING},
    {"getIsHubPortDevice", A_NOTHING},
    {"setIsHubPortDevice", A_LONG},
    {"getHubPort", A_NOTHING},
    {"setHubPort", A_LONG},
    {"getHubPortCount", A_NOTHING},
    {"getHubPortSpeed", A_NOTHING},
    {"setHubPortSpeed", A_LONG},
    {"getHubPortSupportsSetSpeed", A_NOTHING},
    {"getHubPortSupportsAutoSetSpeed", A_NOTHING},
    {"getMaxHubPortSpeed", A_NOTHING},
    {"getWEFTDeviceSupportsSetSpeed", A_NOTHING},
    {"getWEFTDeviceSupportsAutoSetSpeed", A_NOTHING},
    {"getMaxWEFTDeviceSpeed", A_NOTHING},
    {"getChannelPersistence", A_NOTHING},
    {"setChannelPersistence", A_LONG},
};

TEST_P(PluginTest, RegistersCommonMessagesThenStartAndStopThenAttributes) {
    t_class* c = hostctl::find_class(cls());
    ASSERT_NE(c, nullptr);
    std::vector<hostctl::MethodInfo> methods = hostctl::class_methods(c);
    const std::size_t common = std::size(common_messages);
    ASSERT_GE(methods.size(), common + 2);
    for (std::size_t i = 0; i < common; i++) {
        EXPECT_EQ(methods[i].name, common_messages[i].first) << "position " << i + 1;
        std::vector<short> types;
        if (common_messages[i].second != A_NOTHING)
            types.push_back(common_messages[i].second);
        EXPECT_EQ(methods[i].types, types) << methods[i].name;
    }
    EXPECT_EQ(methods[common].name, "start");
    EXPECT_TRUE(methods[common].types.empty());
    EXPECT_EQ(methods[common + 1].name, "stop");
    EXPECT_TRUE(methods[common + 1].types.empty());

    std::vector<std::string> attrs;
    for (const hostctl::AttrInfo& a : hostctl::class_attrs(c))
        attrs.push_back(a.name);
    EXPECT_EQ(attrs, (std::vector<std::string>{"serialnumber", "channel", "hubport", "ishubport",
                                               "remote", "local", "verbose"}));
}

TEST_P(PluginTest, CreationAndDestructionCallTheLibraryInOrder) {
    Session s(true);
    const std::string n = cls();
    Lines expected = qtest::creation_trace(n);
    // The motor installs its three event handlers after the open.
    if (n == "QuorbitMotorPositionController")
        for (const char* event : {"PositionChange", "ExpectedPositionChange", "DutyCycleUpdate"})
            expected.push_back("lib " + n + "_setOn" + event + "Handler a");
    expected.push_back("a[0] attach");
    EXPECT_EQ(s.run("new a " + n), expected);
    // Destruction deletes the handle without closing it first.
    EXPECT_EQ(s.run("free a"), (Lines{"lib " + n + "_delete a"}));
}

TEST_P(PluginTest, DeviceEventsAreOutputWhetherStartedOrNot) {
    Session s;
    s.run("new a " + cls());
    EXPECT_EQ(s.run("sim detach a\nsim attach a\nsim error a 9 \"brown out on the hub\""),
              (Lines{"a[0] detach", "a[0] attach", "a[1] errorevent 9 \"brown out on the hub\""}));
    EXPECT_EQ(s.run("a start\nsim error a -3 overheat\nsim detach a\na stop\nsim attach a"),
              (Lines{"a[1] errorevent -3 overheat", "a[0] detach", "a[0] attach"}));
}

TEST_P(PluginTest, EveryCommonMessagePostsItsFailureWithTheLibraryDetail) {
    Session s;
    s.run("new a " + cls());
    for (const auto& [message, type] : common_messages) {
        const std::string m = message;
        const std::string argument = type == A_LONG ? " 1" : type == A_SYM ? " x" : "";
        EXPECT_EQ(
            s.run("sim fail Quorbit_" + m + " 0x05 \"bus reset in progress\"\na " + m + argument),
            (Lines{"error a: " + m + " failed: bus reset in progress"}));
    }
    // Without a detail of the library's own the code is shown.
    EXPECT_EQ(s.run("sim fail Quorbit_getDeviceVersion 21\na getDeviceVersion"),
              (Lines{"error a: getDeviceVersion failed: 0x15"}));
}

INSTANTIATE_TEST_SUITE_P(AllClasses, PluginTest,
                         ::testing::Values("QuorbitMotorPositionController", "QuorbitLEDArray",
                                           "QuorbitDataAdapter"));

// One host process holds all three classes, each answering for its own
// channel type.
TEST(PluginsTogether, ThreeClassesLiveInOneHost) {
    qtest::load_plugins();
    qsim::reset();
    {
        Session s;
        EXPECT_EQ(s.run("new m QuorbitMotorPositionController\nnew l QuorbitLEDArray\n"
                        "new d QuorbitDataAdapter"),
                  (Lines{"m[0] attach", "l[0] attach", "d[0] attach"}));
        EXPECT_EQ(s.run("m getChannelClass\nl getChannelClass\nd getChannelClass"),
                  (Lines{"m[0] channelClass CHANNEL_CLASS_MOTOR_POSITION_CONTROLLER",
                         "l[0] channelClass CHANNEL_CLASS_LED_ARRAY",
                         "d[0] channelClass CHANNEL_CLASS_DATA_ADAPTER"}));
    }
    EXPECT_NE(hostctl::find_class("QuorbitMotorPositionController"),
              hostctl::find_class("QuorbitLEDArray"));
}

} // namespace
