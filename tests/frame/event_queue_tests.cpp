// Device events reach the patch on the host's main thread: what the library's
// threads report waits in the object's queue until the host runs its queue
// elements, and then comes out in the order it happened; under overload
// stream values coalesce, and reports are never dropped unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devobj.h"
#include "devobj_events.h"
#include "host_control.h"
#include "quorbitsim.h"

namespace {

using Lines = std::vector<std::string>;

constexpr std::array<devobj_message, 0> no_messages{};

// A wake-up sets both of an object's queue elements: the elements pending
// once an object has something to deliver, and the runs that deliver it.
constexpr long woken = 2;

const devobj_channel_type queue_type = {"EventQueueChannel", QuorbitLEDArray_create,
                                        QuorbitLEDArray_delete, no_messages, nullptr};

// Every outlet call and post of the test, as text, with the thread it came on.
class Recorder {
public:
    Recorder() {
        qhost::set_outlet_hook(
            [this](t_object*, int outlet, t_symbol* selector, short argc, const t_atom* argv) {
                std::string line = "[";
                line.append(std::to_string(outlet)).append("] ").append(selector->s_name);
                for (short i = 0; i < argc; i++) {
                    const t_atom& a = argv[i];
                    if (a.a_type == A_LONG) {
                        line.append(" ").append(std::to_string(a.a_w.w_long));
                    } else if (a.a_type == A_FLOAT) {
                        char text[32];
                        std::snprintf(text, sizeof text, " %g", a.a_w.w_float);
                        line.append(text);
                    } else {
                        line.append(" \"").append(a.a_w.w_sym->s_name).append("\"");
                    }
                }
                add(line);
            });
        qhost::set_console_hook(
            [this](t_object*, const char* text) { add(std::string("error: ").append(text)); });
    }
    ~Recorder() {
        qhost::set_outlet_hook({});
        qhost::set_console_hook({});
    }
    Lines take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    void add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(
            qhost::on_main_thread() ? line : std::string("off the main thread: ").append(line));
    }
    std::mutex mutex_;
    Lines lines_;
};

class EventQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!qhost::find_class(queue_type.class_name))
            devobj_main(&queue_type);
    }
    void SetUp() override {
        qlib::reset();
        x = reinterpret_cast<t_devobj*>(
            qhost::new_object(qhost::find_class(queue_type.class_name), "a", 0, nullptr));
        ASSERT_NE(x, nullptr);
    }
    void TearDown() override {
        object_free(x);
        EXPECT_EQ(qhost::queue_pending(), 0);
        EXPECT_EQ(qhost::sysmem_live(), 0);
    }

    Recorder out;
    t_devobj* x = nullptr;
};

// While the main thread is busy, the library attaches, reports an error and
// a stream value, fails a completion with a detail of its own thread, detaches
// and attaches again: nothing comes out until the host runs its queue, and
// then everything, on the main thread, in that order.
TEST_F(EventQueueTest, NothingComesOutUntilTheHostRunsItsQueueThenEverythingInOrder) {
    const QuorbitHandle h = x->handle;
    devobj_pending* step = devobj_pending_new(x, "step");
    ASSERT_NE(step, nullptr);
    std::thread library([&] {
        qlib::settle();
        EXPECT_EQ(qlib::raise_error(h, 9, "supply voltage is low"), "");
        qlib::settle();
        devobj_queue_value(x->link, 0, gensym("level"), 0.25);
        int32_t version = 0;
        qlib::fail_next("Quorbit_getDeviceVersion", 0x34, "the channel went away");
        Quorbit_getDeviceVersion(h, &version);
        devobj_complete(step, "step failed", 0x34);
        EXPECT_EQ(qlib::detach(h), "");
        qlib::settle();
        EXPECT_EQ(qlib::attach(h), "");
        qlib::settle();
    });
    library.join();
    EXPECT_EQ(out.take(), Lines{});
    EXPECT_EQ(qhost::queue_pending(), woken);

    EXPECT_EQ(qhost::run_queue(), woken);
    EXPECT_EQ(out.take(),
              (Lines{"[0] attach", "[1] errorevent 9 \"supply voltage is low\"", "[0] level 0.25",
                     "error: step failed: the channel went away", "[0] detach", "[0] attach"}));
}

