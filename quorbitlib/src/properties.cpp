// The common channel properties (the Quorbit_ getters and setters) and the
// property helpers behind them and behind every channel type's own.
#include <cmath>

#include "sim_core.h"

namespace qlib {
namespace {

double numeric(const Value& v) {
    return v.kind == Value::Kind::real ? v.real : static_cast<double>(v.i);
}

// The addressing properties: settings of the handle that its next open
// applies. Their getters answer the device's value while attached and the
// handle's own setting otherwise.
struct AddressingRow {
    std::string_view name;
    int32_t Addressing::*setting;
    bool yes_no;
};
constexpr AddressingRow addressing_rows[] = {
    {"DeviceSerialNumber", &Addressing::serial_number, false},
    {"HubPort", &Addressing::hub_port, false},
    {"Channel", &Addressing::channel, false},
    {"IsHubPortDevice", &Addressing::is_hub_port_device, true},
    {"IsLocal", &Addressing::is_local, true},
    {"IsRemote", &Addressing::is_remote, true},
};

const AddressingRow* addressing_row(std::string_view name) {
    for (const AddressingRow& row : addressing_rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// Refuses, while ranges are on, a yes-or-no setting other than 0 or 1.
QuorbitReturnCode check_yes_no(std::string_view name, int64_t value) {
    if (!rig().ranges || value == 0 || value == 1)
        return QUORBIT_OK;
    return fail(QUORBIT_EOUTOFRANGE,
                std::string(name) + " takes 0 or 1, not " + std::to_string(value));
}

// A getter that may answer from the handle (handle_setting) needs no device.
QuorbitReturnCode get_handle_setting(std::string_view function, QuorbitHandle ch, int32_t* out,
                                     std::string_view name) {
    if (auto rc = enter(function, ch))
        return rc;
    ChannelAccess a = access(function, ch, out, Needs::handle);
    if (a.code)
        return a.code;
    if (const int32_t* setting = handle_setting(*a.handle, name)) {
        *out = *setting;
        return QUORBIT_OK;
    }
    const Property* p = find_property(*a.device, name);
    if (!p)
        return QUORBIT_EUNSUPPORTED;
    *out = static_cast<int32_t>(p->value.i);
    return QUORBIT_OK;
}

// Addressing settings are kept on the handle and take effect at its next open.
QuorbitReturnCode set_addressing(std::string_view function, QuorbitHandle ch, int32_t value,
                                 std::string_view name) {
    if (auto rc = enter(function, ch, value))
        return rc;
    ChannelAccess a = access(function, ch, Needs::handle);
    if (a.code)
        return a.code;
    const AddressingRow* row = addressing_row(name);
    if (row->yes_no)
        if (auto rc = check_yes_no(name, value))
            return rc;
    a.handle->addressing.*row->setting = value;
    return QUORBIT_OK;
}

// A state of the handle itself, which needs no device.
QuorbitReturnCode get_handle_state(std::string_view function, QuorbitHandle ch, int32_t* out,
                                   std::string_view name) {
    if (auto rc = enter(function, ch))
        return rc;
    ChannelAccess a = access(function, ch, out, Needs::handle);
    if (a.code)
        return a.code;
    *out = *handle_state(*a.handle, name);
    return QUORBIT_OK;
}

const FunctionNames property_functions{
    "Quorbit_getAttached",
    "Quorbit_getIsOpen",
    "Quorbit_getIsChannel",
    "Quorbit_getIsLocal",
    "Quorbit_setIsLocal",
    "Quorbit_getIsRemote",
    "Quorbit_setIsRemote",
    "Quorbit_getServerName",
    "Quorbit_setServerName",
    "Quorbit_getServerPeerName",
    "Quorbit_getServerHostname",
    "Quorbit_getServerUniqueName",
    "Quorbit_getChannel",
    "Quorbit_setChannel",
    "Quorbit_getChannelClass",
    "Quorbit_getChannelClassName",
    "Quorbit_getChannelName",
    "Quorbit_getChannelSubclass",
    "Quorbit_getDeviceClass",
    "Quorbit_getDeviceClassName",
    "Quorbit_getDeviceID",
    "Quorbit_getDeviceLabel",
    "Quorbit_setDeviceLabel",
    "Quorbit_getDeviceName",
    "Quorbit_getDeviceSerialNumber",
    "Quorbit_setDeviceSerialNumber",
    "Quorbit_getDeviceSKU",
    "Quorbit_getDeviceVersion",
    "Quorbit_getIsHubPortDevice",
    "Quorbit_setIsHubPortDevice",
    "Quorbit_getHubPort",
    "Quorbit_setHubPort",
    "Quorbit_getHubPortCount",
    "Quorbit_getHubPortSpeed",
    "Quorbit_setHubPortSpeed",
    "Quorbit_getHubPortSupportsSetSpeed",
    "Quorbit_getHubPortSupportsAutoSetSpeed",
    "Quorbit_getMaxHubPortSpeed",
    "Quorbit_getWEFTDeviceSupportsSetSpeed",
    "Quorbit_getWEFTDeviceSupportsAutoSetSpeed",
    "Quorbit_getMaxWEFTDeviceSpeed",
    "Quorbit_getChannelPersistence",
    "Quorbit_setChannelPersistence",
};

} // namespace

std::optional<int32_t> handle_state(const QuorbitChannel& h, std::string_view name) {
    if (name == "Attached")
        return h.attached ? 1 : 0;
    if (name == "IsOpen")
        return h.open ? 1 : 0;
    if (name == "IsChannel")
        return 1; // every handle of this library is a channel's
    return std::nullopt;
}

int32_t* handle_setting(QuorbitChannel& h, std::string_view name) {
    if (name == "ChannelPersistence")
        return &h.persistence;
    const AddressingRow* row = addressing_row(name);
    if (row && !h.attached)
        return &(h.addressing.*row->setting);
    return nullptr;
}

bool is_addressing(std::string_view name) {
    return addressing_row(name) != nullptr;
}

QuorbitReturnCode check_limits(Device& d, std::string_view name, const Value& value,
                               const Limits& limits) {
    if (!rig().ranges)
        return QUORBIT_OK;
    const double v = numeric(value);
    if (std::isnan(v) && (!limits.min.empty() || !limits.max.empty()))
        return fail(QUORBIT_EOUTOFRANGE, std::string(name) + " cannot be set to a value that is "
                                                             "not a number");
    auto refuse = [&](const char* side, std::string_view limit, double bound) {
        return fail(QUORBIT_EOUTOFRANGE, std::string(name) + " " + number_text(v) + " is " + side +
                                             " " + number_text(bound) + " (" + std::string(limit) +
                                             ")");
    };
    if (!limits.min.empty()) {
        const Property* min = find_property(d, limits.min);
        if (!min)
            return QUORBIT_EUNSUPPORTED;
        if (v < numeric(min->value))
            return refuse("below the minimum", limits.min, numeric(min->value));
    }
    if (!limits.max.empty()) {
        const Property* max = find_property(d, limits.max);
        if (!max)
            return QUORBIT_EUNSUPPORTED;
        if (v > numeric(max->value))
            return refuse("above the maximum", limits.max, numeric(max->value));
    }
    return QUORBIT_OK;
}

const char* hand_out(QuorbitChannel& h, std::string_view key, std::string text) {
    auto it = h.texts.find(key);
    if (it == h.texts.end())
        it = h.texts.emplace(std::string(key), std::string()).first;
    it->second = std::move(text);
    return it->second.c_str();
}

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

QuorbitReturnCode store_property(ChannelAccess& a, std::string_view name, const Value& value,
                                 const Limits& limits) {
    Property* p = find_property(*a.device, name);
    if (!p)
        return QUORBIT_EUNSUPPORTED;
    const char* enum_text = p->value.kind == Value::Kind::enumeration
                                ? enum_name(p->enum_type, static_cast<int32_t>(value.i))
                                : nullptr;
    if (auto rc = check_limits(*a.device, name, value, limits))
        return rc;
    if (p->yes_no)
        if (auto rc = check_yes_no(name, value.i))
            return rc;
    if (rig().ranges && p->value.kind == Value::Kind::enumeration && !enum_text)
        return fail(QUORBIT_EUNKNOWNVAL,
                    std::to_string(value.i) + " is no value of " + p->enum_type);
    switch (p->value.kind) {
    case Value::Kind::integer:
        p->value.i = value.i;
        break;
    case Value::Kind::real:
        p->value.real = numeric(value);
        break;
    case Value::Kind::text:
        p->value.text = value.text;
        break;
    case Value::Kind::enumeration:
        p->value.i = value.i;
        p->value.text = enum_text ? enum_text : std::to_string(value.i);
        break;
    }
    return QUORBIT_OK;
}

QuorbitReturnCode set_text(std::string_view function, QuorbitHandle ch, const char* v,
                           std::string_view name) {
    if (auto rc = enter(function, ch, v))
        return rc;
    ChannelAccess a = access(function, ch, Needs::device);
    if (a.code)
        return a.code;
    if (!v)
        return fail(QUORBIT_EINVALID, std::string(name) + " cannot be set to NULL");
    return store_property(a, name, text_value(v));
}

} // namespace qlib

extern "C" {

QUORBIT_API QuorbitReturnCode Quorbit_getAttached(QuorbitHandle ch, int32_t* attached) {
    return qlib::get_handle_state(__func__, ch, attached, "Attached");
}
QUORBIT_API QuorbitReturnCode Quorbit_getIsOpen(QuorbitHandle ch, int32_t* isOpen) {
    return qlib::get_handle_state(__func__, ch, isOpen, "IsOpen");
}

QUORBIT_API QuorbitReturnCode Quorbit_getIsChannel(QuorbitHandle ch, int32_t* isChannel) {
    if (auto rc = qlib::enter(__func__, ch))
        return rc;
    qlib::ChannelAccess a = qlib::access(__func__, ch, isChannel, qlib::Needs::device);
    if (a.code)
        return a.code;
    *isChannel = *qlib::handle_state(*a.handle, "IsChannel");
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode Quorbit_getIsLocal(QuorbitHandle ch, int32_t* isLocal) {
    return qlib::get_handle_setting(__func__, ch, isLocal, "IsLocal");
}
QUORBIT_API QuorbitReturnCode Quorbit_setIsLocal(QuorbitHandle ch, int32_t isLocal) {
    return qlib::set_addressing(__func__, ch, isLocal, "IsLocal");
}
QUORBIT_API QuorbitReturnCode Quorbit_getIsRemote(QuorbitHandle ch, int32_t* isRemote) {
    return qlib::get_handle_setting(__func__, ch, isRemote, "IsRemote");
}
QUORBIT_API QuorbitReturnCode Quorbit_setIsRemote(QuorbitHandle ch, int32_t isRemote) {
    return qlib::set_addressing(__func__, ch, isRemote, "IsRemote");
}

QUORBIT_API QuorbitReturnCode Quorbit_getServerName(QuorbitHandle ch, const char** name) {
    return qlib::get_text(__func__, ch, name, "ServerName");
}
// NULL or an empty name: any server.
QUORBIT_API QuorbitReturnCode Quorbit_setServerName(QuorbitHandle ch, const char* name) {
    if (auto rc = qlib::enter(__func__, ch, name))
        return rc;
    qlib::ChannelAccess a = qlib::access(__func__, ch, qlib::Needs::handle);
    if (a.code)
        return a.code;
    a.handle->addressing.server_name = name ? name : "";
    return QUORBIT_OK;
}
QUORBIT_API QuorbitReturnCode Quorbit_getServerPeerName(QuorbitHandle ch, const char** name) {
    return qlib::get_text(__func__, ch, name, "ServerPeerName");
}
QUORBIT_API QuorbitReturnCode Quorbit_getServerHostname(QuorbitHandle ch, const char** name) {
    return qlib::get_text(__func__, ch, name, "ServerHostname");
}
QUORBIT_API QuorbitReturnCode Quorbit_getServerUniqueName(QuorbitHandle ch, const char** name) {
    return qlib::get_text(__func__, ch, name, "ServerUniqueName");
}

QUORBIT_API QuorbitReturnCode Quorbit_getChannel(QuorbitHandle ch, int32_t* channel) {
    return qlib::get_handle_setting(__func__, ch, channel, "Channel");
}
QUORBIT_API QuorbitReturnCode Quorbit_setChannel(QuorbitHandle ch, int32_t channel) {
    return qlib::set_addressing(__func__, ch, channel, "Channel");
}
QUORBIT_API QuorbitReturnCode Quorbit_getChannelClass(QuorbitHandle ch, Quorbit_ChannelClass* cls) {
    return qlib::get_enum(__func__, ch, cls, "ChannelClass");
}
QUORBIT_API QuorbitReturnCode Quorbit_getChannelClassName(QuorbitHandle ch, const char** name) {
    return qlib::get_text(__func__, ch, name, "ChannelClassName");
}
QUORBIT_API QuorbitReturnCode Quorbit_getChannelName(QuorbitHandle ch, const char** name) {
    return qlib::get_text(__func__, ch, name, "ChannelName");
}
QUORBIT_API QuorbitReturnCode Quorbit_getChannelSubclass(QuorbitHandle ch,
                                                         Quorbit_ChannelSubclass* subclass) {
    return qlib::get_enum(__func__, ch, subclass, "ChannelSubclass");
}

QUORBIT_API QuorbitReturnCode Quorbit_getDeviceClass(QuorbitHandle ch, Quorbit_DeviceClass* cls) {
    return qlib::get_enum(__func__, ch, cls, "DeviceClass");
}
QUORBIT_API QuorbitReturnCode Quorbit_getDeviceClassName(QuorbitHandle ch, const char** name) {
    return qlib::get_text(__func__, ch, name, "DeviceClassName");
}
QUORBIT_API QuorbitReturnCode Quorbit_getDeviceID(QuorbitHandle ch, Quorbit_DeviceID* id) {
    return qlib::get_enum(__func__, ch, id, "DeviceID");
}
QUORBIT_API QuorbitReturnCode Quorbit_getDeviceLabel(QuorbitHandle ch, const char** label) {
    return qlib::get_text(__func__, ch, label, "DeviceLabel");
}
QUORBIT_API QuorbitReturnCode Quorbit_setDeviceLabel(QuorbitHandle ch, const char* label) {
    return qlib::set_text(__func__, ch, label, "DeviceLabel");
}
QUORBIT_API QuorbitReturnCode Quorbit_getDeviceName(QuorbitHandle ch, const char** name) {
    return qlib::get_text(__func__, ch, name, "DeviceName");
}
QUORBIT_API QuorbitReturnCode Quorbit_getDeviceSerialNumber(QuorbitHandle ch, int32_t* serial) {
    return qlib::get_handle_setting(__func__, ch, serial, "DeviceSerialNumber");
}
QUORBIT_API QuorbitReturnCode Quorbit_setDeviceSerialNumber(QuorbitHandle ch, int32_t serial) {
    return qlib::set_addressing(__func__, ch, serial, "DeviceSerialNumber");
}
QUORBIT_API QuorbitReturnCode Quorbit_getDeviceSKU(QuorbitHandle ch, const char** sku) {
    return qlib::get_text(__func__, ch, sku, "DeviceSKU");
}
QUORBIT_API QuorbitReturnCode Quorbit_getDeviceVersion(QuorbitHandle ch, int32_t* version) {
    return qlib::get_int32(__func__, ch, version, "DeviceVersion");
}

QUORBIT_API QuorbitReturnCode Quorbit_getIsHubPortDevice(QuorbitHandle ch, int32_t* isHubPort) {
    return qlib::get_handle_setting(__func__, ch, isHubPort, "IsHubPortDevice");
}
QUORBIT_API QuorbitReturnCode Quorbit_setIsHubPortDevice(QuorbitHandle ch, int32_t isHubPort) {
    return qlib::set_addressing(__func__, ch, isHubPort, "IsHubPortDevice");
}
QUORBIT_API QuorbitReturnCode Quorbit_getHubPort(QuorbitHandle ch, int32_t* hubPort) {
    return qlib::get_handle_setting(__func__, ch, hubPort, "HubPort");
}
QUORBIT_API QuorbitReturnCode Quorbit_setHubPort(QuorbitHandle ch, int32_t hubPort) {
    return qlib::set_addressing(__func__, ch, hubPort, "HubPort");
}
QUORBIT_API QuorbitReturnCode Quorbit_getHubPortCount(QuorbitHandle ch, int32_t* count) {
    return qlib::get_int32(__func__, ch, count, "HubPortCount");
}
QUORBIT_API QuorbitReturnCode Quorbit_getHubPortSpeed(QuorbitHandle ch, uint32_t* speed) {
    return qlib::get_uint32(__func__, ch, speed, "HubPortSpeed");
}
QUORBIT_API QuorbitReturnCode Quorbit_setHubPortSpeed(QuorbitHandle ch, uint32_t speed) {
    if (auto rc = qlib::enter(__func__, ch, speed))
        return rc;
    qlib::ChannelAccess a = qlib::access(__func__, ch, qlib::Needs::device);
    if (a.code)
        return a.code;
    const qlib::Property* supported = qlib::find_property(*a.device, "HubPortSupportsSetSpeed");
    if (!supported)
        return QUORBIT_EUNSUPPORTED;
    if (supported->value.i == 0)
        return qlib::fail(QUORBIT_EUNSUPPORTED,
                          "this hub port cannot change its speed (HubPortSupportsSetSpeed is 0)");
    return qlib::store_property(a, "HubPortSpeed", qlib::integer_value(speed),
                                qlib::Limits{{}, "MaxHubPortSpeed"});
}
QUORBIT_API QuorbitReturnCode Quorbit_getHubPortSupportsSetSpeed(QuorbitHandle ch,
                                                                 int32_t* supported) {
    return qlib::get_int32(__func__, ch, supported, "HubPortSupportsSetSpeed");
}
QUORBIT_API QuorbitReturnCode Quorbit_getHubPortSupportsAutoSetSpeed(QuorbitHandle ch,
                                                                     int32_t* supported) {
    return qlib::get_int32(__func__, ch, supported, "HubPortSupportsAutoSetSpeed");
}
QUORBIT_API QuorbitReturnCode Quorbit_getMaxHubPortSpeed(QuorbitHandle ch, uint32_t* speed) {
    return qlib::get_uint32(__func__, ch, speed, "MaxHubPortSpeed");
}
QUORBIT_API QuorbitReturnCode Quorbit_getWEFTDeviceSupportsSetSpeed(QuorbitHandle ch,
                                                                    int32_t* supported) {
    return qlib::get_int32(__func__, ch, supported, "WEFTDeviceSupportsSetSpeed");
}
QUORBIT_API QuorbitReturnCode Quorbit_getWEFTDeviceSupportsAutoSetSpeed(QuorbitHandle ch,
                                                                        int32_t* supported) {
    return qlib::get_int32(__func__, ch, supported, "WEFTDeviceSupportsAutoSetSpeed");
}
QUORBIT_API QuorbitReturnCode Quorbit_getMaxWEFTDeviceSpeed(QuorbitHandle ch, uint32_t* speed) {
    return qlib::get_uint32(__func__, ch, speed, "MaxWEFTDeviceSpeed");
}

// Persistence is the handle's own setting, read back only while attached.
QUORBIT_API QuorbitReturnCode Quorbit_getChannelPersistence(QuorbitHandle ch, int32_t* persistent) {
    if (auto rc = qlib::enter(__func__, ch))
        return rc;
    qlib::ChannelAccess a = qlib::access(__func__, ch, persistent, qlib::Needs::device);
    if (a.code)
        return a.code;
    *persistent = *qlib::handle_setting(*a.handle, "ChannelPersistence");
    return QUORBIT_OK;
}
QUORBIT_API QuorbitReturnCode Quorbit_setChannelPersistence(QuorbitHandle ch, int32_t persistent) {
    if (auto rc = qlib::enter(__func__, ch, persistent))
        return rc;
    qlib::ChannelAccess a = qlib::access(__func__, ch, qlib::Needs::handle);
    if (a.code)
        return a.code;
    if (auto rc = qlib::check_yes_no("ChannelPersistence", persistent))
        return rc;
    *qlib::handle_setting(*a.handle, "ChannelPersistence") = persistent;
    return QUORBIT_OK;
}

} // extern "C"
