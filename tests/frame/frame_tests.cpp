// The frame built into a class of the test's own, so that the record and the
// error reporter can be reached directly: creation arguments, failed
// creations, the addressing attributes and devobj_error.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devobj.h"
#include "devobj_events.h"
#include "host_control.h"
#include "quorbitsim.h"
#include "session.h"

using qtest::Lines;
using qtest::Session;

namespace {

// The empty table still leaves the class the messages every test here sends, such as
// getDeviceName, setIsRemote and start, so those come from the frame and not from a channel's own
// list.
constexpr std::array<devobj_message, 0> no_messages{};

// The simulated library's LED array stands behind the class, which is why the expected traces name
// QuorbitLEDArray_create and QuorbitLEDArray_delete.
const devobj_channel_type test_type = {"FrameTestChannel", QuorbitLEDArray_create,
                                       QuorbitLEDArray_delete, no_messages, nullptr};

// Tests hold their sessions as locals, so these are destroyed before TearDown runs. The zero count
// there therefore covers objects a test made and those whose creation failed.
class FrameTest : public ::testing::Test {
protected:
    // The class stays registered for the life of the process. Looking it up first keeps a repeated
    // run of the suite from registering the same name twice.
    static void SetUpTestSuite() {
        if (!qhost::find_class("FrameTestChannel"))
            devobj_main(&test_type);
    }
    void SetUp() override { qlib::reset(); }
    void TearDown() override { EXPECT_EQ(qhost::sysmem_live(), 0); }

    // The host's object pointer is the record itself, so a cast is enough to read fields that no
    // message gives out. Tests that dereference the result must first have an object of that name.
    static t_devobj* record(const Session& s, const char* name) {
        return reinterpret_cast<t_devobj*>(s.object(name));
    }
};

// The defaults are what an object made without arguments holds, so a case names only the fields it
// changes. Designated initializers must keep the declaration order: channel after hubport, local
// after remote.
struct Addressing {
    t_atom_long serialnumber = -1, hubport = -1, channel = -1, ishubport = 0, remote = 0, local = 0,
                verbose = 0;
    // Comparing every field also catches an argument that lands in the wrong one: channel=3 stored
    // in hubport would fail on both.
    bool operator==(const Addressing&) const = default;
};

// The values are matched to the struct by position. All of them have the same type, so a swapped
// pair would still compile; change the two lists together.
Addressing addressing_of(const t_devobj* x) {
    return {x->serialnumber, x->hubport, x->channel, x->ishubport, x->remote, x->local, x->verbose};
}

struct ArgumentCase {
    const char* arguments;
    Addressing expected;
};

// The cases pin how a value is read. Digits count up to the first other character (123abc gives
// 123), a leading plus is accepted, the later of two equal names wins (channel=2 channel=3 gives
// 3), and both ends of the 32-bit range are still inside it. verbose is not reduced to 0 or 1: 7
// stays 7.
TEST_F(FrameTest, CreationArgumentsFillTheAddressing) {
    const ArgumentCase cases[] = {
        {"", {}},
        {"serialnumber=123abc", {.serialnumber = 123}},
        {"channel=2 channel=3", {.channel = 3}},
        {"hubport=-2147483648 verbose=7", {.hubport = INT32_MIN, .verbose = 7}},
        {"ishubport=1 remote=0 local=1", {.ishubport = 1, .local = 1}},
        {"serialnumber=+42 channel=2147483647", {.serialnumber = 42, .channel = INT32_MAX}},
    };
    for (const ArgumentCase& c : cases) {
        // A fresh session for each case leaves the name a free and carries no value over from the
        // case before.
        Session s;
        s.run(std::string("new a FrameTestChannel ") + c.arguments);
        // This must stop the test, since the next line reads through the pointer.
        ASSERT_NE(s.object("a"), nullptr) << c.arguments;
        EXPECT_EQ(addressing_of(record(s, "a")), c.expected) << c.arguments;
    }
}

// Names are case-sensitive, need an equals sign and a number, and one bad word ends creation even
// after a good one (channel=1 5). The range cases lie just past the ends: cut to 32 bits,
// 4294967295 would turn into -1, the default, and -2147483649 into 2147483647, so a silent cut
// would address another channel.
TEST_F(FrameTest, RefusedCreationArgumentsEndCreationAndLeaveNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"serialnumber=abc", "error a: unsupported argument: serialnumber=abc"},
        {"Serialnumber=5", "error a: unsupported argument: Serialnumber=5"},
        {"serialnumber", "error a: unsupported argument: serialnumber"},
        {"channel=1 5", "error a: unsupported argument: 5"},
        {"serialnumber=4294967295",
         "error a: argument out of range: serialnumber=4294967295 (must be -2147483648 to "
         "2147483647)"},
        {"hubport=-2147483649",
         "error a: argument out of range: hubport=-2147483649 (must be -2147483648 to "
         "2147483647)"},
    };
    for (const auto& [arguments, error] : cases) {
        // With the trace on, a library call would add a "lib" line and break the exact comparison
        // below.
        Session s(true);
        // Nothing reaches the library: the arguments are read before the
        // channel is made.
        EXPECT_EQ(s.run(std::string("new a FrameTestChannel ") + arguments),
                  (Lines{error, "host: new a failed"}))
            << arguments;
    }
}

