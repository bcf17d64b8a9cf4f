// The link between an object and the device library, and the queue that
// carries device events from the library's threads to the host's main thread.
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "devobj_events.h"

namespace {

std::atomic<t_symbol*> attach_symbol{nullptr};
std::atomic<t_symbol*> detach_symbol{nullptr};
std::atomic<t_symbol*> errorevent_symbol{nullptr};

// Links whose handle the library kept: still reachable, never reused.
devobj_link* abandoned_links = nullptr;

// The tail word: twice the position of the next entry to fill, plus
// DEVOBJ_IDLE while the main thread has emptied the ring and no run of the
// queue element is due. The push that finds the ring idle clears the mark in
// the same exchange that claims its cell and so learns, at no extra cost,
// that it must set the element; every other push knows that a run is due or
// under way, which takes its entry.
constexpr std::size_t DEVOBJ_IDLE = 1;

std::size_t tail_position(std::size_t word) {
    return word >> 1;
}

enum class push_result { full, queued, wake };

// Appends an entry that fill writes into its cell. A producer claims a
// position by moving the tail on, and publishes the entry written in full by
// storing the position plus one as its cell's sequence: the number no other
// lap of the ring gives that cell. A position is free when it is less than a
// ring's length ahead of the head, which the main thread moves on only once
// it has taken the entry there, so the claim reads the head and not the
// cell. `wake` when the ring was idle: the caller sets the element. `full`
// also when fewer than keep_free cells would stay free.
template <class Fill>
push_result devobj_push_with(devobj_link* link, std::size_t keep_free, Fill fill) {
    std::size_t word = link->tail.load(std::memory_order_relaxed);
    std::size_t position;
    do {
        position = tail_position(word);
        if (position - link->head.load(std::memory_order_acquire) >= DEVOBJ_QUEUE_SIZE - keep_free)
            return push_result::full;
    } while (
        !link->tail.compare_exchange_weak(word, (position + 1) << 1, std::memory_order_relaxed));
    devobj_cell* cell = &link->cells[position % DEVOBJ_QUEUE_SIZE];
    fill(cell->event);
    cell->sequence.store(position + 1, std::memory_order_release);
    return (word & DEVOBJ_IDLE) ? push_result::wake : push_result::queued;
}

push_result devobj_push(devobj_link* link, const devobj_event& event) {
    return devobj_push_with(link, 0, [&event](devobj_event& cell) { cell = event; });
}

// Main thread only: hands each entry written in full, in order, to take,
// with its position, from its cell, and frees the cell after it by moving
// the head past it (a release: the producer that claims the cell next finds
// the entry taken). The cell keeps its sequence, which the entry of its next
// lap changes. Stops at the first entry not written yet (the run that finds
// it busy has the other element run again). The position is this thread's
// own, kept in hand between entries.
template <class Take> void devobj_take_ready(devobj_link* link, Take take) {
    std::size_t position = link->head.load(std::memory_order_relaxed);
    for (;;) {
        devobj_cell& cell = link->cells[position % DEVOBJ_QUEUE_SIZE];
        if (cell.sequence.load(std::memory_order_acquire) != position + 1)
            return;
        take(position, cell.event);
        link->head.store(++position, std::memory_order_release);
    }
}

bool devobj_abandoned(const devobj_link* link) {
    return (link->flags.load(std::memory_order_relaxed) & DEVOBJ_ABANDONED) != 0;
}

// Asks the host to run the delivery: sets both elements, so that the one not
// running now takes effect whatever the host makes of a set during a run.
void devobj_wake(devobj_link* link) {
    qelem_set(link->qelems[0]);
    qelem_set(link->qelems[1]);
}

// Queues an entry, counting it as lost when it finds no room; false then.
// Wakes the link when the ring was idle, and after a loss, so that the loss
// is posted.
bool devobj_queue(devobj_link* link, const devobj_event& event) {
    switch (devobj_push(link, event)) {
    case push_result::queued:
        return true;
    case push_result::wake:
        devobj_wake(link);
        return true;
    case push_result::full:
        break;
    }
    link->lost.fetch_add(1, std::memory_order_relaxed);
    devobj_wake(link);
    return false;
}

// Queues an attach, detach or error entry. Coalesced entries queued from now
// on belong to a new epoch.
void devobj_queue_report(devobj_link* link, const devobj_event& event) {
    if (devobj_queue(link, event))
        link->epoch.fetch_add(1, std::memory_order_release);
}

// A stream value under overload, or while the stream's coalesced entry
// waits: it becomes the stream's latest value, which that entry delivers when
// its turn comes, if no report was queued since the entry; otherwise a new
// coalesced entry, after the report, will deliver it.
void devobj_coalesce(devobj_link* link, std::size_t index, t_symbol* selector, double value) {
    devobj_stream& stream = link->streams[index];
    const uint32_t epoch = link->epoch.load(std::memory_order_acquire);
    // Sequentially consistent throughout: a reader that sees any part of this
    // write also sees the odd count that went before it.
    const uint32_t written = stream.written.load(std::memory_order_relaxed);
    stream.written.store(written + 1);
    stream.bits.store(std::bit_cast<uint64_t>(value));
    stream.epoch.store(epoch);
    stream.written.store(written + 2);

    // The entry waits while the main thread has not reached it; reaching it,
    // the main thread marks it taken before it reads the value, so either it
    // reads this value or this sees the entry taken.
    const uint32_t queued = stream.queued.load(std::memory_order_relaxed);
    if (stream.queued_epoch.load(std::memory_order_relaxed) == epoch &&
        stream.taken.load(std::memory_order_seq_cst) != queued)
        return;
    devobj_event event{};
    event.kind = devobj_event_kind::coalesced;
    event.stream = static_cast<uint8_t>(index);
    event.value.selector = selector;
    event.value.id = queued + 1;
    event.value.epoch = epoch;
    stream.queued.store(queued + 1, std::memory_order_relaxed);
    stream.queued_epoch.store(epoch, std::memory_order_relaxed);
    if (!devobj_queue(link, event))
        stream.queued.store(queued, std::memory_order_relaxed);
}

// With every entry taken: marks the ring idle, so that the next push sets the
// element; false when entries came meanwhile.
bool devobj_mark_idle(devobj_link* link) {
    std::size_t word = link->tail.load(std::memory_order_relaxed);
    if (tail_position(word) != link->head.load(std::memory_order_relaxed))
        return false;
    return (word & DEVOBJ_IDLE) ||
           link->tail.compare_exchange_strong(word, word | DEVOBJ_IDLE, std::memory_order_relaxed);
}

// Whether the next entry has been written in full.
bool devobj_next_ready(const devobj_link* link) {
    const std::size_t position = link->head.load(std::memory_order_relaxed);
    return link->cells[position % DEVOBJ_QUEUE_SIZE].sequence.load(std::memory_order_acquire) ==
           position + 1;
}

// The latest value of the stream, if it was written in the epoch and not
// output yet; main thread.
bool devobj_take_latest(devobj_stream& stream, uint32_t epoch, double* value) {
    uint32_t before;
    uint64_t bits;
    uint32_t written_in;
    for (;;) {
        before = stream.written.load();
        bits = stream.bits.load();
        written_in = stream.epoch.load();
        if (before % 2 == 0 && stream.written.load() == before)
            break;
    }
    if (written_in != epoch || before == stream.delivered)
        return false;
    stream.delivered = before;
    *value = std::bit_cast<double>(bits);
    return true;
}

void devobj_output_value(t_devobj* x, t_symbol* selector, double value) {
    t_atom a;
    atom_setfloat(&a, value);
    outlet_anything(x->main_outlet, selector, 1, &a);
}

// Delivers one entry on the main thread; with no record, only releases it.
void devobj_output(devobj_link* link, devobj_event& event) {
    t_devobj* x = link->owner;
    switch (event.kind) {
    case devobj_event_kind::attach:
        if (x)
            outlet_anything(x->main_outlet, devobj_symbol(attach_symbol, "attach"), 0, nullptr);
        break;
    case devobj_event_kind::detach:
        if (x)
            outlet_anything(x->main_outlet, devobj_symbol(detach_symbol, "detach"), 0, nullptr);
        break;
    case devobj_event_kind::error:
        if (x) {
            t_atom atoms[2];
            atom_setlong(&atoms[0], event.error.code);
            atom_setsym(&atoms[1], event.error.description);
            outlet_anything(x->error_outlet, devobj_symbol(errorevent_symbol, "errorevent"), 2,
                            atoms);
        }
        break;
    case devobj_event_kind::value:
        if (x)
            devobj_output_value(x, event.value.selector, event.value.value);
        break;
    case devobj_event_kind::coalesced: {
        devobj_stream& stream = link->streams[event.stream];
        stream.taken.store(event.value.id, std::memory_order_seq_cst);
        double value;
        if (devobj_take_latest(stream, event.value.epoch, &value) && x)
            devobj_output_value(x, event.value.selector, value);
        break;
    }
    }
}

// Drops every queued entry; they hold nothing.
void devobj_drop_queued(devobj_link* link) {
    do {
        // An entry still being written is waited for: it is a few stores away.
        devobj_take_ready(link, [](std::size_t, devobj_event&) {});
    } while (!devobj_mark_idle(link));
}

// ---- Pending commands ---------------------------------------------------------
//
// A report is pushed on `started` by the host thread that starts its command,
// before the command starts, and on `completed` by its completion; the main
// thread takes both lists whole. It takes `completed` first: a completion
// comes after its command's start, so every report it finds there is in
// `started` or already among the pending ones.

// Pushes the report on the list whose head is given, through its link field;
// true when the list was empty.
bool devobj_push_report(std::atomic<devobj_pending*>& head, devobj_pending* report,
                        devobj_pending* devobj_pending::*next) {
    devobj_pending* first = head.load(std::memory_order_relaxed);
    do
        report->*next = first;
    while (!head.compare_exchange_weak(first, report, std::memory_order_release,
                                       std::memory_order_relaxed));
    return first == nullptr;
}

// Main thread: the commands started since the last call join the pending ones.
void devobj_take_started(devobj_link* link) {
    devobj_pending* report = link->started.exchange(nullptr, std::memory_order_acquire);
    while (report) {
        devobj_pending* next = report->next_started;
        report->prev = nullptr;
        report->next = link->pending;
        if (link->pending)
            link->pending->prev = report;
        link->pending = report;
        report = next;
    }
}

// Main thread: takes the report off the pending ones and frees it.
void devobj_release_report(devobj_link* link, devobj_pending* report) {
    (report->prev ? report->prev->next : link->pending) = report->next;
    if (report->next)
        report->next->prev = report->prev;
    devobj_release_failure(&report->failure);
    sysmem_freeptr(report);
}

// Main thread: the completions since the last call, appended in the order
// they came to the ready ones; a success, which outputs nothing, is released
// at once.
void devobj_take_completed(devobj_link* link) {
    if (!link->completed.load(std::memory_order_relaxed))
        return;
    devobj_pending* report = link->completed.exchange(nullptr, std::memory_order_acquire);
    devobj_take_started(link);
    devobj_pending* in_order = nullptr;
    while (report) {
        devobj_pending* next = report->next_completed;
        if (report->message) {
            report->next_completed = in_order;
            in_order = report;
        } else {
            devobj_release_report(link, report);
        }
        report = next;
    }
    if (!in_order)
        return;
    (link->ready ? link->ready_last->next_completed : link->ready) = in_order;
    while (in_order->next_completed)
        in_order = in_order->next_completed;
    link->ready_last = in_order;
}

// Main thread: posts, in order, the ready refusals whose ticket the head has
// reached (with no record, only releases them); returns the ticket of the
// next one, or the largest position when none is left.
std::size_t devobj_deliver_reports(devobj_link* link, std::size_t head) {
    while (link->ready && link->ready->ticket <= head) {
        devobj_pending* report = link->ready;
        link->ready = report->next_completed;
        if (link->owner)
            devobj_post_failure(link->owner, report->message, &report->failure);
        devobj_release_report(link, report);
    }
    return link->ready ? link->ready->ticket : SIZE_MAX;
}

// Main thread, with no callback left to come: frees every pending report.
void devobj_release_pending(devobj_link* link) {
    devobj_take_started(link);
    while (link->pending)
        devobj_release_report(link, link->pending);
    link->ready = nullptr;
}

// The elements' function, on the main thread: outputs and posts every queued
// entry and ready report in order. `self` is the element running it.
void devobj_deliver(devobj_link* link, std::size_t self) {
    for (;;) {
        devobj_take_completed(link);
        std::size_t due = devobj_deliver_reports(link, link->head.load(std::memory_order_relaxed));
        devobj_take_ready(link, [link, &due](std::size_t position, devobj_event& event) {
            // A completion made before this entry was claimed, on the thread
            // that claimed it, is in `completed` by now (the entry's acquire
            // shows it), and comes out first.
            if (position >= due || link->completed.load(std::memory_order_relaxed)) {
                devobj_take_completed(link);
                due = devobj_deliver_reports(link, position);
            }
            devobj_output(link, event);
        });
        devobj_take_completed(link);
        devobj_deliver_reports(link, link->head.load(std::memory_order_relaxed));
        // A report left waits for entries claimed before it, so the ring is
        // not idle.
        if (devobj_mark_idle(link))
            break;
        if (devobj_next_ready(link))
            continue;
        // Its writer found the ring busy and leaves the wake-up to this run:
        // the other element's run takes the entry once it is written.
        qelem_set(link->qelems[1 - self]);
        break;
    }
    const uint32_t lost = link->lost.load(std::memory_order_relaxed);
    if (lost != 0 && !link->loss_reported && link->owner) {
        link->loss_reported = true;
        object_error(&link->owner->ob,
                     "%lld device events were lost: the patch did not take them in time",
                     static_cast<long long>(lost));
    }
}

void devobj_deliver_first(devobj_link* link) {
    devobj_deliver(link, 0);
}

void devobj_deliver_second(devobj_link* link) {
    devobj_deliver(link, 1);
}

} // namespace

