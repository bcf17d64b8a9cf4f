// The motor position controller's properties and events: one row each
// (property_rows.h says what the columns are). The hooks are the motion
// model's (model_motor.cpp).
#pragma once

#include <vector>

#include "common_table.h"

namespace qlib {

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

// The record of the motion model (model_motor.cpp).
struct MotorState {
    bool moving = false;   // a move runs, or its end is still to be reported
    double plan_start = 0; // simulated ms
    std::vector<Segment> segments;
    double final_position = 0; // where the plan ends, at rest
    double origin = 0;         // the reported position when the plan began
    uint64_t report = 0;       // the pending report on the dispatcher, 0 for none
};

// What the model makes of a new value, with the lock held.
void motor_data_interval_set(ChannelAccess& a); // the rate follows; the next report moves
void motor_data_rate_set(ChannelAccess& a);     // the interval follows
void motor_current_limit_set(ChannelAccess& a); // the active current limit follows
void motor_engaged_set(ChannelAccess& a);       // engaged moves, disengaged holds
void motor_limits_set(ChannelAccess& a);        // a running move is replanned
void motor_target_set(ChannelAccess& a);        // an engaged motor moves
// The motion stops and the controller disengages when the handle lets its
// device go: the motor's release step.
void stop_motion(QuorbitChannel& h);

} // namespace qlib

// clang-format off
#define QLIB_MOTOR_ROWS(row, P)                                                                    \
    row(P, DataInterval, uint32_t, 100, get_set, DataInterval, motor_data_interval_set)            \
    row(P, MinDataInterval, uint32_t, 20, get, none, none)                                         \
    row(P, MaxDataInterval, uint32_t, 60000, get, none, none)                                      \
    row(P, DataRate, double, 10, get_set, DataRate, motor_data_rate_set)                           \
    row(P, MinDataRate, double, 1000.0 / 60000, get, none, none)                                   \
    row(P, MaxDataRate, double, 50, get, none, none)                                               \
    row(P, CurrentLimit, double, 2, get_set, CurrentLimit, motor_current_limit_set)                \
    row(P, MinCurrentLimit, double, 0.5, get, none, none)                                          \
    row(P, MaxCurrentLimit, double, 25, get, none, none)                                           \
    row(P, SurgeCurrentLimit, double, 5, get_set, SurgeCurrentLimit, none)                         \
    row(P, MinSurgeCurrentLimit, double, 0.5, get, none, none)                                     \
    row(P, MaxSurgeCurrentLimit, double, 25, get, none, none)                                      \
    row(P, CurrentRegulatorGain, double, 10, get_set, CurrentRegulatorGain, none)                  \
    row(P, MinCurrentRegulatorGain, double, 1, get, none, none)                                    \
    row(P, MaxCurrentRegulatorGain, double, 100, get, none, none)                                  \
    row(P, ActiveCurrentLimit, double, 2, get, none, none)                                         \
    row(P, DutyCycle, double, 0, get, none, none)                                                  \
    row(P, Engaged, yes_no, 0, get_set, none, motor_engaged_set)                                   \
    row(P, VelocityLimit, double, 1000, get_set, VelocityLimit, motor_limits_set)                  \
    row(P, MinVelocityLimit, double, 0, get, none, none)                                           \
    row(P, MaxVelocityLimit, double, 10000, get, none, none)                                       \
    row(P, Acceleration, double, 2000, get_set, Acceleration, motor_limits_set)                    \
    row(P, MinAcceleration, double, 10, get, none, none)                                           \
    row(P, MaxAcceleration, double, 100000, get, none, none)                                       \
    row(P, TargetPosition, double, 0, get_set, Position, motor_target_set)                         \
    row(P, Position, double, 0, get, none, none)                                                   \
    row(P, MinPosition, double, -1000000, get, none, none)                                         \
    row(P, MaxPosition, double, 1000000, get, none, none)                                          \
    row(P, EnableExpectedPosition, yes_no, 1, get_set, none, none)                                 \
    row(P, ExpectedPosition, double, 0, get, none, none)                                           \
    row(P, RescaleFactor, double, 1, get_set, none, none)                                          \
    row(P, FanMode, FanMode, FAN_MODE_AUTO, get_set, none, none)                                   \
    row(P, DeadBand, double, 0, get_set, none, none)                                               \
    row(P, Kp, double, 50, get_set, none, none)                                                    \
    row(P, Kd, double, 0.5, get_set, none, none)                                                   \
    row(P, Ki, double, 5, get_set, none, none)                                                     \
    row(P, IOMode, EncoderIOMode, ENCODER_IO_MODE_PUSH_PULL, get_set, none, none)                  \
    row(P, StallVelocity, double, 100, get_set, StallVelocity, none)                               \
    row(P, MinStallVelocity, double, 0, get, none, none)                                           \
    row(P, MaxStallVelocity, double, 10000, get, none, none)                                       \
    row(P, MinFailsafeTime, uint32_t, 500, get, none, none)                                        \
    row(P, MaxFailsafeTime, uint32_t, 30000, get, none, none)                                      \
    row(P, FailsafeCurrentLimit, double, 1, get_set, CurrentLimit, none)                           \
    row(P, FailsafeBrakingEnabled, yes_no, 0, get_set, none, none)                                 \
    row(P, Inductance, double, 0.0001, get_set, Inductance, none)                                  \
    row(P, MinInductance, double, 0.00001, get, none, none)                                        \
    row(P, MaxInductance, double, 0.01, get, none, none)                                           \
    row(P, PositionType, PositionType, POSITION_TYPE_ENCODER, get_set, none, none)                 \
    row(P, NormalizePID, yes_no, 0, get_set, none, none)

// The three events, in the order a report fires them, the property each
// reports and its unit (the duty cycle is a plain number from -1 to 1).
#define QLIB_MOTOR_EVENTS(event, P)                                                                \
    event(P, PositionChange, Position, "position units")                                           \
    event(P, ExpectedPositionChange, ExpectedPosition, "position units")                           \
    event(P, DutyCycleUpdate, DutyCycle, "")
// clang-format on

QLIB_PROPERTY_SLOTS(QuorbitMotorPositionController, QLIB_MOTOR_ROWS, common_property_count)

namespace qlib {
// The motion model's report walks these rows and uses the same index into its array of computed
// values, so the row order must stay position, expected position, duty cycle.
extern const std::span<const EventRow> QuorbitMotorPositionController_events;
// Each event row adds one to the leading 0, giving 3 at compile time. The count sizes the report's
// array of due handlers, and a static_assert in the model stops the build if a row is added
// without a matching reported value.
inline constexpr size_t motor_event_count = 0 QLIB_MOTOR_EVENTS(QLIB_EVENT_ONE, P);
using MotorProperty = QuorbitMotorPositionControllerProperty;
} // namespace qlib
