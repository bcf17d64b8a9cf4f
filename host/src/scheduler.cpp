// The host's scheduler thread: the thread on which the host runs its timing
// objects, and on which a message reaches an object when the patch asks for
// timing-critical delivery. Outlet calls and posts are allowed there as on the
// main thread.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host_internal.h"

namespace {

thread_local bool is_scheduler = false;

// Never destroyed: the thread waits for work until the process ends.
struct Scheduler {
    std::mutex callers; // one job at a time
    std::mutex mutex;
    std::condition_variable wake;
    // Under `mutex`: the job the thread is to run or is running, set back to
    // NULL once it has returned.
    const std::function<void()>* job = nullptr;
};

Scheduler& scheduler() {
    static Scheduler& s = *new Scheduler;
    return s;
}

void serve(Scheduler& s) {
    is_scheduler = true;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.job != nullptr; });
        const std::function<void()>* job = s.job;
        lock.unlock();
        (*job)();
        lock.lock();
        s.job = nullptr;
        s.wake.notify_all();
    }
}

} // namespace

namespace qhost {

bool on_scheduler_thread() {
    return is_scheduler;
}

void run_on_scheduler(const std::function<void()>& fn) {
    if (is_scheduler) {
        fn();
        return;
    }
    Scheduler& s = scheduler();
    std::lock_guard<std::mutex> one_at_a_time(s.callers);
    static const bool started = [&] {
        std::thread(serve, std::ref(s)).detach();
        return true;
    }();
    (void)started;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.job = &fn;
    s.wake.notify_all();
    s.wake.wait(lock, [&] { return s.job == nullptr; });
}

} // namespace qhost