devobj_link* devobj_link_new(t_devobj* owner) {
    auto* link = new (std::nothrow) devobj_link{};
    if (!link)
        return nullptr;
    link->tail.store(DEVOBJ_IDLE, std::memory_order_relaxed);
    link->qelems[0] = qelem_new(link, reinterpret_cast<t_method>(devobj_deliver_first));
    link->qelems[1] = link->qelems[0]
                          ? qelem_new(link, reinterpret_cast<t_method>(devobj_deliver_second))
                          : nullptr;
    if (!link->qelems[1]) {
        qelem_free(link->qelems[0]);
        delete link;
        return nullptr;
    }
    link->owner = owner;
    return link;
}

void devobj_link_free(devobj_link* link) {
    if (!link)
        return;
    qelem_free(link->qelems[0]);
    qelem_free(link->qelems[1]);
    devobj_drop_queued(link);
    devobj_release_pending(link);
    delete link;
}

void devobj_link_abandon(devobj_link* link) {
    if (!link)
        return;
    link->flags.fetch_or(DEVOBJ_ABANDONED, std::memory_order_relaxed);
    link->owner = nullptr;
    qelem_unset(link->qelems[0]);
    qelem_unset(link->qelems[1]);
    devobj_drop_queued(link);
    // What has completed is released; a completion still to come wakes the
    // link, whose delivery, with no record, releases its report.
    devobj_take_completed(link);
    devobj_deliver_reports(link, SIZE_MAX);
    link->next_abandoned = abandoned_links;
    abandoned_links = link;
}

