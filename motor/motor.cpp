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
    {"getDataInterval",
     property_get<QuorbitMotorPositionController_getDataInterval, unsigned_value>,
     "Replies dataInterval with the time between two data events, in milliseconds."},
    {"setDataInterval",
     property_set<QuorbitMotorPositionController_setDataInterval, unsigned_arg>,
     "Sets the time between two data events, in milliseconds (20 to 60000 here; see "
     "getMinDataInterval and getMaxDataInterval). The data rate follows it."},
    {"getMinDataInterval",
     property_get<QuorbitMotorPositionController_getMinDataInterval, unsigned_value>,
     "Replies minDataInterval with the shortest data interval, in milliseconds."},
    {"getMaxDataInterval",
     property_get<QuorbitMotorPositionController_getMaxDataInterval, unsigned_value>,
     "Replies maxDataInterval with the longest data interval, in milliseconds."},
    {"getDataRate",
     property_get<QuorbitMotorPositionController_getDataRate, float_value>,
     "Replies dataRate with the number of data events a second, in hertz."},
    {"setDataRate",
     property_set<QuorbitMotorPositionController_setDataRate, float_arg>,
     "Sets the number of data events a second, in hertz (about 0.017 to 50 here); the data "
     "interval follows it."},
    {"getMinDataRate",
     property_get<QuorbitMotorPositionController_getMinDataRate, float_value>,
     "Replies minDataRate with the lowest data rate, in hertz."},
    {"getMaxDataRate",
     property_get<QuorbitMotorPositionController_getMaxDataRate, float_value>,
     "Replies maxDataRate with the highest data rate, in hertz."},
    {"getCurrentLimit",
     property_get<QuorbitMotorPositionController_getCurrentLimit, float_value>,
     "Replies currentLimit with the current the controller lets the motor draw, in amperes."},
    {"setCurrentLimit",
     property_set<QuorbitMotorPositionController_setCurrentLimit, float_arg>,
     "Sets the current the controller lets the motor draw, in amperes (0.5 to 25 here; see "
     "getMinCurrentLimit and getMaxCurrentLimit)."},
    {"getMaxCurrentLimit",
     property_get<QuorbitMotorPositionController_getMaxCurrentLimit, float_value>,
     "Replies maxCurrentLimit with the highest current limit, in amperes."},
    {"getMinCurrentLimit",
     property_get<QuorbitMotorPositionController_getMinCurrentLimit, float_value>,
     "Replies minCurrentLimit with the lowest current limit, in amperes."},
    {"getSurgeCurrentLimit",
     property_get<QuorbitMotorPositionController_getSurgeCurrentLimit, float_value>,
     "Replies surgeCurrentLimit with the current the motor may draw for a short while, in "
     "amperes."},
    {"setSurgeCurrentLimit",
     property_set<QuorbitMotorPositionController_setSurgeCurrentLimit, float_arg>,
     "Sets the current the motor may draw for a short while, in amperes (0.5 to 25 here)."},
    {"getMaxSurgeCurrentLimit",
     property_get<QuorbitMotorPositionController_getMaxSurgeCurrentLimit, float_value>,
     "Replies maxSurgeCurrentLimit with the highest surge current limit, in amperes."},
    {"getMinSurgeCurrentLimit",
     property_get<QuorbitMotorPositionController_getMinSurgeCurrentLimit, float_value>,
     "Replies minSurgeCurrentLimit with the lowest surge current limit, in amperes."},
    {"getCurrentRegulatorGain",
     property_get<QuorbitMotorPositionController_getCurrentRegulatorGain, float_value>,
     "Replies currentRegulatorGain with the gain of the controller's current regulator."},
    {"setCurrentRegulatorGain",
     property_set<QuorbitMotorPositionController_setCurrentRegulatorGain, float_arg>,
     "Sets the gain of the controller's current regulator (1 to 100 here)."},
    {"getActiveCurrentLimit",
     property_get<QuorbitMotorPositionController_getActiveCurrentLimit, float_value>,
     "Replies activeCurrentLimit with the current limit in force now, in amperes."},
    {"getDutyCycle",
     property_get<QuorbitMotorPositionController_getDutyCycle, float_value>,
     "Replies dutyCycle with the share of the supply the controller applies to the motor, -1 to "
     "1; the sign gives the direction."},
    {"getEngaged",
     property_get<QuorbitMotorPositionController_getEngaged, signed_value>,
     "Replies engaged 1 while the controller drives the motor toward its target, 0 while it is "
     "disengaged."},
    {"setEngaged",
     property_set<QuorbitMotorPositionController_setEngaged, long_arg>,
     "1 engages the controller, which then moves the motor to the target position; 0 disengages "
     "it and holds the motor where it is. Other values are refused."},
    {"getMaxCurrentRegulatorGain",
     property_get<QuorbitMotorPositionController_getMaxCurrentRegulatorGain, float_value>,
     "Replies maxCurrentRegulatorGain with the highest current regulator gain."},
    {"getMinCurrentRegulatorGain",
     property_get<QuorbitMotorPositionController_getMinCurrentRegulatorGain, float_value>,
     "Replies minCurrentRegulatorGain with the lowest current regulator gain."},
    {"getVelocityLimit",
     property_get<QuorbitMotorPositionController_getVelocityLimit, float_value>,
     "Replies velocityLimit with the highest speed of a move, in position units per second."},
    {"setVelocityLimit",
     property_set<QuorbitMotorPositionController_setVelocityLimit, float_arg>,
     "Sets the highest speed of a move, in position units per second (0 to 10000 here; see "
     "getMinVelocityLimit and getMaxVelocityLimit)."},
    {"getMinVelocityLimit",
     property_get<QuorbitMotorPositionController_getMinVelocityLimit, float_value>,
     "Replies minVelocityLimit with the lowest velocity limit, in position units per second."},
    {"getMaxVelocityLimit",
     property_get<QuorbitMotorPositionController_getMaxVelocityLimit, float_value>,
     "Replies maxVelocityLimit with the highest velocity limit, in position units per second."},
    {"getMaxAcceleration",
     property_get<QuorbitMotorPositionController_getMaxAcceleration, float_value>,
     "Replies maxAcceleration with the highest acceleration, in position units per second "
     "squared."},
    {"getMinAcceleration",
     property_get<QuorbitMotorPositionController_getMinAcceleration, float_value>,
     "Replies minAcceleration with the lowest acceleration, in position units per second squared."},
    {"getAcceleration",
     property_get<QuorbitMotorPositionController_getAcceleration, float_value>,
     "Replies acceleration with the rate at which a move speeds up and brakes, in position units "
     "per second squared."},
    {"setAcceleration",
     property_set<QuorbitMotorPositionController_setAcceleration, float_arg>,
     "Sets the rate at which a move speeds up and brakes, in position units per second squared "
     "(10 to 100000 here)."},
    {"getTargetPosition",
     property_get<QuorbitMotorPositionController_getTargetPosition, float_value>,
     "Replies targetPosition with the position the controller moves to."},
    {"setTargetPosition",
     property_set<QuorbitMotorPositionController_setTargetPosition, float_arg>,
     "Sets the position to move to, in position units (-1000000 to 1000000 here; see "
     "getMinPosition and getMaxPosition). The motor moves while engaged."},
    {"setTargetPositionAsync",
     method_row<motor_set_target_position_async, A_FLOAT>,
     "Sets the position to move to as setTargetPosition does, without waiting for the device: the "
     "message returns at once and only a refusal is posted, when the device reports it.",
     "targetPosition"},
    {"getPosition",
     property_get<QuorbitMotorPositionController_getPosition, float_value>,
     "Replies position with the motor's present position, in position units."},
    {"getMaxPosition",
     property_get<QuorbitMotorPositionController_getMaxPosition, float_value>,
     "Replies maxPosition with the highest position, in position units."},
    {"getMinPosition",
     property_get<QuorbitMotorPositionController_getMinPosition, float_value>,
     "Replies minPosition with the lowest position, in position units."},
    {"getEnableExpectedPosition",
     property_get<QuorbitMotorPositionController_getEnableExpectedPosition, signed_value>,
     "Replies enableExpectedPosition 1 when the controller reports its expected position, 0 "
     "otherwise."},
    {"setEnableExpectedPosition",
     property_set<QuorbitMotorPositionController_setEnableExpectedPosition, long_arg>,
     "1 makes the controller report the position its motion profile expects "
     "(expectedPositionChange events), 0 stops that."},
    {"getExpectedPosition",
     property_get<QuorbitMotorPositionController_getExpectedPosition, float_value>,
     "Replies expectedPosition with where the motion profile expects the motor to be now, in "
     "position units."},
    {"getRescaleFactor",
     property_get<QuorbitMotorPositionController_getRescaleFactor, float_value>,
     "Replies rescaleFactor with the factor from the encoder's counts to position units."},
    {"setRescaleFactor",
     property_set<QuorbitMotorPositionController_setRescaleFactor, float_arg>,
     "Sets the factor from the encoder's counts to position units, so that positions, velocities "
     "and accelerations read in the patch's own units (1 counts as they come)."},
    {"getFanMode",
     property_get<QuorbitMotorPositionController_getFanMode, enum_value<"FanMode">>,
     "Replies fanMode with the cooling fan's mode, a FanMode name."},
    {"setFanMode",
     property_set<QuorbitMotorPositionController_setFanMode, enum_arg>,
     "Sets the cooling fan's mode by a FanMode name: off, on, or switched by the controller's "
     "temperature."},
    {"getDeadBand",
     property_get<QuorbitMotorPositionController_getDeadBand, float_value>,
     "Replies deadBand with the distance from the target within which the controller stops "
     "driving, in position units."},
    {"setDeadBand",
     property_set<QuorbitMotorPositionController_setDeadBand, float_arg>,
     "Sets the distance from the target within which the controller stops driving, in position "
     "units."},
    {"getKp",
     property_get<QuorbitMotorPositionController_getKp, float_value>,
     "Replies kp with the proportional gain of the position loop."},
    {"setKp",
     property_set<QuorbitMotorPositionController_setKp, float_arg>,
     "Sets the proportional gain of the position loop."},
    {"getKd",
     property_get<QuorbitMotorPositionController_getKd, float_value>,
     "Replies kd with the derivative gain of the position loop."},
    {"setKd",
     property_set<QuorbitMotorPositionController_setKd, float_arg>,
     "Sets the derivative gain of the position loop, which damps the approach to the target."},
    {"getKi",
     property_get<QuorbitMotorPositionController_getKi, float_value>,
     "Replies ki with the integral gain of the position loop."},
    {"setKi",
     property_set<QuorbitMotorPositionController_setKi, float_arg>,
     "Sets the integral gain of the position loop, which removes a lasting error."},
    {"getIOMode",
     property_get<QuorbitMotorPositionController_getIOMode, enum_value<"EncoderIOMode">>,
     "Replies IOMode with the encoder input's electrical mode, an EncoderIOMode name."},
    {"setIOMode",
     property_set<QuorbitMotorPositionController_setIOMode, enum_arg>,
     "Sets the encoder input's electrical mode by an EncoderIOMode name: push-pull, line driver "
     "or open collector with its pull-up."},
    {"getStallVelocity",
     property_get<QuorbitMotorPositionController_getStallVelocity, float_value>,
     "Replies stallVelocity with the speed below which a driven motor counts as stalled, in "
     "position units per second."},
    {"setStallVelocity",
     property_set<QuorbitMotorPositionController_setStallVelocity, float_arg>,
     "Sets the speed below which a driven motor counts as stalled, in position units per second "
     "(0 to 10000 here)."},
    {"getMinStallVelocity",
     property_get<QuorbitMotorPositionController_getMinStallVelocity, float_value>,
     "Replies minStallVelocity with the lowest stall velocity, in position units per second."},
    {"getMaxStallVelocity",
     property_get<QuorbitMotorPositionController_getMaxStallVelocity, float_value>,
     "Replies maxStallVelocity with the highest stall velocity, in position units per second."},
    {"getMaxFailsafeTime",
     property_get<QuorbitMotorPositionController_getMaxFailsafeTime, unsigned_value>,
     "Replies maxFailsafeTime with the longest failsafe time, in milliseconds."},
    {"getMinFailsafeTime",
     property_get<QuorbitMotorPositionController_getMinFailsafeTime, unsigned_value>,
     "Replies minFailsafeTime with the shortest failsafe time, in milliseconds."},
    {"getInductance",
     property_get<QuorbitMotorPositionController_getInductance, float_value>,
     "Replies inductance with the motor's winding inductance, in henries."},
    {"setInductance",
     property_set<QuorbitMotorPositionController_setInductance, float_arg>,
     "Sets the motor's winding inductance, in henries (0.00001 to 0.01 here)."},
    {"getMaxInductance",
     property_get<QuorbitMotorPositionController_getMaxInductance, float_value>,
     "Replies maxInductance with the highest inductance, in henries."},
    {"getMinInductance",
     property_get<QuorbitMotorPositionController_getMinInductance, float_value>,
     "Replies minInductance with the lowest inductance, in henries."},
    {"getPositionType",
     property_get<QuorbitMotorPositionController_getPositionType, enum_value<"PositionType">>,
     "Replies positionType with the position sensor in use, a PositionType name."},
    {"setPositionType",
     property_set<QuorbitMotorPositionController_setPositionType, enum_arg>,
     "Chooses the position sensor by a PositionType name: the encoder or the motor's hall "
     "sensors."},
    {"getFailsafeCurrentLimit",
     property_get<QuorbitMotorPositionController_getFailsafeCurrentLimit, float_value>,
     "Replies failsafeCurrentLimit with the current limit applied when the failsafe trips, in "
     "amperes."},
    {"setFailsafeCurrentLimit",
     property_set<QuorbitMotorPositionController_setFailsafeCurrentLimit, float_arg>,
     "Sets the current limit applied when the failsafe trips, in amperes (0.5 to 25 here)."},
    {"getFailsafeBrakingEnabled",
     property_get<QuorbitMotorPositionController_getFailsafeBrakingEnabled, signed_value>,
     "Replies failsafeBrakingEnabled 1 when the controller brakes the motor as the failsafe "
     "trips, 0 when it lets it coast."},
    {"setFailsafeBrakingEnabled",
     property_set<QuorbitMotorPositionController_setFailsafeBrakingEnabled, long_arg>,
     "1 makes the controller brake the motor as the failsafe trips, 0 lets it coast."},
    {"getNormalizePID",
     property_get<QuorbitMotorPositionController_getNormalizePID, signed_value>,
     "Replies normalizePID 1 when the controller normalizes its PID gains, 0 when it uses them as "
     "given."},
    {"setNormalizePID",
     property_set<QuorbitMotorPositionController_setNormalizePID, long_arg>,
     "1 makes the controller normalize its PID gains, 0 makes it use them as given."},
};
// clang-format on

