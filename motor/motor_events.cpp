// The motor's event handlers and its asynchronous target (motor_events.h).
#include "motor_events.h"

#include <atomic>

namespace {

// One channel event: while the object is started, queues the selector with
// the new value for the main outlet; while stopped, nothing but the flag
// test. Nothing is allocated either way.
void motor_output_event(void* context, std::size_t stream, std::atomic<t_symbol*>& cache,
                        const char* selector, double value) {
    auto* link = static_cast<devobj_link*>(context);
    if (devobj_link_started(link))
        devobj_queue_value(link, stream, devobj_symbol(cache, selector), value);
}

std::atomic<t_symbol*> motor_position_change_symbol{nullptr};
std::atomic<t_symbol*> motor_expected_position_change_symbol{nullptr};
std::atomic<t_symbol*> motor_duty_cycle_update_symbol{nullptr};

} // namespace

void motor_on_position_change(QuorbitHandle, void* context, double position) {
    motor_output_event(context, MOTOR_POSITION_STREAM, motor_position_change_symbol,
                       "positionChange", position);
}

void motor_on_expected_position_change(QuorbitHandle, void* context, double position) {
    motor_output_event(context, MOTOR_EXPECTED_POSITION_STREAM,
                       motor_expected_position_change_symbol, "expectedPositionChange", position);
}

void motor_on_duty_cycle_update(QuorbitHandle, void* context, double duty_cycle) {
    motor_output_event(context, MOTOR_DUTY_CYCLE_STREAM, motor_duty_cycle_update_symbol,
                       "dutyCycleUpdate", duty_cycle);
}

// The completion of "setTargetPositionAsync": silent when the controller took
// the target; a refusal is queued with this thread's last error and posted on
// the main thread.
void motor_on_target_position_set(QuorbitHandle, void* context, int32_t code) {
    devobj_complete(static_cast<devobj_pending*>(context), "setTargetPositionAsync failed", code);
}

// "setTargetPositionAsync": every outcome reaches the completion, so what the
// starting call returns is not examined. The completion's report is taken
// here, so that however many commands are pending none of them is lost.
void motor_set_target_position_async(t_devobj* x, double position) {
    devobj_pending* report = devobj_pending_new(x, "setTargetPositionAsync");
    if (!report)
        return;
    QuorbitMotorPositionController_setTargetPosition_async(x->handle, position,
                                                           motor_on_target_position_set, report);
}

// After the first successful open: the three event handlers, in this order.
// An installer that fails leaves the object without that event.
void motor_after_open(t_devobj* x) {
    QuorbitMotorPositionController_setOnPositionChangeHandler(x->handle, motor_on_position_change,
                                                              x->link);
    QuorbitMotorPositionController_setOnExpectedPositionChangeHandler(
        x->handle, motor_on_expected_position_change, x->link);
    QuorbitMotorPositionController_setOnDutyCycleUpdateHandler(x->handle,
                                                               motor_on_duty_cycle_update, x->link);
}
