// The controls of the simulated rig that act on a handle's device channel or
// on the rig as a whole (quorbitsim.h). Each answers with an explanation
// instead of a code, for quorbit-sim to print.
#include <algorithm>
#include <any>
#include <cmath>

#include "dataadapter_table.h"
#include "ledarray_table.h"

namespace qlib {
namespace {

constexpr const char* not_a_handle = "no such channel handle";
constexpr const char* no_device = "the handle's addressing matches no device channel";

// For leds on a data adapter this gives "leds is for QuorbitLEDArray channels, not
// QuorbitDataAdapter".
std::string only_for(ChannelType actual, ChannelType type, std::string_view control) {
    return std::string(control) + " is for " + channel_type_info(type).name + " channels, not " +
           channel_type_info(actual).name;
}

// A control that only one channel type has: the type and the control's name.
struct OnlyFor {
    ChannelType type;
    std::string_view control;
};

// The live handle of a control, and its device when the control asked for
// one; error explains why there is none.
struct ControlTarget {
    // The lock travels with the result, so the library stays locked for as long as the caller
    // keeps the target. The pointers below must not be used after that.
    std::unique_lock<std::mutex> lock;
    QuorbitChannel* handle = nullptr;
    // Stays null when the control asked only for the handle, so a null device is an error only
    // under Needs::device.
    Device* device = nullptr;
    std::string error;
};

// Checks in a fixed order, handle, then channel type, then device, and stops at the first that
// fails. A caller that gets an empty error may use handle, and also device if it asked for
// Needs::device.
ControlTarget control_target(QuorbitHandle h, Needs needs,
                             std::optional<OnlyFor> only = std::nullopt) {
    ControlTarget t;
    // Taken before the handle is looked up, so that the handle cannot go away between the lookup
    // and its use.
    t.lock = std::unique_lock(library_mutex());
    t.handle = live_handle(h);
    if (!t.handle) {
        t.error = not_a_handle;
        return t;
    }
    // The type is compared before the device is looked up, so a control used on the wrong channel
    // type says so even when the handle has no device.
    if (only && t.handle->type != only->type) {
        t.error = only_for(t.handle->type, only->type, only->control);
        return t;
    }
    if (needs == Needs::device) {
        t.device = control_device(*t.handle);
        if (!t.device)
            t.error = no_device;
    }
    return t;
}

// The refusal of a state the library keeps itself.
std::string kept_state(std::string_view property) {
    return std::string(property) + " is a state the library keeps itself and cannot be set";
}

// sim set of the handle's channel, library_mutex held: a state of the handle
// is refused, a setting of the handle's own is set there, anything else on
// its device.
std::string set_on_handle(QuorbitChannel& h, std::string_view property, const Input& v) {
    // States come first, so that a name the handle answers as a state is never written as a
    // setting or passed on to the device.
    if (handle_state(h, property))
        return kept_state(property);
    if (int32_t* setting = handle_setting(h, property)) {
        if (is_addressing(property))
            return std::string(property) +
                   " answers the handle's own addressing while its channel is not attached: "
                   "set it through the object, or sim set it once the channel is attached";
        // The input is checked against a temporary property built from the present setting. Only
        // an accepted value is copied back, so a refused one leaves the handle's setting as it
        // was.
        Property value = int32_property(*setting);
        std::string why = assign_input(value, property, v);
        if (why.empty())
            *setting = static_cast<int32_t>(value.value.i);
        return why;
    }
    // The device is only looked up here, which lets the handle's own settings be changed while it
    // has no device.
    Device* d = control_device(h);
    if (!d)
        return no_device;
    return set_device_property(*d, property, v);
}

// What the getter answers, library_mutex held: a state or a setting of the
// handle, else the device's value.
std::string get_on_handle(QuorbitChannel& h, std::string_view property, Value* out) {
    // Same precedence as in set_on_handle: a state, then a setting of the handle, then the device.
    // The setting is not asked for once a state has answered.
    std::optional<int32_t> kept = handle_state(h, property);
    if (const int32_t* setting = kept ? nullptr : handle_setting(h, property))
        kept = *setting;
    if (kept) {
        *out = integer_value(*kept);
        return {};
    }
    const Device* d = control_device(h);
    if (!d)
        return no_device;
    // The row found by name gives the slot of the value in the device's properties; an unknown
    // name is explained and leaves out untouched.
    const PropertyRow* row = find_row(d->type, property);
    if (!row)
        return no_such_property(d->type, property);
    *out = d->properties[row->slot].value;
    return {};
}

// The properties of a channel's device (none without one), the handle's
// persistence and, unless settable_only, the states, in alphabetical order.
std::vector<std::string> names_of(const Device* d, bool settable_only) {
    std::vector<std::string> names;
    if (d)
        for (const PropertyRow* row : layout(d->type))
            names.emplace_back(row->name);
    // Added by hand, because these names are answered by the handle and the list must have them
    // even when there is no device to take a layout from.
    names.push_back("ChannelPersistence");
    if (!settable_only)
        for (const char* state : {"Attached", "IsOpen", "IsChannel"})
            names.push_back(state);
    // Sorted last, so that the names added by hand fall into place among those of the layout.
    std::sort(names.begin(), names.end());
    return names;
}

// The channel type's event fired for the handle (none: nothing receives it);
// the explanation when the type has no such event.
std::string fire_on(const ChannelTypeInfo& type, QuorbitChannel* h, std::string_view event,
                    double value) {
    // The event name is checked before the handle, so a wrong name is explained even when nothing
    // holds the channel. A type without events ends its message with "(their events: none)".
    if (!find_event(type, event)) {
        std::string error = std::string(type.name) + " channels have no event " +
                            std::string(event) + " (their events:";
        for (const EventRow& known : type.events) {
            error += ' ';
            error += known.event;
        }
        return error + (type.events.empty() ? " none)" : ")");
    }
    // Without a handle there is no receiver, and the valid event counts as fired: the answer is
    // empty, as on success.
    if (h)
        schedule_value_event(*h, std::string(event), value);
    return {};
}

// The device of the channel at index, and the handle that holds it open, if
// any; error explains a missing one.
struct ChannelTarget {
    // Held as long as the target lives, as in ControlTarget; it guards both pointers below.
    std::unique_lock<std::mutex> lock;
    Device* device = nullptr;
    QuorbitChannel* holder = nullptr;
    std::string error;
};

// Finds a channel by its position in the rig instead of through a handle, so it also reaches
// channels that no object has open.
ChannelTarget channel_target(size_t index) {
    ChannelTarget t;
    t.lock = std::unique_lock(library_mutex());
    std::vector<Device>& devices = rig().devices;
    if (index >= devices.size()) {
        t.error = "the rig has no channel " + std::to_string(index) + " (its channels: 0 to " +
                  std::to_string(devices.size() - 1) + ")";
        return t;
    }
    t.device = &devices[index];
    // Null when no handle has taken the device. That is no error, so callers test holder and
    // device separately.
    t.holder = t.device->taken_by;
    return t;
}

} // namespace
} // namespace qlib

