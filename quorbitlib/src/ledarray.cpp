// The simulated LED array channel's functions: its property table written
// out, its entry (a driver of 1024 LEDs), and the LED writes and animations, whose checks are here
// and whose effect is the LED model's (model_ledarray.cpp).
#include "ledarray_table.h"

// Defines the simulated LED array channel and checks the arguments of its calls before the LED
// model acts on them. An entry point first passes its raw arguments to begin, which yields the
// device or an error code, and then tests pointers and limits. The model call comes last, so a
// refused call leaves LEDs and animations as they were. The state is the device's LEDArrayState,
// which keeps directly written levels apart from the animations drawn over them. Some checks apply
// only while rig().ranges is on, so the model also has to cope with values they would refuse.
QLIB_PROPERTY_TABLE(QuorbitLEDArray, QLIB_LED_ARRAY_ROWS)
QLIB_CHANNEL_TYPE(QuorbitLEDArray, CHANNEL_CLASS_LED_ARRAY, {}, LEDArrayState(1024), nullptr,
                  QLIB_ENUM_NAME(ChannelClass, CHANNEL_CLASS_LED_ARRAY),
                  QLIB_ENUM_NAME(ChannelSubclass, CHANNEL_SUBCLASS_LED_RGBW),
                  QLIB_ENUM_NAME(DeviceClass, DEVICE_CLASS_LED_DRIVER),
                  QLIB_ENUM_NAME(DeviceID, DEVICE_ID_QL2100),
                  QLIB_ENUM_NAME(LEDArrayColorOrder, LED_COLOR_ORDER_RGB),
                  QLIB_ENUM_NAME(LEDArrayColorOrder, LED_COLOR_ORDER_GRB),
                  QLIB_ENUM_NAME(LEDArrayColorOrder, LED_COLOR_ORDER_RGBW),
                  QLIB_ENUM_NAME(LEDArrayColorOrder, LED_COLOR_ORDER_GRBW),
                  QLIB_ENUM_NAME(LEDArrayAnimationType, LED_ANIMATION_TYPE_FORWARD_SCROLL),
                  QLIB_ENUM_NAME(LEDArrayAnimationType, LED_ANIMATION_TYPE_REVERSE_SCROLL),
                  QLIB_ENUM_NAME(LEDArrayAnimationType, LED_ANIMATION_TYPE_RANDOMIZE),
                  QLIB_ENUM_NAME(LEDArrayAnimationType, LED_ANIMATION_TYPE_FORWARD_SCROLL_MIRROR),
                  QLIB_ENUM_NAME(LEDArrayAnimationType, LED_ANIMATION_TYPE_REVERSE_SCROLL_MIRROR))

namespace qlib {
namespace {

constexpr Bounds address_bounds =
    bounds(LEDArrayProperty::MinAddress, LEDArrayProperty::MaxAddress);

// Shared by setLEDs and setAnimation. The start address is checked first, so it is the one
// reported when both are out of limits.
QuorbitReturnCode check_range(Device& d, uint32_t start, uint32_t end) {
    if (auto rc = check_limits(d, "startAddress", integer_value(start), address_bounds))
        return rc;
    if (auto rc = check_limits(d, "endAddress", integer_value(end), address_bounds))
        return rc;
    // Both ends are inclusive: 5 to 5 is one LED, 5 to 4 is refused. With ranges off a reversed
    // range gets through, and the model then finds no address inside it.
    if (rig().ranges && start > end)
        return fail(QUORBIT_EINVALID, "startAddress " + std::to_string(start) +
                                          " is after endAddress " + std::to_string(end));
    return QUORBIT_OK;
}

// ---- Trace arguments ----------------------------------------------------------

auto color_arg(const QuorbitLEDArray_Color* c) {
    // The pointer is read only inside the lambda, because the entry points test it for NULL only
    // after this argument has been built.
    return pointee_arg(TraceArg::Kind::color, c, [c](TraceArg& a) {
        a.data = {c->r, c->g, c->b, c->w};
    });
}

auto colors_arg(const QuorbitLEDArray_Color* colors, size_t count) {
    return pointee_arg(TraceArg::Kind::colors, colors, [colors, count](TraceArg& a) {
        // Four levels per colour, flattened in the order r, g, b, w: 3 colours give 12 entries.
        // The caller's array must really hold count colours.
        a.data.reserve(count * 4);
        for (size_t i = 0; i < count; ++i)
            a.data.insert(a.data.end(), {colors[i].r, colors[i].g, colors[i].b, colors[i].w});
    });
}

auto record_arg(const QuorbitLEDArray_Animation* r) {
    return pointee_arg(TraceArg::Kind::record, r, [r](TraceArg& a) {
        a.fields = {r->startAddress, r->endAddress, r->time, r->animationType};
    });
}

} // namespace
} // namespace qlib

using qlib::ChannelAccess;
using qlib::LEDArrayProperty;
using qlib::Needs;

