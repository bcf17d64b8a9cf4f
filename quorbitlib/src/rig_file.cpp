// The rig file: a JSON description of the simulated rig's device channels and
// of events scheduled on them, read in this one place, for quorbit-sim's
// --rig and for the library in a host, which reads QUORBIT_SIM_RIG, else
// quorbit-rig.json beside its own file, when it is loaded.
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "atom_text.h"
#include "common_table.h"
#include "module_lookup.h"

namespace qlib {
namespace {

using Json = nlohmann::ordered_json; // properties apply in the file's order

constexpr size_t max_channels = 64;
constexpr double max_at_ms = 1e12;
constexpr int64_t max_address = 2147483647;
constexpr const char* beside_name = "quorbit-rig.json";

// A scheduled rig event: at its time, what a sim line does to a channel.
struct RigEvent {
    double at;
    size_t channel;
    enum class Kind { attach, detach, error, event } kind;
    int32_t code = 0; // error
    std::string text; // error: the description; event: its name
    double value = 0; // event
};

struct ParsedRig {
    std::string reason; // empty: the file follows every rule
    std::vector<Device> devices;
    std::vector<RigEvent> events;
};

// A name from the file in double quotes, its quotes and backslashes escaped
// and its control characters written out, so that a reason stays one line.
std::string in_quotes(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return qtext::escape_controls(out + '"');
}

// "channels[1]", "channels[1].class": where in the file an entry stands.
std::string entry(std::string_view list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

std::string key_at(const std::string& where, std::string_view key) {
    return where + "." + std::string(key);
}

// The first key of object that is not one of known, as a reason; empty when
// there is none.
std::string unknown_key(const Json& object, const std::string& where,
                        std::initializer_list<std::string_view> known, std::string_view what) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end())
            continue;
        std::string names;
        for (std::string_view name : known) {
            if (!names.empty())
                names += ", ";
            names += name;
        }
        const std::string shown = qtext::escape_controls(key);
        return (where.empty() ? shown : key_at(where, shown)) + ": no such key (" +
               std::string(what) + " has " + names + ")";
    }
    return {};
}

// An integer of the JSON value within [min, max].
std::optional<int64_t> integer_in(const Json& v, int64_t min, int64_t max) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(max))
            return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (!v.is_number_integer())
        return std::nullopt;
    const auto i = v.get<int64_t>();
    if (i < min || i > max)
        return std::nullopt;
    return i;
}