namespace qlib {

// Takes no lock itself: set_on_handle and set_channel_property both call it with library_mutex
// held, and locking that std::mutex again on the same thread is not allowed.
std::string set_device_property(Device& d, std::string_view property, const Input& v) {
    // Needed besides the check in set_on_handle, because set_channel_property comes straight here
    // when no handle holds the channel.
    if (property == "Attached" || property == "IsOpen" || property == "IsChannel")
        return kept_state(property);
    const PropertyRow* row = find_row(d.type, property);
    if (!row)
        return no_such_property(d.type, property);
    return assign_input(d.properties[row->slot], property, v);
}

using qlib::Needs;

void reset() {
    {
        // The inner block releases the library lock before reset_gate takes the gate's own lock,
        // so the two are not nested here.
        std::lock_guard lock(qlib::library_mutex());
        // The rig the library was loaded with is built, and its events
        // scheduled, before both give way.
        qlib::rig();
        // The dispatcher is reset before the rig, while the devices and handles its events may
        // concern are still there.
        qlib::reset_dispatcher();
        qlib::reset_rig();
    }
    // Besides dropping hooks and injected failures, this moves on the error epoch, which clears
    // the last error of every thread.
    qlib::reset_gate();
}

void set_ranges(bool on) {
    std::lock_guard lock(qlib::library_mutex());
    qlib::rig().ranges = on;
}

// Asks only for the handle, since the property may be the handle's own; set_on_handle explains a
// missing device if it turns out to need one.
std::string set_property(QuorbitHandle h, std::string_view property, const Input& v) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.error.empty())
        return t.error;
    return qlib::set_on_handle(*t.handle, property, v);
}

std::string get_property(QuorbitHandle h, std::string_view property, Value* out) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.error.empty())
        return t.error;
    return qlib::get_on_handle(*t.handle, property, out);
}

