// Channel handles against the simulated rig: opening and attaching, closing
// and detaching, matching by addressing, device presence, asynchronous
// errors, and deleting handles while the library may still call back.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "lib_fixture.h"

namespace {

// The library fixture's helpers, by their own names.
using namespace qtest;
using Seen = std::vector<std::string>;

// Drives channel handles through open, attach, detach, close and delete against a simulated hub
// and checks which callbacks arrive, in what order and on which thread. Calls such as open and
// detach change state at once but leave their callbacks pending; most tests then call
// qlib::settle() to have them delivered and compare the strings that an Events recorder hands over
// through take(). Because take() also empties the recorder, each comparison covers just the events
// since the previous one. The tests towards the end swap the recorder for contexts of their own,
// so that they can delete handles inside callbacks, from other threads, or with work still
// pending.
class ChannelTest : public qtest::LibraryTest {};
// Carries one ChannelKind as its parameter, so a test written with it gets its create function,
// name, hub port and class from GetParam() and holds for each type listed in channel_kinds.
class EachChannelType : public qtest::LibraryTest,
                        public ::testing::WithParamInterface<ChannelKind> {};

// The start value of -1 is neither open nor closed, so a getter that reports success without
// writing its output still fails the caller's comparison with 0 or 1.
int32_t is_open(QuorbitHandle h) {
    int32_t value = -1;
    EXPECT_EQ(Quorbit_getIsOpen(h, &value), QUORBIT_OK);
    return value;
}

// Each device channel of the rig sits on a port of its own of the one hub,
// and each channel type the fixture knows has its channel on its port.
TEST_F(ChannelTest, RigHoldsAttachedChannelsOnPortsOfOneHub) {
    const Seen lines = qlib::rig_lines();
    // The serial number, channel 0 and the attached state are literal parts of the pattern, so a
    // line that differs in one of them fails the match; the two captures are the type name and the
    // port.
    const std::regex line(R"((\w+) serial 682145 hubport (\d+) channel 0 attached)");
    std::map<int, std::string> by_port;
    for (const std::string& l : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        // emplace leaves an existing entry alone and returns false in second, which is how a port
        // used twice is noticed.
        EXPECT_TRUE(by_port.emplace(std::stoi(m[2]), m[1]).second) << "two on one port: " << l;
    }
    // Indexing the map adds an empty name for a port the rig did not list, so a missing channel
    // shows as a mismatch with kind.name.
    for (const ChannelKind& kind : channel_kinds)
        EXPECT_EQ(by_port[kind.hub_port], kind.name);
}

TEST_P(EachChannelType, OpenReturnsAtOnceAndTheAttachFollowsOnALibraryThread) {
    qtest::Channel ch = GetParam().make();
    Events events;
    events.listen(ch.get(), "ch");

    // Nothing settles between the open and the next three checks, so they see the state in which
    // the handle is open, its attach is still pending and no callback has run.
    ASSERT_EQ(Quorbit_open(ch.get()), QUORBIT_OK);
    EXPECT_EQ(is_open(ch.get()), 1);
    EXPECT_EQ(attached(ch.get()), 0);
    EXPECT_TRUE(events.take().empty());

    qlib::settle();
    EXPECT_EQ(events.take(), Seen{"ch attach"});
    EXPECT_EQ(attached(ch.get()), 1);
    // take() has emptied the events, but the recorder still holds the thread of the one callback.
    // It must differ from the test's own thread, which shows that settle() does not run callbacks
    // on its caller.
    ASSERT_EQ(events.threads().size(), 1u);
    EXPECT_NE(events.threads()[0], std::this_thread::get_id());

    // Unspecified addressing found the one channel of its class.
    Quorbit_ChannelClass cls{};
    // Serial number and channel start at -1, unlike the 682145 and 0 expected below, so an output
    // left unwritten is caught.
    int32_t hub_port = -1, serial = -1, channel = -1;
    EXPECT_EQ(Quorbit_getChannelClass(ch.get(), &cls), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getHubPort(ch.get(), &hub_port), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getDeviceSerialNumber(ch.get(), &serial), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getChannel(ch.get(), &channel), QUORBIT_OK);
    EXPECT_EQ(cls, GetParam().channel_class);
    EXPECT_EQ(hub_port, GetParam().hub_port);
    EXPECT_EQ(serial, 682145);
    EXPECT_EQ(channel, 0);
}

// Two handles of the parameter's type on the same channel, their callbacks
// recorded as "a" and "b", both opened: a holds the channel, b waits for it.
struct TwoHandles {
    explicit TwoHandles(const ChannelKind& kind) : a(kind.make()), b(kind.make()) {
        events.listen(a.get(), "a");
        events.listen(b.get(), "b");
        // Settling after the first open gives a the channel before b asks for it; the tests below
        // rely on this order.
        open_and_settle(a.get());
        open_and_settle(b.get());
    }
    qtest::Channel a;
    qtest::Channel b;
    Events events;
};

TEST_P(EachChannelType, ASecondHandleWaitsUntilTheFirstClosesAndThenAttaches) {
    TwoHandles two(GetParam());
    // The names bind to the members of two and are not copies, so closing or destroying a acts on
    // the handle whose callbacks are being recorded.
    auto& [a, b, events] = two;
    EXPECT_EQ(events.take(), Seen{"a attach"});
    EXPECT_EQ(is_open(b.get()), 1);
    EXPECT_EQ(attached(b.get()), 0);

    ASSERT_EQ(Quorbit_close(a.get()), QUORBIT_OK);
    // The attached state drops as soon as close returns, while the detach callback waits for the
    // settle below.
    EXPECT_EQ(attached(a.get()), 0);
    qlib::settle();
    // One settle delivers both events, and a's detach comes before b's attach although they belong
    // to different handles.
    EXPECT_EQ(events.take(), (Seen{"a detach", "b attach"}));
    EXPECT_EQ(attached(b.get()), 1);
}

TEST_P(EachChannelType, DeletingAnAttachedHandleDeliversNothingAndFreesItsChannel) {
    TwoHandles two(GetParam());
    auto& [a, b, events] = two;
    events.take();

    // Unlike a close, a delete produces no detach event for a, yet it still passes the channel on
    // to the waiting b.
    ASSERT_EQ(a.destroy(), QUORBIT_OK);
    EXPECT_EQ(a.get(), nullptr);
    qlib::settle();
    EXPECT_EQ(events.take(), Seen{"b attach"});
}

TEST_P(EachChannelType, TheHandleFollowsItsDeviceWhenItGoesAndComesBack) {
    // Looks up the line by hub port, so it depends on rig_lines() listing the channels in port
    // order from 0. The lines are fetched again at each call and show the rig's current state.
    const auto rig_line = [&] { return qlib::rig_lines().at(size_t(GetParam().hub_port)); };
    qtest::Channel ch = GetParam().make();
    Events events;
    events.listen(ch.get(), "ch");
    open_and_settle(ch.get());
    events.take();

    // The rig's controls answer with an empty string on success and an explanation otherwise. The
    // rig line changes at once, before the handle's callback is delivered.
    EXPECT_EQ(qlib::detach(ch.get()), "");
    EXPECT_TRUE(rig_line().ends_with(" detached"));
    qlib::settle();
    EXPECT_EQ(events.take(), Seen{"ch detach"});
    EXPECT_EQ(attached(ch.get()), 0);
    // Losing the device does not close the handle, which is why the later attach reaches it
    // without a second open.
    EXPECT_EQ(is_open(ch.get()), 1);
    const char* name = nullptr;
    EXPECT_EQ(Quorbit_getDeviceName(ch.get(), &name), QUORBIT_ENOTATTACHED);

    // Detaching an absent device changes nothing.
    EXPECT_EQ(qlib::detach(ch.get()), "");
    qlib::settle();
    EXPECT_TRUE(events.take().empty());

    EXPECT_EQ(qlib::attach(ch.get()), "");
    EXPECT_TRUE(rig_line().ends_with(" attached"));
    qlib::settle();
    EXPECT_EQ(events.take(), Seen{"ch attach"});
    EXPECT_EQ(Quorbit_getDeviceName(ch.get(), &name), QUORBIT_OK);
}

// Runs the EachChannelType tests once for each entry of channel_kinds, with kind_name supplying
// the suffix that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Rig, EachChannelType, ::testing::ValuesIn(channel_kinds),
                         qtest::kind_name);

