// Controls of the simulated rig behind quorbitlib: the clock, the call trace,
// injected failures, range checking, simulated property values, device
// presence, errors, events and responses. Used by quorbit-sim and the tests;
// plug-ins never include this header, so they build unchanged against a real
// device library.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorbitlib.h"

namespace qlib {

// ---- Rig and clock --------------------------------------------------------

// Back to a fresh process's state: the default rig (one attached device
// channel of each class, all properties at their defaults), the clock at 0 and
// virtual, no failures, ranges on, no trace and create hooks. Every handle
// must have been deleted before.
QUORBIT_API void reset();

// Virtual clock (the default): simulated time moves only with advance(), and
// work falls due only at settle(). Real time: the clock follows the wall
// clock and work runs on the library's threads as it falls due.
QUORBIT_API void set_realtime(bool on);
QUORBIT_API double now_ms();

// Lets the library's threads run every piece of work due at the current
// simulated time (attaches, detaches, completions, events asked for by the
// controls below, and work those schedule for the same time) and waits until
// none is left and every callback has returned.
QUORBIT_API void settle();

// Moves the clock forward by ms, running the work that falls due on the way
// in time order with the clock at each piece's time (virtual clock), or
// sleeping for ms (real time); settles at the end.
QUORBIT_API void advance(double ms);

// Called on the settling thread, with none of the library's locks held, each
// time settle() or advance() has run the work of one simulated instant and
// every callback has returned: a host runs there what the callbacks handed to
// its main thread, so that it comes out before the next instant's work. Set it
// while no work is due; empty (the default): nothing is called.
using SettleHook = std::function<void()>;
QUORBIT_API void set_settle_hook(SettleHook hook);

// ---- Trace ----------------------------------------------------------------

struct TraceArg {
    enum class Kind {
        handle,     // a channel handle
        signed_int, // integer parameters, as the parameter's signedness says
        unsigned_int,
        real,   // a double
        text,   // a text (may contain anything)
        null,   // a null pointer
        bytes,  // a byte buffer, as many bytes as the count argument says
        colors, // an array of LED colour records (4 bytes each: r g b w)
        color,  // one colour record
        record  // a record of 32-bit integers, shown in braces
    } kind;
    QuorbitHandle handle = nullptr;
    int64_t i = 0;
    uint64_t u = 0;
    double real = 0;
    std::string text;
    std::vector<uint8_t> data;   // bytes, colors, color
    std::vector<int64_t> fields; // record
};

// Called on the calling thread for every traced library call, just before the
// library acts on it: every function but Quorbit_getLastError,
// Quorbit_enumString and Quorbit_enumFromString. Out-arguments, callbacks and
// context pointers are left out. Empty: no trace (the default).
using TraceHook = std::function<void(std::string_view function, const std::vector<TraceArg>& args)>;
QUORBIT_API void set_trace_hook(TraceHook hook);

// Called with every new handle, from inside the create function that made it
// (before its trace line returns to the caller), so that a host can name it.
using CreateHook = std::function<void(QuorbitHandle handle)>;
QUORBIT_API void set_create_hook(CreateHook hook);

// Called with the handle a delete function was called for, from inside it,
// after its trace line and before the library acts on it (an injected
// failure or a refusal may still keep the handle), so that a host can let
// go of its name.
using DeleteHook = std::function<void(QuorbitHandle handle)>;
QUORBIT_API void set_delete_hook(DeleteHook hook);

// Called on the library thread that ran an asynchronous command's completion,
// once the completion has returned, with the handle and the code it reported,
// so that a host drawing the run can mark when it completed. Empty (the
// default): nothing is called.
using CompletionHook = std::function<void(QuorbitHandle handle, int32_t code)>;
QUORBIT_API void set_completion_hook(CompletionHook hook);

// ---- Failures and ranges ----------------------------------------------------

// The next call of the function (by any handle) fails with code; the calling
// thread's last error gets the detail, or no detail without one. An
// asynchronous command returns at once and its completion reports the code,
// with the last error set on the thread that runs the completion. false when
// the library has no function of that name.
QUORBIT_API bool fail_next(std::string_view function, int32_t code,
                           std::optional<std::string> detail);
// The same for every call until clear_failures().
QUORBIT_API bool fail_always(std::string_view function, int32_t code,
                             std::optional<std::string> detail);
QUORBIT_API void clear_failures();
// Every function fail_next and fail_always take, in alphabetical order.
QUORBIT_API std::vector<std::string> library_functions();

// On (the default): values outside a channel's minimum and maximum, names
// that are no value of their enumeration and over-long packets are refused.
QUORBIT_API void set_ranges(bool on);

// ---- Simulated state --------------------------------------------------------

// A simulated property value as the getters give it.
struct Value {
    enum class Kind { integer, real, text, enumeration } kind = Kind::integer;
    int64_t i = 0; // integer; for enumeration the numeric value
    double real = 0;
    std::string text; // text; for enumeration the value's name
};

// A value handed in by a host: exactly one of these is set, as the script atom
// was a long, a float or a symbol.
struct Input {
    std::optional<int64_t> integer;
    std::optional<double> real;
    std::optional<std::string> symbol;
};

// Each of these returns an empty string on success and an explanation
// otherwise (no such property, wrong kind of value, no device for the handle).
// PROPERTY is named as in the library's getters: "Position", "DeviceLabel".
// After a successful set_property the getter of the property answers the
// value, and get_property gives what the getter answers: the device's value,
// or the handle's own where the getter reads that (its persistence; its
// addressing while not attached, which set_property refuses to change). The
// states the library keeps itself ("Attached", "IsOpen", "IsChannel") can be
// read but not set.
QUORBIT_API std::string set_property(QuorbitHandle h, std::string_view property, const Input& v);
QUORBIT_API std::string get_property(QuorbitHandle h, std::string_view property, Value* out);
// The properties of the handle's channel, in alphabetical order: those
// set_property takes, and with settable_only false the states too.
QUORBIT_API std::vector<std::string> property_names(QuorbitHandle h, bool settable_only);

// The addressing the handle asks for at its next open, and whether any
// channel of the rig matches it (present or not, free or taken). While the
// handle is open and holds no channel, holders are the handles that hold the
// channels it matches when every one of them is held (else empty).
struct AddressingMatch {
    int32_t serial_number;
    int32_t hub_port;
    int32_t channel;
    bool matches;
    std::vector<QuorbitHandle> holders;
};
QUORBIT_API std::optional<AddressingMatch> addressing_match(QuorbitHandle h);

// The device of the handle's channel (the one it is or was last matched with,
// else the first device its addressing matches) attaches or detaches; the
// callbacks run on a library thread at the next settle.
QUORBIT_API std::string attach(QuorbitHandle h);
QUORBIT_API std::string detach(QuorbitHandle h);

// The library reports an asynchronous error for the handle's channel.
QUORBIT_API std::string raise_error(QuorbitHandle h, int32_t code, std::string description);

// The library fires the channel event ("PositionChange", ...) with the value.
QUORBIT_API std::string fire_event(QuorbitHandle h, std::string_view event, double value);

// The response of the handle's channel to its next read.
QUORBIT_API std::string respond(QuorbitHandle h, std::vector<uint8_t> bytes);

// A faulty library: the next read of the handle's channel whose length the
// library reports (sendPacketWaitResponse, i2cComplexTransaction) reports
// extra bytes more than it placed, possibly more than the buffer holds.
QUORBIT_API std::string over_report(QuorbitHandle h, size_t extra);

// LED levels r g b w of LEDs first..last at the current simulated time.
QUORBIT_API std::string leds(QuorbitHandle h, int64_t first, int64_t last,
                             std::vector<std::vector<int>>* levels);
// The same at time_ms as the LEDs' present writes, fades and animations make
// them (none: now). A host drawing the run looks back over the time since the
// last change with it, which nothing but the clock has moved since.
// The levels go into `levels`, whose storage is kept from call to call; with
// steady_until, the time until which none of them will change (time_ms
// itself while one fades, infinity when no fade or animation will move them).
QUORBIT_API std::string leds_at(QuorbitHandle h, std::optional<double> time_ms, int64_t first,
                                int64_t last, std::vector<std::array<uint8_t, 4>>* levels,
                                double* steady_until = nullptr);

// What the handle's channel reports, for a host that draws the run: its value
// events in the order a report fires them, each with the property whose value
// it reports and that value's unit (empty for a plain number), and how many
// LEDs it shows (0 for a channel without LEDs, or while its device is not
// known). Nothing for a handle the library does not know.
struct ValueEvent {
    std::string event;    // "PositionChange"
    std::string property; // "Position"
    std::string unit;     // "position units"
};
struct ChannelReports {
    std::vector<ValueEvent> events;
    size_t leds = 0;
};
QUORBIT_API ChannelReports channel_reports(QuorbitHandle h);

// The LEDs of the handle that matter at time_ms to a host drawing the run,
// each kind as the smallest range that holds them (none when there are
// none): those that can change by themselves from then on (one that fades,
// or one within a running animation's range), and those that show a level
// other than dark or can (those, and those whose written levels are not
// dark). A host looks only at these.
struct LEDsInUse {
    std::optional<std::pair<int64_t, int64_t>> changing;
    std::optional<std::pair<int64_t, int64_t>> showing;
};
QUORBIT_API std::string leds_in_use(QuorbitHandle h, double time_ms, LEDsInUse* out);

// ---- Enumerations and rig -------------------------------------------------

QUORBIT_API std::vector<std::string> enum_types();
// The values of the type in increasing order; empty for an unknown type.
QUORBIT_API std::vector<std::pair<std::string, int32_t>> enum_values(std::string_view type);

// A property of a channel type's table as the rig's first channel of that
// type holds it now (after reset(): the table's default, the rig's own
// addressing), and the values of the properties that bound what its setter
// takes while ranges are on (none on an unbounded side).
struct PropertyInfo {
    std::string name; // as the library's getters name it: "Brightness"
    Value value;
    std::optional<Value> min;
    std::optional<Value> max;
    bool yes_no = false;     // its setter takes 0 or 1 while ranges are on
    bool addressing = false; // a setting of the handle that its next open applies
};
// The properties of the channel type whose functions carry the prefix
// ("QuorbitLEDArray"), the common ones first, in table order; empty for a
// prefix that names no channel type or a type the rig has no channel of.
QUORBIT_API std::vector<PropertyInfo> channel_properties(std::string_view prefix);

// One line per channel of the rig: its class, serial number, hub port,
// channel index and whether the device is attached.
QUORBIT_API std::vector<std::string> rig_lines();

// A channel of the rig in use.
struct RigChannelInfo {
    std::string class_name; // "QuorbitLEDArray"
    int32_t serial_number;
    int32_t hub_port;
    int32_t channel;
    bool attached; // its device is present
};
// The channels of the rig in its order; a channel's index is its place here.
QUORBIT_API std::vector<RigChannelInfo> rig_channels();

// ---- The rig file ---------------------------------------------------------

// What became of a rig file: used, or not read at all, or read and refused
// with the reason, which names the entry at fault and what is wrong with it
// ("channels[1].class: no such class \"QuorbitLed\"").
struct RigFileResult {
    enum class Outcome { used, unreadable, bad } outcome = Outcome::used;
    std::string reason;
};

// Back to a fresh process's state as reset() makes it, with the rig the file
// at path describes in place of the default rig and its scheduled events due
// at their times from now (the clock at 0). A file that cannot be used leaves
// the default rig, and the reason for rig_status(). Every handle must have
// been deleted before.
QUORBIT_API RigFileResult use_rig_file(const std::string& path);
// Whether text is a rig file that follows every rule: the reason when it is
// not, else empty. Changes nothing.
QUORBIT_API std::string check_rig_text(std::string_view text);
// quorbit-rig.json in the folder of the library's own file, when there is
// such a file; empty otherwise.
QUORBIT_API std::string rig_file_beside_library();

// The rig in use: path empty for the default rig when no rig file was named;
// the file's path when it was read from one; the path and the reason it
// could not be used when one was named and the default rig is in use.
struct RigStatus {
    std::string path;
    std::string reason;
};
QUORBIT_API RigStatus rig_status();

// ---- The rig's channels by index ----------------------------------------

// What the controls above do to a handle's channel, done to the channel at
// index in the rig's order (a rig object's messages, a rig file's events):
// through the handle that holds the channel when an object holds it open,
// else to the device alone (an error or event then reaches no one). Each
// returns an explanation when refused, else empty.
QUORBIT_API std::string attach_channel(size_t index);
QUORBIT_API std::string detach_channel(size_t index);
QUORBIT_API std::string raise_channel_error(size_t index, int32_t code, std::string description);
QUORBIT_API std::string fire_channel_event(size_t index, std::string_view event, double value);
QUORBIT_API std::string set_channel_property(size_t index, std::string_view property,
                                             const Input& v);
QUORBIT_API std::string get_channel_property(size_t index, std::string_view property, Value* out);
QUORBIT_API std::string respond_channel(size_t index, std::vector<uint8_t> bytes);
// The property names of the channel at index, as property_names gives them.
QUORBIT_API std::vector<std::string> channel_property_names(size_t index, bool settable_only);

// The name among names nearest to word by edits (a character inserted,
// removed, replaced, or two neighbours swapped; case ignored), when it is
// near enough to be a likely slip: at most one edit for every three
// characters of word, and at least one. The first of equally near names;
// none when nothing is near or word is itself a name.
QUORBIT_API std::optional<std::string> closest_name(std::string_view word,
                                                    const std::vector<std::string>& names);

} // namespace qlib
