// The common channel properties (the Quorbit_ getters and setters) and the
// property helpers behind them and behind every channel type's own.
#include <cmath>

#include "common_table.h"

// Expands the common rows into the Quorbit_ getters and setters and adds by hand those that need a
// check or a source of their own. Each of these functions first obtains a ChannelAccess and
// returns its code if that is not zero; only then does it touch the handle or the device. Values
// of the device go through store_property, which runs check_limits and the other checks before it
// writes, and the row setters of property_rows.h take the same path. Settings of the handle are
// written directly. The flag rig().ranges switches the value checks on and off.
QLIB_PROPERTY_TABLE(Quorbit, QLIB_COMMON_ROWS)

namespace qlib {
namespace {

// Gives integers and reals one type to compare in. An enumeration counts by its number, and any
// 32-bit integer converts to double exactly.
double numeric(const Value& v) {
    return v.kind == Value::Kind::real ? v.real : static_cast<double>(v.i);
}

// Refuses, while ranges are on, a yes-or-no setting other than 0 or 1.
QuorbitReturnCode check_yes_no(std::string_view name, int64_t value) {
    // With ranges off any number passes and is stored as it is, so code that reads a yes-or-no
    // setting may meet a 7.
    if (!rig().ranges || value == 0 || value == 1)
        return QUORBIT_OK;
    return fail(QUORBIT_EOUTOFRANGE,
                std::string(name) + " takes 0 or 1, not " + std::to_string(value));
}

// A state of the handle itself, which needs no device.
QuorbitReturnCode get_handle_state(std::string_view function, QuorbitHandle ch, int32_t* out,
                                   std::string_view name) {
    ChannelAccess a = begin_get(function, ch, out, Needs::handle);
    if (a.code)
        return a.code;
    *out = *handle_state(*a.handle, name);
    return QUORBIT_OK;
}

// Only addressing rows have a setting member pointer, so the name of an ordinary common property
// gives nullptr here, just as an unknown name does.
const PropertyRow* addressing_row(std::string_view name) {
    for (const PropertyRow& row : Quorbit_rows)
        if (row.setting && row.name == name)
            return &row;
    return nullptr;
}

} // namespace

// The getter needs no device: it answers the handle's own setting while the
// handle is not attached.
QuorbitReturnCode get_addressing(const Call& call, QuorbitHandle ch, int32_t* out,
                                 const PropertyRow& row) {
    ChannelAccess a = begin_get(call, ch, out, Needs::handle);
    if (a.code)
        return a.code;
    *out = a.device ? static_cast<int32_t>(a.device->properties[row.slot].value.i)
                    : a.handle->addressing.*row.setting;
    return QUORBIT_OK;
}

// Addressing settings are kept on the handle and take effect at its next open.
QuorbitReturnCode set_addressing(const Call& call, QuorbitHandle ch, int32_t v,
                                 const PropertyRow& row) {
    // The handle alone is needed, so this works before the first open. While attached, the new
    // setting does not show in get_addressing, which goes on answering the device's value.
    ChannelAccess a = begin(call, ch, Needs::handle, v);
    if (a.code)
        return a.code;
    // Only yes-or-no rows are checked; any other number is stored unchecked, whether or not ranges
    // are on.
    if (row.yes_no)
        if (auto rc = check_yes_no(row.name, v))
            return rc;
    a.handle->addressing.*row.setting = v;
    return QUORBIT_OK;
}

// Gives nullopt for any name but these three. The getters in this file dereference the result
// without a test because they pass one of the three.
std::optional<int32_t> handle_state(const QuorbitChannel& h, std::string_view name) {
    if (name == "Attached")
        return h.attached ? 1 : 0;
    if (name == "IsOpen")
        return h.open ? 1 : 0;
    if (name == "IsChannel")
        return 1; // every handle of this library is a channel's
    return std::nullopt;
}

// Points into the handle itself, so a write through the result skips check_yes_no. An addressing
// setting is given only while the handle is not attached, persistence at any time; nullptr means
// that the name is no setting of the handle at this moment.
int32_t* handle_setting(QuorbitChannel& h, std::string_view name) {
    if (name == "ChannelPersistence")
        return &h.persistence;
    const PropertyRow* row = addressing_row(name);
    if (row && !h.attached)
        return &(h.addressing.*row->setting);
    return nullptr;
}

bool is_addressing(std::string_view name) {
    return addressing_row(name) != nullptr;
}

// The limits are themselves properties of the device, read afresh on each call, and a value equal
// to a limit is accepted. With a minimum of 0 and a maximum of 1, both 0 and 1 pass and 1.5 is
// refused as above the maximum.
QuorbitReturnCode check_limits(Device& d, std::string_view name, const Value& value,
                               const Bounds& bounds) {
    if (!rig().ranges)
        return QUORBIT_OK;
    const double v = numeric(value);
    // NaN compares false with everything, so it would pass both tests below. A property without
    // bounds does accept it.
    if (std::isnan(v) && (bounds.min != no_slot || bounds.max != no_slot))
        return fail(QUORBIT_EOUTOFRANGE, std::string(name) + " cannot be set to a value that is "
                                                             "not a number");
    // The limit's slot finds its row in the layout, so that the message can name the property that
    // set the limit.
    auto refuse = [&](const char* side, Slot limit, double bound) {
        return fail(QUORBIT_EOUTOFRANGE, std::string(name) + " " + number_text(v) + " is " + side +
                                             " " + number_text(bound) + " (" +
                                             std::string(layout(d.type)[limit]->name) + ")");
    };
    if (bounds.min != no_slot) {
        const double min = numeric(d.properties[bounds.min].value);
        if (v < min)
            return refuse("below the minimum", bounds.min, min);
    }
    if (bounds.max != no_slot) {
        const double max = numeric(d.properties[bounds.max].value);
        if (v > max)
            return refuse("above the maximum", bounds.max, max);
    }
    return QUORBIT_OK;
}

// The text belongs to the handle, in one string per slot. The next read of the same property on
// this handle overwrites it, so the earlier pointer must not be relied on after that.
const char* hand_out(QuorbitChannel& h, Slot slot, std::string_view text) {
    // Sized once for every property, so that a text handed out for one
    // property stays where it is while another is read.
    if (h.texts.empty())
        h.texts.resize(layout(h.type).size());
    return h.texts[slot].assign(text).c_str();
}

// The kind set here tells numeric which member to read. It does not decide how the value is
// stored: store_property goes by the kind the property already has.
Value integer_value(int64_t v) {
    Value value;
    value.kind = Value::Kind::integer;
    value.i = v;
    return value;
}

Value real_value(double v) {
    Value value;
    value.kind = Value::Kind::real;
    value.real = v;
    return value;
}

Value text_value(std::string v) {
    Value value;
    value.kind = Value::Kind::text;
    value.text = std::move(v);
    return value;
}

// Every check comes before the switch, so a refused value leaves the property as it was. The
// caller must have a device in its ChannelAccess, and the slot must belong to that device's
// layout.
QuorbitReturnCode store_property(ChannelAccess& a, Slot slot, const Value& value,
                                 const Bounds& bounds) {
    Property& p = a.device->properties[slot];
    const std::string_view name = layout(a.device->type)[slot]->name;
    // Looked up once for two uses: a null name refuses the value while ranges are on, and
    // otherwise makes the number itself the stored text.
    const char* enum_text = p.value.kind == Value::Kind::enumeration
                                ? enum_name(p.enum_type, static_cast<int32_t>(value.i))
                                : nullptr;
    if (auto rc = check_limits(*a.device, name, value, bounds))
        return rc;
    if (p.yes_no)
        if (auto rc = check_yes_no(name, value.i))
            return rc;
    if (rig().ranges && p.value.kind == Value::Kind::enumeration && !enum_text)
        return fail(QUORBIT_EUNKNOWNVAL,
                    std::to_string(value.i) + " is no value of " + std::string(p.enum_type));
    // The property keeps its kind whatever the kind of the value passed in: an integer 3 given to
    // a real property is stored as 3.0.
    switch (p.value.kind) {
    case Value::Kind::integer:
        p.value.i = value.i;
        break;
    case Value::Kind::real:
        p.value.real = numeric(value);
        break;
    case Value::Kind::text:
        p.value.text = value.text;
        break;
    case Value::Kind::enumeration:
        p.value.i = value.i;
        // Number and text must change together, since the getter answers from the number. With
        // ranges off, an unnamed 99 is kept as 99 and "99".
        p.value.text = enum_text ? enum_text : std::to_string(value.i);
        break;
    }
    return QUORBIT_OK;
}

} // namespace qlib