// Freed with events queued, an object outputs none of them: its element is
// withdrawn with the handle deleted first, so nothing runs on its record.
TEST_F(EventQueueTest, FreeingAnObjectDropsWhatItHadQueued) {
    std::thread([&] {
        qlib::settle();
        devobj_on_error(x->handle, x->link, 9, "supply voltage is low");
    }).join();
    EXPECT_EQ(qhost::queue_pending(), woken);
    object_free(x);
    x = reinterpret_cast<t_devobj*>(
        qhost::new_object(qhost::find_class(queue_type.class_name), "a", 0, nullptr));
    EXPECT_EQ(qhost::queue_pending(), 0);
    EXPECT_EQ(qhost::run_queue(), 0);
    EXPECT_EQ(out.take(), Lines{});
}

// A flood of stream values that the main thread does not take in time
// coalesces: the reports among them all come out, in order, no value comes
// out ahead of a report queued before it, and the last value is delivered.
TEST_F(EventQueueTest, AStreamFloodCoalescesAndKeepsEveryReportInOrder) {
    qlib::settle();
    qhost::run_queue();
    out.take();
    constexpr int values = 2000;
    std::thread library([&] {
        for (int i = 1; i <= values; i++) {
            devobj_queue_value(x->link, 1, gensym("level"), i);
            if (i % 100 == 0)
                (i / 100 % 2 ? devobj_on_detach : devobj_on_attach)(x->handle, x->link);
        }
    });
    library.join();
    qhost::run_queue();
    const Lines lines = out.take();

    int reports = 0;
    double last = 0;
    for (const std::string& line : lines) {
        if (line == "[0] detach" || line == "[0] attach") {
            reports++;
            EXPECT_EQ(line, reports % 2 ? "[0] detach" : "[0] attach");
            // A report queued after value 100k comes after that value and
            // before any later one.
            EXPECT_LE(last, 100.0 * reports) << "a value overtook report " << reports;
            continue;
        }
        double v = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "[0] level %lf", &v), 1) << line;
        EXPECT_GT(v, last) << "values out of order";
        EXPECT_GT(v, 100.0 * reports) << "a value came out before the report queued ahead of it";
        last = v;
    }
    EXPECT_EQ(reports, values / 100);
    EXPECT_EQ(last, values) << "the latest value was lost";
    EXPECT_LT(lines.size(), static_cast<std::size_t>(values)) << "nothing coalesced";
    EXPECT_EQ(devobj_lost_events(x->link), 0u);
}

// Reports beyond what the queue holds are counted, and the loss is posted
// once, after what the queue did hold.
TEST_F(EventQueueTest, ReportsBeyondTheQueueAreCountedAndTheLossPostedOnce) {
    qlib::settle();
    qhost::run_queue();
    out.take();
    const int reports = static_cast<int>(DEVOBJ_QUEUE_SIZE) + 10;
    std::thread([&] {
        for (int i = 0; i < reports; i++)
            devobj_on_error(x->handle, x->link, i, "flood");
    }).join();
    qhost::run_queue();
    Lines lines = out.take();
    ASSERT_EQ(lines.size(), DEVOBJ_QUEUE_SIZE + 1);
    EXPECT_EQ(lines[0], "[1] errorevent 0 \"flood\"");
    EXPECT_EQ(lines[DEVOBJ_QUEUE_SIZE - 1], std::string("[1] errorevent ")
                                                .append(std::to_string(DEVOBJ_QUEUE_SIZE - 1))
                                                .append(" \"flood\""));
    EXPECT_EQ(lines.back(),
              "error: 10 device events were lost: the patch did not take them in time");
    EXPECT_EQ(devobj_lost_events(x->link), 10u);

    std::thread([&] {
        for (int i = 0; i < reports; i++)
            devobj_on_error(x->handle, x->link, i, "flood");
    }).join();
    qhost::run_queue();
    EXPECT_EQ(out.take().size(), DEVOBJ_QUEUE_SIZE) << "the loss was posted again";
    EXPECT_EQ(devobj_lost_events(x->link), 20u);
}

} // namespace

