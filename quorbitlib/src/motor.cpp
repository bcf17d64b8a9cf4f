// The simulated motor position controller channel's functions: its property
// table and events written out, its entry, and the asynchronous target. The motion is
// the model's (model_motor.cpp).
#include "motor_table.h"

// Expands the motor's row lists into its C getters, setters and event handler setters, then
// registers the channel type with a fresh MotorState and stop_motion as its release step. The
// type's entry refers to the rows and events, so it follows both tables. The asynchronous setter
// checks the handle at the call and leaves the device and range checks to a task it schedules,
// which ends in the same store_row as the synchronous setter.
QLIB_PROPERTY_TABLE(QuorbitMotorPositionController, QLIB_MOTOR_ROWS)
QLIB_EVENT_TABLE(QuorbitMotorPositionController, QLIB_MOTOR_EVENTS)
QLIB_CHANNEL_TYPE(QuorbitMotorPositionController, CHANNEL_CLASS_MOTOR_POSITION_CONTROLLER,
                  QuorbitMotorPositionController_events, MotorState{}, stop_motion,
                  QLIB_ENUM_NAME(ChannelClass, CHANNEL_CLASS_MOTOR_POSITION_CONTROLLER),
                  QLIB_ENUM_NAME(ChannelSubclass, CHANNEL_SUBCLASS_MOTOR_DC),
                  QLIB_ENUM_NAME(ChannelSubclass, CHANNEL_SUBCLASS_MOTOR_BLDC),
                  QLIB_ENUM_NAME(DeviceClass, DEVICE_CLASS_MOTOR_CONTROLLER),
                  QLIB_ENUM_NAME(DeviceID, DEVICE_ID_QM1100), QLIB_ENUM_NAME(FanMode, FAN_MODE_OFF),
                  QLIB_ENUM_NAME(FanMode, FAN_MODE_ON), QLIB_ENUM_NAME(FanMode, FAN_MODE_AUTO),
                  QLIB_ENUM_NAME(EncoderIOMode, ENCODER_IO_MODE_PUSH_PULL),
                  QLIB_ENUM_NAME(EncoderIOMode, ENCODER_IO_MODE_LINE_DRIVER_2K2),
                  QLIB_ENUM_NAME(EncoderIOMode, ENCODER_IO_MODE_LINE_DRIVER_10K),
                  QLIB_ENUM_NAME(EncoderIOMode, ENCODER_IO_MODE_OPEN_COLLECTOR_2K2),
                  QLIB_ENUM_NAME(EncoderIOMode, ENCODER_IO_MODE_OPEN_COLLECTOR_10K),
                  QLIB_ENUM_NAME(PositionType, POSITION_TYPE_ENCODER),
                  QLIB_ENUM_NAME(PositionType, POSITION_TYPE_HALL_SENSOR))

extern "C" {

QLIB_FUNCTION(QuorbitMotorPositionController_setTargetPosition_async)
(QuorbitHandle ch, double position, Quorbit_AsyncCallback fn, void* ctx) {
    // A failure found here is not returned: it is carried into the task and reaches the caller
    // through fn.
    std::optional<qlib::Failure> failure = qlib::enter_async(
        QuorbitMotorPositionController_setTargetPosition_async_call, ch, position);
    // Needs::handle, not Needs::device: a missing device is left for store_row to find, so it
    // shows up in the completion.
    qlib::ChannelAccess a = qlib::access(
        QuorbitMotorPositionController_setTargetPosition_async_call, ch, qlib::Needs::handle);
    // Nothing is scheduled on this path, so fn is never called for this request.
    if (a.code)
        return a.code;
    // The controller takes the target on the library thread, as the
    // synchronous setter does, and the completion reports what it made of it.
    qlib::schedule(a.handle, 0, [ch = a.handle, position, fn, ctx, failure] {
        static constexpr qlib::Call setter =
            qlib::call_named("QuorbitMotorPositionController_setTargetPosition");
        // The enumerator counts from 0 and indexes the rows directly (TargetPosition is 24),
        // whereas slots are numbered from common_property_count. This row brings the bounds
        // MinPosition and MaxPosition, so 1500000 exceeds the default maximum of 1000000 while
        // ranges are on, and the hook motor_target_set.
        const qlib::PropertyRow& target =
            qlib::QuorbitMotorPositionController_rows[static_cast<size_t>(
                qlib::MotorProperty::TargetPosition)];
        QuorbitReturnCode code;
        // A failure holding QUORBIT_OK does not stop the store.
        if (failure && failure->code != QUORBIT_OK) {
            qlib::set_last_error(*failure);
            code = failure->code;
        } else {
            code = qlib::store_row<double>(setter, ch, position, target);
        }
        // fn may be null; the completion hook runs either way, after it.
        if (fn)
            fn(ch, ctx, code);
        qlib::run_completion_hook(ch, code);
    });
    // Means only that the task was scheduled; the outcome of the store goes to fn.
    return QUORBIT_OK;
}

} // extern "C"
