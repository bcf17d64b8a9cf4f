// The simulated rig: by default one six-port hub holding one device channel
// of each channel type; the device channels a rig file lists in its place
// (rig_file.cpp); their default properties, and the kinds of value each
// property takes.
#include <limits>

#include "common_table.h"

namespace qlib {
namespace {

// The device channels of the rig, in rig order.
const DeviceRow device_rows[] = {
    {"QuorbitMotorPositionController", 0, DEVICE_ID_QM1100, DEVICE_CLASS_MOTOR_CONTROLLER,
     "Motor Controller", CHANNEL_SUBCLASS_MOTOR_BLDC, "QM1100_0",
     "Brushless Motor Position Controller", "Motor Position Controller",
     "Motor Position Controller", 112},
    {"QuorbitLEDArray", 1, DEVICE_ID_QL2100, DEVICE_CLASS_LED_DRIVER, "LED Driver",
     CHANNEL_SUBCLASS_LED_RGBW, "QL2100_0", "RGBW LED Array Driver", "LED Array", "LED Array", 105},
    {"QuorbitDataAdapter", 2, DEVICE_ID_QD3100, DEVICE_CLASS_ADAPTER, "Adapter",
     CHANNEL_SUBCLASS_NONE, "QD3100_0", "SPI and I2C Data Adapter", "Data Adapter", "Data Adapter",
     101},
};

// The properties come out in layout(type)'s order, one for each of its rows. Code such as
// apply_property in rig_file.cpp indexes this vector by a row's slot, so a row skipped or moved
// here would make that index reach the wrong property.
std::vector<Property> default_properties(const DeviceRow& row, ChannelType type) {
    std::vector<Property> properties;
    for (const PropertyRow* property : layout(type))
        properties.push_back(property->initial(row));
    return properties;
}

// A type that no row names gets the first row, so there is no failure to handle, but such a device
// would carry the motor controller's texts and device ID.
const DeviceRow& default_row(ChannelType type) {
    for (const DeviceRow& row : device_rows)
        if (channel_type_named(row.type) == type)
            return row;
    return device_rows[0];
}

// The default rig: each row's channel, at serial number 682145 and channel 0
// (the common properties' defaults) and attached.
std::vector<Device> default_devices() {
    std::vector<Device> devices;
    for (const DeviceRow& row : device_rows)
        devices.push_back(
            make_device({channel_type_named(row.type), 682145, row.hub_port, 0, true}));
    return devices;
}

// The bounds are stored beside the value because assign_input checks later assignments against
// them; the initial value itself is not checked here.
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

// The flag leaves the bounds at the whole 32-bit range, and assign_input does not look at it.
Property yes_no_property(int32_t value) {
    Property p = int32_property(value);
    p.yes_no = true;
    return p;
}

// The value is held in 64 bits, so the upper half of the range stays positive: 4294967295 is kept
// as such, not as -1.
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

// The number and its name are both stored. A value that enum_name does not know is shown in
// decimal, so the text is not left empty.
Property enum_property(std::string_view type, int32_t value) {
    Property p;
    p.value.kind = Value::Kind::enumeration;
    p.value.i = value;
    const char* name = enum_name(type, value);
    p.value.text = name ? name : std::to_string(value);
    p.enum_type = type;
    return p;
}

// The mutex is built on the first call, so static initializers in other files can lock it whatever
// order they run in.
std::mutex& library_mutex() {
    static std::mutex* mutex =
        new std::mutex; // never destroyed: calls at process exit still find it
    return *mutex;
}

// The hub port goes into a copy of the row before default_properties runs, because the initial
// values are computed from that row. The serial number and channel are written into the finished
// properties afterwards.
Device make_device(const RigChannel& channel) {
    DeviceRow row = default_row(channel.type);
    row.hub_port = channel.hub_port;
    Device d{channel.type, default_properties(row, channel.type), channel.present, nullptr,
             channel.type->initial_state()};
    using enum QuorbitProperty;
    d.value(DeviceSerialNumber).i = channel.serial_number;
    d.value(Channel).i = channel.channel;
    return d;
}

Rig& rig() {
    static Rig* built = [] {
        auto* r = new Rig; // never destroyed, like the lock
        r->devices = default_devices();
        return r;
    }();
    // This second static runs once, after built is complete. Nothing called from
    // use_rig_found_at_load may call rig(), since re-entering this initialization is undefined;
    // the rig is passed as an argument instead.
    static const bool found_at_load_used = [] {
        use_rig_found_at_load(*built);
        return true;
    }();
    (void)found_at_load_used;
    return *built;
}

// The handles must let go of their devices before the assignment destroys the old ones, or device
// and last_device would dangle. The handles stay in r.handles, closed and detached, so live_handle
// still finds them.
void replace_rig(Rig& r, std::vector<Device> devices) {
    for (QuorbitChannel* h : r.handles) {
        h->open = false;
        h->attached = false;
        h->attach_pending = false;
        h->device = nullptr;
        h->last_device = nullptr;
    }
    r.devices = std::move(devices);
}

// The first call of rig() may install the file found at load and set the status, so it has to come
// before clear_rig_status; the other way round, the old path would reappear in the status.
void reset_rig() {
    Rig& r = rig();
    replace_rig(r, default_devices());
    clear_rig_status();
    r.ranges = true;
}

// The handle is looked up by its address and not dereferenced, so a pointer that is no longer in
// the set gives null.
QuorbitChannel* live_handle(QuorbitHandle ch) {
    return rig().handles.contains(ch) ? ch : nullptr;
}

// The lists for every type are built together on the first call. The common rows come first, so a
// common property has the same position in each type's list.
const std::vector<const PropertyRow*>& layout(ChannelType type) {
    static const auto layouts = [] {
        std::map<ChannelType, std::vector<const PropertyRow*>> built;
        for (ChannelType t : channel_types()) {
            auto& rows = built[t];
            for (const PropertyRow& row : Quorbit_rows)
                rows.push_back(&row);
            for (const PropertyRow& row : t->rows)
                rows.push_back(&row);
        }
        return built;
    }();
    // A type that channel_types() does not list makes at() throw std::out_of_range, so callers
    // must have resolved the type first.
    return layouts.at(type);
}

const PropertyRow* find_row(ChannelType type, std::string_view name) {
    for (const PropertyRow* row : layout(type))
        if (row->name == name)
            return row;
    return nullptr;
}

std::string no_such_property(ChannelType type, std::string_view name) {
    return std::string(type->name) + " channel has no property " + std::string(name);
}

// Returns an empty string on success, else the reason. Each check comes before the write, so a
// refused input leaves the property as it was.
std::string assign_input(Property& p, std::string_view name, const qlib::Input& in) {
    const std::string property(name);
    Value& v = p.value;
    switch (v.kind) {
    case Value::Kind::integer:
        // Only in.integer counts here, so a real input is refused even when it is whole. With
        // int32 bounds, 2147483648 is refused and 2147483647 is taken.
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
        // A number is accepted as its decimal text, so 42 is stored as the text 42.
        if (in.symbol)
            v.text = *in.symbol;
        else if (in.integer)
            v.text = std::to_string(*in.integer);
        else
            return property + " takes a symbol";
        return {};
    case Value::Kind::enumeration: {
        // An input without a symbol ends in the same refusal as an unknown name, so an enumeration
        // cannot be set by number.
        const std::optional<int32_t> value =
            in.symbol ? enum_value(p.enum_type, *in.symbol) : std::nullopt;
        if (!value)
            return property + " takes a name of the enumeration " + std::string(p.enum_type);
        v.i = *value;
        v.text = *in.symbol;
        return {};
    }
    }
    return property + " has a value of unknown kind";
}

} // namespace qlib
