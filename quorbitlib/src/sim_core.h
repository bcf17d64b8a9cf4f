// Internals of the simulated device library shared by its source files: the
// channel types, the handle and device channel records, the library lock, the
// gate every public function passes (trace, injected failure), the checks of
// channel calls and the dispatcher. The property rows that write most public
// functions are in property_rows.h; each channel type's table is in its
// *_table.h with the record of its model's state, its device model in its
// model_*.cpp, and its entry (QLIB_CHANNEL_TYPE) in its own source file.
#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorbitlib.h"
#include "quorbitsim.h"

namespace qlib {

using qlib::TraceArg;
using qlib::Value;

// ---- Channel types ----------------------------------------------------------

// Where a property's value is kept in its device channel: the common table's
// properties first, then the channel type's own (property_rows.h).
using Slot = uint16_t;

struct PropertyRow;

// A value event of a channel type, the property whose value it reports and
// that value's unit.
struct EventRow {
    std::string_view event;         // "PositionChange"
    Slot property;                  // its slot
    std::string_view property_name; // "Position"
    std::string_view unit;          // "position units"; empty for a plain number
};

// A value of one of the library's enumerations and its name.
struct EnumName {
    const char* type; // "ChannelClass"
    const char* name; // "CHANNEL_CLASS_LED_ARRAY"
    int32_t value;
};

// A channel type, as its entry (QLIB_CHANNEL_TYPE, property_rows.h) gives it
// beside its property rows: the prefix of its functions, its channel class,
// its rows and events, the enumeration values that are its own (its channel
// class, device class and device, its enumerations), the state record a
// device channel of the type starts with and its model's step when a handle
// lets the device go.
struct ChannelTypeInfo {
    const char* name; // the prefix of the type's functions: "QuorbitLEDArray"
    Quorbit_ChannelClass channel_class;
    std::span<const PropertyRow> rows; // its own properties, after the common ones
    std::span<const EventRow> events;  // value events its handles take handlers for
    std::span<const EnumName> enum_names;
    std::any (*initial_state)(); // the record of its model, made anew at a reset
    // What its model does when a handle lets its device go (close, detach,
    // delete), before the device is free; NULL for nothing.
    void (*release)(QuorbitChannel& h);
};

// A channel type is its entry.
using ChannelType = const ChannelTypeInfo*;

// Adds the entry to the library's channel types, at load.
struct ChannelTypeRegistration {
    explicit ChannelTypeRegistration(const ChannelTypeInfo& type);
};

// The channel types, in order of their channel class.
const std::vector<ChannelType>& channel_types();
inline const ChannelTypeInfo& channel_type_info(ChannelType type) {
    return *type;
}
// The channel type whose functions begin with the prefix ("QuorbitLEDArray");
// NULL for none.
ChannelType channel_type_named(std::string_view prefix);
// The channel type whose functions begin with the prefix of function
// ("QuorbitLEDArray_delete"); none for the common Quorbit_ functions.
ChannelType channel_type_of_function(std::string_view function);
// The event of the channel type by name; NULL when it has none.
const EventRow* find_event(const ChannelTypeInfo& type, std::string_view event);

// The prefix of the functions every channel type has.
inline constexpr std::string_view common_prefix = "Quorbit";

// ---- Enumerations -------------------------------------------------------------

// The name of value in the enumeration type; NULL when it has none.
const char* enum_name(std::string_view type, int32_t value);
// The value that name has in the enumeration type; none when it is no name of it.
std::optional<int32_t> enum_value(std::string_view type, std::string_view name);

// ---- Function registry --------------------------------------------------------

// Registers a library function whose calls can be made to fail (fail_next,
// fail_always). Every public function is defined with its entry: a property
// row's expansion writes both, and QLIB_FUNCTION (property_rows.h) does for a
// hand-written one.
struct LibraryFunction {
    explicit LibraryFunction(std::string_view name);
};
bool is_library_function(std::string_view function);

// What a channel call needs to know of the function it serves: its name, for
// the trace, injected failures and refusals, and the prefix of the channel
// type whose handles it takes (common_prefix: any channel type's).
struct Call {
    std::string_view function;
    std::string_view prefix;
};

// The call of the library function of that name, its type known from the
// name's prefix, as QLIB_FUNCTION makes it once per function.
constexpr Call call_named(std::string_view function) {
    return {function, function.substr(0, function.find('_'))};
}

// ---- Properties -------------------------------------------------------------

// A property of a device channel: its value, and what set_property and the
// setters check a new value against.
struct Property {
    Value value;
    std::string_view enum_type; // enumeration: the type whose names it takes
    int64_t min = 0;            // integer: the range of the getter's type
    int64_t max = 0;
    bool yes_no = false; // a yes-or-no setting: its setter takes 0 or 1 while ranges are on
};

Property int32_property(int32_t value);
Property yes_no_property(int32_t value);
Property uint32_property(uint32_t value);
Property real_property(double value);
Property text_property(std::string value);
Property enum_property(std::string_view type, int32_t value);

inline constexpr Slot no_slot = 0xffff;
template <typename E> inline constexpr Slot slot_base = 0;  // set by each table
template <typename E> inline constexpr Slot slot_count = 0; // set by each table
template <typename E> constexpr Slot slot(E property) {
    return static_cast<Slot>(slot_base<E> + static_cast<Slot>(property));
}

// The properties whose values bound a setter's value while ranges are on;
// no_slot: no bound on that side.
struct Bounds {
    Slot min = no_slot;
    Slot max = no_slot;
};

// Sets the property from a host's value, checking it against the property's
// kind; an explanation when refused, else empty.
std::string assign_input(Property& p, std::string_view name, const qlib::Input& in);

// ---- Rig and handles ----------------------------------------------------------

struct Device {
    ChannelType type;
    std::vector<Property> properties; // by slot (property_rows.h)
    bool present = true;
    QuorbitChannel* taken_by = nullptr; // the handle it is matched with
    std::any state; // the record of its channel type's model (ChannelTypeInfo::initial_state)