// A dead handle gives an empty list, while a live one without a device still gives
// ChannelPersistence and, unless settable_only, the states.
std::vector<std::string> property_names(QuorbitHandle h, bool settable_only) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.handle)
        return {};
    return qlib::names_of(qlib::control_device(*t.handle), settable_only);
}

// Tells which addressing the handle asks for, whether the rig has a match and, for an open handle
// still without a device, which other handles are in its way. A dead handle gives nullopt.
std::optional<AddressingMatch> addressing_match(QuorbitHandle h) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.handle)
        return std::nullopt;
    const qlib::Addressing& a = t.handle->addressing;
    AddressingMatch m{a.serial_number, a.hub_port, a.channel, false, {}};
    bool one_free = false;
    for (const qlib::Device& d : qlib::rig().devices) {
        if (!qlib::addressing_matches(*t.handle, d))
            continue;
        m.matches = true;
        // A device taken by this very handle counts as free, so a handle is never listed as its
        // own obstacle.
        if (d.taken_by && d.taken_by != t.handle)
            m.holders.push_back(d.taken_by);
        else
            one_free = true;
    }
    // The holders are kept only when they explain the waiting: the handle is open, has no device,
    // and every match is taken by another handle. With two matches, one taken and one free, the
    // list comes back empty.
    if (one_free || !t.handle->open || t.handle->device)
        m.holders.clear();
    return m;
}

// Attaching a device that is already present does nothing and still succeeds, so no second attach
// is started; detach mirrors this.
std::string attach(QuorbitHandle h) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::device);
    if (!t.error.empty())
        return t.error;
    if (!t.device->present)
        qlib::attach_device(*t.device);
    return {};
}

std::string detach(QuorbitHandle h) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::device);
    if (!t.error.empty())
        return t.error;
    if (t.device->present)
        qlib::detach_device(*t.device);
    return {};
}

// Needs only the handle, so an error can be raised on one that matches no device.
std::string raise_error(QuorbitHandle h, int32_t code, std::string description) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.error.empty())
        return t.error;
    qlib::schedule_error(*t.handle, code, std::move(description));
    return {};
}

std::string fire_event(QuorbitHandle h, std::string_view event, double value) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.error.empty())
        return t.error;
    return qlib::fire_on(qlib::channel_type_info(t.handle->type), t.handle, event, value);
}

// The type check in control_target comes before state_of, which here asks the device for the state
// of a data adapter. The new bytes replace any earlier response.
std::string respond(QuorbitHandle h, std::vector<uint8_t> bytes) {
    qlib::ControlTarget t = qlib::control_target(
        h, Needs::device, qlib::OnlyFor{qlib::channel_type_named("QuorbitDataAdapter"), "respond"});
    if (!t.error.empty())
        return t.error;
    qlib::state_of<qlib::DataAdapterState>(*t.device).response = std::move(bytes);
    return {};
}

// Like respond, this only stores a value in the adapter's state under the library lock.
std::string over_report(QuorbitHandle h, size_t extra) {
    qlib::ControlTarget t = qlib::control_target(
        h, Needs::device,
        qlib::OnlyFor{qlib::channel_type_named("QuorbitDataAdapter"), "over_report"});
    if (!t.error.empty())
        return t.error;
    qlib::state_of<qlib::DataAdapterState>(*t.device).over_report = extra;
    return {};
}

// Takes no lock of its own: leds_at locks the library, and the mutex is not recursive. Passing no
// time asks for the levels at the present clock.
std::string leds(QuorbitHandle h, int64_t first, int64_t last,
                 std::vector<std::vector<int>>* levels) {
    std::vector<std::array<uint8_t, 4>> shown;
    std::string why = leds_at(h, std::nullopt, first, last, &shown);
    // Cleared whatever the outcome, so after a refusal the caller finds an empty list and not the
    // levels of an earlier call.
    levels->clear();
    for (const std::array<uint8_t, 4>& led : shown)
        levels->push_back({led[0], led[1], led[2], led[3]});
    return why;
}