// The pair is refused whether it comes as plain arguments or as attribute arguments. The check
// comes after the channel is made, so unlike a malformed argument this failure has a handle to
// delete.
TEST_F(FrameTest, RemoteAndLocalTogetherEndCreationAndReleaseTheChannel) {
    for (const char* arguments : {"remote=1 local=1", "@remote 1 @local 1"}) {
        Session s(true);
        Lines out = s.run(std::string("trace off\nnew a FrameTestChannel ") + arguments);
        EXPECT_EQ(out.front(), "error a: remote and local cannot both be true");
        EXPECT_EQ(out.back(), "host: new a failed");
        EXPECT_EQ(out[out.size() - 2], "error a: failed to process arguments: 0x15") << arguments;
    }
    // A detail left by an earlier failure on this thread has nothing to do
    // with the frame's own code, and is not shown.
    Session s(true);
    // The failed getter of b leaves a last error with a detail on this thread. The creation of a
    // then fails on the same thread, and must show 0x15 and not "stale detail".
    s.run("new b FrameTestChannel\nsim fail Quorbit_getDeviceName 5 \"stale detail\"\n"
          "b getDeviceName");
    EXPECT_EQ(s.run("new a FrameTestChannel remote=1 local=1"),
              (Lines{"lib QuorbitLEDArray_create", "error a: remote and local cannot both be true",
                     "error a: failed to process arguments: 0x15", "lib QuorbitLEDArray_delete a",
                     "host: new a failed"}));
}

