// The LED model of the simulated LED array channel: the LEDs' levels with
// their fades, and the animations it runs.
//
// Each LED has the levels that direct writes gave it (LEDArrayState::leds)
// and the fade that leads to them: a write moves an LED linearly, over its
// fade time of simulated time, from what it showed at the write to the new
// levels. Animations, held by number, are drawn over those levels: inside an
// animation's range its pattern shows instead, the highest-numbered
// animation winning where ranges overlap, and the written levels show again
// once it stops. Every level is a function of the simulated clock, so a
// script prints the same levels on every run.
#include <algorithm>
#include <cmath>

#include "ledarray_table.h"

namespace qlib {

namespace {

Levels levels_of(const QuorbitLEDArray_Color& c) {
    return {c.r, c.g, c.b, c.w};
}

// What direct writes make LED index show at time now, its fade included.
Levels written_levels(const LEDArrayState& s, size_t index, double now) {
    const Levels& to = s.leds[index];
    const LEDFade& f = s.fades[index];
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

} // namespace

void write_leds(Device& d, uint32_t start, uint32_t end, const QuorbitLEDArray_Color* colors,
                size_t count, uint32_t fade_time) {
    LEDArrayState& s = state_of<LEDArrayState>(d);
    if (count == 0 || s.leds.empty())
        return;
    const double now = clock_now();
    const uint64_t last = std::min<uint64_t>(end, s.leds.size() - 1);
    for (uint64_t address = start; address <= last; ++address) {
        LEDFade& f = s.fades[address];
        f.from = written_levels(s, address, now);
        f.start = now;
        f.duration = fade_time;
        s.leds[address] = levels_of(colors[(address - start) % count]);
    }
}

double led_steady_until(Device& d, size_t index, double now) {
    const LEDArrayState& s = state_of<LEDArrayState>(d);
    const LEDFade& f = s.fades[index];
    double until = INFINITY;
    if (f.duration > 0 && now < f.start + f.duration) {
        // A fade: when the first level rounds to its next value (a little
        // early rather than late), at the latest the fade's end.
        const Levels shown = written_levels(s, index, now);
        until = f.start + f.duration;
        for (size_t c = 0; c < shown.size(); ++c) {
            const double from = f.from[c], to = s.leds[index][c];
            if (to == from)
                continue;
            const double edge = shown[c] + (to > from ? 0.5 : -0.5);
            const double t = f.start + f.duration * (edge - from) / (to - from);
            until = std::min(until, t - 1e-9 * f.duration);
        }
        return std::max(until, now);
    }
    for (const auto& [number, a] : s.animations) {
        const QuorbitLEDArray_Animation& r = a.record;
        if (a.pattern.empty() || index < r.startAddress || index > r.endAddress || r.time <= 0)
            continue;
        const double steps = std::floor((now - a.phase_start) / r.time) + 1;
        until = std::min(until, a.phase_start + steps * r.time);
    }
    return until;
}

Levels led_levels(Device& d, size_t index) {
    return led_levels(d, index, clock_now());
}

Levels led_levels(Device& d, size_t index, double now) {
    const LEDArrayState& s = state_of<LEDArrayState>(d);
    Levels shown = written_levels(s, index, now);
    for (const auto& [number, animation] : s.animations)
        if (std::optional<Levels> drawn = animation_levels(number, animation, index, now))
            shown = *drawn;
    return shown;
}

void clear_leds(Device& d) {
    LEDArrayState& s = state_of<LEDArrayState>(d);
    std::fill(s.leds.begin(), s.leds.end(), Levels{});
    std::fill(s.fades.begin(), s.fades.end(), LEDFade{});
}

void start_animation(Device& d, int32_t number, const QuorbitLEDArray_Color* pattern, size_t count,
                     const QuorbitLEDArray_Animation& record) {
    LEDAnimation& stored = state_of<LEDArrayState>(d).animations[number];
    stored.pattern.clear();
    for (size_t i = 0; i < count; ++i)
        stored.pattern.push_back(levels_of(pattern[i]));
    stored.record = record;
    stored.phase_start = clock_now();
}

void stop_animation(Device& d, int32_t number) {
    state_of<LEDArrayState>(d).animations.erase(number);
}

void synchronize_animations(Device& d) {
    const double now = clock_now();
    for (auto& [number, animation] : state_of<LEDArrayState>(d).animations)
        animation.phase_start = now;
}

} // namespace qlib