// A property's value as sim set takes it, checked against the property's
// kind: a number for a numeric property, a string for a text or enumeration
// property.
std::string apply_property(Device& d, const std::string& where, const std::string& name,
                           const Json& v) {
    const std::string at = key_at(where, name);
    if (name == "Attached" || name == "IsOpen" || name == "IsChannel")
        return at + ": a state the library keeps itself, not a property a rig sets";
    if (name == "ChannelPersistence")
        return at + ": a setting of the object that opens the channel, not of the rig";
    if (name == "DeviceSerialNumber" || name == "HubPort" || name == "Channel")
        return at + ": the channel's addressing, given by its serialnumber, hubport and channel";
    const PropertyRow* row = find_row(d.type, name);
    if (!row)
        return at + ": " + no_such_property(d.type, name);
    const Value::Kind kind = d.properties[row->slot].value.kind;
    const bool numeric = kind == Value::Kind::integer || kind == Value::Kind::real;
    Input in;
    if (numeric && v.is_number_integer() && !v.is_number_unsigned())
        in.integer = v.get<int64_t>();
    else if (numeric && v.is_number_unsigned() &&
             v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        in.integer = static_cast<int64_t>(v.get<uint64_t>());
    else if (numeric && v.is_number())
        in.real = v.get<double>();
    else if (!numeric && v.is_string())
        in.symbol = v.get<std::string>();
    else
        return at + ": " + name + " takes " + (numeric ? "a number" : "a string");
    std::string why = set_device_property(d, name, in);
    return why.empty() ? why : at + ": " + why;
}

std::string read_channel(const Json& c, size_t index, std::vector<Device>& devices) {
    const std::string where = entry("channels", index);
    if (!c.is_object())
        return where + ": a channel is an object with class and serialnumber";
    if (std::string why = unknown_key(
            c, where, {"class", "serialnumber", "hubport", "channel", "attached", "properties"},
            "a channel");
        !why.empty())
        return why;
    if (!c.contains("class"))
        return key_at(where, "class") + ": missing";
    const Json& name = c["class"];
    if (!name.is_string())
        return key_at(where, "class") + ": must be a class name, a string";
    const ChannelType type = channel_type_named(name.get<std::string>());
    if (!type)
        return key_at(where, "class") + ": no such class " + in_quotes(name.get<std::string>());
    if (!c.contains("serialnumber"))
        return key_at(where, "serialnumber") + ": missing";
    RigChannel channel{type, 0, 0, 0, true};
    for (auto [key, field] : {std::pair{"serialnumber", &RigChannel::serial_number},
                              std::pair{"hubport", &RigChannel::hub_port},
                              std::pair{"channel", &RigChannel::channel}}) {
        if (!c.contains(key))
            continue;
        const std::optional<int64_t> v = integer_in(c[key], 0, max_address);
        if (!v)
            return key_at(where, key) + ": must be an integer from 0 to 2147483647";
        channel.*field = static_cast<int32_t>(*v);
    }
    if (c.contains("attached")) {
        if (!c["attached"].is_boolean())
            return key_at(where, "attached") + ": must be true or false";
        channel.present = c["attached"].get<bool>();
    }
    for (size_t other = 0; other < devices.size(); ++other) {
        const Device& d = devices[other];
        using enum QuorbitProperty;
        if (d.type == type && d.value(DeviceSerialNumber).i == channel.serial_number &&
            d.value(HubPort).i == channel.hub_port && d.value(Channel).i == channel.channel)
            return where + ": the same class, serial number, hub port and channel as " +
                   entry("channels", other);
    }
    Device d = make_device(channel);
    if (c.contains("properties")) {
        const Json& properties = c["properties"];
        const std::string at = key_at(where, "properties");
        if (!properties.is_object())
            return at + ": must be an object of property names and values";
        for (const auto& [property, value] : properties.items())
            if (std::string why = apply_property(d, at, property, value); !why.empty())
                return why;
    }
    devices.push_back(std::move(d));
    return {};
}

std::string read_event(const Json& e, size_t index, const std::vector<Device>& devices,
                       std::vector<RigEvent>& events) {
    const std::string where = entry("events", index);
    if (!e.is_object())
        return where + ": an event is an object with at, channel and what happens";
    if (std::string why = unknown_key(
            e, where, {"at", "channel", "attach", "detach", "error", "event"}, "an event");
        !why.empty())
        return why;
    RigEvent event{};
    if (!e.contains("at"))
        return key_at(where, "at") + ": missing";
    if (!e["at"].is_number() || !(e["at"].get<double>() >= 0 && e["at"].get<double>() <= max_at_ms))
        return key_at(where, "at") + ": must be a number of milliseconds from 0 to 1e12";
    event.at = e["at"].get<double>();
    const std::string channels = "0 to " + std::to_string(devices.size() - 1);
    if (!e.contains("channel"))
        return key_at(where, "channel") + ": missing (a channel index, " + channels + ")";
    const std::optional<int64_t> channel =
        integer_in(e["channel"], 0, static_cast<int64_t>(devices.size()) - 1);
    if (!channel)
        return key_at(where, "channel") + ": must be a channel index, " + channels;
    event.channel = static_cast<size_t>(*channel);
    int kinds = 0;
    for (const char* kind : {"attach", "detach", "error", "event"})
        kinds += e.contains(kind) ? 1 : 0;
    if (kinds != 1)
        return where + ": needs exactly one of attach, detach, error and event";
    if (e.contains("attach") || e.contains("detach")) {
        const bool attach = e.contains("attach");
        const char* key = attach ? "attach" : "detach";
        if (e[key] != true)
            return key_at(where, key) + ": must be true";
        event.kind = attach ? RigEvent::Kind::attach : RigEvent::Kind::detach;
    } else if (e.contains("error")) {
        const Json& error = e["error"];
        const std::optional<int64_t> code =
            error.is_array() && error.size() == 2
                ? integer_in(error[0], std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<uint32_t>::max())
                : std::nullopt;
        if (!code || !error[1].is_string())
            return key_at(where, "error") +
                   ": must be [CODE, DESCRIPTION], an integer and a string";
        event.kind = RigEvent::Kind::error;
        event.code = static_cast<int32_t>(static_cast<uint32_t>(*code & 0xffffffff));
        event.text = error[1].get<std::string>();
    } else {
        const Json& fired = e["event"];
        if (!fired.is_array() || fired.size() != 2 || !fired[0].is_string() ||
            !fired[1].is_number())
            return key_at(where, "event") + ": must be [EVENT, VALUE], a string and a number";
        const ChannelTypeInfo& type = channel_type_info(devices[event.channel].type);
        event.kind = RigEvent::Kind::event;
        event.text = fired[0].get<std::string>();
        event.value = fired[1].get<double>();
        if (!find_event(type, event.text)) {
            std::string known;
            for (const EventRow& row : type.events) {
                known += ' ';
                known += row.event;
            }
            return key_at(where, "event") + ": " + type.name + " channels have no event " +
                   in_quotes(event.text) + " (their events:" + (known.empty() ? " none" : known) +
                   ")";
        }
    }
    events.push_back(std::move(event));
    return {};
}

ParsedRig parse_rig(std::string_view text) {
    ParsedRig rig;
    Json file = Json::parse(text.begin(), text.end(), nullptr, false);
    if (file.is_discarded()) {
        rig.reason = "not JSON";
        return rig;
    }
    if (!file.is_object()) {
        rig.reason = "a rig file is one JSON object, with channels and events";
        return rig;
    }
    if (std::string why = unknown_key(file, "", {"channels", "events"}, "a rig"); !why.empty()) {
        rig.reason = why;
        return rig;
    }
    if (!file.contains("channels")) {
        rig.reason = "channels: missing (an array of 1 to 64 channels)";
        return rig;
    }
    const Json& channels = file["channels"];
    if (!channels.is_array() || channels.empty() || channels.size() > max_channels) {
        rig.reason = "channels: must be an array of 1 to 64 channels";
        return rig;
    }
    for (size_t i = 0; i < channels.size() && rig.reason.empty(); ++i)
        rig.reason = read_channel(channels[i], i, rig.devices);
    if (!rig.reason.empty() || !file.contains("events"))
        return rig;
    const Json& events = file["events"];
    if (!events.is_array()) {
        rig.reason = "events: must be an array of events";
        return rig;
    }
    for (size_t i = 0; i < events.size() && rig.reason.empty(); ++i)
        rig.reason = read_event(events[i], i, rig.devices, rig.events);
    return rig;
}

// Each event due at its time from the start of the clock; library_mutex
// held. Events due at the same time run in the file's order, as the
// dispatcher runs work of one time in the order it was scheduled.
void schedule_events(const std::vector<RigEvent>& events) {
    for (const RigEvent& e : events)
        schedule(nullptr, e.at - clock_now(), [e] {
            switch (e.kind) {
            case RigEvent::Kind::attach:
                attach_channel(e.channel);
                break;
            case RigEvent::Kind::detach:
                detach_channel(e.channel);
                break;
            case RigEvent::Kind::error:
                raise_channel_error(e.channel, e.code, e.text);
                break;
            case RigEvent::Kind::event:
                fire_channel_event(e.channel, e.text, e.value);
                break;
            }
        });
}

// The rig in use, as rig_status() reports it; library_mutex held.
RigStatus& status() {
    static RigStatus* s = new RigStatus; // never destroyed, like the rig
    return *s;
}

// The file's text; none when it cannot be read (missing, unreadable, a
// folder).
std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

// quorbit-rig.json in the folder of the library's file, when there is one.
std::filesystem::path beside_library() {
    const std::filesystem::path library = qplatform::module_file(&beside_name);
    if (library.empty())
        return {};
    std::filesystem::path beside = library.parent_path() / beside_name;
    std::error_code ec;
    return std::filesystem::exists(beside, ec) ? beside : std::filesystem::path();
}

// What the library found when it was loaded: the rig file a host gave it,
// read then; a host's clock follows the wall clock from then on.
struct FoundAtLoad {
    std::string path; // empty: none named
    std::optional<std::string> text;

    FoundAtLoad() {
        if (const char* named = std::getenv("QUORBIT_SIM_RIG"); named && *named) {
            path = named;
            text = read_file(path);
        } else if (const std::filesystem::path beside = beside_library(); !beside.empty()) {
            // Read through the system's own name of the file, whatever its
            // characters; named in UTF-8.
            const std::u8string name = beside.u8string();
            path.assign(name.begin(), name.end());
            text = read_file(beside);
        }
        set_realtime(true);
    }
};
const FoundAtLoad found_at_load;

RigFileResult install_rig_file(const std::string& path);

} // namespace