static_assert(std::size(motor_messages) == 73);
// Checked while compiling, which works because motor_messages is constexpr: a row that breaks the
// naming rule stops the build instead of surfacing in a patch. The getter rows hold no reply
// selector of their own, and their texts show how it relates to the message name: getDataInterval
// replies dataInterval and getKp replies kp, while getIOMode replies IOMode with its capitals
// kept. Renaming a getter therefore means rewording its text too. A row added or removed also
// needs the count in the assertion above changed, 73 to 74 for one more message.
static_assert(devobj_getters_named_get(motor_messages));

// Ties the motor's parts together, by position: the class name, the library calls that create and
// delete the channel, the message table, and the hook run after the first successful open. The
// create and delete calls must belong to the same library class as the functions in the rows,
// since those work on the handle made here. motor_after_open installs the position, expected
// position and duty cycle handlers with the object's link as their context, which
// motor_output_event casts back to devobj_link; without the hook the messages would still be
// there, but none of the three events would be output.
const devobj_channel_type motor_type = {
    "QuorbitMotorPositionController", QuorbitMotorPositionController_create,
    QuorbitMotorPositionController_delete, motor_messages, motor_after_open};

} // namespace

// The only way to the table from other files, because motor_type sits in an unnamed namespace and
// has internal linkage. motor_docs.cpp calls this while initialising motor_doc and keeps the
// address, so registration and documents refer to one and the same table, and a row changed above
// changes for both. Each call gives the same object, so its address can stand for the class.
const devobj_channel_type& motor_channel_type() {
    // Binds a reference without reading the table, so the call is valid even from another file's
    // static initialiser that happens to run before this file's. The object has static storage and
    // lasts until the program or plug-in is unloaded; callers may keep the address and must not
    // free it.
    return motor_type;
}
