// The picture of a run (--svg): what the objects of a run did in simulated
// time, recorded as the run goes and written as one SVG file at its end.
//
// Everything is kept at the picture's resolution, not event by event: time
// is cut into at most `buckets` equal buckets, and when the run outgrows
// them every two neighbours merge into one of twice the width. A line keeps
// its first, lowest, highest and last value in each bucket that had any, a
// LED the buckets at whose start its levels changed (looked at only where a
// fade or an animation step can change them), and marks of one kind in one
// bucket become one mark that counts them, so an hour of reports every 20 ms
// holds no more than a second of them.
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

private:
    enum class Kind { motor, leds, adapter, other };
    enum class MarkKind { attach, detach, errorevent, post, target, transfer, completion };

    // The values of a line reported in one bucket; a line keeps only the
    // buckets that had any, in time order.
    struct Span {
        std::size_t bucket;
        double first_t, first, last_t, last, low, high;
    };
    using Series = std::vector<Span>;
    // A LED at a bucket's start: r g b w, or nothing known.
    struct Levels {
        std::array<uint8_t, 4> rgbw{};
        bool known = false;
        bool operator==(const Levels&) const = default;
    };
    // A LED's levels from a bucket on, until the next run's bucket.
    struct Run {
        std::size_t bucket;
        Levels levels;
    };
    struct Mark {
        MarkKind kind;
        double time;
        double value = 0; // a target
        std::vector<std::string> texts;
        long count = 1;
    };
    struct PendingTarget {
        double time;
        double value;
    };
    struct Lane {
        std::string name;
        std::string class_name;
        Kind kind = Kind::other;
        const t_object* obj = nullptr; // NULL once freed
        QuorbitHandle handle = nullptr;
        double start = 0;
        std::optional<double> end;
        std::vector<Mark> marks;
        std::array<Series, 3> series; // position, expected position, duty cycle
        std::vector<PendingTarget> targets;
        std::map<int64_t, std::vector<Run>> leds; // by address
        int64_t max_address = -1;
        double looked = 0;                  // the LEDs were looked at until here
        std::vector<std::string> in_flight; // asynchronous transfers, in the order sent
    };

    Lane* lane_of(const t_object* obj);
    Lane* lane_of(QuorbitHandle handle);
    std::size_t bucket(double t) const;
    // Widens the buckets until t lies within them.
    void reach(double t);
    // Adds the mark, or counts it into one of its kind in its bucket.
    void coalesce(Lane& lane, Mark mark);
    void add_mark(Lane& lane, MarkKind kind, double t, std::string text, double value = 0);
    void add_value(Lane& lane, std::size_t series, double t, double v);
    void address_leds(Lane& lane, int64_t first, int64_t last);
    void look_at_leds(Lane& lane, double now);
    // The LED shows the levels from the start of bucket b on.
    static void set_levels(std::vector<Run>& runs, std::size_t b, const Levels& levels);

    std::string draw(double end);

    std::mutex mutex_; // outputs and completions come on other threads too
    double width_ = first_width_ms;
    std::vector<std::unique_ptr<Lane>> lanes_;   // in creation order
    std::map<const t_object*, Lane*> by_object_; // the lanes of live objects
    std::map<QuorbitHandle, Lane*> by_handle_;
    std::vector<std::array<uint8_t, 4>> shown_; // the LED levels looked at last
};

// Writes the picture to path; false when it cannot be written.
bool write_picture_file(const std::string& path, const std::string& svg);

} // namespace qsim
