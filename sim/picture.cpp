/*
 * Records a run of the rig as lanes, one per created object, and draws them as an SVG document.
 * The recording methods find a lane by object or handle and file what happened under the current
 * simulated time. Time is split into a fixed number of buckets whose width doubles when the run
 * outgrows them, which bounds what each curve stores. LED levels are sampled from the library at
 * bucket starts, not recorded as they are set. Helpers such as reach() and draw() expect the mutex
 * held. freeing() must come before freed(), which leaves the lane to be drawn.
 */
#include "picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "text.h"
#include "xml_text.h"

namespace qsim {

namespace {

// ---- Layout -------------------------------------------------------------------

constexpr double page_width = 1200;
constexpr double plot_left = 240;   // lane labels and value axes to its left
constexpr double plot_right = 1150; // the duty cycle's axis to its right
constexpr double legend_height = 36;
constexpr double lane_gap = 8;
constexpr double lane_padding = 10; // between a lane's edge and what it plots
constexpr double axis_height = 44;
constexpr double motor_lane_height = 150;
constexpr double adapter_lane_height = 60;
constexpr double other_lane_height = 44;
constexpr double led_area = 160;      // the most a lane's LED bands take together
constexpr std::size_t texts_kept = 8; // titles of a coalesced mark, at most

// Indexed, like the colours below, by the series number that output() passes to add_value(): 0, 1
// and 2 in this order.
constexpr const char* series_names[] = {"position", "expected", "duty"};
constexpr const char* series_colours[] = {"#1f77b4", "#ff7f0e", "#2ca02c"};

struct MarkStyle {
    const char* name;
    const char* colour;
};
// In the order of Picture::MarkKind.
constexpr MarkStyle mark_styles[] = {
    {"attach", "#2ca02c"}, {"detach", "#d62728"},   {"errorevent", "#ff7f0e"}, {"post", "#9467bd"},
    {"target", "#08306b"}, {"transfer", "#17becf"}, {"completion", "#0b6e79"},
};

// A coordinate or value as the file writes it: fixed, at most three
// decimals, no trailing zeros, and the same text on every platform.
// A coordinate or value as the file writes it: at most three decimals, no
// trailing zeros, the same text on every platform; into text, its length.
std::size_t write_number(char* text, double v) {
    // The bound also keeps the product below in range: 1e15 times 1000 is 1e18, which a long long
    // still holds. Anything beyond it, and NaN or infinity, is written as 0.
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        v = 0;
    const auto thousandths = static_cast<long long>(std::llround(v * 1000));
    // The sign is taken off in unsigned arithmetic and written by hand, because -0.5 has a whole
    // part of 0 that could not carry it. A value such as -0.0004 rounds to 0 thousandths first and
    // so gets no minus.
    const unsigned long long magnitude = thousandths < 0
                                             ? 0ull - static_cast<unsigned long long>(thousandths)
                                             : static_cast<unsigned long long>(thousandths);
    char* end = text;
    if (thousandths < 0)
        *end++ = '-';
    // At most a sign, 16 digits, a point and three decimals are written, 21 characters, so the
    // caller's 32 are enough. No terminating zero is added.
    end = std::to_chars(end, end + 24, magnitude / 1000).ptr;
    if (unsigned long long fraction = magnitude % 1000) {
        *end++ = '.';
        // Stops as soon as nothing is left, which drops trailing zeros but keeps leading ones: 340
        // gives "34" and 5 gives "005", so -12.34 comes out as "-12.34".
        for (unsigned long long unit = 100; fraction; unit /= 10) {
            *end++ = static_cast<char>('0' + fraction / unit);
            fraction %= unit;
        }
    }
    return static_cast<std::size_t>(end - text);
}

// A number for the document, appended without a string of its own.
struct N {
    double v;
};

// The document as it is written.
struct Svg {
    std::string text;
    Svg& operator<<(std::string_view s) {
        text += s;
        return *this;
    }
    // Formats into a local buffer and appends exactly the length write_number() returns, as the
    // buffer holds no terminated string.
    Svg& operator<<(N n) {
        char number[32];
        text.append(number, write_number(number, n.v));
        return *this;
    }
};

// A tick label: the value rounded to the decimals its step has.
std::string tick_text(double v, double step) {
    // A step of 0.5 has a logarithm of about -0.3, whose floor of -1 gives one decimal; a step of
    // 20 gives none. The small addition keeps a power of ten such as 0.001 from falling to the
    // next lower floor through rounding and gaining a decimal.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    char text[64];
    auto [end, ec] =
        std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, std::min(decimals, 9));
    std::string s = ec == std::errc() ? std::string(text, end) : "0";
    // A small negative value rounded to no decimals prints as "-0", which would look odd on an
    // axis.
    return s == "-0" ? "0" : s;
}

// Text for XML character data and attributes: control characters as the
// script's output writes them, then markup and bytes that are no UTF-8.
std::string xml(std::string_view raw) {
    // Controls are escaped first, so that xml_text() sees their written form and not the raw
    // bytes.
    return xml_text(escape_controls(raw));
}

// A step of 1, 2 or 5 times a power of ten, near span / parts.
double nice_step(double span, double parts) {
    // The span must be positive, or the logarithm has no usable result; draw() makes sure of that
    // for both axes. A span of 94 in 4 parts gives 23.5, a power of 10, and so a step of 50. The
    // step is rounded up, which means there may be fewer parts than asked for.
    const double raw = span / parts;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= raw)
            return f * power;
    // Reached when the raw step is above five times the power, as with 7, which becomes 10.
    return 10 * power;
}

