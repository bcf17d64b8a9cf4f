// QuorbitMotorPositionController: one motor position controller channel. The
// messages below are the motor's own, after the common ones; each row is one
// library call, except "setTargetPositionAsync", whose outcome arrives in its
// completion (motor_events.cpp).
#include <iterator>

#include "devobj_props.h"
#include "motor.h"
#include "motor_events.h"

namespace {

// clang-format off
constexpr devobj_message motor_messages[] = {
    DEVOBJ_GET_SET(QuorbitMotorPositionController, DataInterval, unsigned_value, unsigned_arg, "Replies dataInterval with the time between two data events, in milliseconds.", "Sets the time between two data events, in milliseconds (20 to 60000 here; see getMinDataInterval and getMaxDataInterval). The data rate follows it."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinDataInterval, unsigned_value, "Replies minDataInterval with the shortest data interval, in milliseconds."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxDataInterval, unsigned_value, "Replies maxDataInterval with the longest data interval, in milliseconds."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, DataRate, float_value, float_arg, "Replies dataRate with the number of data events a second, in hertz.", "Sets the number of data events a second, in hertz (about 0.017 to 50 here); the data interval follows it."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinDataRate, float_value, "Replies minDataRate with the lowest data rate, in hertz."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxDataRate, float_value, "Replies maxDataRate with the highest data rate, in hertz."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, CurrentLimit, float_value, float_arg, "Replies currentLimit with the current the controller lets the motor draw, in amperes.", "Sets the current the controller lets the motor draw, in amperes (0.5 to 25 here; see getMinCurrentLimit and getMaxCurrentLimit)."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxCurrentLimit, float_value, "Replies maxCurrentLimit with the highest current limit, in amperes."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinCurrentLimit, float_value, "Replies minCurrentLimit with the lowest current limit, in amperes."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, SurgeCurrentLimit, float_value, float_arg, "Replies surgeCurrentLimit with the current the motor may draw for a short while, in amperes.", "Sets the current the motor may draw for a short while, in amperes (0.5 to 25 here)."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxSurgeCurrentLimit, float_value, "Replies maxSurgeCurrentLimit with the highest surge current limit, in amperes."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinSurgeCurrentLimit, float_value, "Replies minSurgeCurrentLimit with the lowest surge current limit, in amperes."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, CurrentRegulatorGain, float_value, float_arg, "Replies currentRegulatorGain with the gain of the controller's current regulator.", "Sets the gain of the controller's current regulator (1 to 100 here)."),
    DEVOBJ_GET(QuorbitMotorPositionController, ActiveCurrentLimit, float_value, "Replies activeCurrentLimit with the current limit in force now, in amperes."),
    DEVOBJ_GET(QuorbitMotorPositionController, DutyCycle, float_value, "Replies dutyCycle with the share of the supply the controller applies to the motor, -1 to 1; the sign gives the direction."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, Engaged, signed_value, long_arg, "Replies engaged 1 while the controller drives the motor toward its target, 0 while it is disengaged.", "1 engages the controller, which then moves the motor to the target position; 0 disengages it and holds the motor where it is. Other values are refused."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxCurrentRegulatorGain, float_value, "Replies maxCurrentRegulatorGain with the highest current regulator gain."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinCurrentRegulatorGain, float_value, "Replies minCurrentRegulatorGain with the lowest current regulator gain."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, VelocityLimit, float_value, float_arg, "Replies velocityLimit with the highest speed of a move, in position units per second.", "Sets the highest speed of a move, in position units per second (0 to 10000 here; see getMinVelocityLimit and getMaxVelocityLimit)."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinVelocityLimit, float_value, "Replies minVelocityLimit with the lowest velocity limit, in position units per second."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxVelocityLimit, float_value, "Replies maxVelocityLimit with the highest velocity limit, in position units per second."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxAcceleration, float_value, "Replies maxAcceleration with the highest acceleration, in position units per second squared."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinAcceleration, float_value, "Replies minAcceleration with the lowest acceleration, in position units per second squared."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, Acceleration, float_value, float_arg, "Replies acceleration with the rate at which a move speeds up and brakes, in position units per second squared.", "Sets the rate at which a move speeds up and brakes, in position units per second squared (10 to 100000 here)."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, TargetPosition, float_value, float_arg, "Replies targetPosition with the position the controller moves to.", "Sets the position to move to, in position units (-1000000 to 1000000 here; see getMinPosition and getMaxPosition). The motor moves while engaged."),
    {"setTargetPositionAsync", method_row<motor_set_target_position_async, A_FLOAT>, "Sets the position to move to as setTargetPosition does, without waiting for the device: the message returns at once and only a refusal is posted, when the device reports it.", "targetPosition"},
    DEVOBJ_GET(QuorbitMotorPositionController, Position, float_value, "Replies position with the motor's present position, in position units."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxPosition, float_value, "Replies maxPosition with the highest position, in position units."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinPosition, float_value, "Replies minPosition with the lowest position, in position units."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, EnableExpectedPosition, signed_value, long_arg, "Replies enableExpectedPosition 1 when the controller reports its expected position, 0 otherwise.", "1 makes the controller report the position its motion profile expects (expectedPositionChange events), 0 stops that."),
    DEVOBJ_GET(QuorbitMotorPositionController, ExpectedPosition, float_value, "Replies expectedPosition with where the motion profile expects the motor to be now, in position units."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, RescaleFactor, float_value, float_arg, "Replies rescaleFactor with the factor from the encoder's counts to position units.", "Sets the factor from the encoder's counts to position units, so that positions, velocities and accelerations read in the patch's own units (1 counts as they come)."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, FanMode, enum_value<"FanMode">, enum_arg, "Replies fanMode with the cooling fan's mode, a FanMode name.", "Sets the cooling fan's mode by a FanMode name: off, on, or switched by the controller's temperature."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, DeadBand, float_value, float_arg, "Replies deadBand with the distance from the target within which the controller stops driving, in position units.", "Sets the distance from the target within which the controller stops driving, in position units."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, Kp, float_value, float_arg, "Replies kp with the proportional gain of the position loop.", "Sets the proportional gain of the position loop."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, Kd, float_value, float_arg, "Replies kd with the derivative gain of the position loop.", "Sets the derivative gain of the position loop, which damps the approach to the target."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, Ki, float_value, float_arg, "Replies ki with the integral gain of the position loop.", "Sets the integral gain of the position loop, which removes a lasting error."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, IOMode, enum_value<"EncoderIOMode">, enum_arg, "Replies IOMode with the encoder input's electrical mode, an EncoderIOMode name.", "Sets the encoder input's electrical mode by an EncoderIOMode name: push-pull, line driver or open collector with its pull-up."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, StallVelocity, float_value, float_arg, "Replies stallVelocity with the speed below which a driven motor counts as stalled, in position units per second.", "Sets the speed below which a driven motor counts as stalled, in position units per second (0 to 10000 here)."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinStallVelocity, float_value, "Replies minStallVelocity with the lowest stall velocity, in position units per second."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxStallVelocity, float_value, "Replies maxStallVelocity with the highest stall velocity, in position units per second."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxFailsafeTime, unsigned_value, "Replies maxFailsafeTime with the longest failsafe time, in milliseconds."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinFailsafeTime, unsigned_value, "Replies minFailsafeTime with the shortest failsafe time, in milliseconds."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, Inductance, float_value, float_arg, "Replies inductance with the motor's winding inductance, in henries.", "Sets the motor's winding inductance, in henries (0.00001 to 0.01 here)."),
    DEVOBJ_GET(QuorbitMotorPositionController, MaxInductance, float_value, "Replies maxInductance with the highest inductance, in henries."),
    DEVOBJ_GET(QuorbitMotorPositionController, MinInductance, float_value, "Replies minInductance with the lowest inductance, in henries."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, PositionType, enum_value<"PositionType">, enum_arg, "Replies positionType with the position sensor in use, a PositionType name.", "Chooses the position sensor by a PositionType name: the encoder or the motor's hall sensors."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, FailsafeCurrentLimit, float_value, float_arg, "Replies failsafeCurrentLimit with the current limit applied when the failsafe trips, in amperes.", "Sets the current limit applied when the failsafe trips, in amperes (0.5 to 25 here)."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, FailsafeBrakingEnabled, signed_value, long_arg, "Replies failsafeBrakingEnabled 1 when the controller brakes the motor as the failsafe trips, 0 when it lets it coast.", "1 makes the controller brake the motor as the failsafe trips, 0 lets it coast."),
    DEVOBJ_GET_SET(QuorbitMotorPositionController, NormalizePID, signed_value, long_arg, "Replies normalizePID 1 when the controller normalizes its PID gains, 0 when it uses them as given.", "1 makes the controller normalize its PID gains, 0 makes it use them as given."),
};
// clang-format on

static_assert(std::size(motor_messages) == 73);

const devobj_channel_type motor_type = {
    "QuorbitMotorPositionController", QuorbitMotorPositionController_create,
    QuorbitMotorPositionController_delete, motor_messages, motor_after_open};

} // namespace

const devobj_channel_type& motor_channel_type() {
    return motor_type;
}
