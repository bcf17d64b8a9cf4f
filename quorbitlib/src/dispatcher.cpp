// The dispatcher: the simulated clock, the queue of library work and the one
// worker thread that runs it. With the virtual clock work runs only while a
// caller settles or advances, so every run of a script sees the same order;
// with real time the worker runs each item when the wall clock reaches it.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "process_exit.h"
#include "sim_core.h"

namespace qlib {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct WorkItem {
    QuorbitChannel* owner;
    std::function<void()> work;
};

struct Dispatcher {
    // Keyed by (due time, scheduling sequence): the order items run in.
    std::map<std::pair<double, uint64_t>, WorkItem> queue;
    uint64_t next_sequence = 1;
    double virtual_now = 0;
    bool realtime = false;
    double realtime_start = 0; // the clock when real time began
    SteadyClock::time_point wall_start;
    int settling = 0; // callers waiting in settle(); the virtual clock runs work only then
    bool busy = false;
    const QuorbitChannel* running_owner = nullptr;
    bool stopping = false;
    std::thread worker;
    std::condition_variable work_ready; // the worker waits for work it may run
    std::condition_variable work_done;  // settle and delete wait for the worker
    std::shared_ptr<const qlib::SettleHook> settle_hook;
};

Dispatcher& dispatcher() {
    static Dispatcher* d = new Dispatcher; // never destroyed: calls at process exit still find it
    return *d;
}

SteadyClock::time_point wall_time(const Dispatcher& d, double due) {
    return d.wall_start +
           std::chrono::duration_cast<SteadyClock::duration>(Milliseconds(due - d.realtime_start));
}

bool work_due(const Dispatcher& d) {
    return !d.queue.empty() && d.queue.begin()->first.first <= clock_now();
}

void run_worker() {
    Dispatcher& d = dispatcher();
    std::unique_lock lock(library_mutex());
    while (!d.stopping) {
        auto next = d.queue.begin();
        if (next == d.queue.end()) {
            d.work_ready.wait(lock);
            continue;
        }
        const double due = next->first.first;
        if (d.realtime) {
            const auto at = wall_time(d, due);
            if (SteadyClock::now() < at) {
                d.work_ready.wait_until(lock, at);
                continue;
            }
        } else if (d.settling == 0 || due > d.virtual_now) {
            d.work_ready.wait(lock);
            continue;
        }
        WorkItem item = std::move(next->second);
        d.queue.erase(next);
        d.busy = true;
        d.running_owner = item.owner;
        lock.unlock();
        item.work();
        lock.lock();
        d.busy = false;
        d.running_owner = nullptr;
        if (item.owner && item.owner->free_after_callback)
            delete item.owner;
        d.work_done.notify_all();
    }
}

void settle_locked(std::unique_lock<std::mutex>& lock) {
    Dispatcher& d = dispatcher();
    // Nothing running and nothing due: the worker need not be woken, which
    // is most of what a settle after a plain message would cost.
    if (!d.busy && !work_due(d))
        return;
    ++d.settling;
    d.work_ready.notify_all();
    d.work_done.wait(lock, [&] { return d.stopping || (!d.busy && !work_due(d)); });
    --d.settling;
}

// Settles, then calls the settle hook with the lock released.
void settle_instant(std::unique_lock<std::mutex>& lock) {
    settle_locked(lock);
    std::shared_ptr<const qlib::SettleHook> hook = dispatcher().settle_hook;
    if (!hook)
        return;
    lock.unlock();
    (*hook)();
    lock.lock();
}

// Stops the worker when the process exits: it finishes the item it runs and
// runs no other. On Windows the system has already ended the worker by then,
// perhaps inside a wait, and waking it (a broadcast waits for the waiters to
// take it) or joining it could hang the exit: there is nothing to stop.
struct WorkerShutdown {
    WorkerShutdown() = default;
    WorkerShutdown(const WorkerShutdown&) = delete;
    WorkerShutdown& operator=(const WorkerShutdown&) = delete;
    ~WorkerShutdown() {
        if (qplatform::process_is_exiting())
            return;
        Dispatcher& d = dispatcher();
        std::thread worker;
        {
            std::lock_guard lock(library_mutex());
            d.stopping = true;
            worker = std::move(d.worker);
        }
        d.work_ready.notify_all();
        d.work_done.notify_all();
        if (!worker.joinable())
            return;
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach(); // the process exits from inside a callback
        else
            worker.join();
    }
};
const WorkerShutdown worker_shutdown;

} // namespace