    template <typename E> Value& value(E property) { return properties[slot(property)].value; }
    template <typename E> const Value& value(E property) const {
        return properties[slot(property)].value;
    }
};

// The record of the device's channel type: State is the record of d.type.
template <typename State> State& state_of(Device& d) {
    return std::any_cast<State&>(d.state);
}
template <typename State> const State& state_of(const Device& d) {
    return std::any_cast<const State&>(d.state);
}

// A device channel of the rig, whose values give the common properties'
// defaults.
struct DeviceRow {
    const char* type; // its channel type's prefix: "QuorbitLEDArray"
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

    Quorbit_ChannelClass channel_class() const { return channel_type_named(type)->channel_class; }
};

// LED array: the levels r g b w that LED index shows at the current simulated
// time (model_ledarray.cpp); library_mutex held.
std::array<uint8_t, 4> led_levels(Device& d, size_t index);
// The same at time now_ms, as the present writes, fades and animations make it.
std::array<uint8_t, 4> led_levels(Device& d, size_t index, double now_ms);
// The first time after now_ms at which LED index may show other levels than
// at now_ms (now_ms itself while a fade moves them, infinity when nothing
// will): the next step of an animation over it, or the end of its fade.
double led_steady_until(Device& d, size_t index, double now_ms);

template <typename Fn> struct Handler {
    Fn fn = nullptr;
    void* ctx = nullptr;
};

// What a handle asks of the device channel it opens; applied at the next open.
struct Addressing {
    int32_t serial_number = -1;
    int32_t hub_port = -1;
    int32_t channel = -1;
    int32_t is_hub_port_device = 0;
    int32_t is_local = 0;
    int32_t is_remote = 0;
    std::string server_name; // empty: any server
};

} // namespace qlib

struct QuorbitChannel {
    explicit QuorbitChannel(qlib::ChannelType channel_type) : type(channel_type) {}

    qlib::ChannelType type;
    qlib::Addressing addressing;
    int32_t persistence = 0;
    bool open = false;
    bool attached = false;
    uint64_t open_order = 0;             // waiting handles match in the order they opened
    qlib::Device* device = nullptr;      // taken: attach pending or attached
    qlib::Device* last_device = nullptr; // the one it was last matched with
    bool attach_pending = false;         // an attach is scheduled and not yet delivered
    uint64_t attach_item = 0;            // the dispatcher item of that attach
    bool free_after_callback = false;    // deleted from inside its own callback
    qlib::Handler<Quorbit_OnAttachCallback> on_attach;
    qlib::Handler<Quorbit_OnDetachCallback> on_detach;
    qlib::Handler<Quorbit_OnErrorCallback> on_error;
    std::map<std::string, qlib::Handler<Quorbit_OnValueCallback>, std::less<>> on_value;
    std::vector<std::string> texts; // texts handed out, by the property's slot
};

