#include "picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "picture_png.h"
#include "text.h"
#include "xml_text.h"

namespace qsim {

namespace {

// ---- Layout -------------------------------------------------------------------

constexpr double page_width = 1200;
constexpr double plot_left = 240;   // lane labels and the left value axis to its left
constexpr double plot_right = 1150; // the right value axis to its right
constexpr double legend_row = 18;
constexpr double lane_gap = 8;
constexpr double lane_padding = 10; // between a lane's edge and what it plots
constexpr double axis_height = 44;
constexpr double lane_least_height = 44;
constexpr double plot_height = 130;            // a lane's lines
constexpr double label_row = 11;               // a row of transfer labels
constexpr std::size_t label_rows = 3;          // transfer labels of one instant take turns
constexpr double led_area = 160;               // the LED bands, up to 160 LEDs
constexpr double mark_gap = 7;                 // between marks of one instant, spread
constexpr double most_shift = 84;              // a mark moves no further; more join one
constexpr std::size_t per_bucket = 8;          // marks of one kind in a bucket before they join
constexpr std::size_t texts_kept = 8;          // titles of a joined mark, at most
constexpr const char* lane_colour = "#c9cdd3"; // LEDs off and at full white both show on it
constexpr uint8_t lane_rgb[3] = {0xc9, 0xcd, 0xd3};

// Colours of the lines, in the order their names first appear in the
// picture, and of the marks, one each: no two kinds share one.
constexpr const char* series_colours[] = {"#1f77b4", "#ff7f0e", "#2ca02c",
                                          "#7f7f7f", "#aec7e8", "#98df8a"};
constexpr const char* series_dashes[] = {"", "6 3", "2 2"};

struct MarkStyle {
    const char* name;
    const char* colour;
};
// In the order of Picture::MarkKind.
constexpr MarkStyle mark_styles[] = {
    {"attach", "#17becf"}, {"detach", "#d62728"},   {"errorevent", "#e377c2"},
    {"post", "#9467bd"},   {"start", "#bcbd22"},    {"stop", "#8c564b"},
    {"target", "#08306b"}, {"transfer", "#000000"}, {"completion", "#b8860b"},
};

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

// How wide a character is drawn, in ems of its font: a little more than
// common sans-serif fonts give it (bold 10 % more), the widest letters and
// capitals apart, a character beyond ASCII as a capital.
double em_of(unsigned char c, bool bold) {
    double em = 0.62;
    if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '@')
        em = 1.0;
    else if ((c >= 'A' && c <= 'Z') || c >= 0x80)
        em = 0.78;
    else if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ' ' || c == '|')
        em = 0.36;
    return bold ? em * 1.1 : em;
}

double text_width(std::string_view text, double size, bool bold = false) {
    double w = 0;
    for (unsigned char c : text)
        if ((c & 0xc0) != 0x80)
            w += em_of(c, bold);
    return w * size;
}