TEST_F(ChannelTest, OpeningAnOpenChannelChangesNothing) {
    qtest::Channel a = qtest::motor();
    qtest::Channel b = qtest::motor();
    // c queues behind b as a witness: if reopening b sent it to the back of the queue, c would be
    // the one to attach once a closes.
    qtest::Channel c = qtest::motor();
    Events events;
    events.listen(a.get(), "a");
    events.listen(b.get(), "b");
    events.listen(c.get(), "c");
    open_and_settle(a.get());
    open_and_settle(b.get());
    open_and_settle(c.get());
    EXPECT_EQ(events.take(), Seen{"a attach"});

    // No second attach for an attached handle, and a waiting handle keeps
    // its place in the queue for the channel.
    open_and_settle(a.get());
    open_and_settle(b.get());
    EXPECT_TRUE(events.take().empty());
    ASSERT_EQ(Quorbit_close(a.get()), QUORBIT_OK);
    qlib::settle();
    EXPECT_EQ(events.take(), (Seen{"a detach", "b attach"}));
}

TEST_F(ChannelTest, ClosingAChannelThatIsNotOpenChangesNothing) {
    qtest::Channel ch = qtest::led_array();
    Events events;
    events.listen(ch.get(), "ch");
    // Closing a handle that was not opened succeeds and queues no event; further down, the second
    // of two closes in a row does the same, leaving a single detach.
    EXPECT_EQ(Quorbit_close(ch.get()), QUORBIT_OK);
    qlib::settle();
    EXPECT_TRUE(events.take().empty());

    open_and_settle(ch.get());
    EXPECT_EQ(Quorbit_close(ch.get()), QUORBIT_OK);
    EXPECT_EQ(Quorbit_close(ch.get()), QUORBIT_OK);
    qlib::settle();
    EXPECT_EQ(events.take(), (Seen{"ch attach", "ch detach"}));
    EXPECT_EQ(is_open(ch.get()), 0);
}

