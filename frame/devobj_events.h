// What the device library reaches of an object: the link. It is the context
// of every callback and completion an object installs or starts, so that the
// library's threads never touch the record, which the host owns and frees.
// The link holds the started flag, which the event callbacks test, and a queue
// of fixed entries that carries what the callbacks report to the host's main
// thread: a callback copies its event into the queue and wakes the link; the
// function of its queue elements, run by the host on its main thread, outputs
// and posts the events in the order they happened.
//
// The queue is a bounded ring that any number of library threads fill without
// a lock and without allocating, and that only the main thread empties.
// Stream values (the motor's position updates and the like) keep a reserve of
// the ring free for attach, detach and error entries: when the ring is that
// full, a stream's values coalesce into one entry that delivers the stream's
// latest value. A coalesced value is never delivered ahead of an attach,
// detach, error or completion report queued before it (a value that would be
// is superseded by a newer one); across streams, coalesced values keep the
// order of their entries. An entry that finds no room at all is counted and
// the loss is posted once.
//
// A completion is the only report of an asynchronous command's fate and is
// never lost: its storage (devobj_pending) is taken when the command starts,
// on the host thread that starts it, and is the completion's context. The
// completion fills it in and links it to the link's list of completions, with
// the ring position it comes out before, so it needs no cell of the ring.
//
// The link has two queue elements, with the same function, so that delivery
// never depends on a set made while an element's own function runs taking
// effect (a host may clear an element once its function returns): a wake-up
// sets both, and at most one of them is running; a run that must continue
// sets the other one.
//
// The library delivers each stream's values one at a time (the usual case: a
// channel's events come from one thread); everything else may be queued from
// any number of threads at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "devobj.h"

inline constexpr std::size_t DEVOBJ_QUEUE_SIZE = 256;     // entries, a power of two
inline constexpr std::size_t DEVOBJ_QUEUE_RESERVE = 64;   // kept for attach, detach, error
inline constexpr std::size_t DEVOBJ_STREAMS = 4;          // value streams a plug-in may use
inline constexpr std::size_t DEVOBJ_SHORT_TEXT_SIZE = 24; // the library's short error text, cut

inline constexpr uint32_t DEVOBJ_ABANDONED = 1u << 1; // the record is gone: report nothing

// What a failed call's thread knows of the failure, read there (the library's
// last error belongs to that thread) and posted later on the main thread.
enum class devobj_failure_form : uint8_t {
    code,       // "message: 0x15"
    detail,     // "message: detail"
    short_text, // "message: 0x15 (short text)", when no memory for the detail
};

struct devobj_failure {
    devobj_failure_form form;
    int32_t code;
    char* detail; // the library's detail text, in host memory (form detail only)
    char short_text[DEVOBJ_SHORT_TEXT_SIZE];
};

enum class devobj_event_kind : uint8_t {
    attach,
    detach,
    error,     // "errorevent": code and description
    value,     // one stream value
    coalesced, // a stream's latest value, taken from the link when delivered
};

struct devobj_value_entry {
    t_symbol* selector;
    double value;   // value
    uint32_t id;    // coalesced: the stream's entry number
    uint32_t epoch; // coalesced: the link's epoch when it was queued
};

struct devobj_error_entry {
    t_symbol* description;
    int32_t code;
};

struct devobj_event {
    devobj_event_kind kind;
    uint8_t stream; // value, coalesced
    union {
        devobj_value_entry value; // value, coalesced
        devobj_error_entry error;
    };
};

// One asynchronous command's report, in host memory: taken on the host thread
// that starts the command, filled in by its completion on a library thread,
// released on the main thread once delivered, or when the object is freed.
// Until then the link keeps it on its lists, so that nothing is left behind.
struct devobj_pending {
    devobj_link* link;
    devobj_pending* next_started;   // the link's `started` list
    devobj_pending* next_completed; // the link's `completed` list, then its ready list
    devobj_pending* prev;           // main thread: the link's list of pending commands
    devobj_pending* next;
    std::size_t ticket;  // the ring position the report comes out before
    const char* message; // the refusal's text, a text of the plug-in's; NULL on success
    devobj_failure failure;
};

struct devobj_cell {
    std::atomic<std::size_t> sequence; // the last entry written here: its position plus one
    devobj_event event;
};