// The text cut to what fits in `room` pixels at the font size, with "…" (an
// em wide) for what was left out.
std::string fitted(std::string_view raw, double room, double size, bool bold = false) {
    const std::string text = escape_controls(raw);
    if (text_width(text, size, bold) <= room)
        return xml_text(text);
    double w = size; // the ellipsis
    std::size_t at = 0;
    for (; at < text.size(); at++) {
        const auto c = static_cast<unsigned char>(text[at]);
        if ((c & 0xc0) == 0x80)
            continue;
        if (w + em_of(c, bold) * size > room)
            break;
        w += em_of(c, bold) * size;
    }
    return xml_text(text.substr(0, at)) + "\xe2\x80\xa6";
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

// "ExpectedPosition" as a person reads it: "expected position".
std::string words_of(std::string_view property) {
    std::string out;
    for (std::size_t i = 0; i < property.size(); i++) {
        const char c = property[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool after_lower = i > 0 && property[i - 1] >= 'a' && property[i - 1] <= 'z';
        if (upper && after_lower)
            out += ' ';
        out += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// The name of an axis that carries the lines: the words their names end
// with in common ("position" for position and expected position), else the
// names one after another.
std::string axis_name(const std::vector<std::string>& names) {
    if (names.empty())
        return "";
    std::string common = names[0];
    for (const std::string& n : names) {
        while (!common.empty() && !(n == common || n.ends_with(" " + common))) {
            const std::size_t space = common.find(' ');
            common = space == std::string::npos ? "" : common.substr(space + 1);
        }
    }
    if (!common.empty())
        return common;
    std::string all;
    for (const std::string& n : names)
        all += (all.empty() ? "" : ", ") + n;
    return all;
}

// The message a library function answers to: its name after the channel
// type's prefix, an asynchronous one with "Async" ("sendPacket_async" is
// "sendPacketAsync").
std::string message_of(std::string_view function) {
    const std::size_t underscore = function.find('_');
    std::string name(underscore == std::string_view::npos ? function
                                                          : function.substr(underscore + 1));
    if (name.ends_with("_async"))
        name.replace(name.size() - 6, 6, "Async");
    return name;
}

std::string bytes_text(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// The unit the time axis counts in, as the run's length suits it.
struct TimeUnit {
    const char* name;
    double ms;
};
TimeUnit time_unit(double span_ms) {
    if (span_ms <= 10000)
        return {"ms", 1};
    if (span_ms <= 600000)
        return {"s", 1000};
    return {"min", 60000};
}

// Empties a container and gives its storage back.
template <class Container> void release(Container& c) {
    c.clear();
    c.shrink_to_fit();
}

} // namespace

// ---- Recording --------------------------------------------------------------------

void Picture::created(const t_object* obj, QuorbitHandle handle, const std::string& name,
                      const std::string& class_name) {
    std::lock_guard lock(mutex_);
    const double now = qlib::now_ms();
    reach(now);
    auto lane = std::make_unique<Lane>();
    lane->name = name;
    lane->class_name = class_name;
    lane->obj = obj;
    lane->handle = handle;
    lane->start = now;
    lane->leds.looked = now;
    lane->leds.first = bucket(now);
    learn_reports(*lane);
    by_object_[obj] = lane.get();
    if (handle)
        by_handle_[handle] = lane.get();
    lanes_.push_back(std::move(lane));
}

// What the lane's channel reports: its value events from its creation, its
// LEDs once its device is known.
void Picture::learn_reports(Lane& lane) {
    if (!lane.handle || lane.leds.count)
        return;
    const qlib::ChannelReports reports = qlib::channel_reports(lane.handle);
    if (!lane.reports_known) {
        for (const qlib::ValueEvent& e : reports.events) {
            Series s;
            s.selector = e.event;
            if (!s.selector.empty() && s.selector[0] >= 'A' && s.selector[0] <= 'Z')
                s.selector[0] = static_cast<char>(s.selector[0] - 'A' + 'a');
            s.property = e.property;
            s.unit = e.unit;
            lane.series.push_back(std::move(s));
        }
        lane.reports_known = true;
    }
    if (reports.leds) {
        lane.leds.count = reports.leds;
        lane.leds.row_of.assign(reports.leds, 0);
        lane.leds.changed = true;
    }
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

void Picture::freed(const t_object* obj) {
    std::lock_guard lock(mutex_);
    if (Lane* lane = lane_of(obj)) {
        by_handle_.erase(lane->handle);
        by_object_.erase(obj);
        lane->obj = nullptr;
        lane->handle = nullptr;
        forget_history(*lane);
    }
}

// A freed object's lane keeps what its picture shows and nothing it was
// still waiting for.
void Picture::forget_history(Lane& lane) {
    release(lane.targets);
    release(lane.in_flight);
    release(lane.message);
    Leds& l = lane.leds;
    release(l.row_of);
    l.column_start.shrink_to_fit();
    l.known.shrink_to_fit();
    l.cells.shrink_to_fit();
    lane.marks.shrink_to_fit();
    for (Series& s : lane.series)
        s.spans.shrink_to_fit();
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

void Picture::reach(double t) {
    if (!std::isfinite(t))
        return;
    while (t >= width_ * static_cast<double>(buckets)) {
        width_ *= 2;
        for (auto& lane : lanes_) {
            for (Series& series : lane->series) {
                std::vector<Span> merged;
                for (Span span : series.spans) {
                    span.bucket /= 2;
                    if (merged.empty() || merged.back().bucket != span.bucket) {
                        merged.push_back(span);
                        continue;
                    }
                    Span& to = merged.back();
                    to.last_t = span.last_t;
                    to.last = span.last;
                    to.low = std::min(to.low, span.low);
                    to.high = std::max(to.high, span.high);
                }
                series.spans = std::move(merged);
            }
            // A bucket shows the LEDs at its start: a merged bucket takes the
            // column of the earlier of its two, or the later one where the
            // lane began in it.
            Leds& l = lane->leds;
            if (!l.column_start.empty()) {
                const std::size_t old_first = l.first;
                const std::size_t old_count = l.column_start.size();
                std::vector<uint32_t> starts;
                std::vector<uint8_t> known, cells;
                l.first = old_first / 2;
                for (std::size_t b = l.first; 2 * b < old_first + old_count; b++) {
                    const std::size_t from = std::max(2 * b, old_first) - old_first;
                    const std::size_t end =
                        from + 1 < old_count ? l.column_start[from + 1] : l.cells.size();
                    starts.push_back(static_cast<uint32_t>(cells.size()));
                    known.push_back(l.known[from]);
                    cells.insert(cells.end(), l.cells.begin() + l.column_start[from],
                                 l.cells.begin() + static_cast<std::ptrdiff_t>(end));
                }
                l.column_start = std::move(starts);
                l.known = std::move(known);
                l.cells = std::move(cells);
            } else {
                l.first /= 2;
            }
            std::vector<Mark> marks = std::move(lane->marks);
            lane->marks.clear();
            for (Mark& m : marks)
                coalesce(*lane, std::move(m));
        }
    }
}

void Picture::coalesce(Lane& lane, Mark mark) {
    const std::size_t b = bucket(mark.time);
    std::size_t same = 0;
    Mark* last_same = nullptr;
    for (auto it = lane.marks.rbegin(); it != lane.marks.rend() && bucket(it->time) == b; ++it)
        if (it->kind == mark.kind) {
            if (!last_same)
                last_same = &*it;
            same++;
        }
    if (same < per_bucket) {
        lane.marks.push_back(std::move(mark));
        return;
    }
    last_same->count += mark.count;
    last_same->value = mark.value;
    for (std::string& text : mark.texts)
        if (last_same->texts.size() < texts_kept)
            last_same->texts.push_back(std::move(text));
}

void Picture::add_mark(Lane& lane, MarkKind kind, double t, std::string text, double value,
                       std::size_t series) {
    Mark mark{kind, t, value, series, {}, 1};
    mark.texts.push_back(std::move(text));
    coalesce(lane, std::move(mark));
}

void Picture::add_value(Series& s, double t, double v) {
    if (!std::isfinite(v))
        return;
    const std::size_t b = bucket(t);
    if (s.spans.empty() || s.spans.back().bucket < b) {
        s.spans.push_back({b, t, v, t, v, v, v});
        return;
    }
    Span& span = s.spans.back();
    span.last_t = t;
    span.last = v;
    span.low = std::min(span.low, v);
    span.high = std::max(span.high, v);
}

void Picture::message(const t_object* obj, std::string_view selector) {
    std::lock_guard lock(mutex_);
    Lane* lane = lane_of(obj);
    if (!lane)
        return;
    lane->message = selector;
    lane->reply_due = false;
    // A channel's stream is started and stopped by these two messages of
    // every device object.
    if (!lane->series.empty() && (selector == "start" || selector == "stop")) {
        const double now = qlib::now_ms();
        reach(now);
        add_mark(*lane, selector == "start" ? MarkKind::start : MarkKind::stop, now,
                 std::string(selector));
    }
}

void Picture::message_done(const t_object* obj) {
    std::lock_guard lock(mutex_);
    if (Lane* lane = lane_of(obj)) {
        lane->message.clear();
        lane->reply_due = false;
    }
}

void Picture::output(const t_object* obj, int outlet, std::string_view selector, long argc,
                     const t_atom* argv) {
    std::lock_guard lock(mutex_);
    Lane* lane = lane_of(obj);
    if (!lane)
        return;
    const double now = qlib::now_ms();
    reach(now);
    lane->leds.changed = true;
    if (selector == "attach" || selector == "detach") {
        if (selector == "attach")
            learn_reports(*lane);
        add_mark(*lane, selector == "attach" ? MarkKind::attach : MarkKind::detach, now,
                 std::string(selector));
        return;
    }
    if (selector == "errorevent" && outlet == 1) {
        add_mark(*lane, MarkKind::errorevent, now,
                 argc > 0 ? "errorevent " + format_atoms(argv, argc) : "errorevent");
        return;
    }
    if (outlet != 0)
        return;
    // A value event's output, named after the event.
    if (argc >= 1 && (argv[0].a_type == A_FLOAT || argv[0].a_type == A_LONG))
        for (Series& s : lane->series)
            if (selector == s.selector) {
                add_value(s, now,
                          argv[0].a_type == A_FLOAT ? argv[0].a_w.w_float
                                                    : static_cast<double>(argv[0].a_w.w_long));
                return;
            }
    // The answer to a message that made a transfer: the bytes it brought.
    if (lane->reply_due) {
        lane->reply_due = false;
        for (auto it = lane->marks.rbegin(); it != lane->marks.rend(); ++it)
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
    // Whatever a plug-in asks of its channel may change what it shows.
    lane->leds.changed = true;
    const std::string message = lane->message.empty() ? message_of(function) : lane->message;
    const bool async = function.ends_with("_async");

    // A target for one of its lines: a setter of "Target" and the line's
    // property.
    const std::size_t underscore = function.find('_');
    const std::string_view name =
        underscore == std::string_view::npos ? function : function.substr(underscore + 1);
    if (name.starts_with("setTarget") && args.size() > 1 && args[1].kind == TraceKind::real) {
        std::string property(name.substr(3));
        if (property.ends_with("_async"))
            property.resize(property.size() - 6);
        for (std::size_t s = 0; s < lane->series.size(); s++)
            if ("Target" + lane->series[s].property == property)
                lane->targets.push_back({now, args[1].real, property, s});
    }

    // A transfer: a call that hands bytes to the channel.
    const qlib::TraceArg* bytes = nullptr;
    for (const qlib::TraceArg& a : args)
        if (a.kind == TraceKind::bytes)
            bytes = &a;
    if (async)
        lane->in_flight.emplace_back(message, bytes != nullptr);
    if (!bytes)
        return;
    add_mark(*lane, MarkKind::transfer, now,
             message + ": " + bytes_text(bytes->data.size()) + " sent");
    lane->reply_due = !lane->message.empty();
}

void Picture::completed(QuorbitHandle handle, int32_t code) {
    std::lock_guard lock(mutex_);
    Lane* lane = lane_of(handle);
    if (!lane || lane->in_flight.empty())
        return;
    const double now = qlib::now_ms();
    reach(now);
    auto [name, transfer] = std::move(lane->in_flight.front());
    lane->in_flight.erase(lane->in_flight.begin());
    if (transfer)
        add_mark(*lane, MarkKind::completion, now,
                 name + (code == 0 ? " completed" : " failed with code " + std::to_string(code)));
}

void Picture::look_at_leds(Lane& lane, double now) {
    Leds& l = lane.leds;
    if (!l.count || !lane.handle) {
        l.looked = now;
        return;
    }
    const std::size_t to = bucket(now);
    // The bucket of now, looked at before, is looked at again: what this
    // instant changed shows from the bucket's start.
    if (l.changed && !l.column_start.empty() && l.first + l.column_start.size() - 1 == to) {
        l.cells.resize(l.column_start.back());
        l.column_start.pop_back();
        l.known.pop_back();
    }
    // Columns for the buckets that began since the last look: every LED read
    // after anything acted on the channel, those that change by themselves
    // (fades, animations) when one of them can have changed, and the last
    // column copied where none can have.
    std::size_t b = l.first + l.column_start.size();
    while (b <= to) {
        const double t = std::max(static_cast<double>(b) * width_, lane.start);
        if (t > now)
            break;
        const bool all = l.column_start.empty() || l.changed;
        std::optional<std::pair<int64_t, int64_t>> range;
        qlib::LEDsInUse in_use;
        if (all) {
            // Those that show or can, and those lit before, which may be
            // dark now; the library's whole range where it cannot say.
            if (qlib::leds_in_use(lane.handle, t, &in_use).empty()) {
                range = in_use.showing;
                for (int32_t a : l.lit)
                    range = range ? std::pair(std::min<int64_t>(range->first, a),
                                              std::max<int64_t>(range->second, a))
                                  : std::pair<int64_t, int64_t>(a, a);
            } else {
                range = {0, static_cast<int64_t>(l.count) - 1};
                in_use.changing = range;
            }
        } else if (t >= l.steady_until) {
            range = l.moving;
        }
        if (!range && all) {
            // Nothing shows: every lit LED is dark.
            l.changed = false;
            l.steady_until = INFINITY;
            l.moving.reset();
            l.column_start.push_back(static_cast<uint32_t>(l.cells.size()));
            l.known.push_back(1);
            l.cells.insert(l.cells.end(), 3 * l.lit.size(), 0);
            b++;
            continue;
        }
        if (!range) {
            const std::size_t last = l.column_start.size() - 1;
            const std::size_t from = l.column_start[last];
            const std::size_t size = l.cells.size() - from;
            l.column_start.push_back(static_cast<uint32_t>(l.cells.size()));
            l.known.push_back(l.known[last]);
            l.cells.insert(l.cells.end(), l.cells.begin() + static_cast<std::ptrdiff_t>(from),
                           l.cells.begin() + static_cast<std::ptrdiff_t>(from + size));
            if (!all && t >= l.steady_until)
                l.steady_until = INFINITY;
            b++;
            continue;
        }
        l.changed = false;
        double steady = t;
        const auto [first, last] = *range;
        const bool ok = qlib::leds_at(lane.handle, t, first, last, &shown_, &steady).empty();
        l.steady_until = ok ? steady : t;
        // Those that can change from now on by themselves, for the next looks:
        // found when all were looked at, and kept while they still change.
        if (all)
            l.moving = ok ? in_use.changing : range;
        // The column: the last one's levels where this read did not look.
        const std::size_t column = l.cells.size();
        if (!all) {
            const std::size_t from = l.column_start.back();
            l.cells.insert(l.cells.end(), l.cells.begin() + static_cast<std::ptrdiff_t>(from),
                           l.cells.begin() + static_cast<std::ptrdiff_t>(column));
        }
        l.column_start.push_back(static_cast<uint32_t>(column));
        l.known.push_back(ok ? 1 : 0);
        for (int64_t a = first; a <= last; a++) {
            const auto& v =
                ok ? shown_[static_cast<std::size_t>(a - first)] : std::array<uint8_t, 4>{};
            uint32_t& row = l.row_of[static_cast<std::size_t>(a)];
            if (!row && (v[0] || v[1] || v[2] || v[3])) {
                l.lit.push_back(static_cast<int32_t>(a));
                row = static_cast<uint32_t>(l.lit.size());
                if (!all)
                    l.cells.insert(l.cells.end(), 3, 0);
            }
            if (!row)
                continue;
            const std::size_t at = column + 3 * (row - 1);
            if (all && at >= l.cells.size())
                l.cells.resize(at + 3);
            for (std::size_t c = 0; c < 3; c++)
                l.cells[at + c] = static_cast<uint8_t>(std::min(255, v[c] + v[3]));
        }
        b++;
    }
    l.looked = now;
}

void Picture::line_done() {
    std::lock_guard lock(mutex_);
    const double now = qlib::now_ms();
    reach(now);
    for (auto& [obj, lane] : by_object_) {
        look_at_leds(*lane, now);
        if (lane->targets.empty())
            continue;
        // A target is marked once the library has taken it.
        for (const PendingTarget& t : lane->targets) {
            qlib::Value target;
            if (lane->handle && qlib::get_property(lane->handle, t.property, &target).empty() &&
                target.real == t.value)
                add_mark(*lane, MarkKind::target, t.time, "target " + format_float(t.value),
                         t.value, t.series);
        }
        lane->targets.clear();
    }
}

// ---- Drawing --------------------------------------------------------------------------

std::string Picture::svg() {
    std::lock_guard lock(mutex_);
    const double now = qlib::now_ms();
    reach(now);
    for (auto& [obj, lane] : by_object_)
        look_at_leds(*lane, now);
    return draw(now);
}

std::string Picture::draw(double end) {
    const double span = end > 0 ? end : 1;
    const double plot_width = plot_right - plot_left;
    auto x_of = [&](double t) { return plot_left + t / span * plot_width; };
    auto t_of = [&](double x) { return (x - plot_left) / plot_width * span; };

    // The lines' names, each with a colour and a dash of its own.
    struct LineStyle {
        std::string label;
        const char* colour;
        const char* dash;
    };
    std::vector<LineStyle> line_styles;
    auto line_style = [&](const std::string& label, std::size_t on_axis) -> const LineStyle& {
        for (const LineStyle& s : line_styles)
            if (s.label == label)
                return s;
        line_styles.push_back({label,
                               series_colours[line_styles.size() % std::size(series_colours)],
                               series_dashes[on_axis % std::size(series_dashes)]});
        return line_styles.back();
    };
    bool kinds_shown[std::size(mark_styles)] = {};

    // What each lane holds, and so its height.
    struct Layout {
        bool lines = false;
        std::size_t bands = 0;
        double band = 0;
        bool transfers = false;
        double height = 0;
        std::vector<std::size_t> axis; // by series: 0 left, 1 right
    };
    std::vector<Layout> layouts;
    for (const auto& lane_ptr : lanes_) {
        const Lane& lane = *lane_ptr;
        Layout lay;
        std::vector<std::string> units;
        for (const Series& s : lane.series) {
            std::size_t a = 0;
            if (!units.empty() && s.unit != units[0])
                a = 1;
            if (units.empty())
                units.push_back(s.unit);
            lay.axis.push_back(a);
            lay.lines = lay.lines || !s.spans.empty();
        }
        for (const Mark& m : lane.marks) {
            lay.transfers = lay.transfers || m.kind == MarkKind::transfer;
            lay.lines = lay.lines || m.kind == MarkKind::target;
        }
        lay.bands = lane.leds.lit.size();
        if (lay.bands) {
            const auto n = static_cast<double>(lay.bands);
            lay.band = lay.bands <= 16 ? 10 : std::max(1.0, std::floor(led_area / n));
        }
        double content = 0;
        if (lay.lines)
            content += plot_height;
        if (lay.bands)
            content += (content ? lane_padding : 0) +
                       std::min(led_area, static_cast<double>(lay.bands) * lay.band);
        if (lay.transfers)
            content += (content ? lane_padding : 0) + label_row * label_rows;
        lay.height = std::max(lane_least_height, content + 2 * lane_padding);
        layouts.push_back(std::move(lay));
    }

    // The legend's entries, in the order the lanes show them.
    std::vector<std::tuple<std::string, const char*, const char*>> legend_entries;
    for (std::size_t i = 0; i < lanes_.size(); i++) {
        const Lane& lane = *lanes_[i];
        for (std::size_t s = 0; s < lane.series.size(); s++) {
            if (lane.series[s].spans.empty())
                continue;
            std::string label = words_of(lane.series[s].property);
            if (layouts[i].axis[s] == 1)
                label += " (right axis)";
            std::size_t on_axis = 0;
            for (std::size_t k = 0; k < s; k++)
                on_axis += layouts[i].axis[k] == layouts[i].axis[s];
            line_style(label, on_axis);
        }
    }
    // Marks: which kinds occur (drawn below, but the legend comes first).
    for (const auto& lane : lanes_)
        for (const Mark& m : lane->marks)
            kinds_shown[static_cast<int>(m.kind)] = true;
    for (const LineStyle& s : line_styles)
        legend_entries.emplace_back(s.label, s.colour, s.dash);
    for (std::size_t k = 0; k < std::size(mark_styles); k++)
        if (kinds_shown[k])
            legend_entries.emplace_back(mark_styles[k].name, mark_styles[k].colour, "");
    // Laid out in rows across the page.
    std::vector<std::pair<double, double>> legend_at;
    {
        double lx = 10, ly = 20;
        for (const auto& [label, colour, dash] : legend_entries) {
            const double w = 28 + text_width(label, 11);
            if (lx + w > page_width - 10 && lx > 10) {
                lx = 10;
                ly += legend_row;
            }
            legend_at.emplace_back(lx, ly);
            lx += w + 6;
        }
    }
    const double legend_height =
        12 + legend_row * (legend_at.empty() ? 1 : (legend_at.back().second - 20) / legend_row + 1);

    double height = legend_height;
    for (const Layout& lay : layouts)
        height += lay.height + lane_gap;
    height += axis_height;

    Svg out;
    out.text.reserve(1 << 16);
    const TimeUnit unit = time_unit(span);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "version=\"1.1\" width=\""
        << N{page_width} << "\" height=\"" << N{height} << "\" viewBox=\"0 0 " << N{page_width}
        << " " << N{height} << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    out << "<title>quorbit-sim: a run of " << N{end / unit.ms} << " " << unit.name << "</title>\n";
    out << "<rect class=\"page\" x=\"0\" y=\"0\" width=\"" << N{page_width} << "\" height=\""
        << N{height} << "\" fill=\"#ffffff\"/>\n";

    // The legend: what each line and mark stands for.
    out << "<g class=\"legend\">\n";
    for (std::size_t i = 0; i < legend_entries.size(); i++) {
        const auto& [label, colour, dash] = legend_entries[i];
        const auto [lx, ly] = legend_at[i];
        out << "<line x1=\"" << N{lx} << "\" y1=\"" << N{ly - 4} << "\" x2=\"" << N{lx + 16}
            << "\" y2=\"" << N{ly - 4} << "\" stroke=\"" << colour << "\" stroke-width=\"3\"";
        if (*dash)
            out << " stroke-dasharray=\"" << dash << "\"";
        out << "/><text x=\"" << N{lx + 20} << "\" y=\"" << N{ly} << "\">" << xml(label)
            << "</text>\n";
    }
    out << "</g>\n";

    double y = legend_height;
    for (std::size_t li = 0; li < lanes_.size(); li++) {
        const Lane& lane = *lanes_[li];
        const Layout& lay = layouts[li];
        const double h = lay.height;
        const double lane_end = lane.end.value_or(end);
        const double x0 = x_of(lane.start);
        const double x1 = std::max(x_of(lane_end), x0 + 1);
        double top = y + lane_padding; // of the next thing the lane shows
        out << "<g class=\"lane\">\n";
        out << "<rect class=\"lane-area\" x=\"" << N{x0} << "\" y=\"" << N{y} << "\" width=\""
            << N{x1 - x0} << "\" height=\"" << N{h} << "\" fill=\"" << lane_colour << "\"/>\n";
        // Its name and class, cut to the room left of the value axis; the
        // whole of each as its title.
        const double label_room = (lay.lines ? plot_left - 60 : plot_left - 15) - 10;
        out << "<text class=\"lane-name\" x=\"10\" y=\"" << N{y + 16}
            << "\" font-weight=\"bold\"><title>" << xml(lane.name) << "</title>"
            << fitted(lane.name, label_room, 11, true) << "</text>\n";
        out << "<text class=\"lane-class\" x=\"10\" y=\"" << N{y + 30}
            << "\" font-size=\"9\" fill=\"#555555\"><title>" << xml(lane.class_name) << "</title>"
            << fitted(lane.class_name, label_room, 9) << "</text>\n";

        // The lines: those of the first unit on the left axis, the others on
        // the right one, each axis named with its unit.
        std::array<std::optional<std::pair<double, double>>, 2> ranges;
        double plot_top = top, plot_bottom = top + plot_height;
        auto y_on = [&](std::size_t a, double v) {
            const auto [low, high] = *ranges[a];
            return plot_bottom - (v - low) / (high - low) * (plot_bottom - plot_top);
        };
        if (lay.lines) {
            for (std::size_t a = 0; a < 2; a++) {
                double low = INFINITY, high = -INFINITY;
                std::vector<std::string> names;
                std::string axis_unit;
                for (std::size_t s = 0; s < lane.series.size(); s++) {
                    if (lay.axis[s] != a)
                        continue;
                    names.push_back(words_of(lane.series[s].property));
                    axis_unit = lane.series[s].unit;
                    for (const Span& sp : lane.series[s].spans) {
                        low = std::min(low, sp.low);
                        high = std::max(high, sp.high);
                    }
                }
                for (const Mark& m : lane.marks)
                    if (m.kind == MarkKind::target && m.series < lay.axis.size() &&
                        lay.axis[m.series] == a) {
                        low = std::min(low, m.value);
                        high = std::max(high, m.value);
                    }
                if (names.empty() || (a == 1 && !(low <= high)))
                    continue;
                if (a == 1) {
                    // A signed value reads against its zero.
                    low = std::min(low, 0.0);
                    high = std::max(high, 0.0);
                }
                if (!(low <= high)) {
                    low = 0;
                    high = 1;
                }
                if (low == high) {
                    low -= 1;
                    high += 1;
                }
                const double step = nice_step(high - low, 4);
                low = std::floor(low / step) * step;
                high = std::ceil(high / step) * step;
                ranges[a] = {low, high};
                const bool left = a == 0;
                out << "<g class=\"axis " << (left ? "value" : "right") << "\" font-size=\"9\""
                    << (left ? " text-anchor=\"end\"" : "") << ">\n";
                for (double v = low; v <= high + step / 2; v += step) {
                    const double ty = y_on(a, v);
                    out << "<g class=\"tick\"><line x1=\"" << N{left ? plot_left - 3 : plot_left}
                        << "\" y1=\"" << N{ty} << "\" x2=\"" << N{plot_right + (left ? 0 : 3)}
                        << "\" y2=\"" << N{ty} << "\" stroke=\"" << (left ? "#e4e6ea" : "#b4b8bf")
                        << "\"" << (left ? "" : " stroke-dasharray=\"1 3\"") << "/><text x=\""
                        << N{left ? plot_left - 5 : plot_right + 5} << "\" y=\"" << N{ty + 3}
                        << "\">" << tick_text(v, step) << "</text></g>\n";
                }
                std::string title = axis_name(names);
                if (!axis_unit.empty())
                    title += " (" + axis_unit + ")";
                const double ax = left ? plot_left - 50 : page_width - 6;
                const double ay = (plot_top + plot_bottom) / 2;
                out << "<text class=\"axis-name\" x=\"" << N{ax} << "\" y=\"" << N{ay}
                    << "\" transform=\"rotate(-90 " << N{ax} << " " << N{ay}
                    << ")\" text-anchor=\"middle\">" << fitted(title, h - 4, 9) << "</text>\n";
                out << "</g>\n";
            }
            for (std::size_t s = 0; s < lane.series.size(); s++) {
                const Series& series = lane.series[s];
                const std::size_t a = lay.axis[s];
                if (series.spans.empty() || !ranges[a])
                    continue;
                Svg points;
                auto point = [&](double t, double v) {
                    if (!points.text.empty())
                        points << " ";
                    points << N{x_of(t)} << "," << N{y_on(a, v)};
                };
                for (const Span& sp : series.spans) {
                    // First, lowest and highest in the order they came, last.
                    point(sp.first_t, sp.first);
                    const double mid = (static_cast<double>(sp.bucket) + 0.5) * width_;
                    const bool rising = sp.last >= sp.first;
                    const double lo = rising ? sp.low : sp.high;
                    const double hi = rising ? sp.high : sp.low;
                    if (lo != sp.first && lo != sp.last)
                        point(mid, lo);
                    if (hi != sp.first && hi != sp.last)
                        point(mid, hi);
                    if (sp.last_t != sp.first_t)
                        point(sp.last_t, sp.last);
                }
                std::string label = words_of(series.property);
                if (a == 1)
                    label += " (right axis)";
                const LineStyle& style = line_style(label, 0);
                out << "<polyline class=\"series " << (a == 0 ? "left" : "right")
                    << "\" fill=\"none\" stroke=\"" << style.colour << "\" stroke-width=\""
                    << (a == 1 ? "1.5" : "2") << "\"";
                if (*style.dash)
                    out << " stroke-dasharray=\"" << style.dash << "\"";
                out << " points=\"" << points.text << "\"><title>" << xml(label)
                    << "</title></polyline>\n";
            }
            top = plot_bottom + lane_padding;
        }

        // The LEDs that ever lit, one band each in address order, as one
        // image drawn a pixel of it to a pixel of the page: each column the
        // bucket at the column's middle, each band's last row the lane's
        // colour where the bands are tall enough to part.
        if (lay.bands) {
            const Leds& l = lane.leds;
            std::vector<std::pair<int32_t, std::size_t>> order; // address, row in the columns
            for (std::size_t r = 0; r < l.lit.size(); r++)
                order.emplace_back(l.lit[r], r);
            std::sort(order.begin(), order.end());
            const double ix0 = std::round(x0), ix1 = std::max(std::round(x1), ix0 + 1);
            const double iy = std::round(top);
            const auto w = static_cast<uint32_t>(ix1 - ix0);
            // More LEDs than rows: each row shows the LED at its place.
            const auto band_px = static_cast<std::size_t>(lay.band);
            const auto hpx = static_cast<uint32_t>(
                std::min(lay.bands * band_px, static_cast<std::size_t>(led_area)));
            // Each band's row once, then as many rows of it as the band has.
            const std::size_t row_bytes = static_cast<std::size_t>(w) * 3;
            std::vector<uint8_t> pixels(row_bytes * hpx);
            std::vector<std::optional<std::size_t>> columns(w);
            for (uint32_t px = 0; px < w; px++) {
                const double t = t_of(ix0 + px + 0.5);
                if (t >= lane.start && t <= lane_end && !l.column_start.empty()) {
                    const std::size_t last = l.first + l.column_start.size() - 1;
                    const std::size_t k = std::clamp(bucket(t), l.first, last) - l.first;
                    if (l.known[k])
                        columns[px] = k;
                }
            }
            std::vector<uint8_t> lane_row(row_bytes);
            for (std::size_t i = 0; i < row_bytes; i++)
                lane_row[i] = lane_rgb[i % 3];
            std::vector<uint8_t> band_row(row_bytes);
            std::optional<std::size_t> band_made;
            const bool sampled = lay.bands * band_px > hpx;
            for (uint32_t row = 0; row < hpx; row++) {
                uint8_t* to = &pixels[row * row_bytes];
                const std::size_t band = sampled ? row * lay.bands / hpx : row / band_px;
                if (band_px >= 4 && row % band_px == band_px - 1) {
                    std::copy(lane_row.begin(), lane_row.end(), to);
                    continue;
                }
                if (band_made != band) {
                    const std::size_t lit_row = order[band].second;
                    for (uint32_t px = 0; px < w; px++) {
                        uint8_t* p = &band_row[px * 3];
                        if (!columns[px]) {
                            std::copy(lane_rgb, lane_rgb + 3, p);
                            continue;
                        }
                        const std::size_t k = *columns[px];
                        const std::size_t end =
                            k + 1 < l.column_start.size() ? l.column_start[k + 1] : l.cells.size();
                        const std::size_t at = l.column_start[k] + 3 * lit_row;
                        if (at + 3 <= end)
                            std::copy(&l.cells[at], &l.cells[at] + 3, p);
                        else
                            std::fill(p, p + 3, 0); // dark before it first lit
                    }
                    band_made = band;
                }
                std::copy(band_row.begin(), band_row.end(), to);
            }
            out << "<g class=\"leds\">\n<image x=\"" << N{ix0} << "\" y=\"" << N{iy}
                << "\" width=\"" << N{static_cast<double>(w)} << "\" height=\""
                << N{static_cast<double>(hpx)}
                << "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" "
                   "xlink:href=\"data:image/png;base64,"
                << base64(png_rgb(w, hpx, pixels)) << "\"><title>LEDs "
                << std::to_string(order.front().first) << " to "
                << std::to_string(order.back().first) << ": " << std::to_string(order.size())
                << " lit</title></image>\n";
            // Each band named where it is tall enough to read, else the
            // first and the last.
            for (std::size_t b = 0; b < order.size(); b++) {
                const double by = iy + static_cast<double>(b * band_px);
                const std::string led = "LED " + std::to_string(order[b].first);
                if (band_px >= 8) {
                    out << "<rect class=\"band\" x=\"" << N{ix0} << "\" y=\"" << N{by}
                        << "\" width=\"" << N{static_cast<double>(w)} << "\" height=\""
                        << N{lay.band - 1} << "\" fill=\"#000000\" fill-opacity=\"0\"><title>"
                        << led << "</title></rect>\n";
                    out << "<text x=\"" << N{plot_left - 5} << "\" y=\"" << N{by + lay.band - 2}
                        << "\" font-size=\"8\" text-anchor=\"end\">" << led << "</text>\n";
                } else if (b == 0 || b + 1 == order.size()) {
                    out << "<text x=\"" << N{plot_left - 5} << "\" y=\""
                        << N{b == 0 ? iy + 8 : iy + hpx} << "\" font-size=\"8\" "
                        << "text-anchor=\"end\">" << led << "</text>\n";
                }
            }
            out << "</g>\n";
            top = iy + hpx + lane_padding;
        }

        // Marks: a line across the lane at the time, its texts as its title;
        // a target as a dot at the target. Marks of one instant spread to the
        // right a few pixels apart, each with a foot to its true place; where
        // they crowd, a mark joins the last one drawn of its kind.
        struct Drawn {
            const Mark* mark;
            double x, tx;
            std::vector<std::string> texts;
            long count;
        };
        std::vector<Drawn> drawn;
        std::vector<const Mark*> marks;
        for (const Mark& m : lane.marks)
            marks.push_back(&m);
        std::stable_sort(marks.begin(), marks.end(),
                         [](const Mark* a, const Mark* b) { return a->time < b->time; });
        double free_x = -INFINITY;
        for (const Mark* m : marks) {
            const double tx = x_of(m->time);
            if (m->kind == MarkKind::target) {
                drawn.push_back({m, tx, tx, m->texts, m->count});
                continue;
            }
            const double px = std::max(tx, free_x);
            if (px - tx > most_shift) {
                auto same = std::find_if(drawn.rbegin(), drawn.rend(), [&](const Drawn& d) {
                    return d.mark->kind == m->kind && d.x >= tx - 2 * most_shift;
                });
                if (same != drawn.rend()) {
                    for (const std::string& text : m->texts)
                        if (same->texts.size() < texts_kept)
                            same->texts.push_back(text);
                    same->count += m->count;
                    continue;
                }
            }
            drawn.push_back({m, px, tx, m->texts, m->count});
            free_x = px + mark_gap;
        }
        // Those pushed past the plot's end move back left of it, in turn.
        double limit = plot_right + mark_gap;
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            if (it->mark->kind == MarkKind::target)
                continue;
            it->x = std::min(it->x, limit);
            limit = it->x - mark_gap;
        }
        // A transfer's label begins right of the marks it stands among.
        std::vector<double> beside(drawn.size());
        for (std::size_t i = drawn.size(); i-- > 0;) {
            beside[i] = drawn[i].x + 4;
            for (std::size_t k = i + 1; k < drawn.size(); k++) {
                if (drawn[k].mark->kind == MarkKind::target)
                    continue;
                if (drawn[k].x - beside[i] > mark_gap - 4 + 0.01)
                    break;
                beside[i] = beside[k];
                break;
            }
        }
        std::array<double, label_rows> label_free;
        label_free.fill(-INFINITY);
        const double labels_top = top;
        for (std::size_t di = 0; di < drawn.size(); di++) {
            const Drawn& d = drawn[di];
            const Mark& m = *d.mark;
            const MarkStyle& style = mark_styles[static_cast<int>(m.kind)];
            // One line of the title per text kept, each as its own XML text.
            std::string title;
            for (const std::string& text : d.texts)
                title += (title.empty() ? "" : "&#10;") + xml(text);
            if (d.count > static_cast<long>(d.texts.size()))
                title += "&#10;... and " +
                         std::to_string(d.count - static_cast<long>(d.texts.size())) + " more";
            out << "<g class=\"mark " << style.name << "\"><title>" << title << "</title>";
            if (m.kind == MarkKind::target) {
                if (m.series < lay.axis.size() && ranges[lay.axis[m.series]])
                    out << "<circle cx=\"" << N{d.x} << "\" cy=\""
                        << N{y_on(lay.axis[m.series], m.value)} << "\" r=\"4\" fill=\""
                        << style.colour << "\"/>";
                out << "</g>\n";
                continue;
            }
            const bool moved = std::fabs(d.x - d.tx) > 0.01;
            const double y1 = y + 2, y2 = y + h - (moved ? 8 : 2);
            out << "<line x1=\"" << N{d.x} << "\" y1=\"" << N{y1} << "\" x2=\"" << N{d.x}
                << "\" y2=\"" << N{y2} << "\" stroke=\"" << style.colour << "\" stroke-width=\"2\""
                << (m.kind == MarkKind::completion ? " stroke-dasharray=\"3 2\"" : "") << "/>";
            if (moved)
                out << "<line class=\"foot\" x1=\"" << N{d.x} << "\" y1=\"" << N{y2} << "\" x2=\""
                    << N{d.tx} << "\" y2=\"" << N{y + h - 2} << "\" stroke=\"" << style.colour
                    << "\"/>";
            out << "<circle cx=\"" << N{d.x} << "\" cy=\"" << N{y + 5} << "\" r=\"3\" fill=\""
                << style.colour << "\"/>";
            // A transfer's counts in the first row of labels with room,
            // cut to end inside the page.
            if (m.kind == MarkKind::transfer && !d.texts.empty()) {
                const double lx = beside[di];
                for (std::size_t r = 0; r < label_rows; r++) {
                    if (label_free[r] > lx)
                        continue;
                    const std::string label = fitted(d.texts.front(), page_width - 4 - lx, 8);
                    out << "<text x=\"" << N{lx} << "\" y=\""
                        << N{labels_top + label_row * static_cast<double>(r + 1) - 3}
                        << "\" font-size=\"8\">" << label << "</text>";
                    label_free[r] = lx + 6 + text_width(d.texts.front(), 8);
                    break;
                }
            }
            out << "</g>\n";
        }
        out << "</g>\n";
        y += h + lane_gap;
    }

    // The time axis, in the unit that suits the run's length.
    const double step = nice_step(span / unit.ms, 8);
    out << "<g class=\"axis time\" font-size=\"10\" text-anchor=\"middle\">\n";
    out << "<line x1=\"" << N{plot_left} << "\" y1=\"" << N{y} << "\" x2=\"" << N{plot_right}
        << "\" y2=\"" << N{y} << "\" stroke=\"#000000\"/>\n";
    for (double k = 0; k * step * unit.ms <= span * (1 + 1e-9); k++) {
        const double x = x_of(k * step * unit.ms);
        out << "<g class=\"tick\"><line x1=\"" << N{x} << "\" y1=\"" << N{y} << "\" x2=\"" << N{x}
            << "\" y2=\"" << N{y + 5} << "\" stroke=\"#000000\"/><text x=\"" << N{x} << "\" y=\""
            << N{y + 17} << "\">" << tick_text(k * step, step) << "</text></g>\n";
    }
    out << "<text class=\"axis-name\" x=\"" << N{(plot_left + plot_right) / 2} << "\" y=\""
        << N{y + 34} << "\">simulated time (" << unit.name << ")</text>\n";
    out << "</g>\n</svg>\n";
    return std::move(out.text);
}

// ---- The file -------------------------------------------------------------------------

bool picture_file_usable(const std::string& path) {
    if (path.empty())
        return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        // Only a picture is written over: its first bytes after white space
        // begin an XML declaration or the svg element.
        if (!fs::is_regular_file(status))
            return false;
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open())
            return false;
        std::string head;
        for (char c; head.size() < 5 && in.get(c);)
            if (!head.empty() || !is_space(c))
                head += c;
        in.close();
        if (!head.starts_with("<?xml") && !head.starts_with("<svg"))
            return false;
        return std::ofstream(path, std::ios::binary | std::ios::app).is_open();
    }
    // None there: one can be made, and is taken away again (the file made,
    // where the path is a link to a file still to be made).
    if (!std::ofstream(path, std::ios::binary).is_open())
        return false;
    const fs::path made = fs::canonical(path, ec);
    fs::remove(ec ? fs::path(path) : made, ec);
    return true;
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
