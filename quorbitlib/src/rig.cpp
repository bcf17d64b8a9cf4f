// The simulated rig: one six-port hub holding one device channel of each
// channel type, their default properties, and the kinds of value each
// property takes.
#include <limits>

#include "sim_core.h"

namespace qlib {
namespace {

constexpr int32_t hub_serial_number = 682145;
constexpr int led_count = 1024;

// One device channel of the rig, in rig order.
struct DeviceRow {
    ChannelType type;
    int32_t hub_port;
    Quorbit_DeviceID device_id;
    Quorbit_DeviceClass device_class;
    const char* device_class_name;
    Quorbit_ChannelSubclass subclass;
    const char* sku;
    const char* device_name;
    const char* channel_class_name;
    const char* channel_name;
    int32_t version;
};

const DeviceRow device_rows[] = {
    {ChannelType::motor_position_controller, 0, DEVICE_ID_QM1100, DEVICE_CLASS_MOTOR_CONTROLLER,
     "Motor Controller", CHANNEL_SUBCLASS_MOTOR_BLDC, "QM1100_0",
     "Brushless Motor Position Controller", "Motor Position Controller",
     "Motor Position Controller", 112},
    {ChannelType::led_array, 1, DEVICE_ID_QL2100, DEVICE_CLASS_LED_DRIVER, "LED Driver",
     CHANNEL_SUBCLASS_LED_RGBW, "QL2100_0", "RGBW LED Array Driver", "LED Array", "LED Array", 105},
    {ChannelType::data_adapter, 2, DEVICE_ID_QD3100, DEVICE_CLASS_ADAPTER, "Adapter",
     CHANNEL_SUBCLASS_NONE, "QD3100_0", "SPI and I2C Data Adapter", "Data Adapter", "Data Adapter",
     101},
};

std::vector<std::pair<ChannelType, std::vector<std::pair<std::string, Property>>>>&
type_properties() {
    static std::vector<std::pair<ChannelType, std::vector<std::pair<std::string, Property>>>>
        registered;
    return registered;
}

PropertyMap default_properties(const DeviceRow& row) {
    PropertyMap p;
    p["ChannelClass"] = enum_property("ChannelClass", channel_type_info(row.type).channel_class);
    p["ChannelClassName"] = text_property(row.channel_class_name);
    p["ChannelName"] = text_property(row.channel_name);
    p["ChannelSubclass"] = enum_property("ChannelSubclass", row.subclass);
    p["DeviceClass"] = enum_property("DeviceClass", row.device_class);
    p["DeviceClassName"] = text_property(row.device_class_name);
    p["DeviceID"] = enum_property("DeviceID", row.device_id);
    p["DeviceLabel"] = text_property("");
    p["DeviceName"] = text_property(row.device_name);
    p["DeviceSKU"] = text_property(row.sku);
    p["DeviceVersion"] = int32_property(row.version);
    p["DeviceSerialNumber"] = int32_property(hub_serial_number);
    p["HubPort"] = int32_property(row.hub_port);
    p["Channel"] = int32_property(0);
    p["IsHubPortDevice"] = yes_no_property(0);
    p["IsLocal"] = yes_no_property(1);
    p["IsRemote"] = yes_no_property(0);
    p["HubPortCount"] = int32_property(6);
    p["HubPortSpeed"] = uint32_property(115200);
    p["MaxHubPortSpeed"] = uint32_property(460800);
    p["HubPortSupportsSetSpeed"] = int32_property(1);
    p["HubPortSupportsAutoSetSpeed"] = int32_property(1);
    p["WEFTDeviceSupportsSetSpeed"] = int32_property(1);
    p["WEFTDeviceSupportsAutoSetSpeed"] = int32_property(0);
    p["MaxWEFTDeviceSpeed"] = uint32_property(460800);
    p["ServerName"] = text_property("quorbit-bench");
    p["ServerPeerName"] = text_property("127.0.0.1:5661");
    p["ServerHostname"] = text_property("bench.local");
    p["ServerUniqueName"] = text_property("quorbit-bench-682145");
    for (const auto& [type, defaults] : type_properties())
        if (type == row.type)
            for (const auto& [name, property] : defaults)
                p[name] = property;
    return p;
}

void restore_defaults(Device& d, const DeviceRow& row) {
    d.type = row.type;
    d.properties = default_properties(row);
    d.present = true;
    d.taken_by = nullptr;
    d.leds.assign(row.type == ChannelType::led_array ? led_count : 0, {0, 0, 0, 0});
    d.response.reset();
    d.motor.reset();
    d.led_array.reset();
    d.data_adapter.reset();
}

Property integer_property(int64_t value, int64_t min, int64_t max) {
    Property p;
    p.value.kind = Value::Kind::integer;
    p.value.i = value;
    p.min = min;
    p.max = max;
    return p;
}

} // namespace

Property int32_property(int32_t value) {
    return integer_property(value, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
}

Property yes_no_property(int32_t value) {
    Property p = int32_property(value);
    p.yes_no = true;
    return p;
}

Property uint32_property(uint32_t value) {
    return integer_property(value, 0, std::numeric_limits<uint32_t>::max());
}

Property real_property(double value) {
    Property p;
    p.value.kind = Value::Kind::real;
    p.value.real = value;
    return p;
}

Property text_property(std::string value) {
    Property p;
    p.value.kind = Value::Kind::text;
    p.value.text = std::move(value);
    return p;
}

Property enum_property(std::string_view type, int32_t value) {
    Property p;
    p.value.kind = Value::Kind::enumeration;
    p.value.i = value;
    const char* name = enum_name(type, value);
    p.value.text = name ? name : std::to_string(value);
    p.enum_type = type;
    return p;
}

TypeProperties::TypeProperties(ChannelType type,
                               std::vector<std::pair<std::string, Property>> defaults) {
    type_properties().emplace_back(type, std::move(defaults));
}

std::mutex& library_mutex() {
    static std::mutex* mutex =
        new std::mutex; // never destroyed: calls at process exit still find it
    return *mutex;
}

Rig& rig() {
    static Rig* built = [] {
        auto* r = new Rig; // never destroyed, like the lock
        r->devices.resize(std::size(device_rows));
        for (size_t i = 0; i < std::size(device_rows); ++i)
            restore_defaults(r->devices[i], device_rows[i]);
        return r;
    }();
    return *built;
}

void reset_rig() {
    Rig& r = rig();
    for (size_t i = 0; i < std::size(device_rows); ++i)
        restore_defaults(r.devices[i], device_rows[i]);
    for (QuorbitChannel* h : r.handles) {
        h->open = false;
        h->attached = false;
        h->attach_pending = false;
        h->device = nullptr;
        h->last_device = nullptr;
    }
    r.ranges = true;
}

QuorbitChannel* live_handle(QuorbitHandle ch) {
    return rig().handles.count(ch) ? ch : nullptr;
}

std::string no_such_property(ChannelType type, std::string_view name) {
    return std::string(channel_type_info(type).name) + " channel has no property " +
           std::string(name);
}

Property* find_property(Device& d, std::string_view name) {
    auto it = d.properties.find(name);
    if (it == d.properties.end()) {
        fail(QUORBIT_EUNSUPPORTED, no_such_property(d.type, name));
        return nullptr;
    }
    return &it->second;
}

std::string assign_input(Property& p, std::string_view name, const qsim::Input& in) {
    const std::string property(name);
    Value& v = p.value;
    switch (v.kind) {
    case Value::Kind::integer:
        if (!in.integer || *in.integer < p.min || *in.integer > p.max)
            return property + " takes an integer from " + std::to_string(p.min) + " to " +
                   std::to_string(p.max);
        v.i = *in.integer;
        return {};
    case Value::Kind::real:
        if (in.integer)
            v.real = static_cast<double>(*in.integer);
        else if (in.real)
            v.real = *in.real;
        else
            return property + " takes a number";
        return {};
    case Value::Kind::text:
        if (in.symbol)
            v.text = *in.symbol;
        else if (in.integer)
            v.text = std::to_string(*in.integer);
        else
            return property + " takes a symbol";
        return {};
    case Value::Kind::enumeration: {
        const std::optional<int32_t> value =
            in.symbol ? enum_value(p.enum_type, *in.symbol) : std::nullopt;
        if (!value)
            return property + " takes a name of the enumeration " + p.enum_type;
        v.i = *value;
        v.text = *in.symbol;
        return {};
    }
    }
    return property + " has a value of unknown kind";
}

} // namespace qlib
