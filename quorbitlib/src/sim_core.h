// Internals of the simulated device library shared by its source files: the
// channel handle and device channel records, the library lock, the gate every
// public function passes (trace, injected failure), the checks of channel
// calls, the dispatcher, and the property helpers that make a public getter
// or setter one line:
//
//     return get_int32(__func__, ch, count, "HubPortCount");
//
// A channel type's own functions ("QuorbitLEDArray_setBrightness") use the
// same helpers; the helpers take the channel type from the function's prefix
// and refuse a handle of another type.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "quorbitlib.h"
#include "quorbitsim.h"

namespace qlib {

using qsim::TraceArg;
using qsim::Value;

// ---- Channel types ----------------------------------------------------------

enum class ChannelType { motor_position_controller, led_array, data_adapter };

struct ChannelTypeInfo {
    ChannelType type;
    const char* name; // the prefix of the type's functions: "QuorbitLEDArray"
    Quorbit_ChannelClass channel_class;
    std::vector<std::string_view> events; // value events its handles take handlers for
};

const ChannelTypeInfo& channel_type_info(ChannelType type);
// The channel type whose functions begin with the prefix of function
// ("QuorbitLEDArray_delete"); none for the common Quorbit_ functions.
const ChannelTypeInfo* channel_type_of_function(std::string_view function);

// ---- Enumerations -------------------------------------------------------------

// The name of value in the enumeration type; NULL when it has none.
const char* enum_name(std::string_view type, int32_t value);
// The value that name has in the enumeration type; none when it is no name of it.
std::optional<int32_t> enum_value(std::string_view type, std::string_view name);

// ---- Function registry --------------------------------------------------------

// Declares library functions whose calls can be made to fail (fail_next,
// fail_always). Each source file that defines public functions lists them in
// one static instance.
struct FunctionNames {
    FunctionNames(std::initializer_list<std::string_view> names);
};
bool is_library_function(std::string_view function);

// ---- Properties -------------------------------------------------------------

// A property of a device channel: its value, and what set_property and the
// setters check a new value against.
struct Property {
    Value value;
    std::string enum_type; // enumeration: the type whose names it takes
    int64_t min = 0;       // integer: the range of the getter's type
    int64_t max = 0;
    bool yes_no = false; // a yes-or-no setting: its setter takes 0 or 1 while ranges are on
};
using PropertyMap = std::map<std::string, Property, std::less<>>;

Property int32_property(int32_t value);
Property yes_no_property(int32_t value);
Property uint32_property(uint32_t value);
Property real_property(double value);
Property text_property(std::string value);
Property enum_property(std::string_view type, int32_t value);

// Adds default properties to every device channel of a channel type (a
// channel type's own properties, defined in its file); applied when the rig is
// built and at every reset.
struct TypeProperties {
    TypeProperties(ChannelType type, std::vector<std::pair<std::string, Property>> defaults);
};

// Sets the property from a host's value, checking it against the property's
// kind; an explanation when refused, else empty.
std::string assign_input(Property& p, std::string_view name, const qsim::Input& in);

// ---- Rig and handles ----------------------------------------------------------

// The simulated state of a channel type beyond its properties, each defined
// in its channel type's source file; none until that file first needs it, and
// dropped when the rig is reset.
struct MotorState;       // motor.cpp
struct LEDArrayState;    // ledarray.cpp
struct DataAdapterState; // dataadapter.cpp

struct Device {
    ChannelType type;
    PropertyMap properties;
    bool present = true;
    QuorbitChannel* taken_by = nullptr;           // the handle it is matched with
    std::vector<std::array<uint8_t, 4>> leds;     // LED array: levels r g b w
    std::optional<std::vector<uint8_t>> response; // data adapter: its next read's response
    size_t over_report = 0; // data adapter: bytes its next reported read claims beyond the truth
    std::shared_ptr<MotorState> motor;
    std::shared_ptr<LEDArrayState> led_array;
    std::shared_ptr<DataAdapterState> data_adapter;
};

// LED array: the levels r g b w that LED index shows at the current simulated
// time (ledarray.cpp); library_mutex held.
std::array<uint8_t, 4> led_levels(Device& d, size_t index);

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
    std::map<std::string, std::string, std::less<>> texts; // texts handed out, by property
};

