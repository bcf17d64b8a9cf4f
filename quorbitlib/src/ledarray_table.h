// The LED array's properties: one row each (property_rows.h says what the
// columns are), and what its functions ask of the LED model
// (model_ledarray.cpp). An RGBW driver of 1024 LEDs, addressed 0 to 1023,
// with eight animation slots of up to 256 pattern colours and fades of up to
// 10 s.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "common_table.h"

// clang-format off
#define QLIB_LED_ARRAY_ROWS(row, P)                                                                \
    row(P, PowerEnabled, yes_no, 1, get_set, none, none)                                           \
    row(P, MinLEDCount, uint32_t, 1, get, none, none)                                              \
    row(P, MaxLEDCount, uint32_t, 1024, get, none, none)                                           \
    row(P, MinAddress, uint32_t, 0, get, none, none)                                               \
    row(P, MaxAddress, uint32_t, 1023, get, none, none)                                            \
    row(P, MinAnimationPatternCount, uint32_t, 1, get, none, none)                                 \
    row(P, MaxAnimationPatternCount, uint32_t, 256, get, none, none)                               \
    row(P, MinAnimationID, int32_t, 0, get, none, none)                                            \
    row(P, MaxAnimationID, int32_t, 7, get, none, none)                                            \
    row(P, MinFadeTime, uint32_t, 0, get, none, none)                                              \
    row(P, MaxFadeTime, uint32_t, 10000, get, none, none)                                          \
    row(P, ColorOrder, LEDArrayColorOrder, LED_COLOR_ORDER_GRBW, get_set, none, none)              \
    row(P, Gamma, double, 2.2, get_set, Gamma, none)                                               \
    row(P, MinGamma, uint32_t, 1, get, none, none)                                                 \
    row(P, MaxGamma, uint32_t, 5, get, none, none)                                                 \
    row(P, Brightness, double, 1.0, get_set, Brightness, none)                                     \
    row(P, MinBrightness, double, 0.0, get, none, none)                                            \
    row(P, MaxBrightness, double, 1.0, get, none, none)
// clang-format on

QLIB_PROPERTY_SLOTS(QuorbitLEDArray, QLIB_LED_ARRAY_ROWS, common_property_count)

namespace qlib {

using Levels = std::array<uint8_t, 4>; // r g b w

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

// The record of the LED model (model_ledarray.cpp).
struct LEDArrayState {
    explicit LEDArrayState(size_t count) : leds(count), fades(count) {}

    std::vector<Levels> leds;   // the levels direct writes gave each LED
    std::vector<LEDFade> fades; // one per LED: the way to its written levels
    std::map<int32_t, LEDAnimation> animations;
};

using LEDArrayProperty = QuorbitLEDArrayProperty;

// The LED model, library_mutex held. Writes the colours over the LEDs start
// to end (repeating them when the range is longer), each fading over
// fade_time ms from what it shows now; addresses beyond the LEDs the device
// has change nothing.
void write_leds(Device& d, uint32_t start, uint32_t end, const QuorbitLEDArray_Color* colors,
                size_t count, uint32_t fade_time);
// Every LED off at once, without a fade.
void clear_leds(Device& d);
// Starts (or replaces) animation number with the pattern, from now.
void start_animation(Device& d, int32_t number, const QuorbitLEDArray_Color* pattern, size_t count,
                     const QuorbitLEDArray_Animation& record);
// Ends the animation; one that is not running changes nothing.
void stop_animation(Device& d, int32_t number);
// Every running animation restarts its steps now.
void synchronize_animations(Device& d);

} // namespace qlib
