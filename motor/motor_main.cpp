// The plug-in's entry: registers the class QuorbitMotorPositionController with the host.
#include "motor.h"

QUORBIT_EXPORT int main(void) {
    return devobj_main(&motor_channel_type());
}
