// The motor position controller's properties and events: one row each
// (property_rows.h says what the columns are). The hooks are the motion
// model's (model_motor.cpp).
#pragma once

#include "common_table.h"

namespace qlib {

// What the model makes of a new value, with the lock held.
void motor_data_interval_set(ChannelAccess& a); // the rate follows; the next report moves
void motor_data_rate_set(ChannelAccess& a);     // the interval follows
void motor_current_limit_set(ChannelAccess& a); // the active current limit follows
void motor_engaged_set(ChannelAccess& a);       // engaged moves, disengaged holds
void motor_limits_set(ChannelAccess& a);        // a running move is replanned
void motor_target_set(ChannelAccess& a);        // an engaged motor moves

} // namespace qlib

// clang-format off
#define QLIB_MOTOR_ROWS(row, P)                                                                    \
    row(P, DataInterval, uint32_t, 100, get_set, bounds(MinDataInterval, MaxDataInterval),         \
        motor_data_interval_set)                                                                   \
    row(P, MinDataInterval, uint32_t, 20, get, unbounded, no_hook)                                 \
    row(P, MaxDataInterval, uint32_t, 60000, get, unbounded, no_hook)                              \
    row(P, DataRate, double, 10, get_set, bounds(MinDataRate, MaxDataRate), motor_data_rate_set)   \
    row(P, MinDataRate, double, 1000.0 / 60000, get, unbounded, no_hook)                           \
    row(P, MaxDataRate, double, 50, get, unbounded, no_hook)                                       \
    row(P, CurrentLimit, double, 2, get_set, bounds(MinCurrentLimit, MaxCurrentLimit),             \
        motor_current_limit_set)                                                                   \
    row(P, MinCurrentLimit, double, 0.5, get, unbounded, no_hook)                                  \
    row(P, MaxCurrentLimit, double, 25, get, unbounded, no_hook)                                   \
    row(P, SurgeCurrentLimit, double, 5, get_set,                                                  \
        bounds(MinSurgeCurrentLimit, MaxSurgeCurrentLimit), no_hook)                               \
    row(P, MinSurgeCurrentLimit, double, 0.5, get, unbounded, no_hook)                             \
    row(P, MaxSurgeCurrentLimit, double, 25, get, unbounded, no_hook)                              \
    row(P, CurrentRegulatorGain, double, 10, get_set,                                              \
        bounds(MinCurrentRegulatorGain, MaxCurrentRegulatorGain), no_hook)                         \
    row(P, MinCurrentRegulatorGain, double, 1, get, unbounded, no_hook)                            \
    row(P, MaxCurrentRegulatorGain, double, 100, get, unbounded, no_hook)                          \
    row(P, ActiveCurrentLimit, double, 2, get, unbounded, no_hook)                                 \
    row(P, DutyCycle, double, 0, get, unbounded, no_hook)                                          \
    row(P, Engaged, yes_no, 0, get_set, unbounded, motor_engaged_set)                              \
    row(P, VelocityLimit, double, 1000, get_set, bounds(MinVelocityLimit, MaxVelocityLimit),       \
        motor_limits_set)                                                                          \
    row(P, MinVelocityLimit, double, 0, get, unbounded, no_hook)                                   \
    row(P, MaxVelocityLimit, double, 10000, get, unbounded, no_hook)                               \
    row(P, Acceleration, double, 2000, get_set, bounds(MinAcceleration, MaxAcceleration),          \
        motor_limits_set)                                                                          \
    row(P, MinAcceleration, double, 10, get, unbounded, no_hook)                                   \
    row(P, MaxAcceleration, double, 100000, get, unbounded, no_hook)                               \
    row(P, TargetPosition, double, 0, get_set, bounds(MinPosition, MaxPosition),                   \
        motor_target_set)                                                                          \
    row(P, Position, double, 0, get, unbounded, no_hook)                                           \
    row(P, MinPosition, double, -1000000, get, unbounded, no_hook)                                 \
    row(P, MaxPosition, double, 1000000, get, unbounded, no_hook)                                  \
    row(P, EnableExpectedPosition, yes_no, 0, get_set, unbounded, no_hook)                         \
    row(P, ExpectedPosition, double, 0, get, unbounded, no_hook)                                   \
    row(P, RescaleFactor, double, 1, get_set, unbounded, no_hook)                                  \
    row(P, FanMode, Quorbit_FanMode, FAN_MODE_AUTO, get_set, unbounded, no_hook)                   \
    row(P, DeadBand, double, 0, get_set, unbounded, no_hook)                                       \
    row(P, Kp, double, 50, get_set, unbounded, no_hook)                                            \
    row(P, Kd, double, 0.5, get_set, unbounded, no_hook)                                           \
    row(P, Ki, double, 5, get_set, unbounded, no_hook)                                             \
    row(P, IOMode, Quorbit_EncoderIOMode, ENCODER_IO_MODE_PUSH_PULL, get_set, unbounded, no_hook)  \
    row(P, StallVelocity, double, 100, get_set, bounds(MinStallVelocity, MaxStallVelocity),        \
        no_hook)                                                                                   \
    row(P, MinStallVelocity, double, 0, get, unbounded, no_hook)                                   \
    row(P, MaxStallVelocity, double, 10000, get, unbounded, no_hook)                               \
    row(P, MinFailsafeTime, uint32_t, 500, get, unbounded, no_hook)                                \
    row(P, MaxFailsafeTime, uint32_t, 30000, get, unbounded, no_hook)                              \
    row(P, Inductance, double, 0.0001, get_set, bounds(MinInductance, MaxInductance), no_hook)     \
    row(P, MinInductance, double, 0.00001, get, unbounded, no_hook)                                \
    row(P, MaxInductance, double, 0.01, get, unbounded, no_hook)                                   \
    row(P, PositionType, Quorbit_PositionType, POSITION_TYPE_ENCODER, get_set, unbounded, no_hook) \
    row(P, FailsafeCurrentLimit, double, 1, get_set, bounds(MinCurrentLimit, MaxCurrentLimit),     \
        no_hook)                                                                                   \
    row(P, FailsafeBrakingEnabled, yes_no, 0, get_set, unbounded, no_hook)                         \
    row(P, NormalizePID, yes_no, 0, get_set, unbounded, no_hook)

// The three events, in the order a report fires them, and the property each
// reports.
#define QLIB_MOTOR_EVENTS(event, P)                                                                \
    event(P, PositionChange, Position)                                                             \
    event(P, ExpectedPositionChange, ExpectedPosition)                                             \
    event(P, DutyCycleUpdate, DutyCycle)
// clang-format on

QLIB_PROPERTY_SLOTS(QuorbitMotorPositionController, QLIB_MOTOR_ROWS, common_property_count)

namespace qlib {
extern const std::span<const EventRow> QuorbitMotorPositionController_events;
using MotorProperty = QuorbitMotorPositionControllerProperty;
} // namespace qlib