// Creation is stopped at one step after another, and each failure has to release just what the
// earlier steps made. As no attempt succeeds, the name a can be used again each time.
TEST_F(FrameTest, FailedCreationsReleaseWhatTheyMade) {
    Session s(true);
    qhost::object_alloc_fail_next();
    // No "lib" line comes before the host's: the record is allocated before the library is asked
    // for a channel.
    EXPECT_EQ(s.run("new a FrameTestChannel"), (Lines{"host: new a failed"}));

    // A refused create yields no handle, so no delete may follow it.
    EXPECT_EQ(s.run("sim fail QuorbitLEDArray_create 12\nnew a FrameTestChannel"),
              (Lines{"lib QuorbitLEDArray_create", "host: new a failed"}));

    // Only the end of the output is compared, counting back from the last line, because the
    // address calls and handler installs come before the open.
    Lines out = s.run("sim fail Quorbit_open 5 \"hub is powered down\"\nnew a FrameTestChannel");
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 4], "lib Quorbit_open a");
    EXPECT_EQ(out[out.size() - 3], "error a: open failed: hub is powered down");
    // The handle goes first, so that no callback can reach the freed record.
    EXPECT_EQ(out[out.size() - 2], "lib QuorbitLEDArray_delete a");
    EXPECT_EQ(out.back(), "host: new a failed");

    // A refused install of one of the frame's handlers ends creation as a
    // refused open does, before the open, with the handle deleted.
    for (const char* installer :
         {"setOnErrorHandler", "setOnAttachHandler", "setOnDetachHandler"}) {
        const std::string name = installer;
        // The failure is armed anew in each round. The code 21 is posted in hexadecimal as 0x15,
        // since no detail text was given with it.
        out = s.run("sim fail Quorbit_" + name + " 21\nnew a FrameTestChannel");
        ASSERT_GE(out.size(), 4u) << name;
        EXPECT_EQ(out[out.size() - 4], "lib Quorbit_" + name + " a");
        EXPECT_EQ(out[out.size() - 3], "error a: " + name + " failed: 0x15");
        EXPECT_EQ(out[out.size() - 2], "lib QuorbitLEDArray_delete a");
        EXPECT_EQ(out.back(), "host: new a failed");
    }
    // The same refusal with a detail shows that text in place of the code.
    out = s.run("sim fail Quorbit_setOnAttachHandler 5 \"no callbacks left\"\n"
                "new a FrameTestChannel");
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 3], "error a: setOnAttachHandler failed: no callbacks left");
}

// The attribute argument overrides the plain one, so channel=2 @channel 0 ends as 0.
TEST_F(FrameTest, AttributeArgumentsOnlyStoreAndCreationOpensOnce) {
    Session s(true);
    Lines out = s.run("new a FrameTestChannel channel=2 @channel 0 @hubport 1");
    EXPECT_EQ(record(s, "a")->channel, 0);
    EXPECT_EQ(record(s, "a")->hubport, 1);
    // No close, address call or open of the setters: creation hands over the
    // final values, installs its callbacks and then opens, so that an attach
    // coming at once is reported.
    Lines expected = qtest::creation_trace("QuorbitLEDArray", 1, 0);
    expected.push_back("a[0] attach");
    // A bad attribute argument is posted and skipped, where a bad plain argument ends creation: b
    // keeps -1 for both fields and is still opened.
    EXPECT_EQ(out, expected);
    // The setters check their values at creation as they do later.
    EXPECT_EQ(s.run("new b FrameTestChannel @channel 4294967295 @hubport xyz\ntrace off"),
              (Lines{"lib QuorbitLEDArray_create",
                     "error b: channel: 4294967295 is out of range (must be -2147483648 to "
                     "2147483647)",
                     "error b: hubport: xyz is not a number",
                     "lib Quorbit_setDeviceSerialNumber b -1", "lib Quorbit_setHubPort b -1",
                     "lib Quorbit_setChannel b -1", "lib Quorbit_setIsHubPortDevice b 0",
                     "lib Quorbit_setIsLocal b 0", "lib Quorbit_setIsRemote b 0",
                     "lib Quorbit_setOnErrorHandler b", "lib Quorbit_setOnAttachHandler b",
                     "lib Quorbit_setOnDetachHandler b", "lib Quorbit_open b"}));
}