TEST_F(ChannelTest, ACloseBeforeTheAttachIsDeliveredCancelsIt) {
    qtest::Channel a = qtest::data_adapter();
    qtest::Channel b = qtest::data_adapter();
    Events events;
    events.listen(a.get(), "a");
    events.listen(b.get(), "b");
    // Open and close follow each other without a settle, so the attach is still pending when the
    // close arrives. Neither an attach nor a matching detach is then delivered.
    ASSERT_EQ(Quorbit_open(a.get()), QUORBIT_OK);
    ASSERT_EQ(Quorbit_close(a.get()), QUORBIT_OK);
    qlib::settle();
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(attached(a.get()), 0);

    // Open, close and open again before the host settles: one attach.
    ASSERT_EQ(Quorbit_open(a.get()), QUORBIT_OK);
    ASSERT_EQ(Quorbit_close(a.get()), QUORBIT_OK);
    ASSERT_EQ(Quorbit_open(a.get()), QUORBIT_OK);
    qlib::settle();
    EXPECT_EQ(events.take(), Seen{"a attach"});

    // Close and reopen of an attached channel: its detach, then its attach.
    ASSERT_EQ(Quorbit_close(a.get()), QUORBIT_OK);
    ASSERT_EQ(Quorbit_open(a.get()), QUORBIT_OK);
    // a has already reopened when b asks, so b has to wait even though a's detach has not been
    // delivered yet. The settle in this call delivers both of a's events.
    open_and_settle(b.get());
    EXPECT_EQ(events.take(), (Seen{"a detach", "a attach"}));
    EXPECT_EQ(attached(b.get()), 0);
}

TEST_F(ChannelTest, ADeviceThatGoesBeforeItsAttachIsDeliveredCancelsIt) {
    qtest::Channel ch = qtest::motor();
    Events events;
    events.listen(ch.get(), "ch");
    ASSERT_EQ(Quorbit_open(ch.get()), QUORBIT_OK);
    // The device goes while the attach is pending, which drops the attach without a detach in its
    // place. The handle stays open, so the device's return further down attaches it without
    // another open.
    EXPECT_EQ(qlib::detach(ch.get()), "");
    qlib::settle();
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(attached(ch.get()), 0);

    EXPECT_EQ(qlib::attach(ch.get()), "");
    qlib::settle();
    EXPECT_EQ(events.take(), Seen{"ch attach"});

    // A device that comes back while its handle is closed stays free.
    ASSERT_EQ(Quorbit_close(ch.get()), QUORBIT_OK);
    EXPECT_EQ(qlib::detach(ch.get()), "");
    EXPECT_EQ(qlib::attach(ch.get()), "");
    qlib::settle();
    EXPECT_EQ(events.take(), Seen{"ch detach"});
    EXPECT_EQ(attached(ch.get()), 0);
}

// One row of the addressing table: a setter and the value to give it on a fresh motor handle, and
// whether an open with just that restriction finds the rig's motor channel.
struct AddressingCase {
    const char* what;
    QuorbitReturnCode (*set)(QuorbitHandle, int32_t);
    int32_t value;
    bool attaches;
};

TEST_F(ChannelTest, AddressingSelectsWhichChannelAMotorHandleOpens) {
    const AddressingCase cases[] = {
        {"the hub's serial number", Quorbit_setDeviceSerialNumber, 682145, true},
        {"another serial number", Quorbit_setDeviceSerialNumber, 682146, false},
        {"any serial number", Quorbit_setDeviceSerialNumber, -1, true},
        {"the motor's hub port", Quorbit_setHubPort, 0, true},
        {"the LED array's hub port", Quorbit_setHubPort, 1, false},
        {"channel 0", Quorbit_setChannel, 0, true},
        {"channel 1", Quorbit_setChannel, 1, false},
        {"local", Quorbit_setIsLocal, 1, true},
        {"remote", Quorbit_setIsRemote, 1, false},
        {"a hub port device", Quorbit_setIsHubPortDevice, 1, false},
        {"not a hub port device", Quorbit_setIsHubPortDevice, 0, true},
    };
    for (const AddressingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new handle, so no restriction carries over from the row before. The
        // previous handle must also have let go of the channel by now, or this one would merely
        // wait for it and a row that expects an attach would fail.
        qtest::Channel ch = qtest::motor();
        ASSERT_EQ(c.set(ch.get(), c.value), QUORBIT_OK);
        open_and_settle(ch.get());
        // Addressing that matches nothing is no error: the setter and the open both succeed and
        // the handle just stays unattached.
        EXPECT_EQ(attached(ch.get()), c.attaches ? 1 : 0);
    }

    const struct {
        const char* name;
        bool attaches;
    } servers[] = {{"quorbit-bench", true}, {"elsewhere", false}, {"", true}, {nullptr, true}};
    // The same check for the server name, which is text and so does not fit the integer setters of
    // the table. A null name is accepted and does not restrict the match.
    for (const auto& server : servers) {
        SCOPED_TRACE(server.name ? server.name : "NULL");
        qtest::Channel ch = qtest::motor();
        ASSERT_EQ(Quorbit_setServerName(ch.get(), server.name), QUORBIT_OK);
        open_and_settle(ch.get());
        EXPECT_EQ(attached(ch.get()), server.attaches ? 1 : 0);
    }
}

