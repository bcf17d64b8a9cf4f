// What the documents say of the motor position controller class as a whole.
#include "motor.h"

namespace {

constexpr const char* motor_tags[] = {"Quorbit", "hardware", "motor", "position control"};

// The selectors are typed here and again in the handlers of motor_events.cpp, and nothing ties the
// two together, so a rename must be made in both. The outcome of setTargetPositionAsync is not
// listed because a refusal is posted to the console and does not leave by the outlet.
constexpr devobj_output_doc motor_outputs[] = {
    {"positionChange",
     "positionChange POSITION: the motor's new position, in position units, every "
     "data interval in which it changed, while started."},
    {"expectedPositionChange",
     "expectedPositionChange POSITION: where the motion profile expects the motor to be, every "
     "data "
     "interval in which it changed, while started and with the expected position enabled."},
    {"dutyCycleUpdate", "dutyCycleUpdate DUTYCYCLE: the duty cycle applied to the motor, -1 to 1, "
                        "every data interval in which it changed, while started."},
};

// The order matters to someone who clicks from top to bottom. The stream starts before the
// controller is engaged, so the first move is visible, and the target comes after engaging, since
// the motor moves only while engaged. With the velocity limit at 2000, the way back from 5000 to 0
// takes at least 5000 / 2000 = 2.5 seconds, plus the time to speed up and brake. The controller is
// disengaged before the stream is turned off.
constexpr devobj_help_step motor_help[] = {
    {"getAttached", "Is the controller there? Replies attached 1 once the device has attached."},
    {"getDeviceName", "Read a property: the reply comes out of the left outlet."},
    {"start", "Turn on the position, expected position and duty cycle stream."},
    {"setEngaged 1", "Engage the controller."},
    {"setTargetPosition 5000", "Move to a position; the stream shows the move."},
    {"setVelocityLimit 2000", "Move faster, in position units per second."},
    {"getPosition", "Where is the motor now?"},
    {"setTargetPositionAsync 0", "Move back to 0 without waiting for the device: only a refusal "
                                 "is posted."},
    {"setEngaged 0", "Disengage: the motor holds where it is."},
    {"stop", "Turn the stream off."},
};

// Adjacent string pieces are joined without a separator, so a list of names that runs over two
// lines needs the space at the end of the first. Without it, EnableExpectedPosition and
// VelocityLimit would become one unknown word. The names start, stop and FailsafeTime have no row
// in motor_messages, so a topic is not limited to the motor's own table.
constexpr devobj_help_topic motor_topics[] = {
    {"motion",
     "Engage the controller, give it a target and watch it move within its velocity limit and "
     "acceleration.",
     "Engaged TargetPosition TargetPositionAsync Position ExpectedPosition EnableExpectedPosition "
     "VelocityLimit Acceleration DutyCycle"},
    {"data",
     "The stream of position, expected position and duty cycle: how often it reports and in what "
     "units.",
     "start stop DataInterval DataRate RescaleFactor PositionType"},
    {"current", "The motor current: its limits, the regulator and the fan.",
     "CurrentLimit SurgeCurrentLimit ActiveCurrentLimit CurrentRegulatorGain Inductance FanMode"},
    {"control",
     "The position control loop: its gains, dead band, stall velocity and encoder input.",
     "Kp Ki Kd NormalizePID DeadBand StallVelocity IOMode"},
    {"failsafe", "What the controller does when the failsafe trips.",
     "FailsafeTime FailsafeCurrentLimit FailsafeBrakingEnabled"},
};

// The two empty entries after the help steps are the enumerations and the dictionaries, which the
// LED array fills. The motor takes no dictionary, and its rows for FanMode, IOMode and
// PositionType name their enumerations themselves. Entries go by position, so both braces must
// stay for motor_topics to land in its own field.
const devobj_class_doc motor_doc = {
    &motor_channel_type(),
    "Drive a motor position controller channel of a Quorbit device.",
    "One object opens one motor position controller channel. Engage the controller with setEngaged "
    "1 and give it a target with setTargetPosition: it moves the motor there on a trapezoidal "
    "profile within the velocity limit and the acceleration. After start, every data interval "
    "brings the new position, expected position and duty cycle out of the left outlet. Every "
    "message is one call of the device library; a refusal is posted to the console with the "
    "library's explanation.",
    motor_tags,
    motor_outputs,
    motor_help,
    {},
    {},
    motor_topics,
};

} // namespace

// The same object is returned on each call, and it lives until the program ends.
const devobj_class_doc& motor_class_doc() {
    return motor_doc;
}
