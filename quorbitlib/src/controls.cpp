// The controls of the simulated rig that act on a handle's device channel or
// on the rig as a whole (quorbitsim.h). Each answers with an explanation
// instead of a code, for quorbit-sim to print.
#include <algorithm>
#include <cmath>

#include "common_table.h"

namespace qlib {
namespace {

constexpr const char* not_a_handle = "no such channel handle";
constexpr const char* no_device = "the handle's addressing matches no device channel";

std::string only_for(const QuorbitChannel& h, ChannelType type, std::string_view control) {
    return std::string(control) + " is for " + channel_type_info(type).name + " channels, not " +
           channel_type_info(h.type).name;
}

// A control that only one channel type has: the type and the control's name.
struct OnlyFor {
    ChannelType type;
    std::string_view control;
};

// The live handle of a control, and its device when the control asked for
// one; error explains why there is none.
struct ControlTarget {
    std::unique_lock<std::mutex> lock;
    QuorbitChannel* handle = nullptr;
    Device* device = nullptr;
    std::string error;
};

ControlTarget control_target(QuorbitHandle h, Needs needs,
                             std::optional<OnlyFor> only = std::nullopt) {
    ControlTarget t;
    t.lock = std::unique_lock(library_mutex());
    t.handle = live_handle(h);
    if (!t.handle) {
        t.error = not_a_handle;
        return t;
    }
    if (only && t.handle->type != only->type) {
        t.error = only_for(*t.handle, only->type, only->control);
        return t;
    }
    if (needs == Needs::device) {
        t.device = control_device(*t.handle);
        if (!t.device)
            t.error = no_device;
    }
    return t;
}

// The property of the target's device that a control names; NULL, with the
// error explaining, when the device has none. Unlike a library call, a
// control leaves the last error alone.
Property* control_property(ControlTarget& t, std::string_view name) {
    const PropertyRow* row = find_row(t.device->type, name);
    if (!row) {
        t.error = no_such_property(t.device->type, name);
        return nullptr;
    }
    return &t.device->properties[row->slot];
}

} // namespace
} // namespace qlib

namespace qlib {

using qlib::Needs;

void reset() {
    {
        std::lock_guard lock(qlib::library_mutex());
        qlib::reset_dispatcher();
        qlib::reset_rig();
    }
    qlib::reset_gate();
}

void set_ranges(bool on) {
    std::lock_guard lock(qlib::library_mutex());
    qlib::rig().ranges = on;
}

std::string set_property(QuorbitHandle h, std::string_view property, const Input& v) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.error.empty())
        return t.error;
    if (qlib::handle_state(*t.handle, property))
        return std::string(property) + " is a state the library keeps itself and cannot be set";
    if (int32_t* setting = qlib::handle_setting(*t.handle, property)) {
        if (qlib::is_addressing(property))
            return std::string(property) +
                   " answers the handle's own addressing while its channel is not attached: "
                   "set it through the object, or sim set it once the channel is attached";
        qlib::Property value = qlib::int32_property(*setting);
        std::string why = qlib::assign_input(value, property, v);
        if (why.empty())
            *setting = static_cast<int32_t>(value.value.i);
        return why;
    }
    t.device = qlib::control_device(*t.handle);
    if (!t.device)
        return qlib::no_device;
    qlib::Property* p = qlib::control_property(t, property);
    if (!p)
        return t.error;
    return qlib::assign_input(*p, property, v);
}

std::string get_property(QuorbitHandle h, std::string_view property, Value* out) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.error.empty())
        return t.error;
    // What the getter answers: a state or a setting of the handle, else the
    // device's value.
    std::optional<int32_t> kept = qlib::handle_state(*t.handle, property);
    if (const int32_t* setting = kept ? nullptr : qlib::handle_setting(*t.handle, property))
        kept = *setting;
    if (kept) {
        *out = qlib::integer_value(*kept);
        return {};
    }
    t.device = qlib::control_device(*t.handle);
    if (!t.device)
        return qlib::no_device;
    const qlib::Property* p = qlib::control_property(t, property);
    if (!p)
        return t.error;
    *out = p->value;
    return {};
}

std::vector<std::string> property_names(QuorbitHandle h, bool settable_only) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    std::vector<std::string> names;
    if (!t.handle)
        return names;
    if (const qlib::Device* d = qlib::control_device(*t.handle))
        for (const qlib::PropertyRow* row : qlib::layout(d->type))
            names.emplace_back(row->name);
    names.push_back("ChannelPersistence");
    if (!settable_only)
        for (const char* state : {"Attached", "IsOpen", "IsChannel"})
            names.push_back(state);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<AddressingMatch> addressing_match(QuorbitHandle h) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    if (!t.handle)
        return std::nullopt;
    const qlib::Addressing& a = t.handle->addressing;
    AddressingMatch m{a.serial_number, a.hub_port, a.channel, false};
    for (const qlib::Device& d : qlib::rig().devices)
        m.matches = m.matches || qlib::addressing_matches(*t.handle, d);
    return m;
}

