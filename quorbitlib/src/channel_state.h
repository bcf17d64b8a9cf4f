// The simulated state of a device channel beyond its properties: one record
// per channel type, made with the device channel and made anew when the rig
// is reset. How each record changes is its channel type's model
// (model_motor.cpp, model_ledarray.cpp, model_dataadapter.cpp); every field is
// read and written with library_mutex held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "quorbitlib.h"

namespace qlib {

// ---- Motor position controller ----------------------------------------------

// A piece of a planned move: for duration ms from start (ms after the plan's
// start), constant acceleration acc (units/s²) from position p0 at velocity
// v0 (units/s).
struct Segment {
    double start;
    double duration;
    double p0;
    double v0;
    double acc;
};

struct MotorState {
    bool moving = false;   // a move runs, or its end is still to be reported
    double plan_start = 0; // simulated ms
    std::vector<Segment> segments;
    double final_position = 0; // where the plan ends, at rest
    double origin = 0;         // the reported position when the plan began
    uint64_t report = 0;       // the pending report on the dispatcher, 0 for none
};

// ---- LED array ----------------------------------------------------------------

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

struct LEDArrayState {
    explicit LEDArrayState(size_t count) : leds(count), fades(count) {}

    std::vector<Levels> leds;   // the levels direct writes gave each LED
    std::vector<LEDFade> fades; // one per LED: the way to its written levels
    std::map<int32_t, LEDAnimation> animations;
};

// ---- Data adapter ---------------------------------------------------------------

struct DataAdapterState {
    DataAdapterState() { memory.fill(0xff); }

    std::array<uint8_t, 256> memory; // the I2C memory, erased on a new device
    uint8_t pointer = 0;             // its register pointer: wraps from 255 to 0 by its type
    std::optional<std::vector<uint8_t>> response; // the next read's response ("sim respond")
    size_t over_report = 0; // bytes the next reported read claims beyond the truth
};

// The record of a device channel's type, in the order of ChannelType.
using ChannelState = std::variant<MotorState, LEDArrayState, DataAdapterState>;

} // namespace qlib
