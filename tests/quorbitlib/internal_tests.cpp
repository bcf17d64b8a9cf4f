// The library's internal helpers that its channel types build on: the
// dispatcher and its virtual clock, asynchronous completions, value events,
// and the property rows with their bounds and enumeration checks (through
// rows of the LED array's table). The functions below stand for a channel
// type's own, written the way its file would write them.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lib_fixture.h"
#include "property_rows.h"

namespace {

using qtest::open_and_settle;
using Lines = std::vector<std::string>;

// An asynchronous motor command whose completion follows delay_ms later.
QuorbitReturnCode QuorbitMotorPositionController_testAsync(QuorbitHandle ch, double delay_ms,
                                                           Quorbit_AsyncCallback fn, void* ctx) {
    // Picks up a failure injected for this function by name, but does not return it. It is kept
    // for the completion, so the call itself can still succeed.
    std::optional<qlib::Failure> failure = qlib::enter_async(__func__, ch, delay_ms);
    qlib::ChannelAccess a = qlib::access(__func__, ch, qlib::Needs::device);
    // A refusal, such as for a handle that is not attached, goes straight back to the caller. No
    // completion is scheduled then, and an injected failure is dropped with it.
    if (a.code)
        return a.code;
    qlib::schedule_completion(*a.handle, delay_ms, fn, ctx, std::move(failure));
    return QUORBIT_OK;
}

QuorbitReturnCode QuorbitMotorPositionController_setOnTestHandler(QuorbitHandle ch,
                                                                  const char* event,
                                                                  Quorbit_OnValueCallback fn,
                                                                  void* ctx) {
    return qlib::set_value_handler(qlib::call_named(__func__), ch, event, fn, ctx);
}

// Gives the library the names of the two functions above. The spelling has to agree with their
// __func__, and the failure test below passes the first name to fail_next().
const qlib::LibraryFunction test_functions[] = {
    qlib::LibraryFunction("QuorbitMotorPositionController_testAsync"),
    qlib::LibraryFunction("QuorbitMotorPositionController_setOnTestHandler"),
};

// What work items and callbacks did, with the simulated time and the thread
// they ran at.
class Log {
public:
    void add(std::string what) {
        std::lock_guard lock(mutex_);
        // Adds the simulated time to the text, so "a" logged at 10 ms reads "a@10". The mutex is
        // needed because the library's thread writes here while the test thread reads.
        lines_.push_back(std::move(what) + "@" + qlib::number_text(qlib::now_ms()));
        threads_.push_back(std::this_thread::get_id());
    }
    Lines take() {
        std::lock_guard lock(mutex_);
        // Empties the lines as it returns them, so each check sees only what is new. The thread
        // ids stay, and ran_only_off() therefore judges everything logged since the start.
        return std::exchange(lines_, {});
    }
    bool ran_only_off(std::thread::id thread) {
        std::lock_guard lock(mutex_);
        for (std::thread::id t : threads_)
            if (t == thread)
                return false;
        // An empty log counts as a failure, so a test cannot pass this check when no work ran at
        // all.
        return !threads_.empty();
    }

private:
    std::mutex mutex_;
    Lines lines_;
    std::vector<std::thread::id> threads_;
};

class InternalTest : public qtest::LibraryTest {};

// Takes the library's mutex around schedule(), as the direct callers in these tests do. The text
// is copied into the work but the log is only referred to, so the log has to outlive it. The
// returned id is what cancel() takes.
uint64_t schedule_logged(QuorbitHandle owner, double delay_ms, Log& log, std::string what) {
    std::lock_guard lock(qlib::library_mutex());
    return qlib::schedule(owner, delay_ms, [&log, what] { log.add(what); });
}

TEST_F(InternalTest, WorkRunsInDueTimeOrderWithTheClockAtItsTime) {
    qtest::Channel ch = qtest::led_array();
    Log log;
    schedule_logged(ch.get(), 20, log, "c");
    schedule_logged(ch.get(), 10, log, "a");
    schedule_logged(ch.get(), 10, log, "b");
    // A negative delay counts as due at once: this runs at time 0 and not in the past.
    schedule_logged(ch.get(), -5, log, "now");
    EXPECT_TRUE(log.take().empty()); // the virtual clock runs work only when the host settles

    qlib::settle();
    EXPECT_EQ(log.take(), Lines{"now@0"});
    // Stops half a millisecond short of the work due at 10. The next advance lands exactly on 10,
    // which is enough for it to run.
    qlib::advance(9.5);
    EXPECT_TRUE(log.take().empty());
    qlib::advance(0.5);
    // Work with the same due time runs in the order in which it was scheduled. The earlier call
    // for c does not put it ahead, since its due time is later.
    EXPECT_EQ(log.take(), (Lines{"a@10", "b@10"}));
    qlib::advance(100);
    EXPECT_EQ(log.take(), Lines{"c@20"});
    // The advance went from 10 to 110, yet c saw the clock at 20: the clock stops at each item's
    // due time on the way and ends at the full distance.
    EXPECT_EQ(qlib::now_ms(), 110);
    EXPECT_TRUE(log.ran_only_off(std::this_thread::get_id()));
}

// The pattern of a motion model or a fade: work that schedules its own next
// step, and steps that schedule work for their own time.
struct Ticker {
    QuorbitHandle owner;
    Log* log;
    int ticks = 0;