// Gives the levels of the LEDs first to last, both included, at time_ms or now. If steady_until is
// given, it receives the earliest of the times led_steady_until answers for them. A refusal leaves
// both outputs untouched.
std::string leds_at(QuorbitHandle h, std::optional<double> time_ms, int64_t first, int64_t last,
                    std::vector<std::array<uint8_t, 4>>* levels, double* steady_until) {
    qlib::ControlTarget t = qlib::control_target(
        h, Needs::device, qlib::OnlyFor{qlib::channel_type_named("QuorbitLEDArray"), "leds"});
    if (!t.error.empty())
        return t.error;
    qlib::Device* d = t.device;
    const auto count = static_cast<int64_t>(qlib::state_of<qlib::LEDArrayState>(*d).leds.size());
    // With 32 LEDs, 0 to 31 is accepted and 0 to 32 refused. An array without LEDs refuses every
    // range, and passing this check makes the casts to size_t below lossless.
    if (first > last || first < 0 || last >= count)
        return "LEDs " + std::to_string(first) + " to " + std::to_string(last) +
               " are not a range within 0 to " + std::to_string(count - 1);
    const double at = time_ms.value_or(qlib::clock_now());
    levels->clear();
    // The starting value for the minimum below: the first LED with a finite time replaces it, and
    // it remains if there is none.
    if (steady_until)
        *steady_until = INFINITY;
    for (auto i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i) {
        levels->push_back(qlib::led_levels(*d, i, at));
        if (steady_until)
            *steady_until = std::min(*steady_until, qlib::led_steady_until(*d, i, at));
    }
    return {};
}

// Finds the span of LEDs that are changing at time_ms and the span of those showing something.
// Each is one range from the lowest to the highest such LED, or empty when there is none.
std::string leds_in_use(QuorbitHandle h, double time_ms, LEDsInUse* out) {
    qlib::ControlTarget t = qlib::control_target(
        h, Needs::device,
        qlib::OnlyFor{qlib::channel_type_named("QuorbitLEDArray"), "leds_in_use"});
    if (!t.error.empty())
        return t.error;
    const auto& s = qlib::state_of<qlib::LEDArrayState>(*t.device);
    const auto count = static_cast<int64_t>(s.leds.size());
    // Grows a range just enough to take in first to last: 4 to 4 widened by 9 to 9 becomes 4 to 9,
    // so LEDs in between are included even if they are idle.
    auto widen = [](std::optional<std::pair<int64_t, int64_t>>& range, int64_t first,
                    int64_t last) {
        range = range ? std::pair(std::min(range->first, first), std::max(range->second, last))
                      : std::pair(first, last);
    };
    *out = {};
    for (int64_t i = 0; i < count; ++i) {
        const qlib::LEDFade& f = s.fades[static_cast<size_t>(i)];
        // A fade counts until its end, which is excluded: with start 100 and duration 50 it counts
        // at 149 but not at 150. One that has yet to start counts too.
        if (f.duration > 0 && time_ms < f.start + f.duration)
            widen(out->changing, i, i);
        if (s.leds[static_cast<size_t>(i)] != qlib::Levels{})
            widen(out->showing, i, i);
    }
    // An animation counts only if it has a pattern, a positive time and addresses in order that
    // begin within the array. An end beyond the array is cut off: 28 to 40 on 32 LEDs widens the
    // range by 28 to 31.
    for (const auto& [number, a] : s.animations)
        if (!a.pattern.empty() && a.record.time > 0 && count > 0 &&
            a.record.startAddress <= a.record.endAddress && a.record.startAddress < count)
            widen(out->changing, a.record.startAddress,
                  std::min<int64_t>(a.record.endAddress, count - 1));
    // Must follow both loops, when changing is final. It makes showing cover every changing LED,
    // even one whose stored levels are still all zero.
    if (out->changing)
        widen(out->showing, out->changing->first, out->changing->second);
    return {};
}

// The events come from the channel type, so they are reported even without a device; the LED count
// needs one. A dead handle gives empty reports.
ChannelReports channel_reports(QuorbitHandle h) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    ChannelReports reports;
    if (!t.error.empty())
        return reports;
    for (const qlib::EventRow& e : qlib::channel_type_info(t.handle->type).events)
        reports.events.push_back(
            {std::string(e.event), std::string(e.property_name), std::string(e.unit)});
    // The pointer form of any_cast yields null for a device with another kind of state, where the
    // reference form would throw.
    if (const qlib::Device* d = qlib::control_device(*t.handle))
        if (const auto* leds = std::any_cast<qlib::LEDArrayState>(&d->state))
            reports.leds = leds->leds.size();
    return reports;
}

// Formats the copies that rig_channels returns and takes no lock itself, because rig_channels
// locks the same non-recursive mutex.
std::vector<std::string> rig_lines() {
    std::vector<std::string> lines;
    for (const RigChannelInfo& c : rig_channels())
        lines.push_back(c.class_name + " serial " + std::to_string(c.serial_number) + " hubport " +
                        std::to_string(c.hub_port) + " channel " + std::to_string(c.channel) +
                        (c.attached ? " attached" : " detached"));
    return lines;
}

