// The motor's outputs from the library's threads: its three channel events
// and the completion of "setTargetPositionAsync". Shared by the plug-in and
// the benchmark that drives these paths directly.
#pragma once

#include <atomic>

#include "devobj.h"

// One channel event: while the object is started, the selector with the new
// value as one float atom on the main outlet; while stopped, nothing but the
// flag test. Nothing is allocated either way.
inline void motor_output_event(void* context, std::atomic<t_symbol*>& cache, const char* selector,
                               double value) {
    auto* x = static_cast<t_devobj*>(context);
    if (!devobj_started(x))
        return;
    t_atom a;
    atom_setfloat(&a, value);
    outlet_anything(x->main_outlet, devobj_symbol(cache, selector), 1, &a);
}

inline std::atomic<t_symbol*> motor_position_change_symbol{nullptr};
inline std::atomic<t_symbol*> motor_expected_position_change_symbol{nullptr};
inline std::atomic<t_symbol*> motor_duty_cycle_update_symbol{nullptr};

inline void motor_on_position_change(QuorbitHandle, void* context, double position) {
    motor_output_event(context, motor_position_change_symbol, "positionChange", position);
}

inline void motor_on_expected_position_change(QuorbitHandle, void* context, double position) {
    motor_output_event(context, motor_expected_position_change_symbol, "expectedPositionChange",
                       position);
}

inline void motor_on_duty_cycle_update(QuorbitHandle, void* context, double duty_cycle) {
    motor_output_event(context, motor_duty_cycle_update_symbol, "dutyCycleUpdate", duty_cycle);
}

// The completion of "setTargetPositionAsync": silent when the controller took
// the target, one post with the library's detail when it did not.
inline void motor_on_target_position_set(QuorbitHandle, void* context, int32_t code) {
    if (code != 0)
        devobj_error(static_cast<t_devobj*>(context), code, "setTargetPositionAsync failed");
}

// "setTargetPositionAsync": every outcome reaches the completion, so what the
// starting call returns is not examined.
inline void motor_set_target_position_async(t_devobj* x, double position) {
    QuorbitMotorPositionController_setTargetPosition_async(x->handle, position,
                                                           motor_on_target_position_set, x);
}

// After the first successful open: the three event handlers, in this order.
// An installer that fails leaves the object without that event.
inline void motor_after_open(t_devobj* x) {
    QuorbitMotorPositionController_setOnPositionChangeHandler(x->handle, motor_on_position_change,
                                                              x);
    QuorbitMotorPositionController_setOnExpectedPositionChangeHandler(
        x->handle, motor_on_expected_position_change, x);
    QuorbitMotorPositionController_setOnDutyCycleUpdateHandler(x->handle,
                                                               motor_on_duty_cycle_update, x);
}