void devobj_queue_event(devobj_link* link, devobj_event_kind kind) {
    if (devobj_abandoned(link))
        return;
    devobj_event event{};
    event.kind = kind;
    devobj_queue_report(link, event);
}

void devobj_queue_error(devobj_link* link, int32_t code, const char* description) {
    if (devobj_abandoned(link))
        return;
    devobj_event event{};
    event.kind = devobj_event_kind::error;
    event.error.code = code;
    // The description lives only during the callback: its symbol, which
    // lives for the process, carries it whole.
    event.error.description = gensym(description ? description : "");
    devobj_queue_report(link, event);
}

void devobj_queue_value(devobj_link* link, std::size_t stream, t_symbol* selector, double value) {
    if (stream >= DEVOBJ_STREAMS)
        return;
    const devobj_stream& s = link->streams[stream];
    // While its coalesced entry waits, a stream's values go to that entry,
    // so that none of them overtakes it.
    const bool waiting =
        s.taken.load(std::memory_order_seq_cst) != s.queued.load(std::memory_order_relaxed);
    if (waiting) {
        devobj_coalesce(link, stream, selector, value);
        return;
    }
    // The value's fields are written into the cell itself; with the reserve
    // for the other entries reached, the value coalesces.
    const auto fill = [&](devobj_event& event) {
        event.kind = devobj_event_kind::value;
        event.stream = static_cast<uint8_t>(stream);
        event.value.selector = selector;
        event.value.value = value;
    };
    switch (devobj_push_with(link, DEVOBJ_QUEUE_RESERVE, fill)) {
    case push_result::queued:
        return;
    case push_result::wake:
        devobj_wake(link);
        return;
    case push_result::full:
        devobj_coalesce(link, stream, selector, value);
        return;
    }
}