TEST_F(ChannelTest, AddressingIsTheHandlesOwnUntilAttachedAndAppliesAtTheNextOpen) {
    qtest::Channel ch = qtest::led_array();
    // The start values differ from what the first reads expect, -1, 1 and 0, so each getter has to
    // write its output.
    int32_t serial = 0, hub_port = 0, local = -1;
    ASSERT_EQ(Quorbit_setHubPort(ch.get(), 1), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getDeviceSerialNumber(ch.get(), &serial), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getHubPort(ch.get(), &hub_port), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getIsLocal(ch.get(), &local), QUORBIT_OK);
    EXPECT_EQ(serial, -1);
    EXPECT_EQ(hub_port, 1);
    EXPECT_EQ(local, 0);

    open_and_settle(ch.get());
    // Once attached, the getters report the device instead of the handle's own settings: the
    // serial number goes from -1 to 682145 and local from 0 to 1.
    EXPECT_EQ(Quorbit_getDeviceSerialNumber(ch.get(), &serial), QUORBIT_OK);
    EXPECT_EQ(Quorbit_getIsLocal(ch.get(), &local), QUORBIT_OK);
    EXPECT_EQ(serial, 682145);
    EXPECT_EQ(local, 1);

    // A new hub port on the open channel keeps it where it is ...
    ASSERT_EQ(Quorbit_setHubPort(ch.get(), 4), QUORBIT_OK);
    // The setter has stored 4, but while the channel is attached the getter answers with the
    // device's port, 1. The stored 4 shows up only after the reopen below, when nothing is
    // attached.
    EXPECT_EQ(Quorbit_getHubPort(ch.get(), &hub_port), QUORBIT_OK);
    EXPECT_EQ(hub_port, 1);
    EXPECT_EQ(attached(ch.get()), 1);
    // ... until it opens again, where no LED array is.
    ASSERT_EQ(Quorbit_close(ch.get()), QUORBIT_OK);
    open_and_settle(ch.get());
    EXPECT_EQ(attached(ch.get()), 0);
    EXPECT_EQ(Quorbit_getHubPort(ch.get(), &hub_port), QUORBIT_OK);
    EXPECT_EQ(hub_port, 4);
}

TEST_F(ChannelTest, HandleFunctionsRefuseWhatIsNoLiveHandleOfTheirType) {
    QuorbitHandle none = nullptr;
    EXPECT_EQ(QuorbitLEDArray_create(nullptr), QUORBIT_EINVALID);
    EXPECT_EQ(QuorbitLEDArray_delete(nullptr), QUORBIT_EINVALID);
    EXPECT_EQ(QuorbitLEDArray_delete(&none), QUORBIT_EINVALID);
    EXPECT_EQ(Quorbit_open(nullptr), QUORBIT_EINVALID);
    EXPECT_FALSE(qtest::last_error().detail.empty());

    qtest::Channel motor = qtest::motor();
    // Keeps the raw handle value, first to show that a refused delete leaves it unchanged and
    // later as a stale handle, after destroy() has ended the channel it named.
    QuorbitHandle h = motor.get();
    EXPECT_EQ(QuorbitLEDArray_delete(&h), QUORBIT_EWRONGDEVICE);
    EXPECT_EQ(h, motor.get());
    EXPECT_EQ(qtest::last_error().text, "Wrong channel type");
    EXPECT_EQ(is_open(motor.get()), 0); // still a live handle
    EXPECT_EQ(Quorbit_getIsOpen(motor.get(), nullptr), QUORBIT_EINVALID);

    ASSERT_EQ(motor.destroy(), QUORBIT_OK);
    // A deleted handle is refused as an invalid argument, by the general functions and by the
    // delete function of its own type alike.
    EXPECT_EQ(Quorbit_open(h), QUORBIT_EINVALID);
    EXPECT_EQ(QuorbitMotorPositionController_delete(&h), QUORBIT_EINVALID);
}

TEST_F(ChannelTest, AsynchronousErrorsReachTheHandlerInstalledWhenTheyAreDelivered) {
    qtest::Channel ch = qtest::led_array();
    Events events;
    events.listen(ch.get(), "led");
    open_and_settle(ch.get());
    events.take();

    // Two errors are raised before one settle, which shows that they arrive in the order they were
    // raised and that neither replaces the other.
    EXPECT_EQ(qlib::raise_error(ch.get(), 9, "supply voltage is low"), "");
    EXPECT_EQ(qlib::raise_error(ch.get(), -2, "overcurrent"), "");
    qlib::settle();
    EXPECT_EQ(events.take(),
              (Seen{"led error 9 supply voltage is low", "led error -2 overcurrent"}));
    EXPECT_NE(events.threads().back(), std::this_thread::get_id());

    // The handler is removed after the error is raised but before it is delivered. Nothing
    // arrives, so the handler is looked up at delivery and not when the error is raised.
    EXPECT_EQ(qlib::raise_error(ch.get(), 9, "late"), "");
    ASSERT_EQ(Quorbit_setOnErrorHandler(ch.get(), nullptr, nullptr), QUORBIT_OK);
    qlib::settle();
    EXPECT_TRUE(events.take().empty());
}