// A stream's latest coalesced value, written by the stream's one producer and
// read by the main thread (a sequence counter, odd while a write is under
// way, tells a torn read), and the numbers of its coalesced entries.
struct devobj_stream {
    std::atomic<uint32_t> written;      // counts writes twice: odd while writing
    std::atomic<uint64_t> bits;         // the value
    std::atomic<uint32_t> epoch;        // the link's epoch when it was written
    std::atomic<uint32_t> queued;       // producer: the number of its last entry
    std::atomic<uint32_t> queued_epoch; // producer: that entry's epoch
    std::atomic<uint32_t> taken;        // main thread: the last entry it reached
    uint32_t delivered;                 // main thread: `written` of the last value output
};

struct devobj_link {
    std::atomic<uint32_t> flags;   // DEVOBJ_STARTED, DEVOBJ_ABANDONED
    std::atomic<std::size_t> tail; // the next entry to fill, and an idle mark (library threads)
    std::atomic<std::size_t> head; // the next entry to deliver (main thread)
    devobj_cell cells[DEVOBJ_QUEUE_SIZE];
    // Counts the attach, detach, error and refusal reports queued: a
    // coalesced entry delivers only values written in its own epoch.
    std::atomic<uint32_t> epoch;
    devobj_stream streams[DEVOBJ_STREAMS];
    std::atomic<uint32_t> lost; // entries that found no room
    bool loss_reported;         // main thread
    // Commands started on host threads and not yet taken by the main thread,
    // and completions not yet taken, each the latest first.
    std::atomic<devobj_pending*> started;
    std::atomic<devobj_pending*> completed;
    devobj_pending* pending;     // main thread: the commands taken from `started`, not released
    devobj_pending* ready;       // main thread: completions taken, in order, not delivered
    devobj_pending* ready_last;  // main thread
    t_qelem* qelems[2];          // each runs the delivery with the link
    t_devobj* owner;             // main thread; NULL once the record is gone
    devobj_link* next_abandoned; // main thread: the links left to the library
};

// Whether the object whose link is given is started, as the library's
// threads test it: false too once the record is gone. Inline, so that an
// event handler of a stopped object costs one load and one test.
inline bool devobj_link_started(const devobj_link* link) {
    return (link->flags.load(std::memory_order_relaxed) & (DEVOBJ_STARTED | DEVOBJ_ABANDONED)) ==
           DEVOBJ_STARTED;
}

// A link for the record, with its queue elements; NULL when memory runs out.
devobj_link* devobj_link_new(t_devobj* owner);
// With the handle deleted, so that no callback can run any more: unsets and
// frees the queue elements, drops what is still queued, releases every
// pending command's report and frees the link.
void devobj_link_free(devobj_link* link);
// With the handle kept by the library (its delete was refused): the link is
// cut off from the record and left to the library, which may still call back
// with it; nothing queued is delivered any more. The reports of commands
// still pending stay with it, each released when its completion comes.
void devobj_link_abandon(devobj_link* link);

// The reporting side, on any library thread; none allocates but
// devobj_complete (for a refusal's detail text, on the error path only).
void devobj_queue_event(devobj_link* link, devobj_event_kind kind);
void devobj_queue_error(devobj_link* link, int32_t code, const char* description);
// A stream value; the caller has tested that the object is started.
void devobj_queue_value(devobj_link* link, std::size_t stream, t_symbol* selector, double value);

// The report of an asynchronous command about to start, on the host thread
// that starts it (any host thread): the context to start the command with.
// NULL, with "MESSAGE: memory allocation failed" posted, when memory runs out.
devobj_pending* devobj_pending_new(t_devobj* x, const char* message);
// The command's completion, on a library thread, with that context: a code
// other than 0 is posted on the main thread as failure, with the calling
// thread's last error (devobj_error's forms); either way the report is
// released once delivered.
void devobj_complete(devobj_pending* pending, const char* failure, int32_t code);

// Reads the calling thread's last error for a failure of code; posts it on
// the object later with devobj_post_failure, which releases it.
void devobj_read_failure(int32_t code, devobj_failure* failure);
void devobj_post_failure(t_devobj* x, const char* message, devobj_failure* failure);
void devobj_release_failure(devobj_failure* failure);

// How many entries of the object found no room, for tests and diagnostics.
uint32_t devobj_lost_events(const devobj_link* link);