namespace qlib {

struct Rig {
    std::vector<Device> devices;                 // rig order; never reallocated once built
    std::unordered_set<QuorbitChannel*> handles; // the live handles
    uint64_t opens = 0;
    bool ranges = true;
};

// The one lock of the library's state, the dispatcher's included. It is never
// held while a callback, completion or hook runs.
std::mutex& library_mutex();
// The rig, built on first use; library_mutex held.
Rig& rig();
// Restores every device channel to its defaults; live handles become closed
// and unmatched. library_mutex held.
void reset_rig();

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
// Gives every open handle without a device the first free present device it
// matches, in the order the handles were opened, and schedules its attach.
void match_waiting();
// The handle gives up its device (no detach) and waiting handles match again.
void release_device(QuorbitChannel& h);
// A motor device's motion stops and the controller disengages when its handle
// lets it go (close, detach, delete): motor.cpp, called by release_device.
void stop_motion(QuorbitChannel& h);
// The device the controls act on for the handle: the one it is attached to or
// was last matched with, else the first its class and addressing match.
Device* control_device(QuorbitChannel& h);
// The device goes absent: its handle loses it (detach or cancelled attach)
// and waits for a device again.
void detach_device(Device& d);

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
// Hooks and injected failures gone, every thread's last error cleared.
void reset_gate();

inline TraceArg trace_arg_of(TraceArg::Kind kind) {
    TraceArg a;
    a.kind = kind;
    return a;
}
inline TraceArg trace_arg(QuorbitHandle h) {
    TraceArg a = trace_arg_of(h ? TraceArg::Kind::handle : TraceArg::Kind::null);
    a.handle = h;
    return a;
}
inline TraceArg trace_arg(int32_t v) {
    TraceArg a = trace_arg_of(TraceArg::Kind::signed_int);
    a.i = v;
    return a;
}
inline TraceArg trace_arg(uint32_t v) {
    TraceArg a = trace_arg_of(TraceArg::Kind::unsigned_int);
    a.u = v;
    return a;
}
inline TraceArg trace_arg(double v) {
    TraceArg a = trace_arg_of(TraceArg::Kind::real);
    a.real = v;
    return a;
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
template <typename... Args>
std::optional<Failure> enter_async(std::string_view function, const Args&... args) {
    if (tracing())
        trace(function, {trace_arg(args)...});
    return take_injected_failure(function);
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
ChannelAccess access(std::string_view function, QuorbitHandle ch, Needs needs);
ChannelAccess access(std::string_view function, QuorbitHandle ch, const void* out, Needs needs);

// The property of the device; refuses (EUNSUPPORTED) when it has none.
Property* find_property(Device& d, std::string_view name);
std::string no_such_property(ChannelType type, std::string_view name);

// Keeps text on the handle until its next read of the same key and returns it.
const char* hand_out(QuorbitChannel& h, std::string_view key, std::string text);

// Reads a property of the attached device: deliver(handle, value) runs under
// the lock.
template <typename Deliver>
QuorbitReturnCode read_property(std::string_view function, QuorbitHandle ch, const void* out,
                                std::string_view name, Deliver deliver) {
    if (auto rc = enter(function, ch))
        return rc;
    ChannelAccess a = access(function, ch, out, Needs::device);
    if (a.code)
        return a.code;
    const Property* p = find_property(*a.device, name);
    if (!p)
        return QUORBIT_EUNSUPPORTED;
    deliver(*a.handle, p->value);
    return QUORBIT_OK;
}

inline QuorbitReturnCode get_int32(std::string_view function, QuorbitHandle ch, int32_t* out,
                                   std::string_view name) {
    return read_property(function, ch, out, name, [&](QuorbitChannel&, const Value& v) {
        *out = static_cast<int32_t>(v.i);
    });
}
inline QuorbitReturnCode get_uint32(std::string_view function, QuorbitHandle ch, uint32_t* out,
                                    std::string_view name) {
    return read_property(function, ch, out, name, [&](QuorbitChannel&, const Value& v) {
        *out = static_cast<uint32_t>(v.i);
    });
}
inline QuorbitReturnCode get_double(std::string_view function, QuorbitHandle ch, double* out,
                                    std::string_view name) {
    return read_property(function, ch, out, name,
                         [&](QuorbitChannel&, const Value& v) { *out = v.real; });
}
inline QuorbitReturnCode get_text(std::string_view function, QuorbitHandle ch, const char** out,
                                  std::string_view name) {
    return read_property(function, ch, out, name, [&](QuorbitChannel& h, const Value& v) {
        *out = hand_out(h, name, v.text);
    });
}
template <typename Enum>
QuorbitReturnCode get_enum(std::string_view function, QuorbitHandle ch, Enum* out,
                           std::string_view name) {
    return read_property(function, ch, out, name,
                         [&](QuorbitChannel&, const Value& v) { *out = static_cast<Enum>(v.i); });
}

// Properties of the device whose values bound a setter's value while ranges
// are on; empty: no bound on that side.
struct Limits {
    std::string_view min;
    std::string_view max;
};

// Refuses, while ranges are on, a value outside the bounds that the device's
// limit properties give, naming the bound broken, or a value that is not a
// number where there is a bound.
QuorbitReturnCode check_limits(Device& d, std::string_view name, const Value& value,
                               const Limits& limits);

// Stores value (kind integer, real, text or enumeration) in the device's
// property, after checking it against limits and, for an enumeration, its
// type's names, while ranges are on.
QuorbitReturnCode store_property(ChannelAccess& a, std::string_view name, const Value& value,
                                 const Limits& limits = {});

Value integer_value(int64_t v);
Value real_value(double v);
Value text_value(std::string v);

// What a setter does once it has stored its value: nothing, or what the
// channel type's model makes of the new value (with the lock still held).
struct NothingAfter {
    void operator()(ChannelAccess&) const {}
};

// A setter past its gate: checks the channel, stores the value, then after.
template <typename Number, typename After = NothingAfter>
QuorbitReturnCode store_number(std::string_view function, QuorbitHandle ch, Number v,
                               std::string_view name, const Limits& limits, After after = {}) {
    ChannelAccess a = access(function, ch, Needs::device);
    if (a.code)
        return a.code;
    QuorbitReturnCode rc;
    if constexpr (std::is_floating_point_v<Number>)
        rc = store_property(a, name, real_value(v), limits);
    else
        rc = store_property(a, name, integer_value(v), limits);
    if (rc == QUORBIT_OK)
        after(a);
    return rc;
}

template <typename Number, typename After = NothingAfter>
QuorbitReturnCode set_number(std::string_view function, QuorbitHandle ch, Number v,
                             std::string_view name, const Limits& limits, After after = {}) {
    if (auto rc = enter(function, ch, v))
        return rc;
    return store_number(function, ch, v, name, limits, std::move(after));
}
inline QuorbitReturnCode set_int32(std::string_view function, QuorbitHandle ch, int32_t v,
                                   std::string_view name, const Limits& limits = {}) {
    return set_number(function, ch, v, name, limits);
}
inline QuorbitReturnCode set_uint32(std::string_view function, QuorbitHandle ch, uint32_t v,
                                    std::string_view name, const Limits& limits = {}) {
    return set_number(function, ch, v, name, limits);
}
inline QuorbitReturnCode set_double(std::string_view function, QuorbitHandle ch, double v,
                                    std::string_view name, const Limits& limits = {}) {
    return set_number(function, ch, v, name, limits);
}
QuorbitReturnCode set_text(std::string_view function, QuorbitHandle ch, const char* v,
                           std::string_view name);
template <typename Enum>
QuorbitReturnCode set_enum(std::string_view function, QuorbitHandle ch, Enum v,
                           std::string_view name) {
    const auto number = static_cast<int32_t>(v);
    if (auto rc = enter(function, ch, number))
        return rc;
    ChannelAccess a = access(function, ch, Needs::device);
    if (a.code)
        return a.code;
    Value value;
    value.kind = Value::Kind::enumeration;
    value.i = number;
    return store_property(a, name, value);
}

// ---- Callbacks and completions ----------------------------------------------

// Installs (fn NULL: removes) the handle's handler of a value event of its
// channel type ("PositionChange").
QuorbitReturnCode set_value_handler(std::string_view function, QuorbitHandle ch,
                                    std::string_view event, Quorbit_OnValueCallback fn, void* ctx);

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