TEST_F(ChannelTest, ControlsExplainWhatTheyCannotDo) {
    qtest::Channel led = qtest::led_array();
    qtest::Channel motor = qtest::motor();
    std::vector<std::vector<int>> levels;
    // The motor sits on port 0, so with port 5 this handle matches no channel. It has to be set
    // before the list below, whose calls run in order as the array is built.
    ASSERT_EQ(Quorbit_setHubPort(motor.get(), 5), QUORBIT_OK);
    const std::string explanations[] = {
        qlib::attach(nullptr),
        qlib::raise_error(nullptr, 1, "x"),
        qlib::detach(motor.get()), // its addressing matches no channel
        qlib::fire_event(led.get(), "PositionChange", 1.0),
        qlib::respond(led.get(), {1, 2}),
        qlib::leds(motor.get(), 0, 0, &levels),
        qlib::leds(led.get(), 5, 4, &levels),
        qlib::leds(led.get(), 0, 1024, &levels),
    };
    for (const std::string& why : explanations)
        EXPECT_FALSE(why.empty());
    // Both ends of the range are included: 0 to 1023 gives 1024 levels, whereas an end of 1024 and
    // the reversed range 5 to 4 are refused above.
    EXPECT_EQ(qlib::leds(led.get(), 0, 1023, &levels), "");
    EXPECT_EQ(levels.size(), 1024u);
}

// What a host drawing the run looks at: the LEDs that show or can, and
// those of them that change by themselves, a fade until its end and an
// animation until it stops.
TEST_F(ChannelTest, LedsInUseAreThoseThatShowAndThoseThatChange) {
    qtest::Channel led = qtest::led_array();
    ASSERT_EQ(Quorbit_open(led.get()), QUORBIT_OK);
    qlib::settle();
    using Range = std::optional<std::pair<int64_t, int64_t>>;
    // Returns the showing and the changing range for time t, each a first and last LED with both
    // included, or no value when no LED qualifies.
    auto in_use = [&](double t) {
        qlib::LEDsInUse u;
        EXPECT_EQ(qlib::leds_in_use(led.get(), t, &u), "");
        return std::pair(u.showing, u.changing);
    };
    EXPECT_EQ(in_use(0), std::pair(Range{}, Range{}));
    const QuorbitLEDArray_Color red{255, 0, 0, 0}, dark{0, 0, 0, 0};
    ASSERT_EQ(QuorbitLEDArray_setLED(led.get(), 7, &red, 0), QUORBIT_OK);
    ASSERT_EQ(QuorbitLEDArray_setLED(led.get(), 3, &red, 100), QUORBIT_OK);
    // LED 7 was set without a fade and is steady, while LED 3 is halfway through its fade of 100.
    // The showing range runs from the first to the last such LED, so 3 to 7 also spans the dark
    // ones between. At 100 the fade counts as over.
    EXPECT_EQ(in_use(50), std::pair(Range{{3, 7}}, Range{{3, 3}}));
    EXPECT_EQ(in_use(100), std::pair(Range{{3, 7}}, Range{}));
    // Fading to dark, an LED still shows until its fade ends.
    ASSERT_EQ(QuorbitLEDArray_setLED(led.get(), 7, &dark, 0), QUORBIT_OK);
    ASSERT_EQ(QuorbitLEDArray_setLED(led.get(), 3, &dark, 100), QUORBIT_OK);
    EXPECT_EQ(in_use(50), std::pair(Range{{3, 3}}, Range{{3, 3}}));
    EXPECT_EQ(in_use(100), std::pair(Range{}, Range{}));
    // One past the last LED, which the library takes with its ranges off,
    // ends at the last.
    qlib::set_ranges(false);
    // The second field, 2000, reaches beyond the last LED, so the range reported below is cut to
    // 10 to 1023.
    const QuorbitLEDArray_Animation chase{10, 2000, 100, 0};
    ASSERT_EQ(QuorbitLEDArray_setAnimation(led.get(), 1, &red, 1, &chase), QUORBIT_OK);
    EXPECT_EQ(in_use(500), std::pair(Range{{10, 1023}}, Range{{10, 1023}}));
    ASSERT_EQ(QuorbitLEDArray_stopAnimation(led.get(), 1), QUORBIT_OK);
    // Stopping the animation leaves nothing showing, as LEDs 3 and 7 were already dark.
    EXPECT_EQ(in_use(500), std::pair(Range{}, Range{}));
    qtest::Channel motor = qtest::motor();
    qlib::LEDsInUse u;
    EXPECT_NE(qlib::leds_in_use(motor.get(), 0, &u), "");
}