// A change closes the channel, hands over all six addressing values, not just the changed one, and
// opens again. The detach caused by the close is listed after the open because events wait in the
// object's queue until the host runs it.
TEST_F(FrameTest, AddressingAttributeChangesReopenTheChannel) {
    Session s(true);
    s.run("trace off\nnew a FrameTestChannel\ntrace on");
    // The same value still reopens.
    EXPECT_EQ(
        s.run("a serialnumber -1"),
        (Lines{"lib Quorbit_close a", "lib Quorbit_setDeviceSerialNumber a -1",
               "lib Quorbit_setHubPort a -1", "lib Quorbit_setChannel a -1",
               "lib Quorbit_setIsHubPortDevice a 0", "lib Quorbit_setIsLocal a 0",
               "lib Quorbit_setIsRemote a 0", "lib Quorbit_open a", "a[0] detach", "a[0] attach"}));
    // No value: nothing happens.
    EXPECT_EQ(s.run("a hubport"), Lines{});
    // verbose only stores.
    EXPECT_EQ(s.run("a verbose 3"), Lines{});
    EXPECT_EQ(record(s, "a")->verbose, 3);
    // A value that does not fit in 32 bits is refused and changes nothing.
    EXPECT_EQ(s.run("a channel 4294967295"),
              (Lines{"error a: channel: 4294967295 is out of range (must be -2147483648 to "
                     "2147483647)"}));
    EXPECT_EQ(record(s, "a")->channel, -1);
    // A symbol where a number is taken is refused too: read as 0 it would
    // open a channel nobody asked for.
    EXPECT_EQ(s.run("a channel abc\na serialnumber \"5\""),
              (Lines{"error a: channel: abc is not a number",
                     "error a: serialnumber: 5 is not a number"}));
    // The quotes make "5" a symbol, so it is refused although its text is a number.
    EXPECT_EQ(record(s, "a")->channel, -1);
    EXPECT_EQ(record(s, "a")->serialnumber, -1);
}

// The conflicting value is stored although it is refused, and the channel stays closed. That lets
// the user reach a valid pair one attribute at a time: once remote is cleared, the stored local 1
// is handed over and the channel opens.
TEST_F(FrameTest, RemoteAndLocalAttributesKeepTheChannelClosedUntilValid) {
    Session s(true);
    s.run("trace off\nnew a FrameTestChannel\na remote 1\ntrace on");
    EXPECT_EQ(s.run("a local 1"),
              (Lines{"lib Quorbit_close a", "error a: remote and local cannot both be true"}));
    EXPECT_EQ(record(s, "a")->local, 1);
    // The question goes to the library, so it shows the real state of the channel and not what the
    // record believes.
    EXPECT_EQ(s.run("a getIsOpen"), (Lines{"lib Quorbit_getIsOpen a", "a[0] isOpen 0"}));
    Lines out = s.run("a remote 0");
    // Indexes 0 to 4 are the close and the serial number, hub port, channel and hub port device
    // calls.
    EXPECT_EQ(out[5], "lib Quorbit_setIsLocal a 1");
    EXPECT_EQ(out[6], "lib Quorbit_setIsRemote a 0");
    EXPECT_EQ(out[7], "lib Quorbit_open a");
    EXPECT_EQ(out.back(), "a[0] attach");
}

// These messages go straight to the library and do not touch the record. What they set lasts only
// until the next reopen, which writes the record's values over it: serial number 99 goes back to
// -1 and remote 1 to 0.
TEST_F(FrameTest, CommonAddressingMessagesLeaveTheAttributesAlone) {
    Session s(true);
    s.run("trace off\nnew a FrameTestChannel\ntrace on");
    EXPECT_EQ(s.run("a setIsRemote 1\na setDeviceSerialNumber 99"),
              (Lines{"lib Quorbit_setIsRemote a 1", "lib Quorbit_setDeviceSerialNumber a 99"}));
    EXPECT_EQ(record(s, "a")->remote, 0);
    EXPECT_EQ(record(s, "a")->serialnumber, -1);
    // The next attribute change hands the attributes' values back.
    Lines out = s.run("a channel 0");
    EXPECT_EQ(out[1], "lib Quorbit_setDeviceSerialNumber a -1");
    EXPECT_EQ(out[6], "lib Quorbit_setIsRemote a 0");
}

