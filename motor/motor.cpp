// QuorbitMotorPositionController: one motor position controller channel. The
// messages below are the motor's own, after the common ones; each row is one
// library call, except "setTargetPositionAsync", whose outcome arrives in its
// completion (motor_events.cpp).
#include <iterator>

#include "devobj_props.h"
#include "motor.h"
#include "motor_events.h"

namespace {

// The property rows below give just the part of a name after the class, such as TargetPosition,
// while the library spells its functions with the class in front, as in
// QuorbitMotorPositionController_setTargetPosition_async. The prefix is a bare token, not a quoted
// string, and it has to be defined before the table, where the row macros are expanded. A copy of
// this file for another channel class must change it together with the rows.
#define DEVOBJ_PREFIX QuorbitMotorPositionController

// A property has a get row, and a set row as well when a patch may change it; measured values and
// range ends, such as Position and MinDataRate, have get alone. Enumeration rows take the property
// first and its type second, which differ for IOMode and EncoderIOMode. The one row written out in
// full shows the shape: selector, handler, description, argument name. It needs its own handler
// because the outcome arrives later, through a devobj_pending report. Descriptions name other
// selectors, such as getMinDataInterval, so renaming a row means searching the texts too.
// DataInterval and DataRate are one setting: 250 ms is 4 Hz.
constexpr devobj_message motor_messages[] = {
    DEVOBJ_GET(DataInterval,
               "Replies dataInterval with the time between two data events, in milliseconds."),
    DEVOBJ_SET(DataInterval, "Sets the time between two data events, in milliseconds, from "
                             "getMinDataInterval to getMaxDataInterval. The data rate follows it."),
    DEVOBJ_GET(MinDataInterval,
               "Replies minDataInterval with the shortest data interval, in milliseconds."),
    DEVOBJ_GET(MaxDataInterval,
               "Replies maxDataInterval with the longest data interval, in milliseconds."),
    DEVOBJ_GET(DataRate, "Replies dataRate with the number of data events a second, in hertz."),
    DEVOBJ_SET(DataRate, "Sets the number of data events a second, in hertz, from getMinDataRate "
                         "to getMaxDataRate. The data interval follows it."),
    DEVOBJ_GET(MinDataRate, "Replies minDataRate with the lowest data rate, in hertz."),
    DEVOBJ_GET(MaxDataRate, "Replies maxDataRate with the highest data rate, in hertz."),
    DEVOBJ_GET(
        CurrentLimit,
        "Replies currentLimit with the current the controller lets the motor draw, in amperes."),
    DEVOBJ_SET(CurrentLimit, "Sets the current the controller lets the motor draw, in amperes, "
                             "from getMinCurrentLimit to getMaxCurrentLimit."),
    DEVOBJ_GET(MaxCurrentLimit,
               "Replies maxCurrentLimit with the highest current limit, in amperes."),
    DEVOBJ_GET(MinCurrentLimit,
               "Replies minCurrentLimit with the lowest current limit, in amperes."),
    DEVOBJ_GET(SurgeCurrentLimit, "Replies surgeCurrentLimit with the current the motor may draw "
                                  "for a short while, in amperes."),
    DEVOBJ_SET(SurgeCurrentLimit,
               "Sets the current the motor may draw for a short while, in amperes, from "
               "getMinSurgeCurrentLimit to getMaxSurgeCurrentLimit."),
    DEVOBJ_GET(MaxSurgeCurrentLimit,
               "Replies maxSurgeCurrentLimit with the highest surge current limit, in amperes."),
    DEVOBJ_GET(MinSurgeCurrentLimit,
               "Replies minSurgeCurrentLimit with the lowest surge current limit, in amperes."),
    DEVOBJ_GET(CurrentRegulatorGain,
               "Replies currentRegulatorGain with the gain of the controller's current regulator."),
    DEVOBJ_SET(CurrentRegulatorGain, "Sets the gain of the controller's current regulator, from "
                                     "getMinCurrentRegulatorGain to getMaxCurrentRegulatorGain."),
    DEVOBJ_GET(ActiveCurrentLimit,
               "Replies activeCurrentLimit with the current limit in force now, in amperes."),
    DEVOBJ_GET(DutyCycle, "Replies dutyCycle with the share of the supply the controller applies "
                          "to the motor, -1 to 1; the sign gives the direction."),
    DEVOBJ_GET(Engaged, "Replies engaged 1 while the controller drives the motor toward its "
                        "target, 0 while it is disengaged."),
    DEVOBJ_SET(Engaged,
               "1 engages the controller, which then moves the motor to the target position; 0 "
               "disengages it and holds the motor where it is. Other values are refused."),
    DEVOBJ_GET(MaxCurrentRegulatorGain,
               "Replies maxCurrentRegulatorGain with the highest current regulator gain."),
    DEVOBJ_GET(MinCurrentRegulatorGain,
               "Replies minCurrentRegulatorGain with the lowest current regulator gain."),
    DEVOBJ_GET(
        VelocityLimit,
        "Replies velocityLimit with the highest speed of a move, in position units per second."),
    DEVOBJ_SET(VelocityLimit, "Sets the highest speed of a move, in position units per second, "
                              "from getMinVelocityLimit to getMaxVelocityLimit."),
    DEVOBJ_GET(
        MinVelocityLimit,
        "Replies minVelocityLimit with the lowest velocity limit, in position units per second."),
    DEVOBJ_GET(
        MaxVelocityLimit,
        "Replies maxVelocityLimit with the highest velocity limit, in position units per second."),
    DEVOBJ_GET(MaxAcceleration, "Replies maxAcceleration with the highest acceleration, in "
                                "position units per second squared."),
    DEVOBJ_GET(MinAcceleration, "Replies minAcceleration with the lowest acceleration, in position "
                                "units per second squared."),
    DEVOBJ_GET(Acceleration, "Replies acceleration with the rate at which a move speeds up and "
                             "brakes, in position units per second squared."),
    DEVOBJ_SET(Acceleration,
               "Sets the rate at which a move speeds up and brakes, in position units per second "
               "squared, from getMinAcceleration to getMaxAcceleration."),
    DEVOBJ_GET(TargetPosition, "Replies targetPosition with the position the controller moves to."),
    DEVOBJ_SET(TargetPosition, "Sets the position to move to, in position units, from "
                               "getMinPosition to getMaxPosition. The motor moves while engaged."),
    {"setTargetPositionAsync", method_row<motor_set_target_position_async, A_FLOAT>,
     "Sets the position to move to as setTargetPosition does, without waiting for the device: the "
     "message returns at once and only a refusal is posted, when the device reports it.",
     "targetPosition"},
    DEVOBJ_GET(Position, "Replies position with the motor's present position, in position units."),
    DEVOBJ_GET(MaxPosition, "Replies maxPosition with the highest position, in position units."),
    DEVOBJ_GET(MinPosition, "Replies minPosition with the lowest position, in position units."),
    DEVOBJ_GET(EnableExpectedPosition, "Replies enableExpectedPosition 1 when the controller "
                                       "reports its expected position, 0 otherwise."),
    DEVOBJ_SET(EnableExpectedPosition,
               "1 makes the controller report the position its motion profile expects "
               "(expectedPositionChange events), 0 stops that."),
    DEVOBJ_GET(ExpectedPosition, "Replies expectedPosition with where the motion profile expects "
                                 "the motor to be now, in position units."),
    DEVOBJ_GET(
        RescaleFactor,
        "Replies rescaleFactor with the factor from the encoder's counts to position units."),
    DEVOBJ_SET(
        RescaleFactor,
        "Sets the factor from the encoder's counts to position units, so that positions, "
        "velocities and accelerations read in the patch's own units (1 counts as they come)."),
    DEVOBJ_GET_ENUM(FanMode, FanMode,
                    "Replies fanMode with the cooling fan's mode, a FanMode name."),
    DEVOBJ_SET_ENUM(FanMode, FanMode,
                    "Sets the cooling fan's mode by a FanMode name: off, on, or switched by the "
                    "controller's temperature."),
    DEVOBJ_GET(DeadBand, "Replies deadBand with the distance from the target within which the "
                         "controller stops driving, in position units."),
    DEVOBJ_SET(DeadBand, "Sets the distance from the target within which the controller stops "
                         "driving, in position units."),
    DEVOBJ_GET(Kp, "Replies kp with the proportional gain of the position loop."),
    DEVOBJ_SET(Kp, "Sets the proportional gain of the position loop."),
    DEVOBJ_GET(Kd, "Replies kd with the derivative gain of the position loop."),
    DEVOBJ_SET(
        Kd,
        "Sets the derivative gain of the position loop, which damps the approach to the target."),
    DEVOBJ_GET(Ki, "Replies ki with the integral gain of the position loop."),
    DEVOBJ_SET(Ki, "Sets the integral gain of the position loop, which removes a lasting error."),
    DEVOBJ_GET_ENUM(
        IOMode, EncoderIOMode,
        "Replies IOMode with the encoder input's electrical mode, an EncoderIOMode name."),
    DEVOBJ_SET_ENUM(IOMode, EncoderIOMode,
                    "Sets the encoder input's electrical mode by an EncoderIOMode name: push-pull, "
                    "line driver or open collector with its pull-up."),
    DEVOBJ_GET(StallVelocity, "Replies stallVelocity with the speed below which a driven motor "
                              "counts as stalled, in position units per second."),
    DEVOBJ_SET(StallVelocity,
               "Sets the speed below which a driven motor counts as stalled, in position units per "
               "second, from getMinStallVelocity to getMaxStallVelocity."),
    DEVOBJ_GET(
        MinStallVelocity,
        "Replies minStallVelocity with the lowest stall velocity, in position units per second."),
    DEVOBJ_GET(
        MaxStallVelocity,
        "Replies maxStallVelocity with the highest stall velocity, in position units per second."),
    DEVOBJ_GET(MaxFailsafeTime,
               "Replies maxFailsafeTime with the longest failsafe time, in milliseconds."),
    DEVOBJ_GET(MinFailsafeTime,
               "Replies minFailsafeTime with the shortest failsafe time, in milliseconds."),
    DEVOBJ_GET(Inductance, "Replies inductance with the motor's winding inductance, in henries."),
    DEVOBJ_SET(Inductance, "Sets the motor's winding inductance, in henries, from getMinInductance "
                           "to getMaxInductance."),
    DEVOBJ_GET(MaxInductance, "Replies maxInductance with the highest inductance, in henries."),
    DEVOBJ_GET(MinInductance, "Replies minInductance with the lowest inductance, in henries."),
    DEVOBJ_GET_ENUM(PositionType, PositionType,
                    "Replies positionType with the position sensor in use, a PositionType name."),
    DEVOBJ_SET_ENUM(PositionType, PositionType,
                    "Chooses the position sensor by a PositionType name: the encoder or the "
                    "motor's hall sensors."),
    DEVOBJ_GET(FailsafeCurrentLimit, "Replies failsafeCurrentLimit with the current limit applied "
                                     "when the failsafe trips, in amperes."),
    DEVOBJ_SET(FailsafeCurrentLimit, "Sets the current limit applied when the failsafe trips, in "
                                     "amperes, from getMinCurrentLimit to getMaxCurrentLimit."),
    DEVOBJ_GET(FailsafeBrakingEnabled,
               "Replies failsafeBrakingEnabled 1 when the controller brakes the motor as the "
               "failsafe trips, 0 when it lets it coast."),
    DEVOBJ_SET(FailsafeBrakingEnabled,
               "1 makes the controller brake the motor as the failsafe trips, 0 lets it coast."),
    DEVOBJ_GET(NormalizePID, "Replies normalizePID 1 when the controller normalizes its PID gains, "
                             "0 when it uses them as given."),
    DEVOBJ_SET(NormalizePID,
               "1 makes the controller normalize its PID gains, 0 makes it use them as given."),
};

} // namespace

// This defines the motor_channel_type that motor.h declares, and it stands outside the unnamed
// namespace because motor_main.cpp and motor_docs.cpp call it from other files. It ties the
// message table to motor_after_open, which needs an opened handle: it installs the three event
// handlers on x->handle and gives them x->link as context. The handlers cast that context back to
// devobj_link, so the two must change together. From then on an event reaches the outlet only
// while the object is started. The last argument is an optional entry that the motor leaves empty.
DEVOBJ_CHANNEL_TYPE(motor_channel_type, motor_messages, motor_after_open, nullptr)
