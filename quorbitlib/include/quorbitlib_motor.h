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

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Properties -------------------------------------------------------- */

/* The data interval and the data rate are two views of one setting: setting
 * either sets the other (rate = 1000 / interval). Setting the current limit
 * sets the active current limit. Setting the target position, the velocity
 * limit or the acceleration while engaged replans the move from where the
 * motor is and how fast it goes. */
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getDataInterval(QuorbitHandle ch, uint32_t* dataInterval);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setDataInterval(QuorbitHandle ch,
                                                                             uint32_t dataInterval);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinDataInterval(QuorbitHandle ch, uint32_t* minDataInterval);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxDataInterval(QuorbitHandle ch, uint32_t* maxDataInterval);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getDataRate(QuorbitHandle ch,
                                                                         double* dataRate);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setDataRate(QuorbitHandle ch,
                                                                         double dataRate);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinDataRate(QuorbitHandle ch,
                                                                            double* minDataRate);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxDataRate(QuorbitHandle ch,
                                                                            double* maxDataRate);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getCurrentLimit(QuorbitHandle ch,
                                                                             double* currentLimit);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setCurrentLimit(QuorbitHandle ch,
                                                                             double currentLimit);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxCurrentLimit(QuorbitHandle ch, double* maxCurrentLimit);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinCurrentLimit(QuorbitHandle ch, double* minCurrentLimit);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getSurgeCurrentLimit(QuorbitHandle ch, double* surgeCurrentLimit);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_setSurgeCurrentLimit(QuorbitHandle ch, double surgeCurrentLimit);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxSurgeCurrentLimit(
    QuorbitHandle ch, double* maxSurgeCurrentLimit);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinSurgeCurrentLimit(
    QuorbitHandle ch, double* minSurgeCurrentLimit);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getCurrentRegulatorGain(
    QuorbitHandle ch, double* currentRegulatorGain);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setCurrentRegulatorGain(
    QuorbitHandle ch, double currentRegulatorGain);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getActiveCurrentLimit(QuorbitHandle ch, double* activeCurrentLimit);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getDutyCycle(QuorbitHandle ch,
                                                                          double* dutyCycle);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getEngaged(QuorbitHandle ch,
                                                                        int32_t* engaged);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setEngaged(QuorbitHandle ch,
                                                                        int32_t engaged);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxCurrentRegulatorGain(
    QuorbitHandle ch, double* maxCurrentRegulatorGain);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinCurrentRegulatorGain(
    QuorbitHandle ch, double* minCurrentRegulatorGain);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getVelocityLimit(QuorbitHandle ch, double* velocityLimit);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setVelocityLimit(QuorbitHandle ch,
                                                                              double velocityLimit);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinVelocityLimit(QuorbitHandle ch, double* minVelocityLimit);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxVelocityLimit(QuorbitHandle ch, double* maxVelocityLimit);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxAcceleration(QuorbitHandle ch, double* maxAcceleration);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinAcceleration(QuorbitHandle ch, double* minAcceleration);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getAcceleration(QuorbitHandle ch,
                                                                             double* acceleration);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setAcceleration(QuorbitHandle ch,
                                                                             double acceleration);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getTargetPosition(QuorbitHandle ch, double* targetPosition);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_setTargetPosition(QuorbitHandle ch, double targetPosition);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getPosition(QuorbitHandle ch,
                                                                         double* position);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxPosition(QuorbitHandle ch,
                                                                            double* maxPosition);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinPosition(QuorbitHandle ch,
                                                                            double* minPosition);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getEnableExpectedPosition(
    QuorbitHandle ch, int32_t* enableExpectedPosition);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setEnableExpectedPosition(
    QuorbitHandle ch, int32_t enableExpectedPosition);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getExpectedPosition(QuorbitHandle ch, double* expectedPosition);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getRescaleFactor(QuorbitHandle ch, double* rescaleFactor);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setRescaleFactor(QuorbitHandle ch,
                                                                              double rescaleFactor);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getFanMode(QuorbitHandle ch,
                                                                        Quorbit_FanMode* fanMode);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setFanMode(QuorbitHandle ch,
                                                                        Quorbit_FanMode fanMode);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getDeadBand(QuorbitHandle ch,
                                                                         double* deadBand);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setDeadBand(QuorbitHandle ch,
                                                                         double deadBand);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getKp(QuorbitHandle ch, double* kp);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setKp(QuorbitHandle ch, double kp);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getKd(QuorbitHandle ch, double* kd);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setKd(QuorbitHandle ch, double kd);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getKi(QuorbitHandle ch, double* ki);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setKi(QuorbitHandle ch, double ki);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getIOMode(QuorbitHandle ch,
                                                                       Quorbit_EncoderIOMode* mode);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setIOMode(QuorbitHandle ch,
                                                                       Quorbit_EncoderIOMode mode);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getStallVelocity(QuorbitHandle ch, double* stallVelocity);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setStallVelocity(QuorbitHandle ch,
                                                                              double stallVelocity);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinStallVelocity(QuorbitHandle ch, double* minStallVelocity);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxStallVelocity(QuorbitHandle ch, double* maxStallVelocity);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxFailsafeTime(QuorbitHandle ch, uint32_t* maxFailsafeTime);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinFailsafeTime(QuorbitHandle ch, uint32_t* minFailsafeTime);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getInductance(QuorbitHandle ch,
                                                                           double* inductance);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setInductance(QuorbitHandle ch,
                                                                           double inductance);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxInductance(QuorbitHandle ch, double* maxInductance);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinInductance(QuorbitHandle ch, double* minInductance);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getPositionType(
    QuorbitHandle ch, Quorbit_PositionType* positionType);
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_setPositionType(QuorbitHandle ch, Quorbit_PositionType positionType);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getFailsafeCurrentLimit(
    QuorbitHandle ch, double* failsafeCurrentLimit);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setFailsafeCurrentLimit(
    QuorbitHandle ch, double failsafeCurrentLimit);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getFailsafeBrakingEnabled(
    QuorbitHandle ch, int32_t* failsafeBrakingEnabled);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setFailsafeBrakingEnabled(
    QuorbitHandle ch, int32_t failsafeBrakingEnabled);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getNormalizePID(QuorbitHandle ch,
                                                                             int32_t* normalizePID);
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setNormalizePID(QuorbitHandle ch,
                                                                             int32_t normalizePID);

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

#ifdef __cplusplus
}
#endif

#endif