devobj_pending* devobj_pending_new(t_devobj* x, const char* message) {
    auto* report = static_cast<devobj_pending*>(sysmem_newptr(sizeof(devobj_pending)));
    if (!report) {
        object_error(&x->ob, "%s: memory allocation failed", message);
        return nullptr;
    }
    *report = devobj_pending{};
    report->link = x->link;
    report->failure.form = devobj_failure_form::code;
    devobj_push_report(x->link->started, report, &devobj_pending::next_started);
    return report;
}

void devobj_complete(devobj_pending* report, const char* failure, int32_t code) {
    devobj_link* link = report->link;
    const bool refused = code != QUORBIT_OK && !devobj_abandoned(link);
    if (refused) {
        report->message = failure;
        devobj_read_failure(code, &report->failure);
    }
    // It comes out before the entries claimed from now on, and after those
    // claimed before: this thread's own, for one.
    report->ticket = tail_position(link->tail.load(std::memory_order_relaxed));
    // The push that finds the list empty wakes the link; every other one
    // finds a wake-up due, whose run takes the list.
    const bool wake = devobj_push_report(link->completed, report, &devobj_pending::next_completed);
    if (refused)
        link->epoch.fetch_add(1, std::memory_order_release);
    if (wake)
        devobj_wake(link);
}

uint32_t devobj_lost_events(const devobj_link* link) {
    return link->lost.load(std::memory_order_relaxed);
}