std::string attach(QuorbitHandle h) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::device);
    if (!t.error.empty())
        return t.error;
    if (!t.device->present) {
        t.device->present = true;
        qlib::match_waiting();
    }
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
    const qlib::ChannelTypeInfo& type = qlib::channel_type_info(t.handle->type);
    if (!qlib::find_event(type, event)) {
        std::string error = std::string(type.name) + " channels have no event " +
                            std::string(event) + " (their events:";
        for (const qlib::EventRow& known : type.events) {
            error += ' ';
            error += known.event;
        }
        return error + (type.events.empty() ? " none)" : ")");
    }
    qlib::schedule_value_event(*t.handle, std::string(event), value);
    return {};
}

std::string respond(QuorbitHandle h, std::vector<uint8_t> bytes) {
    qlib::ControlTarget t = qlib::control_target(
        h, Needs::device, qlib::OnlyFor{qlib::ChannelType::data_adapter, "respond"});
    if (!t.error.empty())
        return t.error;
    qlib::state_of<qlib::DataAdapterState>(*t.device).response = std::move(bytes);
    return {};
}

std::string over_report(QuorbitHandle h, size_t extra) {
    qlib::ControlTarget t = qlib::control_target(
        h, Needs::device, qlib::OnlyFor{qlib::ChannelType::data_adapter, "over_report"});
    if (!t.error.empty())
        return t.error;
    qlib::state_of<qlib::DataAdapterState>(*t.device).over_report = extra;
    return {};
}

std::string leds(QuorbitHandle h, int64_t first, int64_t last,
                 std::vector<std::vector<int>>* levels) {
    std::vector<std::array<uint8_t, 4>> shown;
    std::string why = leds_at(h, std::nullopt, first, last, &shown);
    levels->clear();
    for (const std::array<uint8_t, 4>& led : shown)
        levels->push_back({led[0], led[1], led[2], led[3]});
    return why;
}

std::string leds_at(QuorbitHandle h, std::optional<double> time_ms, int64_t first, int64_t last,
                    std::vector<std::array<uint8_t, 4>>* levels, double* steady_until) {
    qlib::ControlTarget t =
        qlib::control_target(h, Needs::device, qlib::OnlyFor{qlib::ChannelType::led_array, "leds"});
    if (!t.error.empty())
        return t.error;
    qlib::Device* d = t.device;
    const auto count = static_cast<int64_t>(qlib::state_of<qlib::LEDArrayState>(*d).leds.size());
    if (first > last || first < 0 || last >= count)
        return "LEDs " + std::to_string(first) + " to " + std::to_string(last) +
               " are not a range within 0 to " + std::to_string(count - 1);
    const double at = time_ms.value_or(qlib::clock_now());
    levels->clear();
    if (steady_until)
        *steady_until = INFINITY;
    for (auto i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i) {
        levels->push_back(qlib::led_levels(*d, i, at));
        if (steady_until)
            *steady_until = std::min(*steady_until, qlib::led_steady_until(*d, i, at));
    }
    return {};
}

ChannelReports channel_reports(QuorbitHandle h) {
    qlib::ControlTarget t = qlib::control_target(h, Needs::handle);
    ChannelReports reports;
    if (!t.error.empty())
        return reports;
    for (const qlib::EventRow& e : qlib::channel_type_info(t.handle->type).events)
        reports.events.push_back(
            {std::string(e.event), std::string(e.property_name), std::string(e.unit)});
    if (const qlib::Device* d = qlib::control_device(*t.handle))
        if (const auto* leds = std::get_if<qlib::LEDArrayState>(&d->state))
            reports.leds = leds->leds.size();
    return reports;
}

std::vector<std::string> rig_lines() {
    std::lock_guard lock(qlib::library_mutex());
    std::vector<std::string> lines;
    for (const qlib::Device& d : qlib::rig().devices) {
        using enum qlib::QuorbitProperty;
        auto integer = [&](qlib::QuorbitProperty property) {
            return std::to_string(d.value(property).i);
        };
        lines.push_back(std::string(qlib::channel_type_info(d.type).name) + " serial " +
                        integer(DeviceSerialNumber) + " hubport " + integer(HubPort) + " channel " +
                        integer(Channel) + (d.present ? " attached" : " detached"));
    }
    return lines;
}

} // namespace qlib