    // The caller must hold the library's mutex, as the test does for the first call. The work
    // scheduled here takes it itself before it schedules more and calls arm() again.
    void arm() {
        qlib::schedule(owner, 10, [this] {
            log->add("tick" + std::to_string(++ticks));
            std::lock_guard lock(qlib::library_mutex());
            // A delay of 0 counts from the time of the running tick, so the follow-up is logged
            // with that tick's time and not with the end of the advance.
            qlib::schedule(owner, 0, [this] { log->add("follow-up"); });
            arm();
        });
    }
};

TEST_F(InternalTest, WorkScheduledByWorkRunsAtItsOwnTimeWithinOneAdvance) {
    qtest::Channel ch = qtest::motor();
    Log log;
    Ticker ticker{ch.get(), &log};
    {
        std::lock_guard lock(qlib::library_mutex());
        ticker.arm();
    }
    schedule_logged(ch.get(), 15, log, "between");
    // One advance covers work that does not exist when it starts: the tick at 10 schedules the one
    // at 20, and that one the tick at 30. The item due at 15 falls in between.
    qlib::advance(35);
    EXPECT_EQ(log.take(), (Lines{"tick1@10", "follow-up@10", "between@15", "tick2@20",
                                 "follow-up@20", "tick3@30", "follow-up@30"}));
    EXPECT_EQ(qlib::now_ms(), 35);
    // The tick at 30 has scheduled the next for 40, which 35 and 5 reach exactly.
    qlib::advance(5);
    EXPECT_EQ(log.take(), (Lines{"tick4@40", "follow-up@40"}));
    ASSERT_EQ(ch.destroy(), QUORBIT_OK); // cancels the next tick
    qlib::advance(50);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(InternalTest, CancelledWorkNeverRuns) {
    qtest::Channel a = qtest::motor();
    qtest::Channel b = qtest::led_array();
    Log log;
    const uint64_t first = schedule_logged(a.get(), 5, log, "a1");
    schedule_logged(a.get(), 5, log, "a2");
    schedule_logged(b.get(), 5, log, "b1");
    schedule_logged(a.get(), 7, log, "a3");
    {
        std::lock_guard lock(qlib::library_mutex());
        // Only the item with this id goes. The second item has the same owner and the same due
        // time, and it still runs.
        qlib::cancel(first);
    }
    qlib::advance(5);
    EXPECT_EQ(log.take(), (Lines{"a2@5", "b1@5"}));
    {
        std::lock_guard lock(qlib::library_mutex());
        // Cancels by owner: a3, due at 7, would otherwise run in the next advance from 5 to 10.
        qlib::cancel_all(a.get());
    }
    qlib::advance(5);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(InternalTest, RealTimeRunsWorkWithoutSettling) {
    qtest::Channel ch = qtest::led_array();
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
    qlib::set_realtime(true);
    {
        std::lock_guard lock(qlib::library_mutex());
        qlib::schedule(ch.get(), 1, [&] {
            std::lock_guard l(mutex);
            done = true;
            // Notifies with the mutex held, so the test cannot wake, return and destroy the
            // condition variable while this call is still using it.
            ran.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    ran.wait(lock, [&] { return done; });
    // Only a lower bound can be checked, since real time may have run on well past the due time.
    EXPECT_GE(qlib::now_ms(), 1);
}

struct Completion {
    std::mutex mutex;
    std::vector<int32_t> codes;
    std::vector<double> times;
    qtest::LastError error; // the running thread's, at its last completion
    std::thread::id thread;

    // Static, so that it fits the library's callback type; the object arrives as the context
    // pointer and must live until the completion has run.
    static void done(QuorbitHandle, void* ctx, int32_t code) {
        auto* c = static_cast<Completion*>(ctx);
        const double now = qlib::now_ms();
        // The last error belongs to a thread, so it has to be read here, on the thread that runs
        // the completion. The test thread would see its own.
        qtest::LastError error = qtest::last_error();
        std::lock_guard lock(c->mutex);
        c->codes.push_back(code);
        c->times.push_back(now);
        c->error = std::move(error);
        c->thread = std::this_thread::get_id();
    }
};

TEST_F(InternalTest, ACompletionFollowsItsDelayOnALibraryThread) {
    qtest::Channel ch = qtest::motor();
    open_and_settle(ch.get());
    Completion c;
    ASSERT_EQ(QuorbitMotorPositionController_testAsync(ch.get(), 25, Completion::done, &c),
              QUORBIT_OK);
    // One millisecond short of the delay nothing may have arrived. The next advance reaches 25,
    // and the completion sees exactly that time.
    qlib::advance(24);
    EXPECT_TRUE(c.codes.empty());
    qlib::advance(1);
    EXPECT_EQ(c.codes, std::vector<int32_t>{QUORBIT_OK});
    EXPECT_EQ(c.times, std::vector<double>{25});
    EXPECT_NE(c.thread, std::this_thread::get_id());

    // A completion without a callback is dropped.
    ASSERT_EQ(QuorbitMotorPositionController_testAsync(ch.get(), 0, nullptr, nullptr), QUORBIT_OK);
    // The item without a callback falls due here, and the library must not call through its null
    // pointer.
    qlib::settle();
}

TEST_F(InternalTest, AnInjectedFailureGoesToTheCompletionAndItsThreadsLastError) {
    qtest::Channel ch = qtest::motor();
    open_and_settle(ch.get());
    // A failure with a detail text and one without, each with the detail that the last error
    // should show in the completion.
    const struct {
        std::optional<std::string> detail;
        const char* shown;
    } cases[] = {{"motor stalled", "motor stalled"}, {std::nullopt, ""}};
    for (const auto& injected : cases) {
        SCOPED_TRACE(injected.shown);
        Completion c;
        // Injects the failure for the next call of the named function only, which is why each
        // round sets it again.
        ASSERT_TRUE(qlib::fail_next("QuorbitMotorPositionController_testAsync", QUORBIT_EIO,
                                    injected.detail));
        // The call succeeds although a failure is waiting for it. That failure appears only in the
        // completion's code, when the 5 ms are over.
        EXPECT_EQ(QuorbitMotorPositionController_testAsync(ch.get(), 5, Completion::done, &c),
                  QUORBIT_OK);
        EXPECT_EQ(qtest::last_error().code, QUORBIT_OK); // the caller's thread is untouched
        qlib::advance(5);
        EXPECT_EQ(c.codes, std::vector<int32_t>{QUORBIT_EIO});
        EXPECT_EQ(c.error.code, QUORBIT_EIO);
        EXPECT_EQ(c.error.detail, injected.shown);
    }
}

TEST_F(InternalTest, NoCompletionForADeletedHandleOrARefusedCall) {
    qtest::Channel ch = qtest::motor();
    Completion c;
    // Refused because the handle is not attached yet. It shares its record with the accepted call
    // below, so the one empty check at the end covers both.
    EXPECT_EQ(QuorbitMotorPositionController_testAsync(ch.get(), 5, Completion::done, &c),
              QUORBIT_ENOTATTACHED);
    open_and_settle(ch.get());
    ASSERT_EQ(QuorbitMotorPositionController_testAsync(ch.get(), 5, Completion::done, &c),
              QUORBIT_OK);
    ASSERT_EQ(ch.destroy(), QUORBIT_OK);
    // Goes past the 5 ms of the accepted call. Its completion was still pending at the delete and
    // was cancelled with the handle.
    qlib::advance(10);
    EXPECT_TRUE(c.codes.empty());
}

struct ValueEvents {
    Log log;
    static void record(QuorbitHandle, void* ctx, double value) {
        static_cast<ValueEvents*>(ctx)->log.add(qlib::number_text(value));
    }
    // Installs the handler that logs the event's values here.
    QuorbitReturnCode listen(QuorbitHandle h, const char* event) {
        // The object itself is the context, so it must stay alive as long as an event for this
        // handler can be delivered.
        return QuorbitMotorPositionController_setOnTestHandler(h, event, record, this);
    }
};

TEST_F(InternalTest, ValueEventsReachTheHandlerOfTheirEvent) {
    qtest::Channel motor = qtest::motor();
    // Two recorders on one handle: the second listens to another event and must stay empty, which
    // shows that a value goes only to the handler of its own event.
    ValueEvents events, duty;
    ASSERT_EQ(events.listen(motor.get(), "PositionChange"), QUORBIT_OK);
    ASSERT_EQ(duty.listen(motor.get(), "DutyCycleUpdate"), QUORBIT_OK);
    EXPECT_EQ(qlib::fire_event(motor.get(), "PositionChange", 1.5), "");
    // Fired on a handle that was never opened; value events are delivered without an attach, as
    // asynchronous errors are.
    EXPECT_EQ(qlib::fire_event(motor.get(), "PositionChange", -2), "");
    EXPECT_EQ(qlib::fire_event(motor.get(), "ExpectedPositionChange", 3), ""); // no handler
    EXPECT_TRUE(events.log.take().empty());
    qlib::settle();
    EXPECT_EQ(events.log.take(), (Lines{"1.5@0", "-2@0"}));
    EXPECT_TRUE(events.log.ran_only_off(std::this_thread::get_id()));
    EXPECT_TRUE(duty.log.take().empty());

    // The handler installed when the event is delivered is the one called.
    EXPECT_EQ(qlib::fire_event(motor.get(), "PositionChange", 4), "");
    // The event above is already pending when its handler is removed, so it is dropped and not
    // sent to the old one.
    ASSERT_EQ(QuorbitMotorPositionController_setOnTestHandler(motor.get(), "PositionChange",
                                                              nullptr, nullptr),
              QUORBIT_OK);
    qlib::settle();
    EXPECT_TRUE(events.log.take().empty());
}

TEST_F(InternalTest, ValueHandlersAreRefusedForEventsTheChannelTypeLacks) {
    qtest::Channel motor = qtest::motor();
    qtest::Channel led = qtest::led_array();
    ValueEvents events;
    EXPECT_EQ(events.listen(motor.get(), "Brightness"), QUORBIT_EUNSUPPORTED);
    // The type is checked before the event: motors do have this event, but the LED handle is
    // turned away as the wrong device. The motor above fails only for the unknown event name.
    EXPECT_EQ(events.listen(led.get(), "PositionChange"), QUORBIT_EWRONGDEVICE);
    EXPECT_FALSE(qlib::fire_event(motor.get(), "Brightness", 1).empty());
}

TEST_F(InternalTest, ANumberSetterIsBoundedByItsBoundPropertiesWhileRangesAreOn) {
    qtest::Channel led = qtest::led_array();
    double level = -1;
    EXPECT_EQ(QuorbitLEDArray_setBrightness(led.get(), 0.25), QUORBIT_ENOTATTACHED);
    open_and_settle(led.get());
    ASSERT_EQ(QuorbitLEDArray_getBrightness(led.get(), &level), QUORBIT_OK);
    EXPECT_EQ(level, 1);

    EXPECT_EQ(QuorbitLEDArray_setBrightness(led.get(), 1), QUORBIT_OK);
    // Both bounds are themselves allowed: 1 and 0 pass, while 1.5 and -0.25 below are refused.
    EXPECT_EQ(QuorbitLEDArray_setBrightness(led.get(), 0), QUORBIT_OK);
    EXPECT_EQ(QuorbitLEDArray_setBrightness(led.get(), 1.5), QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(qtest::last_error().detail, "Brightness 1.5 is above the maximum 1 (MaxBrightness)");
    EXPECT_EQ(QuorbitLEDArray_setBrightness(led.get(), -0.25), QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(qtest::last_error().detail,
              "Brightness -0.25 is below the minimum 0 (MinBrightness)");
    ASSERT_EQ(QuorbitLEDArray_getBrightness(led.get(), &level), QUORBIT_OK);
    // The last accepted value stands. Neither refused call changed it, not even to the nearest
    // bound.
    EXPECT_EQ(level, 0);

    // The bounds are read when the setter runs.
    qlib::Input two;
    two.integer = 2;
    // Moves the upper bound to 2, so the 1.5 that was refused a moment ago is now accepted.
    ASSERT_EQ(qlib::set_property(led.get(), "MaxBrightness", two), "");
    EXPECT_EQ(QuorbitLEDArray_setBrightness(led.get(), 1.5), QUORBIT_OK);

    qlib::set_ranges(false);
    // With ranges off even 7 passes, far above the bound of 2, and it is stored as given.
    EXPECT_EQ(QuorbitLEDArray_setBrightness(led.get(), 7), QUORBIT_OK);
    ASSERT_EQ(QuorbitLEDArray_getBrightness(led.get(), &level), QUORBIT_OK);
    EXPECT_EQ(level, 7);
}

TEST_F(InternalTest, AnEnumerationSetterTakesOnlyValuesOfItsType) {
    qtest::Channel led = qtest::led_array();
    open_and_settle(led.get());
    Quorbit_LEDArrayColorOrder order{};
    qlib::Value shown;
    EXPECT_EQ(QuorbitLEDArray_setColorOrder(led.get(), LED_COLOR_ORDER_RGB), QUORBIT_OK);
    ASSERT_EQ(QuorbitLEDArray_getColorOrder(led.get(), &order), QUORBIT_OK);
    EXPECT_EQ(order, LED_COLOR_ORDER_RGB);
    ASSERT_EQ(qlib::get_property(led.get(), "ColorOrder", &shown), "");
    // Through the property interface an enumeration value is shown by its constant's name.
    EXPECT_EQ(shown.text, "LED_COLOR_ORDER_RGB");

    // A cast is the only way to hand the setter a number that the enumeration does not name, as a
    // C caller could do.
    const auto unknown = static_cast<Quorbit_LEDArrayColorOrder>(77);
    EXPECT_EQ(QuorbitLEDArray_setColorOrder(led.get(), unknown), QUORBIT_EUNKNOWNVAL);
    EXPECT_EQ(qtest::last_error().detail, "77 is no value of LEDArrayColorOrder");
    ASSERT_EQ(QuorbitLEDArray_getColorOrder(led.get(), &order), QUORBIT_OK);
    // The refused value was not stored, so the order set before is still there.
    EXPECT_EQ(order, LED_COLOR_ORDER_RGB);

    qlib::set_ranges(false);
    // The switch that turns off the number bounds turns off this check too. The value is then
    // stored, and with no name to show, its text is the plain number.
    EXPECT_EQ(QuorbitLEDArray_setColorOrder(led.get(), unknown), QUORBIT_OK);
    ASSERT_EQ(QuorbitLEDArray_getColorOrder(led.get(), &order), QUORBIT_OK);
    EXPECT_EQ(order, unknown);
    ASSERT_EQ(qlib::get_property(led.get(), "ColorOrder", &shown), "");
    EXPECT_EQ(shown.text, "77");
}

TEST_F(InternalTest, ATypesPropertiesBelongToItAndComeBackAtReset) {
    double level = -1;
    {
        // The inner block ends before the reset, so the handles made here are gone by then and the
        // checks afterwards need a new one.
        qtest::Channel led = qtest::led_array();
        qtest::Channel motor = qtest::motor();
        qlib::Value v;
        EXPECT_FALSE(qlib::get_property(motor.get(), "Brightness", &v).empty());
        // A channel type's function refuses a handle of another type.
        EXPECT_EQ(QuorbitLEDArray_getBrightness(motor.get(), &level), QUORBIT_EWRONGDEVICE);
        open_and_settle(led.get());
        ASSERT_EQ(QuorbitLEDArray_setBrightness(led.get(), 0.75), QUORBIT_OK);
    }
    qlib::reset();
    qtest::Channel led = qtest::led_array();
    // Brightness can be read only from an attached channel, so the new handle has to be opened
    // first. It then finds the initial 1 and not the 0.75 set before.
    open_and_settle(led.get());
    ASSERT_EQ(QuorbitLEDArray_getBrightness(led.get(), &level), QUORBIT_OK);
    EXPECT_EQ(level, 1);
}

// What a channel type keeps beyond its properties starts anew at reset too:
// the LEDs' levels and fades, the I2C memory and a response left for the
// next read.
TEST_F(InternalTest, ATypesOwnStateStartsAnewAtReset) {
    const uint8_t pointer = 0x10;
    // Sends the one pointer byte and reads a single byte back from that place in the memory.
    auto read_memory = [&](QuorbitHandle adapter) {
        uint8_t byte = 0;
        EXPECT_EQ(QuorbitDataAdapter_i2cSendReceive(adapter, 0x50, &pointer, 1, &byte, 1),
                  QUORBIT_OK);
        return byte;
    };
    auto led_five = [](QuorbitHandle led) {
        std::vector<std::vector<int>> levels;
        EXPECT_EQ(qlib::leds(led, 5, 5, &levels), "");
        return levels;
    };
    const std::vector<std::vector<int>> off = {{0, 0, 0, 0}};
    {
        qtest::Channel led = qtest::led_array();
        qtest::Channel adapter = qtest::data_adapter();
        open_and_settle(led.get());
        open_and_settle(adapter.get());
        const QuorbitLEDArray_Color color{10, 20, 30, 40};
        ASSERT_EQ(QuorbitLEDArray_setLED(led.get(), 5, &color, 1000), QUORBIT_OK);
        // Half of the 1000 ms fade has passed, so LED 5 is no longer off. The check leaves the
        // exact level open; what matters is that 500 ms of the fade remain at the reset.
        qlib::advance(500);
        EXPECT_NE(led_five(led.get()), off);
        // The first byte says where to write and the second is stored there, at the place that
        // read_memory() reads.
        const uint8_t write[] = {pointer, 0xab};
        ASSERT_EQ(QuorbitDataAdapter_i2cSendReceive(adapter.get(), 0x50, write, 2, nullptr, 0),
                  QUORBIT_OK);
        EXPECT_EQ(read_memory(adapter.get()), 0xab);
        // Set only after the memory has been read back, because the next read would take this
        // response. It stays unused, so the reset has something to clear.
        ASSERT_EQ(qlib::respond(adapter.get(), {1}), "");
    }
    qlib::reset();
    qtest::Channel led = qtest::led_array();
    qtest::Channel adapter = qtest::data_adapter();
    open_and_settle(led.get());
    open_and_settle(adapter.get());
    EXPECT_EQ(led_five(led.get()), off);
    // The old fade had 500 ms left, so 1000 ms are enough for it to show if it had survived the
    // reset.
    qlib::advance(1000);
    EXPECT_EQ(led_five(led.get()), off) << "a fade from before the reset went on";
    // The value tells the two faults apart: a response left over would read 1, and memory that was
    // kept would read 0xab.
    EXPECT_EQ(read_memory(adapter.get()), 0xff) << "the response or the memory outlived the reset";
}

// Every row's slot is its own: the common rows fill the first slots of every
// layout, and each type's rows follow, each at the index its slot names.
TEST_F(InternalTest, EveryRowSitsAtItsSlotInTheLayout) {
    ASSERT_FALSE(qlib::channel_types().empty());
    for (qlib::ChannelType type : qlib::channel_types()) {
        const auto& rows = qlib::layout(type);
        ASSERT_EQ(rows.size(),
                  qlib::Quorbit_rows.size() + qlib::channel_type_info(type).rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->slot, i) << rows[i]->name;
            EXPECT_EQ(qlib::find_row(type, rows[i]->name), rows[i]) << rows[i]->name;
        }
    }
}

} // namespace