namespace {

// The ring tells a library thread whether the host must be asked to run the
// queue: only the entry that finds it idle wakes the object. An entry queued
// while the main thread delivers comes out in that same run; once the run has
// emptied the ring, the next entry wakes it again; and so on over many
// rounds.
TEST_F(EventQueueTest, OnlyAnEntryThatFindsTheQueueIdleSetsTheElementAndNoneIsLeftBehind) {
    Lines seen;
    int reentries = 0;
    qhost::set_outlet_hook([&](t_object*, int, t_symbol* selector, short, const t_atom*) {
        seen.push_back(selector->s_name);
        // A report made while the run delivers: it finds the ring busy.
        if (seen.back() == "attach" && reentries++ < 1)
            devobj_on_detach(x->handle, x->link);
    });
    for (int round = 0; round < 3; round++) {
        seen.clear();
        reentries = 0;
        EXPECT_EQ(qhost::queue_pending(), 0) << "round " << round;
        devobj_on_attach(x->handle, x->link);
        EXPECT_EQ(qhost::queue_pending(), woken) << "the first entry did not wake the object";
        devobj_on_error(x->handle, x->link, 3, "busy");
        EXPECT_EQ(qhost::queue_pending(), woken);
        qhost::run_queue();
        EXPECT_EQ(seen, (Lines{"attach", "errorevent", "detach"})) << "round " << round;
        EXPECT_EQ(qhost::queue_pending(), 0);
    }
    qhost::set_outlet_hook({});
}

} // namespace

namespace {

// Several library threads report at once while the main thread keeps
// delivering: each report comes out once, each thread's in the order it made
// them, and what found no room is counted, so that nothing goes unnoticed.
TEST_F(EventQueueTest, ThreadsReportingAtOnceLoseNothingUnnoticedAndKeepTheirOwnOrder) {
    qlib::settle();
    qhost::run_queue();
    out.take();
    constexpr int threads = 4;
    constexpr int per_thread = 5000;
    std::atomic<int> running{threads};
    std::vector<std::thread> library;
    for (int t = 0; t < threads; t++)
        library.emplace_back([&, t] {
            for (int i = 0; i < per_thread; i++)
                devobj_on_error(x->handle, x->link, t * per_thread + i, "busy");
            running.fetch_sub(1);
        });
    Lines lines;
    while (running.load() != 0) {
        qhost::run_queue();
        Lines more = out.take();
        lines.insert(lines.end(), more.begin(), more.end());
    }
    for (std::thread& thread : library)
        thread.join();
    qhost::run_queue();
    Lines more = out.take();
    lines.insert(lines.end(), more.begin(), more.end());

    std::array<int, threads> last;
    last.fill(-1);
    std::size_t delivered = 0;
    for (const std::string& line : lines) {
        int code = 0;
        if (std::sscanf(line.c_str(), "[1] errorevent %d \"busy\"", &code) != 1) {
            EXPECT_NE(line.find("device events were lost"), std::string::npos) << line;
            continue;
        }
        ASSERT_GE(code, 0);
        ASSERT_LT(code, threads * per_thread);
        const int t = code / per_thread;
        EXPECT_GT(code, last[t]) << "thread " << t << " out of order, or twice";
        last[t] = code;
        delivered++;
    }
    EXPECT_EQ(delivered + devobj_lost_events(x->link),
              static_cast<std::size_t>(threads * per_thread));
    // However the threads ran, at least a full ring came out.
    EXPECT_GE(delivered, DEVOBJ_QUEUE_SIZE);
}

} // namespace