void clear_rig_status() {
    status() = {};
}

void use_rig_found_at_load(Rig& r) {
    if (found_at_load.path.empty())
        return;
    status() = {found_at_load.path, {}};
    if (!found_at_load.text) {
        status().reason = "cannot read it";
        return;
    }
    ParsedRig parsed = parse_rig(*found_at_load.text);
    if (!parsed.reason.empty()) {
        status().reason = parsed.reason;
        return;
    }
    replace_rig(r, std::move(parsed.devices));
    schedule_events(parsed.events);
}

RigFileResult use_rig_file(const std::string& path) {
    RigFileResult result = install_rig_file(path);
    // Events at 0 happen at the start of the run, before its first line.
    settle();
    return result;
}

namespace {

RigFileResult install_rig_file(const std::string& path) {
    reset();
    const std::optional<std::string> text = read_file(path);
    std::lock_guard lock(library_mutex());
    status() = {path, {}};
    if (!text) {
        status().reason = "cannot read it";
        return {RigFileResult::Outcome::unreadable, status().reason};
    }
    ParsedRig parsed = parse_rig(*text);
    if (!parsed.reason.empty()) {
        status().reason = parsed.reason;
        return {RigFileResult::Outcome::bad, parsed.reason};
    }
    replace_rig(rig(), std::move(parsed.devices));
    schedule_events(parsed.events);
    return {};
}

} // namespace

std::string check_rig_text(std::string_view text) {
    return parse_rig(text).reason;
}

std::string rig_file_beside_library() {
    // A name the narrow text of this system cannot hold is no name a caller
    // could open the file by: none.
    try {
        return beside_library().string();
    } catch (const std::exception&) {
        return {};
    }
}

RigStatus rig_status() {
    std::lock_guard lock(library_mutex());
    rig(); // the rig found at load is used once the rig is first built
    return status();
}

} // namespace qlib
