// The motor plug-in as a host loads it: the failure text of its asynchronous
// target, the handlers it installs after the first open, its events
// under start and stop racing the library thread, and records freed while
// events stream and completions are outstanding.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devobj.h"
#include "host_control.h"
#include "quorbitsim.h"
#include "session.h"

using qtest::Lines;
using qtest::Session;

namespace {

constexpr const char* motor_class = "QuorbitMotorPositionController";

class MotorPluginTest : public qtest::PluginFixture {};

// The asynchronous target, which no all-class test sends, posts its refusal
// as the other rows do, once its completion reports it.
TEST_F(MotorPluginTest, TheAsyncTargetPostsItsFailureTextWithTheLibraryDetail) {
    Session s;
    s.run(std::string("new a ") + motor_class);
    EXPECT_EQ(s.run("sim fail QuorbitMotorPositionController_setTargetPosition_async 0x05 "
                    "\"bus reset in progress\"\na setTargetPositionAsync 1.5"),
              (Lines{"error a: setTargetPositionAsync failed: bus reset in progress"}));
    // Without a detail of the library's own the code is shown.
    EXPECT_EQ(
        s.run("sim fail QuorbitMotorPositionController_getKp 0x36\na getKp\n"
              "sim fail QuorbitMotorPositionController_setTargetPosition_async 0x34\n"
              "a setTargetPositionAsync 5."),
        (Lines{"error a: getKp failed: 0x36", "error a: setTargetPositionAsync failed: 0x34"}));
    // Without memory for the completion's report the command is not started.
    EXPECT_EQ(s.run("trace on\nsysmem fail 1\na setTargetPositionAsync 5.\ntrace off"),
              (Lines{"error a: setTargetPositionAsync: memory allocation failed"}));
}

const Lines creation_calls = qtest::creation_trace(motor_class);

Lines with(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST_F(MotorPluginTest, InstallsItsEventHandlersInOrderAfterTheFirstSuccessfulOpenOnly) {
    Session s(true);
    EXPECT_EQ(
        s.run("new a QuorbitMotorPositionController"),
        with(creation_calls,
             {"lib QuorbitMotorPositionController_setOnPositionChangeHandler a",
              "lib QuorbitMotorPositionController_setOnExpectedPositionChangeHandler a",
              "lib QuorbitMotorPositionController_setOnDutyCycleUpdateHandler a", "a[0] attach"}));
    // A reopen keeps them.
    Lines reopen = s.run("a channel 0");
    EXPECT_EQ(std::count_if(reopen.begin(), reopen.end(),
                            [](const std::string& l) { return l.find("Handler") != l.npos; }),
              0);
    EXPECT_EQ(s.run("free a"), (Lines{"lib QuorbitMotorPositionController_delete a"}));

    // A failed open installs nothing.
    EXPECT_EQ(
        s.run("sim fail Quorbit_open 5 \"hub is powered down\"\nnew a " + std::string(motor_class)),
        with(creation_calls,
             {"error a: open failed: hub is powered down",
              "lib QuorbitMotorPositionController_delete a", "host: new a failed"}));
}

TEST_F(MotorPluginTest, AFailedInstallerLeavesTheObjectWithoutThatEventOnly) {
    Session s;
    EXPECT_EQ(s.run("sim fail QuorbitMotorPositionController_setOnExpectedPositionChangeHandler 5\n"
                    "new a QuorbitMotorPositionController\na start"),
              (Lines{"a[0] attach"}));
    EXPECT_EQ(s.run("sim event a PositionChange 1.\nsim event a ExpectedPositionChange 2.\n"
                    "sim event a DutyCycleUpdate 0.5"),
              (Lines{"a[0] positionChange 1.0", "a[0] dutyCycleUpdate 0.5"}));
}

// Everything the objects of a test output, by object.
class Outputs {
public:
    Outputs() {
        qhost::set_outlet_hook([this](t_object* obj, int outlet, t_symbol* selector, short argc,
                                      const t_atom* argv) {
            std::lock_guard lock(live_.mutex());
            if (!live_.live(obj)) {
                ++stray_;
                return;
            }
            const std::string name = selector->s_name;
            if (name == "positionChange" || name == "expectedPositionChange" ||
                name == "dutyCycleUpdate")
                ++events_;
            if (name == "positionChange" && outlet == 0 && argc == 1 && argv[0].a_type == A_FLOAT)
                positions_[obj].push_back(argv[0].a_w.w_float);
            else if (name == "positionChange")
                ++malformed_;
        });
        qhost::set_console_hook([this](t_object* obj, const char*) {
            std::lock_guard lock(live_.mutex());
            if (!live_.live(obj))
                ++stray_;
        });
    }
    ~Outputs() {
        qhost::set_outlet_hook({});
        qhost::set_console_hook({});
    }
    // The attach may arrive on the library thread before new_object returns:
    // the lock holds it back until the object counts as live.
    t_object* create() { return live_.create(motor_class, "m"); }
    // Once this returns, no output may come from the object.
    void free(t_object* obj) {
        live_.free(obj);
        std::lock_guard lock(live_.mutex());
        positions_.erase(obj);
    }
    std::vector<double> positions(t_object* obj) {
        std::lock_guard lock(live_.mutex());
        return positions_[obj];
    }
    int stray() { return qtest::read_locked(live_.mutex(), stray_); }
    int events() { return qtest::read_locked(live_.mutex(), events_); }
    int malformed() { return qtest::read_locked(live_.mutex(), malformed_); }

private:
    qtest::LiveObjects live_;
    std::map<t_object*, std::vector<double>> positions_;
    int stray_ = 0;
    int malformed_ = 0;
    int events_ = 0;
};

// Lets the library run what is due, then runs on this (the main) thread what
// its callbacks handed over.
void settle() {
    qlib::settle();
    qhost::run_queue();
}

QuorbitHandle handle_of(t_object* obj) {
    return reinterpret_cast<t_devobj*>(obj)->handle;
}

void send(t_object* obj, const char* selector) {
    EXPECT_EQ(qhost::send(obj, selector, 0, nullptr), qhost::SendResult::ok) << selector;
}

void send(t_object* obj, const char* selector, double value) {
    t_atom a;
    atom_setfloat(&a, value);
    EXPECT_EQ(qhost::send(obj, selector, 1, &a), qhost::SendResult::ok) << selector;
}

TEST_F(MotorPluginTest, StartAndStopRacingEventsFromTheLibraryThread) {
    Outputs out;
    t_object* obj = out.create();
    ASSERT_NE(obj, nullptr);
    settle();
    const QuorbitHandle h = handle_of(obj);

    constexpr int events = 4000;
    std::thread library([h] {
        for (int i = 0; i < events; i++) {
            EXPECT_EQ(qlib::fire_event(h, "PositionChange", i + 0.5), "");
            if (i % 8 == 0)
                qlib::settle();
        }
        qlib::settle();
    });
    for (int i = 0; i < 2000; i++) {
        send(obj, i % 2 ? "stop" : "start");
        qhost::run_queue();
    }
    library.join();
    qhost::run_queue();

    // Whatever got through came whole, in order, with a value that was fired.
    const std::vector<double> seen = out.positions(obj);
    EXPECT_EQ(out.malformed(), 0);
    EXPECT_LE(seen.size(), static_cast<std::size_t>(events));
    for (std::size_t i = 1; i < seen.size(); i++)
        ASSERT_LT(seen[i - 1], seen[i]);
    for (double v : seen)
        ASSERT_EQ(v - 0.5, std::round(v - 0.5)) << v;

    // Settled after the last "stop": nothing; after "start": everything.
    EXPECT_EQ(qlib::fire_event(h, "PositionChange", -1), "");
    settle();
    EXPECT_EQ(out.positions(obj).size(), seen.size());
    send(obj, "start");
    EXPECT_EQ(qlib::fire_event(h, "PositionChange", -2.5), "");
    settle();
    EXPECT_EQ(out.positions(obj).back(), -2.5);
    out.free(obj);
    EXPECT_EQ(out.stray(), 0);
}

// Objects freed while the library streams their events (a move at the
// shortest data interval and events fired from another thread) and while
// target commands are outstanding, some freed from a thread of their own:
// no callback or completion may reach a freed record.
TEST_F(MotorPluginTest, FreedObjectsAreNeverReachedByEventsOrCompletions) {
    Outputs out;
    qlib::set_realtime(true);
    std::atomic<QuorbitHandle> current{nullptr};
    std::atomic<bool> done{false};
    std::thread events([&] {
        while (!done.load()) {
            // A handle freed meanwhile is refused, not reached.
            if (QuorbitHandle h = current.load())
                qlib::fire_event(h, "DutyCycleUpdate", 0.25);
            std::this_thread::yield();
        }
    });

    constexpr int cycles = 120;
    for (int i = 0; i < cycles; i++) {
        t_object* obj = out.create();
        ASSERT_NE(obj, nullptr);
        const QuorbitHandle h = handle_of(obj);
        // The attach comes from the library's thread in real time: wait for
        // it by the clock (a count of short waits is no time at all where a
        // wait shorter than the system's tick returns at once).
        int32_t attached = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            Quorbit_getAttached(h, &attached);
            if (attached || std::chrono::steady_clock::now() > deadline)
                break;
            qhost::serve_queue_for(0.1);
        }
        ASSERT_EQ(attached, 1);
        current.store(h);
        t_atom a;
        atom_setlong(&a, 20);
        qhost::send(obj, "setDataInterval", 1, &a);
        atom_setlong(&a, 1);
        qhost::send(obj, "setEngaged", 1, &a);
        send(obj, "start");
        send(obj, "setTargetPosition", 900000.0);
        qhost::serve_queue_for(i % 5 * 10);
        // Completions pending at the free: taken targets and refused ones,
        // whose completions post.
        for (int k = 0; k < 20; k++)
            send(obj, "setTargetPositionAsync", k % 2 ? 2000000.0 : 100.0 * k);
        current.store(nullptr);
        if (i % 2) {
            std::thread other([&] { out.free(obj); });
            other.join();
        } else {
            out.free(obj);
        }
    }
    done.store(true);
    events.join();
    qlib::set_realtime(false);
    settle();
    EXPECT_EQ(out.stray(), 0);
    EXPECT_GT(out.events(), cycles); // the objects did get their streams
}

} // namespace