namespace {

// A library thread reports far more than the ring holds, each error event
// followed by a refused completion: the events beyond the ring are lost and
// counted, but every completion is posted, each right after the event its
// thread reported before it.
TEST_F(EventQueueTest, CompletionsAreNeverLostAndKeepTheirPlaceAmongTheEvents) {
    qlib::settle();
    qhost::run_queue();
    out.take();
    constexpr int commands = 3 * DEVOBJ_QUEUE_SIZE;
    std::vector<devobj_pending*> reports;
    for (int i = 0; i < commands; i++) {
        reports.push_back(devobj_pending_new(x, "command"));
        ASSERT_NE(reports.back(), nullptr);
    }
    // A new thread has no last error: each refusal shows its code.
    std::thread([&] {
        for (int i = 0; i < commands; i++) {
            devobj_on_error(x->handle, x->link, i, "e");
            devobj_complete(reports[i], "command failed", i + 1);
        }
    }).join();
    qhost::run_queue();

    Lines expected;
    char refusal[64];
    for (int i = 0; i < commands; i++) {
        if (i < static_cast<int>(DEVOBJ_QUEUE_SIZE))
            expected.push_back("[1] errorevent " + std::to_string(i) + " \"e\"");
        std::snprintf(refusal, sizeof refusal, "error: command failed: 0x%02x", i + 1);
        expected.push_back(refusal);
    }
    expected.push_back("error: " + std::to_string(commands - DEVOBJ_QUEUE_SIZE) +
                       " device events were lost: the patch did not take them in time");
    EXPECT_EQ(out.take(), expected);
    EXPECT_EQ(qhost::sysmem_live(), 0) << "a delivered report was not released";
}

// A library thread completes a command and then reports an event while the
// main thread is delivering: the completion comes out first, in that run.
TEST_F(EventQueueTest, ACompletionMadeDuringARunComesOutBeforeTheEventsReportedAfterIt) {
    qlib::settle();
    qhost::run_queue();
    out.take();
    devobj_pending* command = devobj_pending_new(x, "command");
    bool reported = false;
    Lines seen;
    qhost::set_console_hook([&](t_object*, const char* text) { seen.push_back(text); });
    qhost::set_outlet_hook([&](t_object*, int, t_symbol* selector, short, const t_atom*) {
        seen.push_back(selector->s_name);
        if (reported)
            return;
        reported = true;
        std::thread([&] {
            devobj_complete(command, "command failed", 0x10);
            devobj_on_detach(x->handle, x->link);
        }).join();
    });
    devobj_on_attach(x->handle, x->link);
    qhost::run_queue();
    EXPECT_EQ(seen, (Lines{"attach", "command failed: 0x10", "detach"}));
}

// Freed with commands pending, an object posts none of them and releases
// every report: those completed and not yet delivered, and those whose
// completion never comes.
TEST_F(EventQueueTest, FreeingAnObjectReleasesTheReportsOfItsPendingCommands) {
    devobj_pending* done = devobj_pending_new(x, "command");
    ASSERT_NE(devobj_pending_new(x, "command"), nullptr);
    ASSERT_NE(devobj_pending_new(x, "command"), nullptr);
    std::thread([&] {
        int32_t version = 0;
        qlib::fail_next("Quorbit_getDeviceVersion", 0x34, "the channel went away");
        Quorbit_getDeviceVersion(x->handle, &version);
        devobj_complete(done, "command failed", 0x34);
    }).join();
    EXPECT_GT(qhost::sysmem_live(), 3) << "the refusal's detail was not kept";
    object_free(x);
    EXPECT_EQ(qhost::sysmem_live(), 0);
    x = reinterpret_cast<t_devobj*>(
        qhost::new_object(qhost::find_class(queue_type.class_name), "a", 0, nullptr));
    qhost::run_queue();
    for (const std::string& line : out.take())
        EXPECT_EQ(line.find("command"), std::string::npos) << line;
}

// When the library refuses to delete the handle, it may still complete the
// commands it keeps: their reports are released as they come, and nothing is
// posted for the freed object.
TEST_F(EventQueueTest, ARefusedDeleteReleasesEachReportWhenItsCompletionComes) {
    qlib::settle();
    devobj_pending* before = devobj_pending_new(x, "command");
    devobj_pending* after = devobj_pending_new(x, "command");
    std::thread([&] { devobj_complete(before, "command failed", 0x10); }).join();
    qlib::fail_next("QuorbitLEDArray_delete", 1, "the channel is in use");
    QuorbitHandle kept = x->handle;
    object_free(x);
    EXPECT_EQ(qhost::sysmem_live(), 1) << "only the report still pending is kept";
    std::thread([&] { devobj_complete(after, "command failed", 0x10); }).join();
    qhost::run_queue();
    EXPECT_EQ(qhost::sysmem_live(), 0);
    EXPECT_EQ(QuorbitLEDArray_delete(&kept), 0);
    x = reinterpret_cast<t_devobj*>(
        qhost::new_object(qhost::find_class(queue_type.class_name), "a", 0, nullptr));
    qhost::run_queue();
    Lines lines = out.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "error: command failed: 0x10"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "error: delete failed: the channel is in use"),
              1);
}

} // namespace

