// The picture of a run (--svg): what the objects of a run did in simulated
// time, recorded as the run goes and written as one SVG file at its end.
//
// A lane is drawn from what its object's channel reports, as the library
// describes the channel (qlib::channel_reports): a line for each value event
// the object outputs, a band for each LED that ever lit, a mark for each
// transfer of bytes the object asked the library for; and, on every lane,
// the attach, detach and errorevent outputs, the console posts and the
// messages that start and stop a channel's stream.
//
// Everything is kept at the picture's resolution, not event by event: time
// is cut into at most `buckets` equal buckets, and when the run outgrows
// them every two neighbours merge into one of twice the width. A line keeps
// its first, lowest, highest and last value in each bucket that had any, the
// LEDs their colours at the start of each bucket of the lane's life (looked
// at only where something can have changed them), and marks of one kind in
// one bucket beyond a few become one mark that counts them, so an hour of
// reports every 20 ms holds no more than a second of them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_api.h"
#include "quorbitsim.h"

namespace qsim {

class Picture {
public:
    // Buckets of the time line, and the width of one while the run is
    // short (a power of two, so that merging keeps every edge exact).
    static constexpr std::size_t buckets = 1024;
    static constexpr double first_width_ms = 1;

    // An object was created (handle NULL when it has no channel); it has a
    // lane from now to its free or the end of the run. freeing() comes just
    // before the object is freed, freed() just after.
    void created(const t_object* obj, QuorbitHandle handle, const std::string& name,
                 const std::string& class_name);
    void freeing(const t_object* obj);
    void freed(const t_object* obj);

    // The object is about to be sent the message, and has handled it.
    void message(const t_object* obj, std::string_view selector);
    void message_done(const t_object* obj);

    // What an object output and posted, and what a plug-in asked the library.
    void output(const t_object* obj, int outlet, std::string_view selector, long argc,
                const t_atom* argv);
    void post(const t_object* obj, std::string_view text);
    void call(std::string_view function, const std::vector<qlib::TraceArg>& args);
    // An asynchronous command of the handle completed with the code.
    void completed(QuorbitHandle handle, int32_t code);

    // A script line has run and settled: LEDs are looked at over the time
    // since the last look, and targets the library took are marked.
    void line_done();

    // The SVG document of the run until now.
    std::string svg();

    enum class MarkKind {
        attach,
        detach,
        errorevent,
        post,
        start,
        stop,
        target,
        transfer,
        completion
    };

private:
    // The values of a line reported in one bucket; a line keeps only the
    // buckets that had any, in time order.
    struct Span {
        std::size_t bucket;
        double first_t, first, last_t, last, low, high;
    };
    // A line: the value event whose outputs it plots, the property it
    // reports and that property's unit.
    struct Series {
        std::string selector; // the output's selector: the event's name, lower first letter
        std::string property;
        std::string unit;
        std::vector<Span> spans;
    };
    struct Mark {
        MarkKind kind;
        double time;
        double value = 0;       // a target
        std::size_t series = 0; // a target: its line
        std::vector<std::string> texts;
        long count = 1;
    };
    struct PendingTarget {
        double time;
        double value;
        std::string property; // the property that holds the target
        std::size_t series;
    };
    // A LED array's colours, one column per bucket of the lane's life from
    // `first` on: the r g b each lit LED showed at the bucket's start (white
    // added to all three), LEDs in the order they first lit. A column holds
    // the LEDs lit by then; `known` is 0 for a column whose levels the
    // library could not say.
    struct Leds {
        std::size_t count = 0;              // LEDs of the channel; 0: none, or not known yet
        std::vector<int32_t> lit;           // addresses, in the order they first lit
        std::vector<uint32_t> row_of;       // by address: its place in lit from 1, 0 unlit
        std::size_t first = 0;              // the bucket of the first column
        std::vector<uint32_t> column_start; // into cells, one per column
        std::vector<uint8_t> known;         // one per column
        std::vector<uint8_t> cells;         // 3 bytes per lit LED per column
        bool changed = true;                // a call or an event may have changed them
        double steady_until = 0;            // until then nothing changes them by itself
        std::optional<std::pair<int64_t, int64_t>> moving; // those that can, looked at then
        double looked = 0;                                 // looked at until here
    };
    struct Lane {
        std::string name;
        std::string class_name;
        const t_object* obj = nullptr; // NULL once freed
        QuorbitHandle handle = nullptr;
        bool reports_known = false;
        double start = 0;
        std::optional<double> end;
        std::vector<Mark> marks;
        std::vector<Series> series;
        std::vector<PendingTarget> targets;
        Leds leds;
        std::string message;                                 // the message it handles now
        bool reply_due = false;                              // that message made a transfer
        std::vector<std::pair<std::string, bool>> in_flight; // async commands: name, a transfer
    };

    Lane* lane_of(const t_object* obj);
    Lane* lane_of(QuorbitHandle handle);
    void learn_reports(Lane& lane);
    std::size_t bucket(double t) const;
    // Widens the buckets until t lies within them.
    void reach(double t);
    // Adds the mark, or counts it into one of its kind in its bucket.
    void coalesce(Lane& lane, Mark mark);
    void add_mark(Lane& lane, MarkKind kind, double t, std::string text, double value = 0,
                  std::size_t series = 0);
    void add_value(Series& series, double t, double v);
    void look_at_leds(Lane& lane, double now);
    void forget_history(Lane& lane);

    std::string draw(double end);

    std::mutex mutex_; // outputs and completions come on other threads too
    double width_ = first_width_ms;
    std::vector<std::unique_ptr<Lane>> lanes_;   // in creation order
    std::map<const t_object*, Lane*> by_object_; // the lanes of live objects
    std::map<QuorbitHandle, Lane*> by_handle_;
    std::vector<std::array<uint8_t, 4>> shown_; // the LED levels looked at last
};

// Whether the picture can go to path, tried before a run: not empty, not a
// folder, in a folder that exists and takes a new file, and, when a file is
// there, one that is an SVG picture (its first bytes after white space are
// "<?xml" or "<svg") and can be written. Leaves the path as it found it.
bool picture_file_usable(const std::string& path);

// Writes the picture to path; false when it cannot be written.
bool write_picture_file(const std::string& path, const std::string& svg);

} // namespace qsim