// Lists the devices in the rig's order, so a position in the result is the index that
// attach_channel and the other channel controls take, as long as the rig is not rebuilt in
// between.
std::vector<RigChannelInfo> rig_channels() {
    std::lock_guard lock(qlib::library_mutex());
    std::vector<RigChannelInfo> channels;
    for (const qlib::Device& d : qlib::rig().devices) {
        using enum qlib::QuorbitProperty;
        auto integer = [&](qlib::QuorbitProperty property) {
            return static_cast<int32_t>(d.value(property).i);
        };
        channels.push_back({qlib::channel_type_info(d.type).name, integer(DeviceSerialNumber),
                            integer(HubPort), integer(Channel), d.present});
    }
    return channels;
}

// An index out of range leaves the device null and its explanation in error. Otherwise error is
// empty, so returning it reports success, also for a channel already attached.
std::string attach_channel(size_t index) {
    qlib::ChannelTarget t = qlib::channel_target(index);
    if (t.device && !t.device->present)
        qlib::attach_device(*t.device);
    return t.error;
}

std::string detach_channel(size_t index) {
    qlib::ChannelTarget t = qlib::channel_target(index);
    if (t.device && t.device->present)
        qlib::detach_device(*t.device);
    return t.error;
}

// Errors are delivered to a handle, so on a channel that nobody holds this does nothing and still
// returns success.
std::string raise_channel_error(size_t index, int32_t code, std::string description) {
    qlib::ChannelTarget t = qlib::channel_target(index);
    if (t.holder)
        qlib::schedule_error(*t.holder, code, std::move(description));
    return t.error;
}

// The type is taken from the device and not from a handle, as there may be no holder; fire_on then
// checks the name and sends nothing.
std::string fire_channel_event(size_t index, std::string_view event, double value) {
    qlib::ChannelTarget t = qlib::channel_target(index);
    if (!t.device)
        return t.error;
    return qlib::fire_on(qlib::channel_type_info(t.device->type), t.holder, event, value);
}

// A held channel goes through its holder, so that the handle's states and own settings are treated
// as in set_property; a free one is set directly on the device.
std::string set_channel_property(size_t index, std::string_view property, const Input& v) {
    qlib::ChannelTarget t = qlib::channel_target(index);
    if (!t.device)
        return t.error;
    return t.holder ? qlib::set_on_handle(*t.holder, property, v)
                    : qlib::set_device_property(*t.device, property, v);
}

// Follows the same split as set_channel_property: the holder answers if there is one, otherwise
// fixed states and then the device's own values.
std::string get_channel_property(size_t index, std::string_view property, Value* out) {
    qlib::ChannelTarget t = qlib::channel_target(index);
    if (!t.device)
        return t.error;
    if (t.holder)
        return qlib::get_on_handle(*t.holder, property, out);
    // No object holds it: not attached, not open, a channel.
    if (property == "Attached" || property == "IsOpen" || property == "IsChannel") {
        *out = qlib::integer_value(property == "IsChannel" ? 1 : 0);
        return {};
    }
    const qlib::PropertyRow* row = qlib::find_row(t.device->type, property);
    if (!row)
        return qlib::no_such_property(t.device->type, property);
    *out = t.device->properties[row->slot].value;
    return {};
}

std::string respond_channel(size_t index, std::vector<uint8_t> bytes) {
    qlib::ChannelTarget t = qlib::channel_target(index);
    if (!t.device)
        return t.error;
    // channel_target knows nothing of channel types, so the check that control_target makes for
    // respond is made here, with the same wording, before the adapter's state is touched.
    const qlib::ChannelType adapter = qlib::channel_type_named("QuorbitDataAdapter");
    if (t.device->type != adapter)
        return qlib::only_for(t.device->type, adapter, "respond");
    qlib::state_of<qlib::DataAdapterState>(*t.device).response = std::move(bytes);
    return {};
}

// The names come from the device whether or not a handle holds it; an index out of range gives an
// empty list without an explanation.
std::vector<std::string> channel_property_names(size_t index, bool settable_only) {
    qlib::ChannelTarget t = qlib::channel_target(index);
    if (!t.device)
        return {};
    return qlib::names_of(t.device, settable_only);
}

} // namespace qlib