using qlib::ChannelAccess;
using qlib::Needs;
using qlib::QuorbitProperty;

extern "C" {

QLIB_FUNCTION(Quorbit_getAttached)(QuorbitHandle ch, int32_t* attached) {
    return qlib::get_handle_state(__func__, ch, attached, "Attached");
}
QLIB_FUNCTION(Quorbit_getIsOpen)(QuorbitHandle ch, int32_t* isOpen) {
    return qlib::get_handle_state(__func__, ch, isOpen, "IsOpen");
}

QLIB_FUNCTION(Quorbit_getIsChannel)(QuorbitHandle ch, int32_t* isChannel) {
    // Asks for a device, unlike the two getters above, although the answer does not depend on one.
    ChannelAccess a = qlib::begin_get(Quorbit_getIsChannel_call, ch, isChannel, Needs::device);
    if (a.code)
        return a.code;
    *isChannel = *qlib::handle_state(*a.handle, "IsChannel");
    return QUORBIT_OK;
}

// NULL or an empty name: any server.
QLIB_FUNCTION(Quorbit_setServerName)(QuorbitHandle ch, const char* name) {
    ChannelAccess a = qlib::begin(Quorbit_setServerName_call, ch, Needs::handle, name);
    if (a.code)
        return a.code;
    a.handle->addressing.server_name = name ? name : "";
    return QUORBIT_OK;
}

QLIB_FUNCTION(Quorbit_setHubPortSpeed)(QuorbitHandle ch, uint32_t speed) {
    ChannelAccess a = qlib::begin(Quorbit_setHubPortSpeed_call, ch, Needs::device, speed);
    if (a.code)
        return a.code;
    // This refusal does not depend on ranges: a port without the ability keeps its speed even when
    // value checks are off.
    if (a.device->value(QuorbitProperty::HubPortSupportsSetSpeed).i == 0)
        return qlib::fail(QUORBIT_EUNSUPPORTED,
                          "this hub port cannot change its speed (HubPortSupportsSetSpeed is 0)");
    // Only an upper limit is given, as an unsigned speed cannot be negative. The 64-bit integer
    // keeps speeds above 2147483647 positive.
    return qlib::store_property(a, qlib::slot(QuorbitProperty::HubPortSpeed),
                                qlib::integer_value(speed),
                                qlib::at_most(QuorbitProperty::MaxHubPortSpeed));
}

// Persistence is the handle's own setting, read back only while attached.
QLIB_FUNCTION(Quorbit_getChannelPersistence)(QuorbitHandle ch, int32_t* persistent) {
    ChannelAccess a =
        qlib::begin_get(Quorbit_getChannelPersistence_call, ch, persistent, Needs::device);
    if (a.code)
        return a.code;
    *persistent = a.handle->persistence;
    return QUORBIT_OK;
}
QLIB_FUNCTION(Quorbit_setChannelPersistence)(QuorbitHandle ch, int32_t persistent) {
    ChannelAccess a =
        qlib::begin(Quorbit_setChannelPersistence_call, ch, Needs::handle, persistent);
    if (a.code)
        return a.code;
    // The check has to precede the store, so that a refused value leaves the old persistence in
    // place.
    if (auto rc = qlib::check_yes_no("ChannelPersistence", persistent))
        return rc;
    a.handle->persistence = persistent;
    return QUORBIT_OK;
}

} // extern "C"