// The index is a lane's kind cast to int, so the words must stay in the order of that enumeration.
// They end up as class names in the SVG.
const char* kind_word(int kind) {
    constexpr const char* words[] = {"motor", "leds", "adapter", "other"};
    return words[kind];
}

// The function's name without its channel type's prefix.
std::string_view short_name(std::string_view function) {
    // The search takes the first underscore, so a suffix such as "_async" stays in the name;
    // call() depends on it.
    const std::size_t underscore = function.find('_');
    return underscore == std::string_view::npos ? function : function.substr(underscore + 1);
}

std::string bytes_text(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace

// ---- Recording --------------------------------------------------------------------

void Picture::created(const t_object* obj, QuorbitHandle handle, const std::string& name,
                      const std::string& class_name) {
    // Handles may be null here: such a lane can still be found by its object, but not by handle,
    // so library calls leave no trace in it.
    std::lock_guard lock(mutex_);
    const double now = qlib::now_ms();
    reach(now);
    auto lane = std::make_unique<Lane>();
    lane->name = name;
    lane->class_name = class_name;
    lane->obj = obj;
    lane->handle = handle;
    lane->start = now;
    lane->looked = now;
    if (class_name == "QuorbitMotorPositionController")
        lane->kind = Kind::motor;
    else if (class_name == "QuorbitLEDArray")
        lane->kind = Kind::leds;
    else if (class_name == "QuorbitDataAdapter")
        lane->kind = Kind::adapter;
    // The highest address is asked for once, while the handle is new; address_leds() later clamps
    // to it. If the property cannot be read, the lane keeps its default.
    if (lane->kind == Kind::leds && handle) {
        qlib::Value max;
        if (qlib::get_property(handle, "MaxAddress", &max).empty())
            lane->max_address = max.i;
    }
    // Both maps hold plain pointers to the lane. They stay valid when lanes_ grows because the
    // vector owns each lane through a unique_ptr, and the lane itself does not move.
    by_object_[obj] = lane.get();
    if (handle)
        by_handle_[handle] = lane.get();
    // The order of creation is the order from top to bottom in the picture.
    lanes_.push_back(std::move(lane));
}

// Called while the handle still answers: the LED levels are sampled up to this moment, and the
// lane's end is fixed here. Afterwards it would be too late, since freed() clears the handle and
// look_at_leds() then has nothing to ask.
void Picture::freeing(const t_object* obj) {
    std::lock_guard lock(mutex_);
    if (Lane* lane = lane_of(obj)) {
        const double now = qlib::now_ms();
        reach(now);
        look_at_leds(*lane, now);
        lane->end = now;
    }
}

// Removes the lane from both maps, so that a later object at the same address is not taken for
// this one. The lane stays in lanes_ with what it recorded, and its pointers are cleared because
// they no longer refer to anything.
void Picture::freed(const t_object* obj) {
    std::lock_guard lock(mutex_);
    if (Lane* lane = lane_of(obj)) {
        by_handle_.erase(lane->handle);
        by_object_.erase(obj);
        lane->obj = nullptr;
        lane->handle = nullptr;
    }
}

// Gives null for an object that has no lane, which the callers treat as nothing to record. The
// mutex must be held.
Picture::Lane* Picture::lane_of(const t_object* obj) {
    auto it = by_object_.find(obj);
    return it == by_object_.end() ? nullptr : it->second;
}

Picture::Lane* Picture::lane_of(QuorbitHandle handle) {
    auto it = by_handle_.find(handle);
    return it == by_handle_.end() ? nullptr : it->second;
}

// Negative times count as 0 and times past the end as the last bucket. Callers run reach() first,
// so that the upper clamp does not squeeze later events together there.
std::size_t Picture::bucket(double t) const {
    const double b = std::floor(std::max(t, 0.0) / width_);
    return std::min(static_cast<std::size_t>(b), buckets - 1);
}

// Doubles the bucket width until t fits, merging pairs of buckets each time: old buckets 6 and 7
// become 3. It has to run before an event is filed, as bucket() depends on width_. A time that is
// not finite is ignored, since the loop would not end for infinity.
void Picture::reach(double t) {
    if (!std::isfinite(t))
        return;
    while (t >= width_ * static_cast<double>(buckets)) {
        // Doubled before the lanes are rebuilt, because coalesce() finds a mark's bucket through
        // the new width.
        width_ *= 2;
        for (auto& lane : lanes_) {
            for (Series& series : lane->series) {
                Series merged;
                for (Span span : series) {
                    span.bucket /= 2;
                    if (merged.empty() || merged.back().bucket != span.bucket) {
                        merged.push_back(span);
                        continue;
                    }
                    // The span already there is the earlier one, so its first value stays and the
                    // newer one supplies the last. The lowest and highest are taken over both,
                    // which keeps short peaks visible however often buckets merge.
                    Span& to = merged.back();
                    to.last_t = span.last_t;
                    to.last = span.last;
                    to.low = std::min(to.low, span.low);
                    to.high = std::max(to.high, span.high);
                }
                series = std::move(merged);
            }
            // A bucket shows the levels at its start: a run that began inside
            // a merged bucket (an odd one) shows from the next merged one.
            for (auto& [address, runs] : lane->leds) {
                std::vector<Run> merged;
                // Runs at old buckets 3 and 4 both land on 2, which starts where 4 did. They
                // arrive in order, so set_levels() lets the later one replace the earlier, as it
                // should for the levels at that start.
                for (const Run& run : runs)
                    set_levels(merged, (run.bucket + 1) / 2, run.levels);
                runs = std::move(merged);
            }
            // The marks are taken out and filed again one by one, so that those now sharing a
            // bucket are joined by the same rule as new ones.
            std::vector<Mark> marks = std::move(lane->marks);
            lane->marks.clear();
            for (Mark& m : marks)
                coalesce(*lane, std::move(m));
        }
    }
}

// Joins the mark to one of the same kind in the same bucket, or appends it. The search goes back
// from the newest mark and stops at the first from another bucket, so its cost does not grow with
// the run.
void Picture::coalesce(Lane& lane, Mark mark) {
    const std::size_t b = bucket(mark.time);
    for (auto it = lane.marks.rbegin(); it != lane.marks.rend() && bucket(it->time) == b; ++it) {
        if (it->kind != mark.kind)
            continue;
        // The joined mark keeps the time of the first but takes the value of the newest. Counts
        // add up even when texts are dropped: ten posts in one bucket leave eight texts and a
        // count of 10, from which draw() derives "and 2 more".
        it->count += mark.count;
        it->value = mark.value;
        for (std::string& text : mark.texts)
            if (it->texts.size() < texts_kept)
                it->texts.push_back(std::move(text));
        return;
    }
    lane.marks.push_back(std::move(mark));
}

// Each new mark starts with one text and a count of 1; output() relies on there being a last text
// to append to.
void Picture::add_mark(Lane& lane, MarkKind kind, double t, std::string text, double value) {
    Mark mark{kind, t, value, {}, 1};
    mark.texts.push_back(std::move(text));
    coalesce(lane, std::move(mark));
}

// One span per bucket stands for any number of values: the first and last with their times, and
// the lowest and highest. A value that is not finite is dropped, as it would ruin the axis range
// in draw().
void Picture::add_value(Lane& lane, std::size_t series, double t, double v) {
    if (!std::isfinite(v))
        return;
    Series& s = lane.series[series];
    const std::size_t b = bucket(t);
    if (s.empty() || s.back().bucket < b) {
        // For the first value of a bucket, all four values of the span are the same and both times
        // are equal.
        s.push_back({b, t, v, t, v, v, v});
        return;
    }
    Span& span = s.back();
    span.last_t = t;
    span.last = v;
    span.low = std::min(span.low, v);
    span.high = std::max(span.high, v);
}

// Turns a message leaving an object into a mark or a curve value. The selectors of attachment are
// matched for every kind of lane, errors on outlet 1, and the rest by the lane's kind. Objects
// without a lane are ignored.
void Picture::output(const t_object* obj, int outlet, std::string_view selector, long argc,
                     const t_atom* argv) {
    std::lock_guard lock(mutex_);
    Lane* lane = lane_of(obj);
    if (!lane)
        return;
    const double now = qlib::now_ms();
    reach(now);
    if (selector == "attach" || selector == "detach") {
        add_mark(*lane, selector == "attach" ? MarkKind::attach : MarkKind::detach, now,
                 std::string(selector));
    } else if (selector == "errorevent" && outlet == 1) {
        add_mark(*lane, MarkKind::errorevent, now,
                 argc > 0 ? "errorevent " + format_atoms(argv, argc) : "errorevent");
    } else if (lane->kind == Kind::motor && argc >= 1 &&
               (argv[0].a_type == A_FLOAT || argv[0].a_type == A_LONG)) {
        // An atom holds either a float or an integer, and only the member that matches its type
        // may be read.
        const double v = argv[0].a_type == A_FLOAT ? argv[0].a_w.w_float
                                                   : static_cast<double>(argv[0].a_w.w_long);
        if (selector == "positionChange")
            add_value(*lane, 0, now, v);
        else if (selector == "expectedPositionChange")
            add_value(*lane, 1, now, v);
        else if (selector == "dutyCycleUpdate")
            add_value(*lane, 2, now, v);
    } else if (lane->kind == Kind::adapter && selector == "recvData") {
        // The bytes a transfer of this instant brought back.
        const std::size_t b = bucket(now);
        // Searches back through the current bucket for the newest transfer mark and adds the count
        // of atoms to its last text. If the transfer fell in an earlier bucket, the data leaves no
        // trace in the picture.
        for (auto it = lane->marks.rbegin(); it != lane->marks.rend() && bucket(it->time) == b;
             ++it)
            if (it->kind == MarkKind::transfer) {
                it->texts.back() += ", " + std::to_string(argc) + " received";
                break;
            }
    }
}

void Picture::post(const t_object* obj, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (Lane* lane = lane_of(obj)) {
        const double now = qlib::now_ms();
        reach(now);
        add_mark(*lane, MarkKind::post, now, std::string(text));
    }
}

// Records a library call by what its name and arguments say. The first argument must be a handle
// with a lane, which leaves out calls that belong to no recorded object.
void Picture::call(std::string_view function, const std::vector<qlib::TraceArg>& args) {
    using TraceKind = qlib::TraceArg::Kind;
    if (args.empty() || args[0].kind != TraceKind::handle)
        return;
    std::lock_guard lock(mutex_);
    Lane* lane = lane_of(args[0].handle);
    if (!lane)
        return;
    const double now = qlib::now_ms();
    reach(now);
    // A missing argument reads as -1. As the last address this makes the range in address_leds()
    // empty, so a call with too few arguments adds no LED.
    auto integer = [&](std::size_t i) -> int64_t {
        if (i >= args.size())
            return -1;
        return args[i].kind == TraceKind::unsigned_int ? static_cast<int64_t>(args[i].u)
                                                       : args[i].i;
    };
    const std::string_view name = short_name(function);
    if (lane->kind == Kind::motor) {
        // The target is only noted here, with the time of the call; line_done() decides whether it
        // becomes a mark.
        if ((name == "setTargetPosition" || name == "setTargetPosition_async") && args.size() > 1 &&
            args[1].kind == TraceKind::real)
            lane->targets.push_back({now, args[1].real});
    } else if (lane->kind == Kind::leds) {
        // Just the addresses are recorded, to know which LEDs need a band. Their levels come from
        // look_at_leds().
        if (name == "setLED")
            address_leds(*lane, integer(1), integer(1));
        else if (name == "setLEDs")
            address_leds(*lane, integer(1), integer(2));
        else if (name == "setAnimation" && args.size() > 4 && args[4].fields.size() >= 2)
            address_leds(*lane, args[4].fields[0], args[4].fields[1]);
    } else if (lane->kind == Kind::adapter) {
        const bool transfer = name.starts_with("sendPacket") || name.starts_with("i2c");
        if (!transfer)
            return;
        std::size_t sent = 0;
        // With several byte arguments the last one counts; with none the text says 0 bytes.
        for (const qlib::TraceArg& a : args)
            if (a.kind == TraceKind::bytes)
                sent = a.data.size();
        std::string text = std::string(name) + ": " + bytes_text(sent) + " sent";
        // Asynchronous transfers wait here in the order they were started, so that completed() can
        // give its mark the name of the call.
        if (name.ends_with("_async"))
            lane->in_flight.emplace_back(name);
        add_mark(*lane, MarkKind::transfer, now, std::move(text));
    }
}

// The completion brings a handle and a code but no function name, so it is matched to the oldest
// transfer still waiting on that lane. A completion with none waiting is ignored.
void Picture::completed(QuorbitHandle handle, int32_t code) {
    std::lock_guard lock(mutex_);
    Lane* lane = lane_of(handle);
    if (!lane || lane->kind != Kind::adapter || lane->in_flight.empty())
        return;
    const double now = qlib::now_ms();
    reach(now);
    std::string name = std::move(lane->in_flight.front());
    lane->in_flight.erase(lane->in_flight.begin());
    add_mark(*lane, MarkKind::completion, now,
             name + (code == 0 ? " completed" : " failed with code " + std::to_string(code)));
}

// A run lasts until the next one begins, so levels equal to those of the last run add nothing.
// Buckets must come in rising order. If a second look at a bucket finds the levels of the run
// before it, the popped run is not replaced and that earlier run simply goes on.
void Picture::set_levels(std::vector<Run>& runs, std::size_t b, const Levels& levels) {
    if (!runs.empty() && runs.back().bucket == b)
        runs.pop_back(); // looked at again: the later look holds
    if (runs.empty() || runs.back().levels != levels)
        runs.push_back({b, levels});
}

// Gives each LED in the range a history, starting dark at the lane's beginning. The range is
// clamped to the array's addresses, which also limits the loop. An LED already known keeps its
// runs, since try_emplace() leaves an existing entry alone.
void Picture::address_leds(Lane& lane, int64_t first, int64_t last) {
    first = std::max<int64_t>(first, 0);
    last = std::min(last, lane.max_address);
    // Until now the LED showed nothing: no write or animation had reached it.
    Levels dark;
    dark.known = true;
    for (int64_t address = first; address <= last; address++)
        if (auto [it, added] = lane.leds.try_emplace(address); added)
            it->second.push_back({bucket(lane.start), dark});
}

// Samples the levels at each bucket start between the last look and now. Looking in arrears like
// this works because leds_at() is asked for a given time and not for the present.
void Picture::look_at_leds(Lane& lane, double now) {
    if (lane.leds.empty() || !lane.handle) {
        lane.looked = now;
        return;
    }
    // The map is sorted by address, so its ends bound one query that covers every known LED,
    // including addresses in between that have no band.
    const int64_t first = lane.leds.begin()->first;
    const int64_t last = lane.leds.rbegin()->first;
    // Rounded up to the first start not before the last look. With a width of 10, a look at 25
    // resumes at bucket 3, and one at exactly 30 takes bucket 3 again, which set_levels() allows.
    const auto from = static_cast<std::size_t>(std::ceil(lane.looked / width_));
    const std::size_t to = bucket(now);
    for (std::size_t b = from; b <= to;) {
        const double t = static_cast<double>(b) * width_;
        if (t > now)
            break;
        double steady = t;
        // An empty answer means success. On failure the bucket is stored as unknown, which draw()
        // leaves as a gap.
        const bool ok = qlib::leds_at(lane.handle, t, first, last, &shown_, &steady).empty();
        for (auto& [address, runs] : lane.leds) {
            Levels at;
            at.known = ok;
            if (ok)
                at.rgbw = shown_[static_cast<std::size_t>(address - first)];
            set_levels(runs, b, at);
        }
        // Until the levels can change, the buckets' starts show the same.
        const double next = ok ? std::ceil(steady / width_) : 0;
        // With a width of 10 and levels steady until 75, the next look is at bucket 8, and the run
        // already stored covers those skipped. The comparison is made in doubles because a steady
        // time may be too large to convert to an index. At least one bucket is always advanced, or
        // the loop could stand still.
        b = next > static_cast<double>(to) ? to + 1
                                           : std::max(b + 1, static_cast<std::size_t>(next));
    }
    lane.looked = now;
}

// To be called after a script line has run: it samples the LEDs and settles the targets the line
// set. Freed objects are no longer in by_object_ and are passed over.
void Picture::line_done() {
    std::lock_guard lock(mutex_);
    const double now = qlib::now_ms();
    reach(now);
    for (auto& [obj, lane] : by_object_) {
        if (lane->kind == Kind::leds)
            look_at_leds(*lane, now);
        if (lane->kind == Kind::motor && !lane->targets.empty()) {
            // A target is marked once the library has taken it.
            qlib::Value target;
            const bool known =
                lane->handle && qlib::get_property(lane->handle, "TargetPosition", &target).empty();
            // The value read back must equal the one sent. If a line sets 10 and then 20, the
            // property reads 20 and just that target is marked, at the time of its call. The list
            // is emptied either way, so a target that was refused is forgotten.
            for (const PendingTarget& t : lane->targets)
                if (known && target.real == t.value)
                    add_mark(*lane, MarkKind::target, t.time, "target " + format_float(t.value),
                             t.value);
            lane->targets.clear();
        }
    }
}

// ---- Drawing --------------------------------------------------------------------------

std::string Picture::svg() {
    // Brings the LED lanes of living objects up to the present before drawing; those of freed ones
    // were completed by freeing().
    std::lock_guard lock(mutex_);
    const double now = qlib::now_ms();
    reach(now);
    for (auto& [obj, lane] : by_object_)
        if (lane->kind == Kind::leds)
            look_at_leds(*lane, now);
    return draw(now);
}

std::string Picture::draw(double end) {
    // A run that took no time would otherwise divide by zero in x_of(); it is drawn as if it had
    // lasted 1 ms.
    const double span = end > 0 ? end : 1;
    const double plot_width = plot_right - plot_left;
    auto x_of = [&](double t) { return plot_left + t / span * plot_width; };

    auto lane_height = [&](const Lane& lane) {
        switch (lane.kind) {
        case Kind::motor:
            return motor_lane_height;
        case Kind::leds: {
            const auto n = static_cast<double>(lane.leds.size());
            // Up to 16 LEDs get 10 units each, beyond that they share 160: 8 LEDs make a lane 100
            // high with its padding, 64 get 2.5 each in a lane of 180. The two rules meet at 16,
            // so the height does not jump.
            const double band = n <= 16 ? 10 : led_area / n;
            return std::max(other_lane_height, n * band + 2 * lane_padding);
        }
        case Kind::adapter:
            return adapter_lane_height;
        case Kind::other:
            break;
        }
        return other_lane_height;
    };
    // The height is added up first because the root element states it. It must use the same lane
    // heights and gaps as the loop that draws, or the time axis would miss the page's end.
    double height = legend_height;
    for (const auto& lane : lanes_)
        height += lane_height(*lane) + lane_gap;
    height += axis_height;

    Svg out;
    out.text.reserve(1 << 16);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << N{page_width}
        << "\" height=\"" << N{height} << "\" viewBox=\"0 0 " << N{page_width} << " " << N{height}
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    out << "<title>quorbit-sim: a run of " << N{end} << " ms</title>\n";
    out << "<rect class=\"page\" x=\"0\" y=\"0\" width=\"" << N{page_width} << "\" height=\""
        << N{height} << "\" fill=\"#ffffff\"/>\n";

    // The legend: what each line and mark stands for.
    out << "<g class=\"legend\">\n";
    double lx = 10;
    const double ly = 20;
    auto legend = [&](const char* colour, const std::string& label, bool dashed) {
        out << "<line x1=\"" << N{lx} << "\" y1=\"" << N{ly - 4} << "\" x2=\"" << N{lx + 16}
            << "\" y2=\"" << N{ly - 4} << "\" stroke=\"" << colour << "\" stroke-width=\"3\""
            << (dashed ? " stroke-dasharray=\"4 2\"" : "") << "/>";
        out << "<text x=\"" << N{lx + 20} << "\" y=\"" << N{ly} << "\">" << xml(label)
            << "</text>\n";
        // The text's width is estimated at 6.5 units a character; 28 is the 16 of the line, 4 up
        // to the text and 8 before the next entry.
        lx += 28 + 6.5 * static_cast<double>(label.size());
    };
    legend(series_colours[0], "position", false);
    legend(series_colours[1], "expected position", true);
    legend(series_colours[2], "duty cycle (right axis)", false);
    for (const MarkStyle& style : mark_styles)
        legend(style.colour, style.name, false);
    out << "</g>\n";

    double y = legend_height;
    for (const auto& lane_ptr : lanes_) {
        const Lane& lane = *lane_ptr;
        const double h = lane_height(lane);
        const double lane_end = lane.end.value_or(end);
        const double x0 = x_of(lane.start);
        // At least one unit wide, so that an object freed at the instant it was created still
        // shows.
        const double x1 = std::max(x_of(lane_end), x0 + 1);
        const double top = y + lane_padding;
        const double bottom = y + h - lane_padding;
        out << "<g class=\"lane " << std::string(kind_word(static_cast<int>(lane.kind))) << "\">\n";
        out << "<rect class=\"lane-area\" x=\"" << N{x0} << "\" y=\"" << N{y} << "\" width=\""
            << N{x1 - x0} << "\" height=\"" << N{h} << "\" fill=\"#f2f2f2\"/>\n";
        out << "<text class=\"lane-name\" x=\"10\" y=\"" << N{y + 16} << "\" font-weight=\"bold\">"
            << xml(lane.name) << "</text>\n";
        out << "<text class=\"lane-class\" x=\"10\" y=\"" << N{y + 30}
            << "\" font-size=\"10\" fill=\"#555555\">" << xml(lane.class_name) << "</text>\n";

        // A motor's lines: position and expected position on the left axis,
        // the duty cycle from -1 to 1 on the right one.
        std::optional<std::pair<double, double>> values; // the left axis's range
        // Position, expected position and targets share one range, so that a target dot lies on
        // the same scale as the curves. The duty cycle has its own fixed axis and is left out.
        if (lane.kind == Kind::motor) {
            double low = INFINITY, high = -INFINITY;
            for (std::size_t s = 0; s < 2; s++)
                for (const Span& sp : lane.series[s]) {
                    low = std::min(low, sp.low);
                    high = std::max(high, sp.high);
                }
            for (const Mark& m : lane.marks)
                if (m.kind == MarkKind::target) {
                    low = std::min(low, m.value);
                    high = std::max(high, m.value);
                }
            // Still infinite on both sides when there was nothing to plot; the axis then runs from
            // 0 to 1.
            if (!(low <= high)) {
                low = 0;
                high = 1;
            }
            // A constant value would give a range of zero and a division by it in y_of(), so 5
            // becomes 4 to 6.
            if (low == high) {
                low -= 1;
                high += 1;
            }
            // The range is widened to whole steps: 3 to 97 has a step of 50 and becomes 0 to 100,
            // with ticks at 0, 50 and 100.
            const double step = nice_step(high - low, 4);
            low = std::floor(low / step) * step;
            high = std::ceil(high / step) * step;
            values = {low, high};
            auto y_of = [&](double v) {
                return bottom - (v - low) / (high - low) * (bottom - top);
            };
            out << "<g class=\"axis value\" font-size=\"9\" text-anchor=\"end\">\n";
            // The half step of tolerance keeps the top tick when repeated addition has carried v
            // slightly past the upper end.
            for (double v = low; v <= high + step / 2; v += step) {
                const double ty = y_of(v);
                out << "<g class=\"tick\"><line x1=\"" << N{plot_left - 3} << "\" y1=\"" << N{ty}
                    << "\" x2=\"" << N{plot_right} << "\" y2=\"" << N{ty}
                    << "\" stroke=\"#dddddd\"/><text x=\"" << N{plot_left - 5} << "\" y=\""
                    << N{ty + 3} << "\">" << tick_text(v, step) << "</text></g>\n";
            }
            out << "</g>\n";
            auto duty_y = [&](double v) { return bottom - (v + 1) / 2 * (bottom - top); };
            out << "<g class=\"axis duty\" font-size=\"9\" fill=\""
                << std::string(series_colours[2]) << "\">\n";
            for (double v : {-1.0, 0.0, 1.0})
                out << "<g class=\"tick\"><line x1=\"" << N{plot_right} << "\" y1=\""
                    << N{duty_y(v)} << "\" x2=\"" << N{plot_right + 3} << "\" y2=\"" << N{duty_y(v)}
                    << "\" stroke=\"" << series_colours[2] << "\"/><text x=\"" << N{plot_right + 5}
                    << "\" y=\"" << N{duty_y(v) + 3} << "\">" << tick_text(v, 1) << "</text></g>\n";
            out << "</g>\n";
            for (std::size_t s = 0; s < 3; s++) {
                // The points are gathered apart from the document so that a series without values
                // writes no empty polyline.
                Svg points;
                auto point = [&](double t, double v) {
                    if (!points.text.empty())
                        points << " ";
                    points << N{x_of(t)} << "," << N{s == 2 ? duty_y(v) : y_of(v)};
                };
                for (const Span& sp : lane.series[s]) {
                    // First, lowest and highest in the order they came, last.
                    point(sp.first_t, sp.first);
                    // A span does not hold the times of its extremes, so they are put in the
                    // middle of the bucket, and the net direction picks their order. First 2,
                    // lowest 1, highest 9 and last 5 is a rise and gives 2, 1, 9, 5. An extreme
                    // equal to either end adds no point.
                    const double mid = (static_cast<double>(sp.bucket) + 0.5) * width_;
                    const bool rising = sp.last >= sp.first;
                    const double a = rising ? sp.low : sp.high;
                    const double z = rising ? sp.high : sp.low;
                    if (a != sp.first && a != sp.last)
                        point(mid, a);
                    if (z != sp.first && z != sp.last)
                        point(mid, z);
                    if (sp.last_t != sp.first_t)
                        point(sp.last_t, sp.last);
                }
                if (points.text.empty())
                    continue;
                out << "<polyline class=\"series " << std::string(series_names[s])
                    << "\" fill=\"none\" stroke=\"" << series_colours[s] << "\" stroke-width=\""
                    << (s == 2 ? "1.5" : "2") << "\"" << (s == 1 ? " stroke-dasharray=\"6 3\"" : "")
                    << " points=\"" << points.text << "\"/>\n";
            }
        }

        // A LED array's bands, one per LED ever addressed, in address order.
        if (lane.kind == Kind::leds && !lane.leds.empty()) {
            const auto n = static_cast<double>(lane.leds.size());
            const double band = (bottom - top) / n;
            // Wide bands leave a gap of one unit, narrow ones a quarter of their height, so that a
            // gap never eats up the band: 10 is drawn as 9, and 2.5 as 1.875.
            const double band_height = std::max(band - 1, band * 0.75);
            double by = top;
            for (const auto& [address, runs] : lane.leds) {
                // Its spans are the group's rectangles, drawn edge to edge.
                out << "<g class=\"led\" shape-rendering=\"crispEdges\"><title>LED "
                    << std::to_string(address) << "</title>\n";
                // Narrower bands have no room for a label; with 21 LEDs each gets about 7.6 units,
                // and the title alone names them.
                if (band >= 8)
                    out << "<text x=\"" << N{plot_left - 5} << "\" y=\"" << N{by + band - 2}
                        << "\" font-size=\"8\" text-anchor=\"end\">LED " << std::to_string(address)
                        << "</text>\n";
                for (std::size_t i = 0; i < runs.size(); i++) {
                    const Levels& l = runs[i].levels;
                    if (!l.known)
                        continue;
                    // A bucket can begin before the lane did, so the rectangle is held to the
                    // lane's start; likewise its end to the lane's end.
                    const double t0 =
                        std::max(static_cast<double>(runs[i].bucket) * width_, lane.start);
                    const double t1 =
                        i + 1 == runs.size()
                            ? lane_end
                            : std::min(static_cast<double>(runs[i + 1].bucket) * width_, lane_end);
                    // The fourth level is added to each of the other three and capped at 255: 200,
                    // 0, 0 with 100 becomes 255, 100, 100, written #ff6464.
                    auto level = [&](std::size_t c) {
                        return std::min(255, l.rgbw[c] + l.rgbw[3]);
                    };
                    // Seven characters and the terminating zero, which the initialiser supplies by
                    // filling the rest of the array with zeros.
                    char colour[8] = "#";
                    for (std::size_t c = 0; c < 3; c++) {
                        colour[1 + 2 * c] = "0123456789abcdef"[level(c) >> 4];
                        colour[2 + 2 * c] = "0123456789abcdef"[level(c) & 15];
                    }
                    if (t1 > t0)
                        out << "<rect x=\"" << N{x_of(t0)} << "\" y=\"" << N{by} << "\" width=\""
                            << N{x_of(t1) - x_of(t0)} << "\" height=\"" << N{band_height}
                            << "\" fill=\"" << colour << "\"/>\n";
                }
                out << "</g>\n";
                by += band;
            }
        }

        // Marks: a line across the lane at the time, its text as its title;
        // a target as a dot at the target position.
        double label_free = 0; // where the next transfer label may begin
        for (const Mark& m : lane.marks) {
            const MarkStyle& style = mark_styles[static_cast<int>(m.kind)];
            // One line of the title per text kept, each as its own XML text.
            std::string title;
            // The line break is added after escaping, because xml() would turn its ampersand into
            // text.
            for (const std::string& text : m.texts)
                title += (title.empty() ? "" : "&#10;") + xml(text);
            if (m.count > static_cast<long>(m.texts.size()))
                title += "&#10;... and " +
                         std::to_string(m.count - static_cast<long>(m.texts.size())) + " more";
            const double mx = x_of(m.time);
            out << "<g class=\"mark " << std::string(style.name) << "\"><title>" << title
                << "</title>";
            // The range exists for motor lanes, the ones line_done() gives targets; the dot is
            // placed by the same formula as y_of().
            if (m.kind == MarkKind::target && values) {
                const auto [low, high] = *values;
                const double my = bottom - (m.value - low) / (high - low) * (bottom - top);
                out << "<circle cx=\"" << N{mx} << "\" cy=\"" << N{my} << "\" r=\"4\" fill=\""
                    << style.colour << "\"/>";
            } else {
                const bool short_mark =
                    m.kind == MarkKind::transfer || m.kind == MarkKind::completion;
                // Transfers and completions start a third of the way down, which leaves the lane's
                // upper part free for the other kinds' heads and for the labels.
                const double y1 = short_mark ? top + (bottom - top) / 3 : y + 2;
                out << "<line x1=\"" << N{mx} << "\" y1=\"" << N{y1} << "\" x2=\"" << N{mx}
                    << "\" y2=\"" << N{y + h - 2} << "\" stroke=\"" << style.colour
                    << "\" stroke-width=\"2\""
                    << (m.kind == MarkKind::completion ? " stroke-dasharray=\"3 2\"" : "") << "/>";
                // A head at a height of the kind's own, so that marks of one
                // instant still show each kind.
                if (!short_mark)
                    out << "<circle cx=\"" << N{mx} << "\" cy=\""
                        << N{y + 5 + 6 * static_cast<int>(m.kind)} << "\" r=\"3\" fill=\""
                        << style.colour << "\"/>";
                // A transfer's counts, where the last label left room.
                if (m.kind == MarkKind::transfer && !m.texts.empty() && mx >= label_free) {
                    const std::string label = xml(m.texts.back());
                    out << "<text x=\"" << N{mx + 3} << "\" y=\"" << N{y1 + 2}
                        << "\" font-size=\"8\">" << label << "</text>";
                    // Room is reserved by an estimate of 4.6 units a character: a label of 20
                    // characters keeps the next 98 units free. Transfers inside that stretch are
                    // drawn without a label but keep their title.
                    label_free = mx + 6 + 4.6 * static_cast<double>(label.size());
                }
            }
            out << "</g>\n";
        }
        out << "</g>\n";
        y += h + lane_gap;
    }

    // The time axis, in milliseconds of simulated time from the run's start.
    const double step = nice_step(span, 8);
    out << "<g class=\"axis time\" font-size=\"10\" text-anchor=\"middle\">\n";
    out << "<line x1=\"" << N{plot_left} << "\" y1=\"" << N{y} << "\" x2=\"" << N{plot_right}
        << "\" y2=\"" << N{y} << "\" stroke=\"#000000\"/>\n";
    // Each tick is computed as a multiple of the step, so rounding errors do not add up along the
    // axis. The small factor keeps the tick at the very end: a run of 1000 ms has a step of 200
    // and six ticks.
    for (double k = 0; k * step <= span * (1 + 1e-9); k++) {
        const double t = k * step;
        out << "<g class=\"tick\"><line x1=\"" << N{x_of(t)} << "\" y1=\"" << N{y} << "\" x2=\""
            << N{x_of(t)} << "\" y2=\"" << N{y + 5} << "\" stroke=\"#000000\"/><text x=\""
            << N{x_of(t)} << "\" y=\"" << N{y + 17} << "\">" << tick_text(t, step)
            << "</text></g>\n";
    }
    out << "<text x=\"" << N{(plot_left + plot_right) / 2} << "\" y=\"" << N{y + 34}
        << "\">simulated time (ms)</text>\n";
    out << "</g>\n</svg>\n";
    // A member of a local object is not moved automatically on return, so without this the whole
    // document would be copied.
    return std::move(out.text);
}

// Returns false when the file could not be written in full; by then an existing picture may
// already be partly overwritten.
bool write_picture_file(const std::string& path, const std::string& svg) {
    // An existing file is written over in place and then cut to the
    // picture's length: a file emptied first is flushed by the file system
    // when it is closed, which cost a tutorial's run about 25 % more than
    // the picture itself (the --svg cost goal of at most 10 %).
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        // Opening for both reading and writing keeps the old content. Binary mode keeps line ends
        // as they are, so that the file's length matches svg.size() below.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        if (file.is_open()) {
            file << svg;
            // Closed before the check, since buffered output may fail only when it is flushed, and
            // before the resize, so that no write follows the cut.
            file.close();
            if (file.fail())
                return false;
            // Without the cut, a shorter picture would be followed by the tail of the old one.
            std::filesystem::resize_file(path, svg.size(), ec);
            return !ec;
        }
    }
    // Used for a new file, for a path that is no regular file, and for one that could not be
    // opened for reading and writing. A failed opening shows in the last check, as writes to a
    // failed stream do nothing.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << svg;
    file.close();
    return !file.fail();
}

} // namespace qsim