TEST_F(ChannelTest, AHandleCanDeleteItselfInItsOwnCallback) {
    struct Context {
        QuorbitHandle handle = nullptr;
        std::vector<std::string> seen;
    } ctx;
    ASSERT_EQ(QuorbitLEDArray_create(&ctx.handle), QUORBIT_OK);
    // The handler is a plain function pointer, so the lambda cannot capture anything and gets its
    // state through the context pointer.
    ASSERT_EQ(Quorbit_setOnAttachHandler(
                  ctx.handle,
                  [](QuorbitHandle, void* p) {
                      auto* c = static_cast<Context*>(p);
                      c->seen.push_back("attach");
                      // Deleting through the context's own field also sets that field to null,
                      // which is checked at the end. The context lives on the test's stack, so it
                      // can still be written after the delete.
                      c->seen.push_back(QuorbitLEDArray_delete(&c->handle) == QUORBIT_OK
                                            ? "deleted"
                                            : "not deleted");
                  },
                  &ctx),
              QUORBIT_OK);
    ASSERT_EQ(Quorbit_setOnErrorHandler(
                  ctx.handle,
                  [](QuorbitHandle, void* p, int32_t, const char*) {
                      static_cast<Context*>(p)->seen.push_back("error");
                  },
                  &ctx),
              QUORBIT_OK);
    ASSERT_EQ(Quorbit_open(ctx.handle), QUORBIT_OK);
    // Raised after the open, this error is queued behind the attach. The delete inside the attach
    // callback has to discard it, or "error" would appear in seen.
    EXPECT_EQ(qlib::raise_error(ctx.handle, 1, "after the attach"), "");
    qlib::settle();
    EXPECT_EQ(ctx.seen, (Seen{"attach", "deleted"}));
    EXPECT_EQ(ctx.handle, nullptr);

    // A new handle can attach only if the delete made inside the callback also released the
    // channel.
    qtest::Channel next = qtest::led_array();
    open_and_settle(next.get());
    EXPECT_EQ(attached(next.get()), 1);
}

// Holds an attach callback in progress, starts a delete on another thread and lets the callback go
// once that delete has been entered. The order of the two recorded strings then shows whether the
// delete waited.
TEST_F(ChannelTest, DeleteWaitsForACallbackRunningOnAnotherThread) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool in_callback = false;
        bool delete_entered = false;
        bool release = false;
        std::vector<std::string> order;
    } s;
    QuorbitHandle h = nullptr;
    ASSERT_EQ(QuorbitLEDArray_create(&h), QUORBIT_OK);
    ASSERT_EQ(Quorbit_setOnAttachHandler(
                  h,
                  [](QuorbitHandle, void* p) {
                      auto& s = *static_cast<Shared*>(p);
                      std::unique_lock lock(s.mutex);
                      s.in_callback = true;
                      s.changed.notify_all();
                      // Waiting gives up the mutex, so the test and the trace hook can set their
                      // flags while the callback is held here.
                      s.changed.wait(lock, [&] { return s.release; });
                      s.order.push_back("callback returns");
                  },
                  &s),
              QUORBIT_OK);
    // The hook reports that the delete has been entered. Without this signal the callback might be
    // released too early and finish first, and the expected order would come out even if the
    // delete did not wait.
    qlib::set_trace_hook([&](std::string_view function, const std::vector<qlib::TraceArg>&) {
        if (function != "QuorbitLEDArray_delete")
            return;
        std::lock_guard lock(s.mutex);
        s.delete_entered = true;
        s.changed.notify_all();
    });
    ASSERT_EQ(Quorbit_open(h), QUORBIT_OK);

    // settle() cannot finish while the callback is held, so it runs on a thread of its own and
    // leaves the test free to release the callback.
    std::thread settler([] { qlib::settle(); });
    {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.in_callback; });
    }
    std::thread deleter([&] {
        // Deletes through a local copy, because the delete function writes null to the variable it
        // is given.
        QuorbitHandle doomed = h;
        EXPECT_EQ(QuorbitLEDArray_delete(&doomed), QUORBIT_OK);
        std::lock_guard lock(s.mutex);
        s.order.push_back("delete returns");
    });
    {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.delete_entered; });
        s.release = true;
        s.changed.notify_all();
    }
    // Both threads are joined before order is read, as that read takes no lock.
    deleter.join();
    settler.join();
    EXPECT_EQ(s.order, (Seen{"callback returns", "delete returns"}));
}

// The contexts that callbacks may still reach: a context is added before its
// handle is created and removed once the handle's delete has returned, so a
// callback finding its context gone came after that delete.
class LiveContexts {
public:
    void add(const void* ctx) {
        std::lock_guard lock(mutex_);
        live_.insert(ctx);
    }
    void remove(const void* ctx) {
        std::lock_guard lock(mutex_);
        live_.erase(ctx);
    }
    // Answers whether the context is still registered, and counts a late callback when it is not.
    // The pointer serves only as a key here and is not followed.
    bool reachable(const void* ctx) {
        std::lock_guard lock(mutex_);
        if (live_.count(ctx))
            return true;
        ++late_;
        return false;
    }
    // Reads the count without the mutex, so call it once the callbacks have finished; both stress
    // tests settle first.
    int late() const { return late_; }

private:
    std::mutex mutex_;
    std::unordered_set<const void*> live_;
    int late_ = 0;
};

