// Queue elements: work that any thread asks the host's main thread to run.
// Set elements wait in one list in the order they were set; the main thread
// runs them when the host program lets it (qhost::run_queue).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "host_internal.h"

struct host_qelem {
    void* obj;
    t_method fn;
    // The pending list, guarded by the queue's mutex: linked through the
    // elements themselves, so that setting one never allocates.
    bool set;
    host_qelem* prev;
    host_qelem* next;
};

namespace {

// Never destroyed: a device thread may still set an element while the
// process exits.
struct Queue {
    std::mutex mutex;
    std::condition_variable wake; // an element was set
    long waiting = 0;             // threads waiting on `wake`, under the mutex
    host_qelem* first = nullptr;  // the pending list, in the order set
    host_qelem* last = nullptr;
    // The length of the list, changed under the mutex; read without it, it
    // lets a run of the queue that finds nothing pending end without taking
    // the mutex.
    std::atomic<long> pending{0};
    // The element whose function the main thread is running, or NULL; a
    // free of it meanwhile clears it, so that nothing after the run reaches
    // a freed element.
    std::atomic<host_qelem*> running{nullptr};
    // Main thread only (set_queue_return_hook).
    qhost::QueueReturnHook return_hook;
};

Queue& queue() {
    static Queue& q = *new Queue;
    return q;
}

// Takes the element out of the pending list; queue mutex held.
void withdraw(Queue& q, host_qelem* e) {
    if (!e->set)
        return;
    e->set = false;
    (e->prev ? e->prev->next : q.first) = e->next;
    (e->next ? e->next->prev : q.last) = e->prev;
    e->prev = e->next = nullptr;
    q.pending.store(q.pending.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}

// The first pending element, taken out of the list, or NULL.
host_qelem* take_next(Queue& q) {
    std::lock_guard<std::mutex> lock(q.mutex);
    host_qelem* e = q.first;
    if (e)
        withdraw(q, e);
    return e;
}

} // namespace

extern "C" {

HOST_API t_qelem* qelem_new(void* obj, t_method fn) {
    // A queue element is host memory the plug-in asks for, so the memory
    // fault of the tests and of "sysmem fail" reaches it too.
    if (!fn || qhost::memory_request_refused())
        return nullptr;
    return new (std::nothrow) host_qelem{obj, fn, false, nullptr, nullptr};
}

HOST_API void qelem_set(t_qelem* e) {
    if (!e)
        return;
    Queue& q = queue();
    bool waited_for;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (e->set)
            return;
        e->set = true;
        e->prev = q.last;
        (q.last ? q.last->next : q.first) = e;
        q.last = e;
        q.pending.store(q.pending.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        waited_for = q.waiting != 0;
    }
    // Only a thread that serves the queue waits for it; most sets find none.
    if (waited_for)
        q.wake.notify_all();
}

HOST_API void qelem_unset(t_qelem* e) {
    if (!e)
        return;
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    withdraw(q, e);
}

HOST_API void qelem_free(t_qelem* e) {
    if (!e)
        return;
    qelem_unset(e);
    host_qelem* self = e;
    queue().running.compare_exchange_strong(self, nullptr);
    delete e;
}

} // extern "C"

namespace qhost {

long run_queue() {
    if (!on_main_thread())
        return 0;
    Queue& q = queue();
    long ran = 0;
    // The element is out of the list while its function runs, so that a set
    // meanwhile asks for another run; in strict mode such a set is undone
    // when the function returns, as the real host may. An element set before
    // this run (its set happened before, as the settle of a line makes sure)
    // is counted in `pending`, so the run ends without the mutex once the
    // list is empty.
    const bool strict = qhost::strict();
    while (q.pending.load(std::memory_order_acquire) != 0) {
        host_qelem* e = take_next(q);
        if (!e)
            break;
        q.running.store(e, std::memory_order_relaxed);
        reinterpret_cast<void (*)(void*)>(e->fn)(e->obj);
        ran++;
        if (q.return_hook && q.running.load(std::memory_order_relaxed) == e)
            q.return_hook(e);
        if (strict) {
            std::lock_guard<std::mutex> lock(q.mutex);
            if (q.running.load(std::memory_order_relaxed) == e)
                withdraw(q, e);
        }
        q.running.store(nullptr, std::memory_order_relaxed);
    }
    return ran;
}

void set_queue_return_hook(QueueReturnHook hook) {
    queue().return_hook = std::move(hook);
}

void serve_queue_for(double ms) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double, std::milli>(ms > 0 ? ms : 0));
    if (!on_main_thread()) {
        std::this_thread::sleep_until(until);
        return;
    }
    Queue& q = queue();
    for (;;) {
        run_queue();
        std::unique_lock<std::mutex> lock(q.mutex);
        q.waiting++;
        const bool woken = q.wake.wait_until(lock, until, [&] { return q.first != nullptr; });
        q.waiting--;
        if (!woken)
            break;
    }
    run_queue();
}

long queue_pending() {
    return queue().pending.load(std::memory_order_acquire);
}

} // namespace qhost
