// The simulated LED array channel: its properties, the LEDs' levels with
// their fades, and the animations it runs.
//
// Each LED has the levels that direct writes gave it (Device::leds) and the
// fade that leads to them: a write moves an LED linearly, over its fade time
// of simulated time, from what it showed at the write to the new levels.
// Animations, held by number, are drawn over those levels: inside an
// animation's range its pattern shows instead, the highest-numbered
// animation winning where ranges overlap, and the written levels show again
// once it stops. Every level is a function of the simulated clock, so a
// script prints the same levels on every run.
#include <algorithm>
#include <cmath>

#include "sim_core.h"

namespace qlib {

using Levels = std::array<uint8_t, 4>;

struct LEDFade {
    Levels from{};
    double start = 0;
    double duration = 0; // ms; 0: the LED shows its written levels
};

struct LEDAnimation {
    std::vector<Levels> pattern;
    QuorbitLEDArray_Animation record{};
    double phase_start = 0; // simulated time of its first step
};

struct LEDArrayState {
    std::vector<LEDFade> fades; // one per LED
    std::map<int32_t, LEDAnimation> animations;
};

namespace {

LEDArrayState& state_of(Device& d) {
    if (!d.led_array) {
        d.led_array = std::make_shared<LEDArrayState>();
        d.led_array->fades.resize(d.leds.size());
    }
    return *d.led_array;
}

Levels levels_of(const QuorbitLEDArray_Color& c) {
    return {c.r, c.g, c.b, c.w};
}

// What direct writes make LED index show at time now, its fade included.
Levels written_levels(const Device& d, size_t index, double now) {
    const Levels& to = d.leds[index];
    if (!d.led_array)
        return to;
    const LEDFade& f = d.led_array->fades[index];
    if (f.duration <= 0 || now >= f.start + f.duration)
        return to;
    const double part = (now - f.start) / f.duration;
    Levels shown{};
    for (size_t c = 0; c < shown.size(); ++c)
        shown[c] = static_cast<uint8_t>(std::lround(f.from[c] + (to[c] - f.from[c]) * part));
    return shown;
}

int64_t wrap(int64_t i, int64_t k) {
    return ((i % k) + k) % k;
}

// A fixed mix of the animation number, its step and the LED's position, so
// that a randomizing animation picks the same colours on every run.
uint64_t scramble(int32_t number, int64_t step, uint64_t position) {
    uint64_t x = static_cast<uint32_t>(number) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(step) * 0xC2B2AE3D27D4EB4Full ^ position;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    return x;
}

// The colour an animation gives the LED at address, if the address lies in
// its range. The pattern repeats over the range and moves one LED every
// `time` ms: the scrolls toward higher (forward) or lower (reverse)
// addresses, the mirrored scrolls the same from both ends of the range, the
// randomizing one by a new draw of pattern colours at each step.
std::optional<Levels> animation_levels(int32_t number, const LEDAnimation& a, uint64_t address,
                                       double now) {
    const QuorbitLEDArray_Animation& r = a.record;
    if (a.pattern.empty() || address < r.startAddress || address > r.endAddress)
        return std::nullopt;
    const auto k = static_cast<int64_t>(a.pattern.size());
    const auto j = static_cast<int64_t>(address - r.startAddress);
    const auto mirrored =
        std::min<int64_t>(j, static_cast<int64_t>(r.endAddress) - static_cast<int64_t>(address));
    // Steps taken since the phase began, reduced while still a double modulo
    // a multiple of the pattern length (which keeps every scroll where it is)
    // so that an animation left running for ages cannot overflow the integer.
    const double period = static_cast<double>(k) * 0x1p40;
    const auto step =
        r.time > 0
            ? static_cast<int64_t>(std::fmod(std::floor((now - a.phase_start) / r.time), period))
            : 0;
    int64_t index = j;
    switch (r.animationType) {
    case LED_ANIMATION_TYPE_FORWARD_SCROLL:
        index = j - step;
        break;
    case LED_ANIMATION_TYPE_REVERSE_SCROLL:
        index = j + step;
        break;
    case LED_ANIMATION_TYPE_FORWARD_SCROLL_MIRROR:
        index = mirrored - step;
        break;
    case LED_ANIMATION_TYPE_REVERSE_SCROLL_MIRROR:
        index = mirrored + step;
        break;
    case LED_ANIMATION_TYPE_RANDOMIZE:
        index = static_cast<int64_t>(scramble(number, step, address) % static_cast<uint64_t>(k));
        break;
    default: // a type accepted while ranges were off: the pattern stands still
        break;
    }
    return a.pattern[static_cast<size_t>(wrap(index, k))];
}

QuorbitReturnCode check_range(Device& d, uint32_t start, uint32_t end) {
    if (auto rc =
            check_limits(d, "startAddress", integer_value(start), {"MinAddress", "MaxAddress"}))
        return rc;
    if (auto rc = check_limits(d, "endAddress", integer_value(end), {"MinAddress", "MaxAddress"}))
        return rc;
    if (rig().ranges && start > end)
        return fail(QUORBIT_EINVALID, "startAddress " + std::to_string(start) +
                                          " is after endAddress " + std::to_string(end));
    return QUORBIT_OK;
}

// Writes the colours over the LEDs start to end (repeating them when the
// range is longer), each fading from what it shows now. Addresses beyond the
// LEDs the device has (accepted while ranges are off) change nothing.
void write_leds(Device& d, uint32_t start, uint32_t end, const QuorbitLEDArray_Color* colors,
                size_t count, uint32_t fade_time) {
    if (count == 0 || d.leds.empty())
        return;
    LEDArrayState& s = state_of(d);
    const double now = clock_now();
    const uint64_t last = std::min<uint64_t>(end, d.leds.size() - 1);
    for (uint64_t address = start; address <= last; ++address) {
        LEDFade& f = s.fades[address];
        f.from = written_levels(d, address, now);
        f.start = now;
        f.duration = fade_time;
        d.leds[address] = levels_of(colors[(address - start) % count]);
    }
}

// ---- Trace arguments ----------------------------------------------------------

TraceArg color_arg(const QuorbitLEDArray_Color* c) {
    if (!c)
        return trace_arg_of(TraceArg::Kind::null);
    TraceArg a = trace_arg_of(TraceArg::Kind::color);
    a.data = {c->r, c->g, c->b, c->w};
    return a;
}

TraceArg colors_arg(const QuorbitLEDArray_Color* colors, size_t count) {
    if (!colors)
        return trace_arg_of(TraceArg::Kind::null);
    TraceArg a = trace_arg_of(TraceArg::Kind::colors);
    a.data.reserve(count * 4);
    for (size_t i = 0; i < count; ++i)
        a.data.insert(a.data.end(), {colors[i].r, colors[i].g, colors[i].b, colors[i].w});
    return a;
}

TraceArg count_arg(size_t count) {
    TraceArg a = trace_arg_of(TraceArg::Kind::unsigned_int);
    a.u = count;
    return a;
}

TraceArg record_arg(const QuorbitLEDArray_Animation* r) {
    if (!r)
        return trace_arg_of(TraceArg::Kind::null);
    TraceArg a = trace_arg_of(TraceArg::Kind::record);
    a.fields = {r->startAddress, r->endAddress, r->time, r->animationType};
    return a;
}

// ---- Defaults -------------------------------------------------------------------

// An RGBW driver of 1024 LEDs, addressed 0 to 1023, with eight animation
// slots of up to 256 pattern colours and fades of up to 10 s.
const TypeProperties led_array_properties{
    ChannelType::led_array,
    {
        {"PowerEnabled", yes_no_property(1)},
        {"MinLEDCount", uint32_property(1)},
        {"MaxLEDCount", uint32_property(1024)},
        {"MinAddress", uint32_property(0)},
        {"MaxAddress", uint32_property(1023)},
        {"MinAnimationPatternCount", uint32_property(1)},
        {"MaxAnimationPatternCount", uint32_property(256)},
        {"MinAnimationID", int32_property(0)},
        {"MaxAnimationID", int32_property(7)},
        {"MinFadeTime", uint32_property(0)},
        {"MaxFadeTime", uint32_property(10000)},
        {"ColorOrder", enum_property("LEDArrayColorOrder", LED_COLOR_ORDER_GRBW)},
        {"Gamma", real_property(2.2)},
        {"MinGamma", uint32_property(1)},
        {"MaxGamma", uint32_property(5)},
        {"Brightness", real_property(1.0)},
        {"MinBrightness", real_property(0.0)},
        {"MaxBrightness", real_property(1.0)},
    }};

const FunctionNames led_array_functions{
    "QuorbitLEDArray_getPowerEnabled",
    "QuorbitLEDArray_setPowerEnabled",
    "QuorbitLEDArray_getMaxLEDCount",
    "QuorbitLEDArray_getMinLEDCount",
    "QuorbitLEDArray_getMaxAddress",
    "QuorbitLEDArray_getMinAddress",
    "QuorbitLEDArray_getMaxAnimationPatternCount",
    "QuorbitLEDArray_getMinAnimationPatternCount",
    "QuorbitLEDArray_getMaxAnimationID",
    "QuorbitLEDArray_getMinAnimationID",
    "QuorbitLEDArray_getMaxFadeTime",
    "QuorbitLEDArray_getMinFadeTime",
    "QuorbitLEDArray_getColorOrder",
    "QuorbitLEDArray_setColorOrder",
    "QuorbitLEDArray_getGamma",
    "QuorbitLEDArray_setGamma",
    "QuorbitLEDArray_getMaxGamma",
    "QuorbitLEDArray_getMinGamma",
    "QuorbitLEDArray_getBrightness",
    "QuorbitLEDArray_setBrightness",
    "QuorbitLEDArray_getMaxBrightness",
    "QuorbitLEDArray_getMinBrightness",
    "QuorbitLEDArray_setLED",
    "QuorbitLEDArray_setLEDs",
    "QuorbitLEDArray_clearLEDs",
    "QuorbitLEDArray_setAnimation",
    "QuorbitLEDArray_stopAnimation",
    "QuorbitLEDArray_synchronizeAnimations",
};

} // namespace

Levels led_levels(Device& d, size_t index) {
    const double now = clock_now();
    Levels shown = written_levels(d, index, now);
    if (d.led_array)
        for (const auto& [number, animation] : d.led_array->animations)
            if (std::optional<Levels> drawn = animation_levels(number, animation, index, now))
                shown = *drawn;
    return shown;
}

} // namespace qlib

