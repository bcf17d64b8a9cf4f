// QuorbitMotorPositionController: one motor position controller channel.
#include <array>

#include "devobj_props.h"

namespace {

// The motor's own messages, in registration order, after the common ones.
constexpr std::array<devobj_message, 0> motor_messages{};

const devobj_channel_type motor_type = {
    "QuorbitMotorPositionController", QuorbitMotorPositionController_create,
    QuorbitMotorPositionController_delete, motor_messages, nullptr};

} // namespace

QUORBIT_EXPORT int main(void) {
    return devobj_main(&motor_type);
}