namespace qlib {

// A channel type's create and delete, as its entry writes them: a new handle
// of the type in *ch; the handle at *ch deleted and *ch made NULL.
QuorbitReturnCode create_channel(std::string_view function, ChannelType type, QuorbitHandle* ch);
QuorbitReturnCode delete_channel(std::string_view function, QuorbitHandle* ch);

// The live handles, kept sorted: the test every channel call makes is a
// binary search over a few cache lines, with no hash to divide.
class HandleSet {
public:
    void insert(QuorbitChannel* h) {
        auto at = std::lower_bound(handles_.begin(), handles_.end(), h, std::less<>{});
        if (at == handles_.end() || *at != h)
            handles_.insert(at, h);
    }
    void erase(QuorbitChannel* h) {
        auto at = std::lower_bound(handles_.begin(), handles_.end(), h, std::less<>{});
        if (at != handles_.end() && *at == h)
            handles_.erase(at);
    }
    bool contains(QuorbitChannel* h) const {
        return std::binary_search(handles_.begin(), handles_.end(), h, std::less<>{});
    }
    auto begin() const { return handles_.begin(); }
    auto end() const { return handles_.end(); }

private:
    std::vector<QuorbitChannel*> handles_;
};

struct Rig {
    std::vector<Device> devices; // rig order; never reallocated once built
    HandleSet handles;           // the live handles
    uint64_t opens = 0;
    bool ranges = true;
};

// The one lock of the library's state, the dispatcher's included. It is never
// held while a callback, completion or hook runs.
std::mutex& library_mutex();
// The rig, built on first use: the rig file the library found when it was
// loaded (rig_file.cpp), else the default rig; library_mutex held.
Rig& rig();
// Restores the default rig, every device channel at its defaults; live
// handles become closed and unmatched. library_mutex held.
void reset_rig();

// A device channel of a rig as a rig file gives it: its type, addressing and
// presence; every other value is its type's default.
struct RigChannel {
    ChannelType type;
    int32_t serial_number;
    int32_t hub_port;
    int32_t channel;
    bool present;
};
// A device channel with its type's defaults and the channel's addressing and
// presence.
Device make_device(const RigChannel& channel);
// The devices take the place of the rig's, in their order; live handles
// become closed and unmatched. library_mutex held.
void replace_rig(Rig& r, std::vector<Device> devices);
// The rig file found at load made the rig in use, its events scheduled, or
// left the default rig with the reason; called once, when the rig is first
// built (library_mutex held).
void use_rig_found_at_load(Rig& r);
// The rig in use is no rig file's any more; library_mutex held.
void clear_rig_status();
// Sets the device's property as a host's control sets it: an explanation
// when refused (no such property, a state of the handle's, a value of the
// wrong kind), else empty.
std::string set_device_property(Device& d, std::string_view property, const qlib::Input& v);

// The handle when it is live; library_mutex held.
QuorbitChannel* live_handle(QuorbitHandle ch);

// ---- What getters answer from the handle (library_mutex held) ----------------

// The states the library keeps itself ("Attached", "IsOpen", "IsChannel"):
// the value their getter answers; none for another name.
std::optional<int32_t> handle_state(const QuorbitChannel& h, std::string_view name);
// The handle's own setting that the getter of the property answers: its
// persistence always, an addressing setting ("HubPort") while not attached;
// NULL when the getter answers the device's value.
int32_t* handle_setting(QuorbitChannel& h, std::string_view name);
bool is_addressing(std::string_view name);

// ---- Matching (library_mutex held) ------------------------------------------

// Class and addressing agree, whatever the device's presence and taker.
bool addressing_matches(const QuorbitChannel& h, const Device& d);
// Gives every open handle without a device the first free device it matches
// (free: no other handle holds it, whether present or not), in the order the
// handles were opened, and schedules its attach when the device is present.
void match_waiting();
// The handle gives up its device (no detach) and waiting handles match again.
void release_device(QuorbitChannel& h);
// The device the controls act on for the handle: the one it is attached to or
// was last matched with, else the first its class and addressing match.
Device* control_device(QuorbitChannel& h);
// The device goes absent: its handle, which keeps holding it, gets a detach
// (or its pending attach is cancelled) and its motion stops.
void detach_device(Device& d);
// The device is present again: the handle holding it gets its attach.
void attach_device(Device& d);

// ---- Last error and call gate ---------------------------------------------------

struct Failure {
    int32_t code;
    std::optional<std::string> detail;
};

// Records the calling thread's last error and returns code.
QuorbitReturnCode fail(int32_t code, std::string detail);
void set_last_error(const Failure& failure);
// The failure injected for the function's next call, consumed when it was a
// fail_next.
std::optional<Failure> take_injected_failure(std::string_view function);
// Applies an injected failure to the calling thread: its code (0 for none).
QuorbitReturnCode apply_injected_failure(std::string_view function);

bool tracing();
void trace(std::string_view function, std::vector<TraceArg> args);
// Calls the create hook, if any, with a new handle; no lock held.
void run_create_hook(QuorbitHandle h);
void run_delete_hook(QuorbitHandle h);
// Calls the completion hook, if any, once an asynchronous command's
// completion has returned; no lock held.
void run_completion_hook(QuorbitHandle h, int32_t code);
// Hooks and injected failures gone, every thread's last error cleared.
void reset_gate();

inline TraceArg trace_arg_of(TraceArg::Kind kind) {
    TraceArg a;
    a.kind = kind;
    return a;
}
template <typename Field, typename V>
TraceArg trace_value(TraceArg::Kind kind, Field TraceArg::*field, V v) {
    TraceArg a = trace_arg_of(kind);
    a.*field = v;
    return a;
}
inline TraceArg trace_arg(QuorbitHandle h) {
    return trace_value(h ? TraceArg::Kind::handle : TraceArg::Kind::null, &TraceArg::handle, h);
}
inline TraceArg trace_arg(int32_t v) {
    return trace_value(TraceArg::Kind::signed_int, &TraceArg::i, v);
}
inline TraceArg trace_arg(uint32_t v) {
    return trace_value(TraceArg::Kind::unsigned_int, &TraceArg::u, v);
}
inline TraceArg trace_arg(double v) {
    return trace_value(TraceArg::Kind::real, &TraceArg::real, v);
}
inline TraceArg trace_arg(const char* s) {
    TraceArg a = trace_arg_of(s ? TraceArg::Kind::text : TraceArg::Kind::null);
    if (s)
        a.text = s;
    return a;
}
inline TraceArg trace_arg(TraceArg a) {
    return a;
}
// An argument whose trace form takes work (a copy of a buffer, a count
// made unsigned): made by the function it holds, and only while tracing.
template <class Make> struct LazyTraceArg { Make make; };
template <class Make> LazyTraceArg<Make> lazy_trace_arg(Make make) {
    return {make};
}
template <class Make> TraceArg trace_arg(const LazyTraceArg<Make>& a) {
    return a.make();
}

// A length or count parameter.
inline auto size_arg(size_t n) {
    return lazy_trace_arg(
        [n] { return trace_value(TraceArg::Kind::unsigned_int, &TraceArg::u, n); });
}
// A parameter pointing at data the trace shows: null for a null pointer, else
// of the kind, with copy(a) filling in the data.
template <typename Copy> auto pointee_arg(TraceArg::Kind kind, const void* p, Copy copy) {
    return lazy_trace_arg([kind, p, copy] {
        TraceArg a = trace_arg_of(p ? kind : TraceArg::Kind::null);
        if (p)
            copy(a);
        return a;
    });
}

// A function named by its text or by its call.
inline std::string_view name_of(std::string_view function) {
    return function;
}
inline std::string_view name_of(const Call& call) {
    return call.function;
}

// The start of every traced public function: the trace line, then an injected
// failure. Returns that failure's code, 0 to go on.
template <typename... Args>
QuorbitReturnCode enter(std::string_view function, const Args&... args) {
    if (tracing())
        trace(function, {trace_arg(args)...});
    return apply_injected_failure(function);
}

// The start of an asynchronous command: the trace line; an injected failure
// does not fail the call but goes to its completion.
template <typename Function, typename... Args>
std::optional<Failure> enter_async(const Function& function, const Args&... args) {
    if (tracing())
        trace(name_of(function), {trace_arg(args)...});
    return take_injected_failure(name_of(function));
}

// ---- Channel calls ------------------------------------------------------------

enum class Needs { handle, device };

// The library lock and the checked handle (and device) of a channel call. On
// a refusal code is set and the last error recorded.
struct ChannelAccess {
    std::unique_lock<std::mutex> lock;
    QuorbitChannel* handle = nullptr;
    Device* device = nullptr;
    QuorbitReturnCode code = QUORBIT_OK;
};

// Takes the lock and checks, in order: a handle, a live handle of the
// function's channel type, (the out-pointer,) an attached device.
ChannelAccess access(const Call& call, QuorbitHandle ch, Needs needs);
ChannelAccess access(const Call& call, QuorbitHandle ch, const void* out, Needs needs);
// The same for a function known by its name, whose prefix gives its type.
ChannelAccess access(std::string_view function, QuorbitHandle ch, Needs needs);
ChannelAccess access(std::string_view function, QuorbitHandle ch, const void* out, Needs needs);

// The start of a channel call: the gate (trace line, injected failure) with
// the handle and args traced, then the checks of access(). A refusal or an
// injected failure leaves its code in the access's code.
template <typename Function, typename... Args>
ChannelAccess begin(const Function& function, QuorbitHandle ch, Needs needs, const Args&... args) {
    if (QuorbitReturnCode rc = enter(name_of(function), ch, args...)) {
        ChannelAccess refused;
        refused.code = rc;
        return refused;
    }
    return access(function, ch, needs);
}
// The same for a getter, whose out-pointer access() checks too.
template <typename Function>
ChannelAccess begin_get(const Function& function, QuorbitHandle ch, const void* out, Needs needs) {
    if (QuorbitReturnCode rc = enter(name_of(function), ch)) {
        ChannelAccess refused;
        refused.code = rc;
        return refused;
    }
    return access(function, ch, out, needs);
}

// ---- Property rows and the layout of a device channel's values --------------

using PropertyHook = void (*)(ChannelAccess& a);

// One row of a channel type's property table, as property_rows.h describes
// it: its name, its slot, its default, its bounds, and what its setter does
// once the value is stored (or, for an addressing row, the handle's setting).
struct PropertyRow {
    std::string_view name;
    Slot slot;
    Property (*initial)(const DeviceRow& device);
    bool yes_no; // its setter takes 0 or 1 while ranges are on
    Bounds bounds;
    PropertyHook hook;
    int32_t Addressing::*setting;
};

// The common properties' rows (properties.cpp).
extern const std::span<const PropertyRow> Quorbit_rows;

// Every row of a device channel of the type, by slot.
const std::vector<const PropertyRow*>& layout(ChannelType type);
// The channel type's row of the property; NULL when it has none.
const PropertyRow* find_row(ChannelType type, std::string_view name);
std::string no_such_property(ChannelType type, std::string_view name);

// Keeps text on the handle until its next read of the property at slot and
// returns it; the copy reuses the space of the last one, so a repeated read
// allocates nothing.
const char* hand_out(QuorbitChannel& h, Slot slot, std::string_view text);

// Refuses, while ranges are on, a value outside the bounds that the device's
// bound properties give, naming the bound broken, or a value that is not a
// number where there is a bound.
QuorbitReturnCode check_limits(Device& d, std::string_view name, const Value& value,
                               const Bounds& bounds);

// Stores value (kind integer, real, text or enumeration) in the device's
// property at slot, after checking it against bounds, a yes-or-no setting's
// 0 or 1 and, for an enumeration, its type's names, while ranges are on.
QuorbitReturnCode store_property(ChannelAccess& a, Slot slot, const Value& value,
                                 const Bounds& bounds = {});

Value integer_value(int64_t v);
Value real_value(double v);
Value text_value(std::string v);

// ---- Callbacks and completions ----------------------------------------------

// Installs (fn NULL: removes) the handle's handler of a value event of its
// channel type ("PositionChange").
QuorbitReturnCode set_value_handler(const Call& call, QuorbitHandle ch, std::string_view event,
                                    Quorbit_OnValueCallback fn, void* ctx);

// Work due now on the library thread, each for the handle (library_mutex
// held): the handler installed when it runs is called, if any.
void schedule_attach(QuorbitChannel& h);
void schedule_detach(QuorbitChannel& h);
void schedule_error(QuorbitChannel& h, int32_t code, std::string description);
void schedule_value_event(QuorbitChannel& h, std::string event, double value);
// An asynchronous command's completion, delay_ms of simulated time from now,
// with QUORBIT_OK or the failure's code; with a failure the running thread's
// last error is set to it just before the completion runs.
void schedule_completion(QuorbitChannel& h, double delay_ms, Quorbit_AsyncCallback fn, void* ctx,
                         std::optional<Failure> failure);

// ---- Dispatcher ---------------------------------------------------------------

// Work runs on the library's worker thread, without the lock, in order of due
// time and then scheduling. The following need library_mutex held.
uint64_t schedule(QuorbitChannel* owner, double delay_ms, std::function<void()> work);
void cancel(uint64_t item);
void cancel_all(QuorbitChannel* owner);
// Waits, releasing the lock meanwhile, until no work of owner runs on another
// thread; true when it runs on this thread (a callback deleting its own
// handle), which the caller cannot wait for.
bool wait_while_running_elsewhere(std::unique_lock<std::mutex>& lock, const QuorbitChannel* owner);
double clock_now();
// Forgets all pending work, clock back to 0 and virtual.
void reset_dispatcher();

// Texts of numbers in details and explanations: the shortest that reads back.
std::string number_text(double v);

} // namespace qlib