struct Counter {
    LiveContexts* live;
    // Atomic because the library's thread increments it while a host thread polls it in the stress
    // test.
    std::atomic<int> calls{0};
};

void count(void* p) {
    auto* c = static_cast<Counter*>(p);
    if (c->live->reachable(c))
        ++c->calls; // freed memory here, were the callback late
}

// The ASSERT macros return from this helper alone: after a failure the remaining handlers are not
// installed, but the caller carries on.
void install_counters(QuorbitHandle h, Counter* c) {
    ASSERT_EQ(Quorbit_setOnAttachHandler(
                  h, [](QuorbitHandle, void* p) { count(p); }, c),
              QUORBIT_OK);
    ASSERT_EQ(Quorbit_setOnDetachHandler(
                  h, [](QuorbitHandle, void* p) { count(p); }, c),
              QUORBIT_OK);
    ASSERT_EQ(Quorbit_setOnErrorHandler(
                  h, [](QuorbitHandle, void* p, int32_t, const char*) { count(p); }, c),
              QUORBIT_OK);
}

// Host threads create, open, close and delete handles while the library's
// thread delivers their callbacks as they fall due; each context is freed as
// soon as its handle's delete returns.
TEST_F(ChannelTest, StressNoCallbackOutlivesTheDeleteOfItsHandle) {
    LiveContexts live;
    // Callbacks now arrive without a settle, which the host threads below need because they wait
    // for one in a loop.
    qlib::set_realtime(true);
    constexpr int threads = 4;
    constexpr int cycles = 250;
    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t)
        hosts.emplace_back([&, t] {
            for (int i = 0; i < cycles; ++i) {
                // Adding the thread number staggers the types: thread 1 in cycle 0 and thread 0 in
                // cycle 1 use the same entry, so the threads keep competing for the same channels.
                const ChannelKind& kind = channel_kinds[size_t(t + i) % std::size(channel_kinds)];
                auto* ctx = new Counter{&live};
                live.add(ctx);
                QuorbitHandle h = nullptr;
                ASSERT_EQ(kind.create(&h), QUORBIT_OK);
                install_counters(h, ctx);
                EXPECT_EQ(Quorbit_open(h), QUORBIT_OK);
                // The errors do not depend on getting the channel, which another thread's handle
                // may hold. They guarantee the callback that the loop below waits for, even if
                // this handle does not attach.
                EXPECT_EQ(qlib::raise_error(h, 1, "first"), "");
                EXPECT_EQ(qlib::raise_error(h, 2, "second"), "");
                // Even cycles delete straight after the open with their work probably still
                // queued. Odd cycles wait for a first callback and close before they delete.
                if (i % 2) {
                    // Delete while the library is delivering this handle's
                    // callbacks.
                    while (ctx->calls == 0)
                        std::this_thread::yield();
                    EXPECT_EQ(Quorbit_close(h), QUORBIT_OK);
                }
                EXPECT_EQ(kind.destroy(&h), QUORBIT_OK);
                // Unregister only after the delete has returned and free only after that; removing
                // the context earlier would count permitted callbacks as late.
                live.remove(ctx);
                delete ctx;
            }
        });
    for (std::thread& host : hosts)
        host.join();
    // Gives a stray callback its chance to arrive before the late count is read.
    qlib::settle();
    EXPECT_EQ(live.late(), 0);
}