extern "C" {

QLIB_FUNCTION(QuorbitLEDArray_setLED)
(QuorbitHandle ch, uint32_t address, const QuorbitLEDArray_Color* color, uint32_t fadeTime) {
    qlib::ChannelAccess a = qlib::begin(QuorbitLEDArray_setLED_call, ch, Needs::device, address,
                                        qlib::color_arg(color), fadeTime);
    // a.device is used only once this test has passed.
    if (a.code)
        return a.code;
    if (!color)
        return qlib::fail(QUORBIT_EINVALID, "the colour is NULL");
    if (auto rc = qlib::check_limits(
            *a.device, "address", qlib::integer_value(address),
            qlib::bounds(LEDArrayProperty::MinAddress, LEDArrayProperty::MaxAddress)))
        return rc;
    if (auto rc = qlib::check_limits(
            *a.device, "fadeTime", qlib::integer_value(fadeTime),
            qlib::bounds(LEDArrayProperty::MinFadeTime, LEDArrayProperty::MaxFadeTime)))
        return rc;
    // A single LED is a range of one with one colour. A fade time of 0 shows the new levels at
    // once; otherwise a level going from 0 to 200 over 1000 ms shows 100 after 500 ms.
    qlib::write_leds(*a.device, address, address, color, 1, fadeTime);
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitLEDArray_setLEDs)
(QuorbitHandle ch, uint32_t startAddress, uint32_t endAddress, const QuorbitLEDArray_Color* colors,
 size_t count, uint32_t fadeTime) {
    qlib::ChannelAccess a =
        qlib::begin(QuorbitLEDArray_setLEDs_call, ch, Needs::device, startAddress, endAddress,
                    qlib::colors_arg(colors, count), qlib::size_arg(count), fadeTime);
    if (a.code)
        return a.code;
    // NULL with a count of 0 passes here and is left to the count test below.
    if (!colors && count > 0)
        return qlib::fail(QUORBIT_EINVALID, "the colour array is NULL");
    if (auto rc = qlib::check_range(*a.device, startAddress, endAddress))
        return rc;
    // With ranges off an empty array reaches the model, which returns before it reads any colour.
    if (qlib::rig().ranges && count == 0)
        return qlib::fail(QUORBIT_EINVALID, "no colours to set");
    if (auto rc = qlib::check_limits(
            *a.device, "fadeTime", qlib::integer_value(fadeTime),
            qlib::bounds(LEDArrayProperty::MinFadeTime, LEDArrayProperty::MaxFadeTime)))
        return rc;
    // Colours repeat over a longer range: 2 colours over addresses 10 to 14 land as 0, 1, 0, 1, 0.
    // Colours beyond the end of the range are not used.
    qlib::write_leds(*a.device, startAddress, endAddress, colors, count, fadeTime);
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitLEDArray_clearLEDs)(QuorbitHandle ch) {
    qlib::ChannelAccess a = qlib::begin(QuorbitLEDArray_clearLEDs_call, ch, Needs::device);
    if (a.code)
        return a.code;
    // Resets written levels and fades but not the animations, so a running one still shows in its
    // range.
    qlib::clear_leds(*a.device);
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitLEDArray_setAnimation)
(QuorbitHandle ch, int32_t animation, const QuorbitLEDArray_Color* pattern, size_t count,
 const QuorbitLEDArray_Animation* record) {
    qlib::ChannelAccess a = qlib::begin(QuorbitLEDArray_setAnimation_call, ch, Needs::device,
                                        animation, qlib::colors_arg(pattern, count),
                                        qlib::size_arg(count), qlib::record_arg(record));
    if (a.code)
        return a.code;
    // The record has to be tested before its addresses are read below. If both pointers are NULL,
    // the message names the record.
    if ((!pattern && count > 0) || !record)
        return qlib::fail(QUORBIT_EINVALID,
                          !record ? "the animation record is NULL" : "the pattern is NULL");
    qlib::Device& d = *a.device;
    if (auto rc = qlib::check_limits(
            d, "animation", qlib::integer_value(animation),
            qlib::bounds(LEDArrayProperty::MinAnimationID, LEDArrayProperty::MaxAnimationID)))
        return rc;
    // A count too large for int64_t turns negative in the cast and so still falls outside the
    // limits, 1 to 256 in the table.
    if (auto rc =
            qlib::check_limits(d, "pattern count", qlib::integer_value(static_cast<int64_t>(count)),
                               qlib::bounds(LEDArrayProperty::MinAnimationPatternCount,
                                            LEDArrayProperty::MaxAnimationPatternCount)))
        return rc;
    if (auto rc = qlib::check_range(d, record->startAddress, record->endAddress))
        return rc;
    // With ranges off an unknown type is stored, and the model shows its pattern standing still.
    if (qlib::rig().ranges && !qlib::enum_name("LEDArrayAnimationType", record->animationType))
        return qlib::fail(QUORBIT_EUNKNOWNVAL, std::to_string(record->animationType) +
                                                   " is no value of LEDArrayAnimationType");
    // The model copies the pattern and the record, so the caller's memory is not needed
    // afterwards. A number already in use gets the new pattern and starts again from its first
    // step.
    qlib::start_animation(d, animation, pattern, count, *record);
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitLEDArray_stopAnimation)(QuorbitHandle ch, int32_t animation) {
    qlib::ChannelAccess a =
        qlib::begin(QuorbitLEDArray_stopAnimation_call, ch, Needs::device, animation);
    if (a.code)
        return a.code;
    if (auto rc = qlib::check_limits(
            *a.device, "animation", qlib::integer_value(animation),
            qlib::bounds(LEDArrayProperty::MinAnimationID, LEDArrayProperty::MaxAnimationID)))
        return rc;
    // Stopping an animation that is not running changes nothing.
    qlib::stop_animation(*a.device, animation);
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitLEDArray_synchronizeAnimations)(QuorbitHandle ch) {
    qlib::ChannelAccess a =
        qlib::begin(QuorbitLEDArray_synchronizeAnimations_call, ch, Needs::device);
    if (a.code)
        return a.code;
    // All animations get the same phase start, so two with a step time of 100 ms that were started
    // 30 ms apart now step together.
    qlib::synchronize_animations(*a.device);
    return QUORBIT_OK;
}

} // extern "C"