using qlib::ChannelAccess;
using qlib::Needs;

extern "C" {

QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getPowerEnabled(QuorbitHandle ch, int32_t* enabled) {
    return qlib::get_int32(__func__, ch, enabled, "PowerEnabled");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setPowerEnabled(QuorbitHandle ch, int32_t enabled) {
    return qlib::set_int32(__func__, ch, enabled, "PowerEnabled");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMaxLEDCount(QuorbitHandle ch, uint32_t* count) {
    return qlib::get_uint32(__func__, ch, count, "MaxLEDCount");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMinLEDCount(QuorbitHandle ch, uint32_t* count) {
    return qlib::get_uint32(__func__, ch, count, "MinLEDCount");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMaxAddress(QuorbitHandle ch, uint32_t* address) {
    return qlib::get_uint32(__func__, ch, address, "MaxAddress");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMinAddress(QuorbitHandle ch, uint32_t* address) {
    return qlib::get_uint32(__func__, ch, address, "MinAddress");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMaxAnimationPatternCount(QuorbitHandle ch,
                                                                          uint32_t* count) {
    return qlib::get_uint32(__func__, ch, count, "MaxAnimationPatternCount");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMinAnimationPatternCount(QuorbitHandle ch,
                                                                          uint32_t* count) {
    return qlib::get_uint32(__func__, ch, count, "MinAnimationPatternCount");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMaxAnimationID(QuorbitHandle ch, int32_t* id) {
    return qlib::get_int32(__func__, ch, id, "MaxAnimationID");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMinAnimationID(QuorbitHandle ch, int32_t* id) {
    return qlib::get_int32(__func__, ch, id, "MinAnimationID");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMaxFadeTime(QuorbitHandle ch, uint32_t* ms) {
    return qlib::get_uint32(__func__, ch, ms, "MaxFadeTime");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMinFadeTime(QuorbitHandle ch, uint32_t* ms) {
    return qlib::get_uint32(__func__, ch, ms, "MinFadeTime");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getColorOrder(QuorbitHandle ch,
                                                            Quorbit_LEDArrayColorOrder* order) {
    return qlib::get_enum(__func__, ch, order, "ColorOrder");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setColorOrder(QuorbitHandle ch,
                                                            Quorbit_LEDArrayColorOrder order) {
    return qlib::set_enum(__func__, ch, order, "ColorOrder");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getGamma(QuorbitHandle ch, double* gamma) {
    return qlib::get_double(__func__, ch, gamma, "Gamma");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setGamma(QuorbitHandle ch, double gamma) {
    return qlib::set_double(__func__, ch, gamma, "Gamma", {"MinGamma", "MaxGamma"});
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMaxGamma(QuorbitHandle ch, uint32_t* gamma) {
    return qlib::get_uint32(__func__, ch, gamma, "MaxGamma");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMinGamma(QuorbitHandle ch, uint32_t* gamma) {
    return qlib::get_uint32(__func__, ch, gamma, "MinGamma");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getBrightness(QuorbitHandle ch, double* brightness) {
    return qlib::get_double(__func__, ch, brightness, "Brightness");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setBrightness(QuorbitHandle ch, double brightness) {
    return qlib::set_double(__func__, ch, brightness, "Brightness",
                            {"MinBrightness", "MaxBrightness"});
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMaxBrightness(QuorbitHandle ch,
                                                               double* brightness) {
    return qlib::get_double(__func__, ch, brightness, "MaxBrightness");
}
QUORBIT_API QuorbitReturnCode QuorbitLEDArray_getMinBrightness(QuorbitHandle ch,
                                                               double* brightness) {
    return qlib::get_double(__func__, ch, brightness, "MinBrightness");
}

QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setLED(QuorbitHandle ch, uint32_t address,
                                                     const QuorbitLEDArray_Color* color,
                                                     uint32_t fadeTime) {
    if (auto rc = qlib::enter(__func__, ch, address, qlib::color_arg(color), fadeTime))
        return rc;
    ChannelAccess a = qlib::access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    if (!color)
        return qlib::fail(QUORBIT_EINVALID, "the colour is NULL");
    if (auto rc = qlib::check_limits(*a.device, "address", qlib::integer_value(address),
                                     {"MinAddress", "MaxAddress"}))
        return rc;
    if (auto rc = qlib::check_limits(*a.device, "fadeTime", qlib::integer_value(fadeTime),
                                     {"MinFadeTime", "MaxFadeTime"}))
        return rc;
    qlib::write_leds(*a.device, address, address, color, 1, fadeTime);
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setLEDs(QuorbitHandle ch, uint32_t startAddress,
                                                      uint32_t endAddress,
                                                      const QuorbitLEDArray_Color* colors,
                                                      size_t count, uint32_t fadeTime) {
    if (auto rc = qlib::enter(__func__, ch, startAddress, endAddress,
                              qlib::colors_arg(colors, count), qlib::count_arg(count), fadeTime))
        return rc;
    ChannelAccess a = qlib::access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    if (!colors && count > 0)
        return qlib::fail(QUORBIT_EINVALID, "the colour array is NULL");
    if (auto rc = qlib::check_range(*a.device, startAddress, endAddress))
        return rc;
    if (qlib::rig().ranges && count == 0)
        return qlib::fail(QUORBIT_EINVALID, "no colours to set");
    if (auto rc = qlib::check_limits(*a.device, "fadeTime", qlib::integer_value(fadeTime),
                                     {"MinFadeTime", "MaxFadeTime"}))
        return rc;
    qlib::write_leds(*a.device, startAddress, endAddress, colors, count, fadeTime);
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitLEDArray_clearLEDs(QuorbitHandle ch) {
    if (auto rc = qlib::enter(__func__, ch))
        return rc;
    ChannelAccess a = qlib::access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    std::fill(a.device->leds.begin(), a.device->leds.end(), qlib::Levels{});
    if (a.device->led_array)
        std::fill(a.device->led_array->fades.begin(), a.device->led_array->fades.end(),
                  qlib::LEDFade{});
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitLEDArray_setAnimation(
    QuorbitHandle ch, int32_t animation, const QuorbitLEDArray_Color* pattern, size_t count,
    const QuorbitLEDArray_Animation* record) {
    if (auto rc = qlib::enter(__func__, ch, animation, qlib::colors_arg(pattern, count),
                              qlib::count_arg(count), qlib::record_arg(record)))
        return rc;
    ChannelAccess a = qlib::access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    if ((!pattern && count > 0) || !record)
        return qlib::fail(QUORBIT_EINVALID,
                          !record ? "the animation record is NULL" : "the pattern is NULL");
    qlib::Device& d = *a.device;
    if (auto rc = qlib::check_limits(d, "animation", qlib::integer_value(animation),
                                     {"MinAnimationID", "MaxAnimationID"}))
        return rc;
    if (auto rc =
            qlib::check_limits(d, "pattern count", qlib::integer_value(static_cast<int64_t>(count)),
                               {"MinAnimationPatternCount", "MaxAnimationPatternCount"}))
        return rc;
    if (auto rc = qlib::check_range(d, record->startAddress, record->endAddress))
        return rc;
    if (qlib::rig().ranges && !qlib::enum_name("LEDArrayAnimationType", record->animationType))
        return qlib::fail(QUORBIT_EUNKNOWNVAL, std::to_string(record->animationType) +
                                                   " is no value of LEDArrayAnimationType");
    qlib::LEDAnimation& stored = qlib::state_of(d).animations[animation];
    stored.pattern.clear();
    for (size_t i = 0; i < count; ++i)
        stored.pattern.push_back(qlib::levels_of(pattern[i]));
    stored.record = *record;
    stored.phase_start = qlib::clock_now();
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitLEDArray_stopAnimation(QuorbitHandle ch, int32_t animation) {
    if (auto rc = qlib::enter(__func__, ch, animation))
        return rc;
    ChannelAccess a = qlib::access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    if (auto rc = qlib::check_limits(*a.device, "animation", qlib::integer_value(animation),
                                     {"MinAnimationID", "MaxAnimationID"}))
        return rc;
    // Stopping an animation that is not running changes nothing.
    qlib::state_of(*a.device).animations.erase(animation);
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitLEDArray_synchronizeAnimations(QuorbitHandle ch) {
    if (auto rc = qlib::enter(__func__, ch))
        return rc;
    ChannelAccess a = qlib::access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    const double now = qlib::clock_now();
    for (auto& [number, animation] : qlib::state_of(*a.device).animations)
        animation.phase_start = now;
    return QUORBIT_OK;
}

} // extern "C"
