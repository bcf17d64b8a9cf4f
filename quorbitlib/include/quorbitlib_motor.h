/* quorbitlib: the functions of the motor position controller channel type. Included by
 * quorbitlib.h, and complete on its own: it includes that header for the
 * common types.
 *
 * Positions, velocities and accelerations are in the channel's position units
 * (per second, per second squared); currents in amperes, inductance in henries,
 * times and intervals in milliseconds, the data rate in hertz. Setters refuse a
 * value outside the channel's minimum and maximum (QUORBIT_EOUTOFRANGE) and a
 * name that is no value of its enumeration (QUORBIT_EUNKNOWNVAL). Every call
 * but the handler installers needs an attached device (QUORBIT_ENOTATTACHED).
 *
 * Motion: while engaged, the controller moves toward the target position on a
 * trapezoidal profile, accelerating at the acceleration up to the velocity
 * limit and braking to stop at the target. The expected position is where the
 * profile is; the position trails it by the following error velocity / Kp;
 * the duty cycle is the velocity over the maximum velocity limit, from -1 to
 * 1. While a move runs, the three events report every data interval each
 * value that changed since the last report, in the order PositionChange,
 * ExpectedPositionChange, DutyCycleUpdate. Disengaging stops the motion where
 * it is; closing the channel, a detach or deleting the handle stops it and
 * disengages the controller. A target set while disengaged is where the
 * controller goes once engaged; one within the dead band of a motor at rest
 * does not move it. */
#ifndef QUORBITLIB_MOTOR_H
#define QUORBITLIB_MOTOR_H

#include "quorbitlib.h"

QUORBIT_BEGIN_C

QUORBIT_CHANNEL_TYPE(QuorbitMotorPositionController)

/* ---- Properties -------------------------------------------------------- */

/* The data interval and the data rate are two views of one setting: setting
 * either sets the other (rate = 1000 / interval). Setting the current limit
 * sets the active current limit. Setting the target position, the velocity
 * limit or the acceleration while engaged replans the move from where the
 * motor is and how fast it goes. */
QUORBIT_GET_SET(QuorbitMotorPositionController, DataInterval, uint32_t)
QUORBIT_GET(QuorbitMotorPositionController, MinDataInterval, uint32_t)
QUORBIT_GET(QuorbitMotorPositionController, MaxDataInterval, uint32_t)
QUORBIT_GET_SET(QuorbitMotorPositionController, DataRate, double)
QUORBIT_GET(QuorbitMotorPositionController, MinDataRate, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxDataRate, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, CurrentLimit, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxCurrentLimit, double)
QUORBIT_GET(QuorbitMotorPositionController, MinCurrentLimit, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, SurgeCurrentLimit, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxSurgeCurrentLimit, double)
QUORBIT_GET(QuorbitMotorPositionController, MinSurgeCurrentLimit, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, CurrentRegulatorGain, double)
QUORBIT_GET(QuorbitMotorPositionController, ActiveCurrentLimit, double)
QUORBIT_GET(QuorbitMotorPositionController, DutyCycle, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, Engaged, int32_t)
QUORBIT_GET(QuorbitMotorPositionController, MaxCurrentRegulatorGain, double)
QUORBIT_GET(QuorbitMotorPositionController, MinCurrentRegulatorGain, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, VelocityLimit, double)
QUORBIT_GET(QuorbitMotorPositionController, MinVelocityLimit, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxVelocityLimit, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxAcceleration, double)
QUORBIT_GET(QuorbitMotorPositionController, MinAcceleration, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, Acceleration, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, TargetPosition, double)
QUORBIT_GET(QuorbitMotorPositionController, Position, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxPosition, double)
QUORBIT_GET(QuorbitMotorPositionController, MinPosition, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, EnableExpectedPosition, int32_t)
QUORBIT_GET(QuorbitMotorPositionController, ExpectedPosition, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, RescaleFactor, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, FanMode, Quorbit_FanMode)
QUORBIT_GET_SET(QuorbitMotorPositionController, DeadBand, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, Kp, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, Kd, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, Ki, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, IOMode, Quorbit_EncoderIOMode)
QUORBIT_GET_SET(QuorbitMotorPositionController, StallVelocity, double)
QUORBIT_GET(QuorbitMotorPositionController, MinStallVelocity, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxStallVelocity, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxFailsafeTime, uint32_t)
QUORBIT_GET(QuorbitMotorPositionController, MinFailsafeTime, uint32_t)
QUORBIT_GET_SET(QuorbitMotorPositionController, Inductance, double)
QUORBIT_GET(QuorbitMotorPositionController, MaxInductance, double)
QUORBIT_GET(QuorbitMotorPositionController, MinInductance, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, PositionType, Quorbit_PositionType)
QUORBIT_GET_SET(QuorbitMotorPositionController, FailsafeCurrentLimit, double)
QUORBIT_GET_SET(QuorbitMotorPositionController, FailsafeBrakingEnabled, int32_t)
QUORBIT_GET_SET(QuorbitMotorPositionController, NormalizePID, int32_t)

/* ---- Asynchronous target position -------------------------------------- */

/* Hands the target to the controller and returns at once. The controller takes
 * it on the library thread, as setTargetPosition does, and then calls fn once
 * with the result: QUORBIT_OK when it took the target (the move itself goes
 * on, reported by the events), else the refusal's code with its detail as that
 * thread's last error (a target outside MinPosition to MaxPosition, a channel
 * not attached). Only a handle that is NULL or not live is refused at once,
 * without a completion. A NULL fn: the target is taken without a completion.
 * Deleting the handle cancels the completions that have not run yet. */
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setTargetPosition_async(
    QuorbitHandle ch, double targetPosition, Quorbit_AsyncCallback fn, void* ctx);

/* ---- Events -------------------------------------------------------------- */

/* Installs (fn NULL: removes) the handler of one channel event; it runs on the
 * library thread with the new value. */
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setOnPositionChangeHandler(
    QuorbitHandle ch, Quorbit_OnValueCallback fn, void* ctx);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setOnExpectedPositionChangeHandler(
    QuorbitHandle ch, Quorbit_OnValueCallback fn, void* ctx);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setOnDutyCycleUpdateHandler(
    QuorbitHandle ch, Quorbit_OnValueCallback fn, void* ctx);

QUORBIT_END_C

#endif