// The first change closes an open channel, so a detach follows the error. The second finds it
// already closed and gives no detach; with no detail text, its message ends in the code.
TEST_F(FrameTest, FailedReopenPostsTheSettersText) {
    Session s;
    s.run("new a FrameTestChannel");
    EXPECT_EQ(
        s.run("sim fail Quorbit_open 0x10 \"channel in use\"\na hubport 0"),
        (Lines{"error a: reopen failed after hubport change: channel in use", "a[0] detach"}));
    EXPECT_EQ(s.run("sim fail Quorbit_open 0x10\na ishubport 0"),
              (Lines{"error a: reopen failed after ishubport change: 0x10"}));
}

TEST_F(FrameTest, AttributePropertiesAreRegistered) {
    std::vector<qhost::AttrInfo> attrs = qhost::class_attrs(qhost::find_class("FrameTestChannel"));
    // The indexes below run to 6, so a shorter list must end the test here.
    ASSERT_EQ(attrs.size(), 7u);
    // Each property becomes one text, name=value:type, in the order registered. A property that is
    // added, dropped, moved or given another type thus shows up as a plain difference.
    auto props = [](const qhost::AttrInfo& a) {
        std::vector<std::string> out;
        for (const qhost::AttrProperty& p : a.properties)
            out.push_back(p.name + "=" + p.value + ":" + p.type->s_name);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(props(attrs[0]),
              (V{"save=1:long", "label=Serial Number:symbol", "category=Addressing:symbol",
                 "basic=1:long", "order=1:long", "min=-1:long"}));
    EXPECT_EQ(props(attrs[3]),
              (V{"style=onoff:symbol", "save=1:long", "label=Is Hub Port Device:symbol",
                 "category=Addressing:symbol", "basic=1:long", "order=4:long"}));
    EXPECT_EQ(props(attrs[5]), (V{"style=onoff:symbol", "save=1:long", "label=Local:symbol",
                                  "category=Addressing:symbol", "order=6:long"}));
    // verbose has no save property, unlike the attributes checked above.
    EXPECT_EQ(props(attrs[6]), (V{"invisible=1:long"}));

    // Each attribute is bound to its field, at the host's width.
    const std::pair<const char*, std::size_t> fields[] = {
        {"serialnumber", offsetof(t_devobj, serialnumber)},
        {"channel", offsetof(t_devobj, channel)},
        {"hubport", offsetof(t_devobj, hubport)},
        {"ishubport", offsetof(t_devobj, ishubport)},
        {"remote", offsetof(t_devobj, remote)},
        {"local", offsetof(t_devobj, local)},
        {"verbose", offsetof(t_devobj, verbose)}};
    for (std::size_t i = 0; i < attrs.size(); i++) {
        EXPECT_EQ(attrs[i].name, fields[i].first);
        EXPECT_EQ(static_cast<std::size_t>(attrs[i].offset), fields[i].second);
        EXPECT_STREQ(attrs[i].type->s_name, "long");
        // Without a getter the host reads the field itself, so the offset and the type have to
        // match the record.
        EXPECT_EQ(attrs[i].getter, nullptr) << attrs[i].name;
        // Only the last, verbose, has no setter: the host writes it directly, which is why
        // changing it does not reopen the channel.
        EXPECT_EQ(attrs[i].setter == nullptr, i == 6) << attrs[i].name;
    }
}

// One value comes in as a plain argument and the other as an attribute argument; both must be
// found at the registered offsets.
TEST_F(FrameTest, AttributesReadBackThroughTheHost) {
    Session s;
    s.run("new a FrameTestChannel serialnumber=682145 @hubport 1");
    std::optional<std::vector<t_atom>> v = qhost::attr_get(s.object("a"), "serialnumber");
    ASSERT_TRUE(v && v->size() == 1);
    EXPECT_EQ(atom_getlong(&(*v)[0]), 682145);
    v = qhost::attr_get(s.object("a"), "hubport");
    ASSERT_TRUE(v && v->size() == 1);
    EXPECT_EQ(atom_getlong(&(*v)[0]), 1);
}

TEST_F(FrameTest, ErrorReporterFormsItsMessage) {
    Session s;
    s.run("new a FrameTestChannel");
    t_devobj* x = record(s, "a");

    // Code 0 means there is no library failure to explain, so nothing is added after the formatted
    // text. The empty script run next only collects what was posted.
    devobj_error(x, 0, "plain %d%%", 5);
    EXPECT_EQ(s.run(""), (Lines{"error a: plain 5%"}));

    // A longer text is cut, not refused: of 300 characters, 255 come out.
    devobj_error(x, 0, "%s", std::string(300, 'x').c_str());
    EXPECT_EQ(s.run(""), (Lines{"error a: " + std::string(255, 'x')}));

    // The caller's code is shown, never the library's own last code.
    int32_t v;
    qlib::fail_next("Quorbit_getDeviceVersion", 0x34, "the channel went away");
    // The failing call matters only for the last error it leaves on this thread, which the
    // reporter then looks up.
    Quorbit_getDeviceVersion(x->handle, &v);
    devobj_error(x, -1, "step failed");
    EXPECT_EQ(s.run(""), (Lines{"error a: step failed: the channel went away"}));

    // With the lookup itself failing there is no detail, and the caller's 0x34 is shown in its
    // place.
    qlib::fail_next("Quorbit_getLastError", 1, std::nullopt);
    devobj_error(x, 0x34, "step failed");
    EXPECT_EQ(s.run(""), (Lines{"error a: step failed: 0x34"}));

    // The detail text cannot be fetched: the library's short text instead.
    qlib::fail_next("Quorbit_getDeviceVersion", 0x34, "the channel went away");
    Quorbit_getDeviceVersion(x->handle, &v);
    // The reporter's first allocation fails, so the detail cannot be held. The code shown is the
    // caller's 0x03, not the 0x34 of the failed call.
    qhost::sysmem_fail_at(1);
    devobj_error(x, 0x3, "step failed");
    EXPECT_EQ(s.run(""), (Lines{"error a: step failed: 0x03 (Not attached)"}));

    // This failure carries no detail text, so the caller's code is shown: -1 as 32 unsigned bits,
    // 0xffffffff.
    qlib::fail_next("Quorbit_getDeviceVersion", 0x34, std::nullopt);
    Quorbit_getDeviceVersion(x->handle, &v);
    devobj_error(x, -1, "step failed");
    EXPECT_EQ(s.run(""), (Lines{"error a: step failed: 0xffffffff"}));
}

// A second start changes nothing and one stop undoes both, so this is a flag and not a count. The
// trace is on, so the empty outputs also show that neither message reaches the library.
TEST_F(FrameTest, StartAndStopOnlyToggleTheFlag) {
    Session s(true);
    s.run("trace off\nnew a FrameTestChannel\ntrace on");
    EXPECT_FALSE(devobj_started(record(s, "a")));
    EXPECT_EQ(s.run("a start\na start"), Lines{});
    EXPECT_TRUE(devobj_started(record(s, "a")));
    EXPECT_EQ(s.run("a stop"), Lines{});
    EXPECT_FALSE(devobj_started(record(s, "a")));
    // The whole word is compared, so no other flag may be left set either.
    EXPECT_EQ(record(s, "a")->link->flags.load(), 0u);
}

// The threads may all find the cache empty at once. gensym gives one pointer for one name, so
// comparing pointers is enough to show that each thread got the same symbol.
TEST(SymbolCache, ConcurrentFirstUseGivesTheOneSymbol) {
    std::atomic<t_symbol*> cache{nullptr};
    // Sized before the threads start, the vector never moves, and each thread writes only its own
    // slot, so no lock is needed; the joins come before the slots are read.
    std::vector<t_symbol*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); i++)
        threads.emplace_back([&, i] { seen[i] = devobj_symbol(cache, "positionChange"); });
    for (std::thread& t : threads)
        t.join();
    for (t_symbol* s : seen)
        EXPECT_EQ(s, gensym("positionChange"));
    EXPECT_EQ(cache.load(), gensym("positionChange"));
}

} // namespace