// The same cycles run by the library's own thread: each step is a callback
// of a driver handle, whose handles delete themselves in their own attach
// callback or are deleted by the driver with their work still pending.
TEST_F(ChannelTest, StressCyclesOnTheLibraryThread) {
    // The state of the whole run. Its plain fields need no lock because the callbacks run one
    // after another on the library's thread and the test reads the results after settle().
    struct Driver {
        LiveContexts live;
        int cycle = 0;
        int cycles = 400;
        QuorbitHandle handle = nullptr;
        int attaches = 0;
        std::vector<int32_t> errors;
    } driver;

    struct Cycle {
        Driver* driver;
        QuorbitHandle handle = nullptr;
    };
    // Being static, these lambdas can be named inside drive without a capture, and drive must stay
    // free of captures to convert to a handler pointer.
    static constexpr auto on_attach = [](QuorbitHandle, void* p) {
        auto* c = static_cast<Cycle*>(p);
        Driver* d = c->driver;
        if (!d->live.reachable(c))
            return;
        ++d->attaches;
        EXPECT_EQ(QuorbitLEDArray_delete(&c->handle), QUORBIT_OK);
        d->live.remove(c);
        // The context can be freed here because the delete made from the handle's own callback has
        // already returned, and error 2, still queued, is dropped with the handle.
        delete c;
    };
    static constexpr auto on_error = [](QuorbitHandle, void* p, int32_t code, const char*) {
        auto* c = static_cast<Cycle*>(p);
        if (c->driver->live.reachable(c))
            c->driver->errors.push_back(code);
    };
    static constexpr auto drive = [](QuorbitHandle, void* p, int32_t, const char*) {
        auto* d = static_cast<Driver*>(p);
        // Raising no further error ends the chain, which lets the test's settle() return.
        if (d->cycle == d->cycles)
            return;
        // The value before the increment decides, so cycle 0 deletes itself and cycle 1 is deleted
        // by the driver; 400 cycles make 200 of each.
        const bool self_deleting = d->cycle++ % 2 == 0;
        auto* c = new Cycle{d};
        d->live.add(c);
        ASSERT_EQ(QuorbitLEDArray_create(&c->handle), QUORBIT_OK);
        ASSERT_EQ(Quorbit_setOnAttachHandler(c->handle, on_attach, c), QUORBIT_OK);
        ASSERT_EQ(Quorbit_setOnErrorHandler(c->handle, on_error, c), QUORBIT_OK);
        // Due in this order: error 1, attach, error 2, the driver's next step.
        EXPECT_EQ(qlib::raise_error(c->handle, 1, "before the attach"), "");
        EXPECT_EQ(Quorbit_open(c->handle), QUORBIT_OK);
        EXPECT_EQ(qlib::raise_error(c->handle, 2, "after the attach"), "");
        // All three callbacks of this cycle are still pending, since the driver's own callback
        // occupies the library's thread. The delete has to drop them, so these cycles add no
        // attach and no error.
        if (!self_deleting) {
            EXPECT_EQ(QuorbitLEDArray_delete(&c->handle), QUORBIT_OK);
            d->live.remove(c);
            delete c;
        }
        // Raised last, the next step queues behind this cycle's work, so a self-deleting cycle is
        // finished before the next one starts.
        EXPECT_EQ(qlib::raise_error(d->handle, 0, "next"), "");
    };

    ASSERT_EQ(QuorbitDataAdapter_create(&driver.handle), QUORBIT_OK);
    // The driver handle is never opened; errors reach its handler all the same, which makes them a
    // usable way to run code on the library's thread.
    ASSERT_EQ(Quorbit_setOnErrorHandler(driver.handle, drive, &driver), QUORBIT_OK);
    EXPECT_EQ(qlib::raise_error(driver.handle, 0, "start"), "");
    qlib::settle();

    EXPECT_EQ(driver.cycle, driver.cycles);
    EXPECT_EQ(driver.attaches, driver.cycles / 2);
    // Only the 200 self-deleting cycles get as far as error 1, and their attach callback deletes
    // the handle before error 2, so the list is 200 ones.
    EXPECT_EQ(driver.errors, std::vector<int32_t>(size_t(driver.cycles / 2), 1));
    EXPECT_EQ(driver.live.late(), 0);
    EXPECT_EQ(QuorbitDataAdapter_delete(&driver.handle), QUORBIT_OK);
}

} // namespace

namespace {

// The table of a channel type as a host reads it: the rig's values, the
// bounds a setter is checked against (another property's, where its row
// says so), the yes-or-no and addressing rows; nothing for an unknown type.
TEST_F(ChannelTest, ChannelPropertiesGiveEachRowsValueAndBounds) {
    // Returns a copy, because a caller may pass a temporary list, as the TargetPosition lookup
    // does. A missing row is recorded as a failure and the test goes on with a default row.
    auto find = [](const std::vector<qlib::PropertyInfo>& rows, std::string_view name) {
        for (const qlib::PropertyInfo& p : rows)
            if (p.name == name)
                return p;
        ADD_FAILURE() << "no row " << name;
        return qlib::PropertyInfo{};
    };
    const std::vector<qlib::PropertyInfo> led = qlib::channel_properties("QuorbitLEDArray");
    const qlib::PropertyInfo gamma = find(led, "Gamma");
    EXPECT_EQ(gamma.value.real, 2.2);
    // Stops the test here if a bound is missing, since the next lines dereference both.
    ASSERT_TRUE(gamma.min && gamma.max);
    // Gamma's value is read as a real but its bounds as integers, so the member that holds a bound
    // does not follow from the value's type; TargetPosition keeps its bounds as reals.
    EXPECT_EQ(gamma.min->i, 1);
    EXPECT_EQ(gamma.max->i, 5);
    EXPECT_FALSE(gamma.yes_no || gamma.addressing);
    const qlib::PropertyInfo port = find(led, "HubPort");
    EXPECT_TRUE(port.addressing);
    // The port is the rig's actual one, the same 1 that the addressing tests use for the LED
    // array.
    EXPECT_EQ(port.value.i, 1);
    EXPECT_FALSE(port.min || port.max);
    EXPECT_TRUE(find(led, "PowerEnabled").yes_no);
    EXPECT_EQ(find(led, "ColorOrder").value.text, "LED_COLOR_ORDER_GRBW");
    EXPECT_EQ(led.front().name, "ChannelClass"); // the common rows first

    const qlib::PropertyInfo target =
        find(qlib::channel_properties("QuorbitMotorPositionController"), "TargetPosition");
    ASSERT_TRUE(target.min && target.max);
    EXPECT_EQ(target.min->real, -1000000.0);
    EXPECT_EQ(target.max->real, 1000000.0);

    // The name is the beginning of a real type's name, so the empty result also shows that type
    // names are matched in full.
    EXPECT_TRUE(qlib::channel_properties("QuorbitLED").empty());
    EXPECT_TRUE(qlib::channel_properties("").empty());
}

} // namespace
