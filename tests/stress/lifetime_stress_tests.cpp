// Objects created and freed ten thousand times while the library's thread
// streams their events, detaches and attaches their devices, reports errors
// and runs their completions, with some deletes refused by the library: no
// output may reach a freed object, every output comes on the host's main
// thread (checked by the test program), and no host memory is left.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "devobj.h"
#include "host_control.h"
#include "quorbitsim.h"
#include "session.h"

namespace {

constexpr int cycles = 10000;
constexpr int refuse_every = 25; // one delete in this many is refused
constexpr int leaked_cycles = 2; // a refused handle lives on this long

struct ClassUnderTest {
    const char* name;
    QuorbitReturnCode (*destroy)(QuorbitHandle*);
    const char* destroy_name;
};

const ClassUnderTest motor = {"QuorbitMotorPositionController",
                              QuorbitMotorPositionController_delete,
                              "QuorbitMotorPositionController_delete"};
const ClassUnderTest adapter = {"QuorbitDataAdapter", QuorbitDataAdapter_delete,
                                "QuorbitDataAdapter_delete"};

// What the objects output, counted; an output for an object that is not
// alive is a stray.
class Outputs {
public:
    Outputs() {
        qhost::set_outlet_hook(
            [this](t_object* obj, int, t_symbol*, short, const t_atom*) { count(obj, outputs_); });
        qhost::set_console_hook([this](t_object* obj, const char*) { count(obj, posts_); });
    }
    ~Outputs() {
        qhost::set_outlet_hook({});
        qhost::set_console_hook({});
    }
    t_object* create(const char* class_name) { return live_.create(class_name, "o"); }
    void free(t_object* obj) { live_.free(obj); }
    long stray() { return qtest::read_locked(live_.mutex(), stray_); }
    long outputs() { return qtest::read_locked(live_.mutex(), outputs_); }
    long posts() { return qtest::read_locked(live_.mutex(), posts_); }

private:
    void count(t_object* obj, long& counter) {
        std::lock_guard lock(live_.mutex());
        // An object counts as live until its free has returned, so a post
        // during the free (its refused delete) is its own.
        if (obj && !live_.live(obj))
            stray_++;
        counter++;
    }
    qtest::LiveObjects live_;
    long stray_ = 0;
    long outputs_ = 0;
    long posts_ = 0;
};

void send(t_object* obj, const char* selector, std::initializer_list<double> values = {}) {
    qtest::send_values(obj, selector, values);
}

struct Leaked {
    QuorbitHandle handle;
    const ClassUnderTest* cls;
    int until;
};

TEST(LifetimeStress, CreateAndFreeUnderEventsCompletionsRefusedDeletesAndDetaches) {
    qtest::load_plugins();
    qlib::reset();
    Outputs out;
    std::atomic<QuorbitHandle> current{nullptr};
    std::atomic<bool> done{false};

    // The library's own thread: device traffic for whichever handle is
    // current, and the clock moved on so that moves stream and completions
    // fall due.
    std::thread library([&] {
        unsigned n = 0;
        while (!done.load()) {
            if (QuorbitHandle h = current.load()) {
                switch (n++ % 8) {
                case 0:
                    qlib::detach(h);
                    break;
                case 1:
                    qlib::attach(h);
                    break;
                case 2:
                    qlib::raise_error(h, 9, "supply voltage is low");
                    break;
                default:
                    qlib::fire_event(h, "PositionChange", n);
                }
            }
            qlib::advance(1);
        }
    });

    std::deque<Leaked> leaked;
    for (int i = 0; i < cycles; i++) {
        const ClassUnderTest& cls = i % 2 ? adapter : motor;
        t_object* obj = out.create(cls.name);
        ASSERT_NE(obj, nullptr) << "cycle " << i;
        const QuorbitHandle h = reinterpret_cast<t_devobj*>(obj)->handle;
        current.store(h);
        send(obj, "start");
        if (&cls == &motor) {
            send(obj, "setDataInterval", {20});
            send(obj, "setEngaged", {1});
            send(obj, "setTargetPosition", {1000.0 * (i % 7)});
            // Taken and refused targets, their completions pending at the free.
            for (int k = 0; k < 4; k++)
                send(obj, "setTargetPositionAsync", {k % 2 ? 2000000.0 : 10.0 * k});
        } else {
            if (i % 3 == 0)
                qlib::fail_next("QuorbitDataAdapter_sendPacket_async", 5, "the bus is held low");
            send(obj, "sendPacketAsync", {1, 2, 3});
        }
        // A moment for the library's thread, the queue served meanwhile.
        qhost::serve_queue_for(0.05);

        const bool refuse = i % refuse_every == refuse_every - 1;
        if (refuse)
            qlib::fail_next(cls.destroy_name, 1, "the channel is in use");
        else
            current.store(nullptr);
        out.free(obj);
        if (refuse)
            leaked.push_back({h, &cls, i + leaked_cycles});
        // A refused handle is deleted at last, as a library would once it
        // can, its commands done; until then the library's thread keeps
        // reaching it. (A completion that never comes leaves its report
        // with the link, which the library keeps.)
        while (!leaked.empty() && leaked.front().until <= i) {
            QuorbitHandle old = leaked.front().handle;
            if (current.load() == old)
                current.store(nullptr);
            qlib::advance(10);
            EXPECT_EQ(leaked.front().cls->destroy(&old), 0);
            leaked.pop_front();
        }
        qhost::run_queue();
    }
    current.store(nullptr);
    done.store(true);
    library.join();
    qlib::advance(10);
    for (Leaked& l : leaked)
        EXPECT_EQ(l.cls->destroy(&l.handle), 0);
    qlib::settle();
    qhost::run_queue();

    EXPECT_EQ(out.stray(), 0) << "an output reached a freed object";
    EXPECT_GT(out.outputs(), cycles) << "the objects got no traffic";
    EXPECT_GT(out.posts(), cycles / refuse_every) << "no refusal was posted";
    EXPECT_EQ(qhost::queue_pending(), 0);
    EXPECT_EQ(qhost::sysmem_live(), 0);
}

// Objects each with a few thousand commands pending are freed one at a time,
// in random order, while the library's thread completes commands (many of
// them refused) and the main thread delivers; some deletes are refused, and
// the library completes those handles' commands before it deletes them at
// last. No output reaches a freed object, and every command's report is
// released, whether its completion was delivered, was waiting for the main
// thread or never came.
TEST(LifetimeStress, ObjectsFreedWithThousandsOfCommandsPendingLeaveNoHostMemory) {
    qtest::load_plugins();
    qlib::reset();
    Outputs out;
    std::atomic<bool> done{false};
    std::thread library([&] {
        while (!done.load())
            qlib::advance(1);
    });
    qlib::fail_always("QuorbitDataAdapter_sendPacket_async", 5, "the bus is held low");

    struct Live {
        t_object* obj;
        const ClassUnderTest* cls;
    };
    constexpr int objects = 12;
    constexpr int commands = 3000;
    std::mt19937 random(23);
    std::vector<Live> live;
    for (int i = 0; i < objects; i++) {
        const ClassUnderTest& cls = i % 2 ? adapter : motor;
        t_object* obj = out.create(cls.name);
        ASSERT_NE(obj, nullptr);
        if (&cls == &motor)
            send(obj, "setEngaged", {1});
        for (int k = 0; k < commands; k++) {
            if (&cls == &motor)
                send(obj, "setTargetPositionAsync", {k % 3 ? 10.0 : 2000000.0});
            else
                send(obj, "sendPacketAsync", {1, 2, 3});
            if (random() % 500 == 0)
                qhost::run_queue();
        }
        live.push_back({obj, &cls});
    }
    std::vector<QuorbitHandle> kept;
    std::vector<const ClassUnderTest*> kept_classes;
    while (!live.empty()) {
        const std::size_t i = random() % live.size();
        qhost::serve_queue_for(static_cast<double>(random() % 3));
        const Live l = live[i];
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        if (random() % 4 == 0) {
            kept.push_back(reinterpret_cast<t_devobj*>(l.obj)->handle);
            kept_classes.push_back(l.cls);
            qlib::fail_next(l.cls->destroy_name, 1, "the channel is in use");
        }
        out.free(l.obj);
    }
    done.store(true);
    library.join();
    qlib::clear_failures();
    qlib::advance(10);
    qhost::run_queue();
    for (std::size_t i = 0; i < kept.size(); i++)
        EXPECT_EQ(kept_classes[i]->destroy(&kept[i]), 0);

    EXPECT_EQ(out.stray(), 0) << "an output reached a freed object";
    EXPECT_GT(out.posts(), 0) << "no refusal was posted";
    EXPECT_EQ(qhost::queue_pending(), 0);
    EXPECT_EQ(qhost::sysmem_live(), 0);
}

} // namespace