namespace {

// Event delivery under either reading of the rule for an element set while
// its own function runs: run again (standard) or unset when the function
// returns (strict). The host's queue-return hook makes things happen in the
// window between the delivery's last take and the host's decision.
class ElementRuleTest : public ::testing::TestWithParam<qhost::HostMode> {
protected:
    void SetUp() override {
        if (!qhost::find_class(queue_type.class_name))
            devobj_main(&queue_type);
        qlib::reset();
        mode_before = qhost::host_mode();
        qhost::set_host_mode(GetParam());
        x = reinterpret_cast<t_devobj*>(
            qhost::new_object(qhost::find_class(queue_type.class_name), "a", 0, nullptr));
        ASSERT_NE(x, nullptr);
        qlib::settle();
        qhost::run_queue();
        out.take();
    }
    void TearDown() override {
        qhost::set_queue_return_hook({});
        object_free(x);
        qhost::set_host_mode(mode_before);
        EXPECT_EQ(qhost::queue_pending(), 0);
        EXPECT_EQ(qhost::sysmem_live(), 0);
    }
    // Whether the element is one of the object's.
    bool own(t_qelem* e) const { return e == x->link->qelems[0] || e == x->link->qelems[1]; }

    qhost::HostMode mode_before = qhost::HostMode::standard;
    Recorder out;
    t_devobj* x = nullptr;
};

// Each time a delivery run has emptied the queue and returned, a library
// thread reports once more, finding the queue idle: every report comes out,
// in order, with nothing further needed to push it.
TEST_P(ElementRuleTest, AnEventArrivingAsTheRunReturnsStillComesOut) {
    constexpr int late = 20;
    int reported = 0;
    qhost::set_queue_return_hook([&](t_qelem* e) {
        if (!own(e) || reported == late)
            return;
        const int code = reported++;
        devobj_pending* command = code % 2 ? devobj_pending_new(x, "command") : nullptr;
        std::thread([&] {
            devobj_on_error(x->handle, x->link, code, "late");
            if (command)
                devobj_complete(command, "command failed", 0x10);
        }).join();
    });
    devobj_on_attach(x->handle, x->link);
    qhost::run_queue();

    Lines expected{"[0] attach"};
    for (int code = 0; code < late; code++) {
        expected.push_back("[1] errorevent " + std::to_string(code) + " \"late\"");
        if (code % 2)
            expected.push_back("error: command failed: 0x10");
    }
    EXPECT_EQ(out.take(), expected);
}

// A report whose writer has claimed its cell but not yet filled it when the
// run reaches it: the run leaves it, and it comes out once written, here
// just as that run returns.
TEST_P(ElementRuleTest, AReportStillBeingWrittenComesOutOnceWritten) {
    devobj_on_attach(x->handle, x->link);
    // A writer's claim of the next cell, as a library thread's push makes it.
    const std::size_t position = x->link->tail.load() >> 1;
    x->link->tail.store((position + 1) << 1);
    bool written = false;
    qhost::set_queue_return_hook([&](t_qelem* e) {
        if (!own(e) || written)
            return;
        written = true;
        devobj_cell& cell = x->link->cells[position % DEVOBJ_QUEUE_SIZE];
        cell.event = devobj_event{};
        cell.event.kind = devobj_event_kind::detach;
        cell.sequence.store(position + 1);
    });
    qhost::run_queue();
    EXPECT_TRUE(written);
    EXPECT_EQ(out.take(), (Lines{"[0] attach", "[0] detach"}));
}

INSTANTIATE_TEST_SUITE_P(BothModes, ElementRuleTest,
                         ::testing::Values(qhost::HostMode::standard, qhost::HostMode::strict),
                         [](const auto& info) {
                             return info.param == qhost::HostMode::strict ? "Strict" : "Standard";
                         });

} // namespace
