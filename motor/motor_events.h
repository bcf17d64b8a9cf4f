// The motor's reports from the library's threads: its three channel events
// and the completion of "setTargetPositionAsync", each queued for the host's
// main thread with the object's link as context (motor_events.cpp). The
// plug-in installs them; the benchmark, which links the motor's class code,
// drives these paths directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "devobj_events.h"

// The motor's value streams, by index in the link.
enum motor_stream : std::size_t {
    MOTOR_POSITION_STREAM,
    MOTOR_EXPECTED_POSITION_STREAM,
    MOTOR_DUTY_CYCLE_STREAM,
};

// The channel events: while the object is started, each queues its selector
// with the new value for the main outlet; while stopped, nothing but the flag
// test. Nothing is allocated either way.
void motor_on_position_change(QuorbitHandle, void* context, double position);
void motor_on_expected_position_change(QuorbitHandle, void* context, double position);
void motor_on_duty_cycle_update(QuorbitHandle, void* context, double duty_cycle);

// The completion of "setTargetPositionAsync": silent when the controller took
// the target; a refusal is queued with this thread's last error and posted on
// the main thread.
void motor_on_target_position_set(QuorbitHandle, void* context, int32_t code);

// "setTargetPositionAsync" position.
void motor_set_target_position_async(t_devobj* x, double position);

// After the first successful open: installs the three event handlers.
void motor_after_open(t_devobj* x);