double clock_now() {
    const Dispatcher& d = dispatcher();
    if (!d.realtime)
        return d.virtual_now;
    return d.realtime_start + Milliseconds(SteadyClock::now() - d.wall_start).count();
}

uint64_t schedule(QuorbitChannel* owner, double delay_ms, std::function<void()> work) {
    Dispatcher& d = dispatcher();
    const double due = clock_now() + (delay_ms > 0 ? delay_ms : 0);
    const uint64_t sequence = d.next_sequence++;
    d.queue.emplace(std::make_pair(due, sequence), WorkItem{owner, std::move(work)});
    if (!d.worker.joinable() && !d.stopping)
        d.worker = std::thread(run_worker);
    d.work_ready.notify_all();
    return sequence;
}

void cancel(uint64_t item) {
    Dispatcher& d = dispatcher();
    std::erase_if(d.queue, [&](const auto& entry) { return entry.first.second == item; });
    d.work_done.notify_all();
}

void cancel_all(QuorbitChannel* owner) {
    Dispatcher& d = dispatcher();
    std::erase_if(d.queue, [&](const auto& entry) { return entry.second.owner == owner; });
    d.work_done.notify_all();
}

bool wait_while_running_elsewhere(std::unique_lock<std::mutex>& lock, const QuorbitChannel* owner) {
    Dispatcher& d = dispatcher();
    if (d.running_owner != owner)
        return false;
    if (d.worker.get_id() == std::this_thread::get_id())
        return true;
    d.work_done.wait(lock, [&] { return d.running_owner != owner; });
    return false;
}

void reset_dispatcher() {
    Dispatcher& d = dispatcher();
    d.queue.clear();
    d.virtual_now = 0;
    d.realtime = false;
    d.work_ready.notify_all();
    d.work_done.notify_all();
}

} // namespace qlib

namespace qlib {

void set_realtime(bool on) {
    qlib::Dispatcher& d = qlib::dispatcher();
    std::lock_guard lock(qlib::library_mutex());
    if (on == d.realtime)
        return;
    if (on) {
        d.realtime_start = d.virtual_now;
        d.wall_start = qlib::SteadyClock::now();
    } else {
        d.virtual_now = qlib::clock_now();
    }
    d.realtime = on;
    d.work_ready.notify_all();
}

double now_ms() {
    std::lock_guard lock(qlib::library_mutex());
    return qlib::clock_now();
}

void settle() {
    std::unique_lock lock(qlib::library_mutex());
    qlib::settle_instant(lock);
}

void set_settle_hook(SettleHook hook) {
    auto replacement = hook ? std::make_shared<const SettleHook>(std::move(hook)) : nullptr;
    std::lock_guard lock(qlib::library_mutex());
    qlib::dispatcher().settle_hook = std::move(replacement);
}

void advance(double ms) {
    qlib::Dispatcher& d = qlib::dispatcher();
    const double step = ms > 0 ? ms : 0;
    std::unique_lock lock(qlib::library_mutex());
    if (d.realtime) {
        lock.unlock();
        std::this_thread::sleep_for(qlib::Milliseconds(step));
        lock.lock();
        qlib::settle_instant(lock);
        return;
    }
    const double target = d.virtual_now + step;
    while (!d.stopping && !d.queue.empty() && d.queue.begin()->first.first <= target) {
        d.virtual_now = std::max(d.virtual_now, d.queue.begin()->first.first);
        qlib::settle_instant(lock);
    }
    d.virtual_now = target;
    qlib::settle_instant(lock);
}

} // namespace qlib
