// Messages from the host's scheduler thread and its main thread at once, to
// one object of each class, while the library's thread streams events,
// detaches and attaches the devices and reports errors: every reply comes
// out on the thread that asked, every getter is answered or its failure
// posted, every attach, detach and error event comes out on the main thread,
// and no host memory is left. Under ThreadSanitizer, no race.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devobj.h"
#include "host_control.h"
#include "quorbitsim.h"
#include "session.h"

namespace {

constexpr int iterations = 3000;
constexpr int event_cycles = 300; // detach, attach and error of each device
constexpr int ahead = 8;          // device events the library may be ahead by

enum class Sender { main, scheduler };

// A getter, who sends it, and the selector of its reply.
struct Getter {
    const char* object;
    const char* selector;
    const char* reply;
    Sender sender;
};

const Getter getters[] = {
    {"motor", "getAcceleration", "acceleration", Sender::scheduler},
    {"leds", "getBrightness", "brightness", Sender::scheduler},
    {"adapter", "getMaxReceivePacketLength", "maxReceivePacketLength", Sender::scheduler},
    {"adapter", "i2cSendReceive", "recvData", Sender::scheduler},
    {"motor", "getVelocityLimit", "velocityLimit", Sender::main},
    {"leds", "getGamma", "gamma", Sender::main},
    {"adapter", "getDataBits", "dataBits", Sender::main},
};

// Everything the objects output, by selector and the thread it came on; a
// post counts for the message its text begins with.
class Record {
public:
    Record() : main_(std::this_thread::get_id()) {
        qhost::set_outlet_hook([this](t_object*, int, t_symbol* s, short, const t_atom*) {
            std::lock_guard lock(mutex_);
            add(s->s_name);
            if (s == gensym("attach") || s == gensym("detach") || s == gensym("errorevent"))
                events_.fetch_add(1);
        });
        qhost::set_console_hook([this](t_object*, const char* text) {
            const std::string t = text;
            std::lock_guard lock(mutex_);
            add("post " + t.substr(0, t.find_first_of(" :")));
        });
    }
    ~Record() {
        qhost::set_outlet_hook({});
        qhost::set_console_hook({});
    }
    long on(const std::string& what, Sender thread) {
        std::lock_guard lock(mutex_);
        return counts_[{what, thread}];
    }
    long events() const { return events_.load(); }
    std::map<std::pair<std::string, Sender>, long> counts() {
        std::lock_guard lock(mutex_);
        return counts_;
    }

private:
    void add(const std::string& what) {
        const auto id = std::this_thread::get_id();
        ASSERT_TRUE(id == main_ || qhost::on_scheduler_thread()) << what;
        counts_[{what, id == main_ ? Sender::main : Sender::scheduler}]++;
    }
    std::thread::id main_;
    std::mutex mutex_;
    std::map<std::pair<std::string, Sender>, long> counts_;
    std::atomic<long> events_{0};
};

void send(t_object* obj, const char* selector, std::initializer_list<long> values = {}) {
    ASSERT_EQ(qtest::send_values(obj, selector, values), qhost::SendResult::ok) << selector;
}

void send_float(t_object* obj, const char* selector, double value) {
    ASSERT_EQ(qtest::send_values(obj, selector, {value}), qhost::SendResult::ok) << selector;
}

TEST(SchedulerStress, MessagesOnTheSchedulerAndMainThreadsUnderDeviceTraffic) {
    qtest::load_plugins();
    qlib::reset();
    const long memory_before = qhost::sysmem_live();
    std::map<std::string, t_object*> objects;
    {
        Record record;
        qtest::LiveObjects live;
        objects["motor"] = live.create("QuorbitMotorPositionController", "motor");
        objects["leds"] = live.create("QuorbitLEDArray", "leds");
        objects["adapter"] = live.create("QuorbitDataAdapter", "adapter");
        for (auto& [name, obj] : objects)
            ASSERT_NE(obj, nullptr) << name;
        t_object* motor = objects["motor"];
        t_object* leds = objects["leds"];
        t_object* adapter = objects["adapter"];
        qlib::settle();
        qhost::run_queue();
        ASSERT_EQ(record.events(), 3); // the three attaches
        send(motor, "setDataInterval", {20});

        // The library's thread: each device detached, attached and erring in
        // turn, position changes between, the clock moving; never more than
        // a few events ahead of what the main thread has delivered.
        std::atomic<bool> done{false};
        std::thread library([&] {
            long fired = 3;
            const QuorbitHandle handles[] = {
                reinterpret_cast<t_devobj*>(motor)->handle,
                reinterpret_cast<t_devobj*>(leds)->handle,
                reinterpret_cast<t_devobj*>(adapter)->handle,
            };
            for (int cycle = 0; cycle < event_cycles && !done.load(); cycle++) {
                for (QuorbitHandle h : handles) {
                    for (int step = 0; step < 3; step++) {
                        while (fired - record.events() >= ahead && !done.load())
                            std::this_thread::yield();
                        if (step == 0)
                            qlib::detach(h);
                        else if (step == 1)
                            qlib::attach(h);
                        else
                            qlib::raise_error(h, 9, "supply voltage is low");
                        fired++;
                        qlib::fire_event(handles[0], "PositionChange", cycle);
                        qlib::advance(1);
                    }
                }
            }
        });

        // The scheduler thread, as a timing object drives it.
        std::atomic<bool> scheduler_done{false};
        std::thread timing([&] {
            qhost::run_on_scheduler([&] {
                for (int i = 0; i < iterations; i++) {
                    send(motor, "getAcceleration");
                    send_float(motor, "setAcceleration", 1000 + i % 100);
                    send(motor, i % 2 ? "stop" : "start");
                    send(leds, "setLEDs", {0, 3, i % 256, 0, 0, 255});
                    send(leds, "getBrightness");
                    send(leds, i % 2 ? "stop" : "start");
                    send(adapter, "sendPacket", {1, 2, i % 256});
                    send(adapter, "i2cSendReceive", {80, 16, 2});
                    send(adapter, "getMaxReceivePacketLength");
                    send(adapter, i % 2 ? "stop" : "start");
                }
            });
            scheduler_done.store(true);
        });

        // The main thread: messages of its own, the queue served between.
        long main_rounds = 0;
        while (!scheduler_done.load() || main_rounds < iterations) {
            send(motor, "getVelocityLimit");
            send(motor, main_rounds % 2 ? "start" : "stop");
            send(leds, "getGamma");
            send_float(leds, "setBrightness", 0.5);
            send(adapter, "getDataBits");
            send(adapter, "sendPacketAsync", {170, 85});
            qhost::run_queue();
            main_rounds++;
        }
        timing.join();
        // Every device event comes out with the queue served, and no further
        // event is needed to push it; a stall ends the test rather than
        // hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (record.events() < 3 + 3L * 3 * event_cycles &&
               std::chrono::steady_clock::now() < deadline) {
            qhost::run_queue();
            std::this_thread::yield();
        }
        done.store(true);
        library.join();
        qlib::settle();
        // A busy machine can schedule the threads so that every getter of
        // the traffic finds its device detached, and every position change
        // its stream stopped (both threads toggle it). One more round of
        // each, with every device attached and the motor started, shows
        // that replies and the stream still come out on the right threads.
        const auto last_round = [&](Sender sender) {
            for (const Getter& g : getters)
                if (g.sender == sender && g.selector == std::string("i2cSendReceive"))
                    send(objects[g.object], g.selector, {80, 16, 2});
                else if (g.sender == sender)
                    send(objects[g.object], g.selector);
        };
        qhost::run_on_scheduler([&] { last_round(Sender::scheduler); });
        last_round(Sender::main);
        send(motor, "start");
        qlib::fire_event(reinterpret_cast<t_devobj*>(motor)->handle, "PositionChange", -1);
        qlib::settle();
        qhost::run_queue();

        for (const Getter& g : getters) {
            const long sent = (g.sender == Sender::scheduler ? iterations : main_rounds) + 1;
            const long replies = record.on(g.reply, g.sender);
            const long failures = record.on(std::string("post ") + g.selector, g.sender);
            EXPECT_EQ(replies + failures, sent) << g.selector;
            EXPECT_GT(replies, 0) << g.selector;
            const Sender other = g.sender == Sender::main ? Sender::scheduler : Sender::main;
            EXPECT_EQ(record.on(g.reply, other), 0) << g.reply << " came on the other thread";
        }
        for (const char* event : {"attach", "detach", "errorevent"}) {
            EXPECT_EQ(record.on(event, Sender::scheduler), 0) << event;
            EXPECT_EQ(record.on(event, Sender::main),
                      event == std::string("attach") ? 3 + 3 * event_cycles : 3 * event_cycles)
                << event;
        }
        EXPECT_GT(record.on("positionChange", Sender::main), 0);
        EXPECT_EQ(record.on("positionChange", Sender::scheduler), 0);
        for (const auto& [what, count] : record.counts())
            EXPECT_EQ(what.first.find("lost"), std::string::npos) << what.first;

        for (auto& [name, obj] : objects)
            live.free(obj);
        qlib::settle();
        qhost::run_queue();
    }
    EXPECT_EQ(qhost::queue_pending(), 0);
    EXPECT_EQ(qhost::sysmem_live(), memory_before);
}

} // namespace
