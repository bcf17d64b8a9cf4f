// QuorbitMotorPositionController: one motor position controller channel. The
// messages below are the motor's own, after the common ones; each row is one
// library call, except "setTargetPositionAsync", whose outcome arrives in its
// completion (motor_events.h).
#include <iterator>

#include "devobj_props.h"
#include "motor_events.h"

namespace {

// clang-format off
constexpr devobj_message motor_messages[] = {
    {"getDataInterval", property_get<QuorbitMotorPositionController_getDataInterval, unsigned_value, "dataInterval", "getDataInterval failed">},
    {"setDataInterval", property_set<QuorbitMotorPositionController_setDataInterval, unsigned_arg, "setDataInterval failed">},
    {"getMinDataInterval", property_get<QuorbitMotorPositionController_getMinDataInterval, unsigned_value, "minDataInterval", "getMinDataInterval failed">},
    {"getMaxDataInterval", property_get<QuorbitMotorPositionController_getMaxDataInterval, unsigned_value, "maxDataInterval", "getMaxDataInterval failed">},
    {"getDataRate", property_get<QuorbitMotorPositionController_getDataRate, float_value, "dataRate", "getDataRate failed">},
    {"setDataRate", property_set<QuorbitMotorPositionController_setDataRate, float_arg, "setDataRate failed">},
    {"getMinDataRate", property_get<QuorbitMotorPositionController_getMinDataRate, float_value, "minDataRate", "getMinDataRate failed">},
    {"getMaxDataRate", property_get<QuorbitMotorPositionController_getMaxDataRate, float_value, "maxDataRate", "getMaxDataRate failed">},
    {"getCurrentLimit", property_get<QuorbitMotorPositionController_getCurrentLimit, float_value, "currentLimit", "getCurrentLimit failed">},
    {"setCurrentLimit", property_set<QuorbitMotorPositionController_setCurrentLimit, float_arg, "setCurrentLimit failed">},
    {"getMaxCurrentLimit", property_get<QuorbitMotorPositionController_getMaxCurrentLimit, float_value, "maxCurrentLimit", "getMaxCurrentLimit failed">},
    {"getMinCurrentLimit", property_get<QuorbitMotorPositionController_getMinCurrentLimit, float_value, "minCurrentLimit", "getMinCurrentLimit failed">},
    {"getSurgeCurrentLimit", property_get<QuorbitMotorPositionController_getSurgeCurrentLimit, float_value, "surgeCurrentLimit", "getSurgeCurrentLimit failed">},
    {"setSurgeCurrentLimit", property_set<QuorbitMotorPositionController_setSurgeCurrentLimit, float_arg, "setSurgeCurrentLimit failed">},
    {"getMaxSurgeCurrentLimit", property_get<QuorbitMotorPositionController_getMaxSurgeCurrentLimit, float_value, "maxSurgeCurrentLimit", "getMaxSurgeCurrentLimit failed">},
    {"getMinSurgeCurrentLimit", property_get<QuorbitMotorPositionController_getMinSurgeCurrentLimit, float_value, "minSurgeCurrentLimit", "getMinSurgeCurrentLimit failed">},
    {"getCurrentRegulatorGain", property_get<QuorbitMotorPositionController_getCurrentRegulatorGain, float_value, "currentRegulatorGain", "getCurrentRegulatorGain failed">},
    {"setCurrentRegulatorGain", property_set<QuorbitMotorPositionController_setCurrentRegulatorGain, float_arg, "setCurrentRegulatorGain failed">},
    {"getActiveCurrentLimit", property_get<QuorbitMotorPositionController_getActiveCurrentLimit, float_value, "activeCurrentLimit", "getActiveCurrentLimit failed">},
    {"getDutyCycle", property_get<QuorbitMotorPositionController_getDutyCycle, float_value, "dutyCycle", "getDutyCycle failed">},
    {"getEngaged", property_get<QuorbitMotorPositionController_getEngaged, signed_value, "engaged", "getEngaged failed">},
    {"setEngaged", property_set<QuorbitMotorPositionController_setEngaged, long_arg, "setEngaged failed">},
    {"getMaxCurrentRegulatorGain", property_get<QuorbitMotorPositionController_getMaxCurrentRegulatorGain, float_value, "maxCurrentRegulatorGain", "getMaxCurrentRegulatorGain failed">},
    {"getMinCurrentRegulatorGain", property_get<QuorbitMotorPositionController_getMinCurrentRegulatorGain, float_value, "minCurrentRegulatorGain", "getMinCurrentRegulatorGain failed">},
    {"getVelocityLimit", property_get<QuorbitMotorPositionController_getVelocityLimit, float_value, "velocityLimit", "getVelocityLimit failed">},
    {"setVelocityLimit", property_set<QuorbitMotorPositionController_setVelocityLimit, float_arg, "setVelocityLimit failed">},
    {"getMinVelocityLimit", property_get<QuorbitMotorPositionController_getMinVelocityLimit, float_value, "minVelocityLimit", "getMinVelocityLimit failed">},
    {"getMaxVelocityLimit", property_get<QuorbitMotorPositionController_getMaxVelocityLimit, float_value, "maxVelocityLimit", "getMaxVelocityLimit failed">},
    {"getMaxAcceleration", property_get<QuorbitMotorPositionController_getMaxAcceleration, float_value, "maxAcceleration", "getMaxAcceleration failed">},
    {"getMinAcceleration", property_get<QuorbitMotorPositionController_getMinAcceleration, float_value, "minAcceleration", "getMinAcceleration failed">},
    {"getAcceleration", property_get<QuorbitMotorPositionController_getAcceleration, float_value, "acceleration", "getAcceleration failed">},
    {"setAcceleration", property_set<QuorbitMotorPositionController_setAcceleration, float_arg, "setAcceleration failed">},
    {"getTargetPosition", property_get<QuorbitMotorPositionController_getTargetPosition, float_value, "targetPosition", "getTargetPosition failed">},
    {"setTargetPosition", property_set<QuorbitMotorPositionController_setTargetPosition, float_arg, "setTargetPosition failed">},
    {"setTargetPositionAsync", method_row<motor_set_target_position_async, A_FLOAT>},
    {"getPosition", property_get<QuorbitMotorPositionController_getPosition, float_value, "position", "getPosition failed">},
    {"getMaxPosition", property_get<QuorbitMotorPositionController_getMaxPosition, float_value, "maxPosition", "getMaxPosition failed">},
    {"getMinPosition", property_get<QuorbitMotorPositionController_getMinPosition, float_value, "minPosition", "getMinPosition failed">},
    {"getEnableExpectedPosition", property_get<QuorbitMotorPositionController_getEnableExpectedPosition, signed_value, "enableExpectedPosition", "getEnableExpectedPosition failed">},
    {"setEnableExpectedPosition", property_set<QuorbitMotorPositionController_setEnableExpectedPosition, long_arg, "setEnableExpectedPosition failed">},
    {"getExpectedPosition", property_get<QuorbitMotorPositionController_getExpectedPosition, float_value, "expectedPosition", "getExpectedPosition failed">},
    {"getRescaleFactor", property_get<QuorbitMotorPositionController_getRescaleFactor, float_value, "rescaleFactor", "getRescaleFactor failed">},
    {"setRescaleFactor", property_set<QuorbitMotorPositionController_setRescaleFactor, float_arg, "setRescaleFactor failed">},
    {"getFanMode", property_get<QuorbitMotorPositionController_getFanMode, enum_value<"FanMode">, "fanMode", "getFanMode failed">},
    {"setFanMode", property_set<QuorbitMotorPositionController_setFanMode, enum_arg, "setFanMode failed">},
    {"getDeadBand", property_get<QuorbitMotorPositionController_getDeadBand, float_value, "deadBand", "getDeadBand failed">},
    {"setDeadBand", property_set<QuorbitMotorPositionController_setDeadBand, float_arg, "setDeadBand failed">},
    {"getKp", property_get<QuorbitMotorPositionController_getKp, float_value, "kp", "getKp failed">},
    {"setKp", property_set<QuorbitMotorPositionController_setKp, float_arg, "setKp failed">},
    {"getKd", property_get<QuorbitMotorPositionController_getKd, float_value, "kd", "getKd failed">},
    {"setKd", property_set<QuorbitMotorPositionController_setKd, float_arg, "setKd failed">},
    {"getKi", property_get<QuorbitMotorPositionController_getKi, float_value, "ki", "getKi failed">},
    {"setKi", property_set<QuorbitMotorPositionController_setKi, float_arg, "setKi failed">},
    {"getIOMode", property_get<QuorbitMotorPositionController_getIOMode, enum_value<"EncoderIOMode">, "IOMode", "getIOMode failed">},
    {"setIOMode", property_set<QuorbitMotorPositionController_setIOMode, enum_arg, "setIOMode failed">},
    {"getStallVelocity", property_get<QuorbitMotorPositionController_getStallVelocity, float_value, "stallVelocity", "getStallVelocity failed">},
    {"setStallVelocity", property_set<QuorbitMotorPositionController_setStallVelocity, float_arg, "setStallVelocity failed">},
    {"getMinStallVelocity", property_get<QuorbitMotorPositionController_getMinStallVelocity, float_value, "minStallVelocity", "getMinStallVelocity failed">},
    {"getMaxStallVelocity", property_get<QuorbitMotorPositionController_getMaxStallVelocity, float_value, "maxStallVelocity", "getMaxStallVelocity failed">},
    {"getMaxFailsafeTime", property_get<QuorbitMotorPositionController_getMaxFailsafeTime, unsigned_value, "maxFailsafeTime", "getMaxFailsafeTime failed">},
    {"getMinFailsafeTime", property_get<QuorbitMotorPositionController_getMinFailsafeTime, unsigned_value, "minFailsafeTime", "getMinFailsafeTime failed">},
    {"getInductance", property_get<QuorbitMotorPositionController_getInductance, float_value, "inductance", "getInductance failed">},
    {"setInductance", property_set<QuorbitMotorPositionController_setInductance, float_arg, "setInductance failed">},
    {"getMaxInductance", property_get<QuorbitMotorPositionController_getMaxInductance, float_value, "maxInductance", "getMaxInductance failed">},
    {"getMinInductance", property_get<QuorbitMotorPositionController_getMinInductance, float_value, "minInductance", "getMinInductance failed">},
    {"getPositionType", property_get<QuorbitMotorPositionController_getPositionType, enum_value<"PositionType">, "positionType", "getPositionType failed">},
    {"setPositionType", property_set<QuorbitMotorPositionController_setPositionType, enum_arg, "setPositionType failed">},
    {"getFailsafeCurrentLimit", property_get<QuorbitMotorPositionController_getFailsafeCurrentLimit, float_value, "failsafeCurrentLimit", "getFailsafeCurrentLimit failed">},
    {"setFailsafeCurrentLimit", property_set<QuorbitMotorPositionController_setFailsafeCurrentLimit, float_arg, "setFailsafeCurrentLimit failed">},
    {"getFailsafeBrakingEnabled", property_get<QuorbitMotorPositionController_getFailsafeBrakingEnabled, signed_value, "failsafeBrakingEnabled", "getFailsafeBrakingEnabled failed">},
    {"setFailsafeBrakingEnabled", property_set<QuorbitMotorPositionController_setFailsafeBrakingEnabled, long_arg, "setFailsafeBrakingEnabled failed">},
    {"getNormalizePID", property_get<QuorbitMotorPositionController_getNormalizePID, signed_value, "normalizePID", "getNormalizePID failed">},
    {"setNormalizePID", property_set<QuorbitMotorPositionController_setNormalizePID, long_arg, "setNormalizePID failed">},
};
// clang-format on

static_assert(std::size(motor_messages) == 73);

const devobj_channel_type motor_type = {
    "QuorbitMotorPositionController", QuorbitMotorPositionController_create,
    QuorbitMotorPositionController_delete, motor_messages, motor_after_open};

} // namespace

QUORBIT_EXPORT int main(void) {
    return devobj_main(&motor_type);
}
