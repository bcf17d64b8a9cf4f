// Property rows: how one row of a channel type's table becomes the device
// channel's value, its default, its C getter and setter, and their entries in
// the registry of library functions. A table is a list of rows, one per
// property:
//
//     row(P, Name, Type, Default, Access, Bounds, Hook)
//
// - P: the prefix of the table's functions ("QuorbitLEDArray"), the same on
//   every row; the row writes P_getName and, when settable, P_setName.
// - Name: the property as the functions name it ("Brightness").
// - Type: the value the getter gives and the setter takes: int32_t, uint32_t,
//   double, text (a text the library owns), yes_no (an int32_t setting that
//   takes 0 or 1 while ranges are on) or an enumeration, named as the
//   library's enumerations name it (FanMode for Quorbit_FanMode).
// - Default: the value at start and after a reset; a row of the common table
//   may read `device`, the rig's row of the device channel.
// - Access: get (a getter), get_set (a getter and a setter) or, in the common
//   table, addressing (a setting of the handle that its next open applies:
//   the getter answers the device's value while attached and the handle's
//   own setting otherwise; the setter stores the handle's setting).
// - Bounds: none, or the property X whose rows MinX and MaxX bound the
//   setter's value while ranges are on: Name itself for its own MinName and
//   MaxName, another property for its (Position for TargetPosition).
// - Hook: none, or what the setter does once the value is stored (a
//   function of the ChannelAccess, run with the lock held); for an
//   addressing row, the member of Addressing that keeps the handle's setting.
//
// QLIB_PROPERTY_SLOTS(P, ROWS, BASE) declares the enumeration P##Property of
// the table's slots, numbered from BASE in the device channel's values;
// QLIB_PROPERTY_TABLE(P, ROWS) writes the row descriptions P##_rows and the C
// functions with their registry entries (inside namespace qlib, where the
// rows' types are named; their C linkage makes them the header's functions).
// A getter finds its value at the slot its row was given at compile time.
#pragma once

#include <array>
#include <span>
#include <type_traits>

#include "sim_core.h"

namespace qlib {

// ---- Value types ------------------------------------------------------------

struct text {};   // a text: const char*
struct yes_no {}; // an int32_t setting that takes 0 or 1

template <typename T> struct ValueTraits { using c_type = T; };
template <> struct ValueTraits<text> { using c_type = const char*; };
template <> struct ValueTraits<yes_no> { using c_type = int32_t; };
template <typename T> using CType = typename ValueTraits<T>::c_type;

// The enumeration type's name, as the library's enumerations know it.
template <typename E> inline constexpr std::string_view enum_type_name{};
#define QLIB_ENUM_TYPE(Name)                                                                       \
    using Name = Quorbit_##Name;                                                                   \
    template <> inline constexpr std::string_view enum_type_name<Name> = #Name;
QLIB_ENUM_TYPE(ChannelClass)
QLIB_ENUM_TYPE(ChannelSubclass)
QLIB_ENUM_TYPE(DeviceClass)
QLIB_ENUM_TYPE(DeviceID)
QLIB_ENUM_TYPE(FanMode)
QLIB_ENUM_TYPE(EncoderIOMode)
QLIB_ENUM_TYPE(PositionType)
QLIB_ENUM_TYPE(LEDArrayColorOrder)
QLIB_ENUM_TYPE(DataAdapterFrequency)
QLIB_ENUM_TYPE(DataAdapterSPIMode)
QLIB_ENUM_TYPE(DataAdapterSPIChipSelect)
QLIB_ENUM_TYPE(DataAdapterEndianness)
QLIB_ENUM_TYPE(DataAdapterVoltage)
#undef QLIB_ENUM_TYPE

template <typename T, typename V> Property make_property(const V& v) {
    if constexpr (std::is_same_v<T, int32_t>)
        return int32_property(v);
    else if constexpr (std::is_same_v<T, yes_no>)
        return yes_no_property(v);
    else if constexpr (std::is_same_v<T, uint32_t>)
        return uint32_property(v);
    else if constexpr (std::is_same_v<T, double>)
        return real_property(v);
    else if constexpr (std::is_same_v<T, text>)
        return text_property(v);
    else {
        static_assert(std::is_enum_v<T> && !enum_type_name<T>.empty(), "no value type");
        return enum_property(enum_type_name<T>, v);
    }
}

// ---- Row bounds and hooks ---------------------------------------------------

template <typename E> constexpr Bounds bounds(E min, E max) {
    return {slot(min), slot(max)};
}
template <typename E> constexpr Bounds at_most(E max) {
    return {no_slot, slot(max)};
}
inline constexpr PropertyHook none = nullptr; // a row's Hook: nothing after the store

// Gives each bounded row of a table the slots of the rows MinX and MaxX of
// the property X its Bounds column names; a table that lacks one does not
// compile.
template <size_t N>
constexpr std::array<PropertyRow, N>
with_bounds(std::array<PropertyRow, N> rows, const std::array<std::string_view, N>& bounded_by) {
    auto find = [&](std::string_view side, std::string_view name) {
        for (const PropertyRow& r : rows)
            if (r.name.size() == side.size() + name.size() && r.name.starts_with(side) &&
                r.name.ends_with(name))
                return r.slot;
        throw "a bounded row without the rows of its bounds";
    };
    for (size_t i = 0; i < N; ++i)
        if (bounded_by[i] != "none")
            rows[i].bounds = {find("Min", bounded_by[i]), find("Max", bounded_by[i])};
    return rows;
}

// ---- The functions a row writes ---------------------------------------------

template <typename T>
QuorbitReturnCode get_row(const Call& call, QuorbitHandle ch, CType<T>* out,
                          const PropertyRow& row) {
    ChannelAccess a = begin_get(call, ch, out, Needs::device);
    if (a.code)
        return a.code;
    const Value& v = a.device->properties[row.slot].value;
    if constexpr (std::is_same_v<T, double>)
        *out = v.real;
    else if constexpr (std::is_same_v<T, text>)
        *out = hand_out(*a.handle, row.slot, v.text);
    else
        *out = static_cast<CType<T>>(v.i);
    return QUORBIT_OK;
}

template <typename T> Value value_of(CType<T> v) {
    if constexpr (std::is_same_v<T, double>)
        return real_value(v);
    else if constexpr (std::is_same_v<T, text>)
        return text_value(v);
    else if constexpr (std::is_enum_v<T>) {
        Value value = integer_value(static_cast<int32_t>(v));
        value.kind = Value::Kind::enumeration;
        return value;
    } else
        return integer_value(v);
}

// A setter past its gate: checks the channel and the value, stores it and
// runs the row's hook.
template <typename T>
QuorbitReturnCode store_row(const Call& call, QuorbitHandle ch, CType<T> v,
                            const PropertyRow& row) {
    ChannelAccess a = access(call, ch, Needs::device);
    if (a.code)
        return a.code;
    if constexpr (std::is_same_v<T, text>)
        if (!v)
            return fail(QUORBIT_EINVALID, std::string(row.name) + " cannot be set to NULL");
    QuorbitReturnCode rc = store_property(a, row.slot, value_of<T>(v), row.bounds);
    if (rc == QUORBIT_OK && row.hook)
        row.hook(a);
    return rc;
}

template <typename T>
QuorbitReturnCode set_row(const Call& call, QuorbitHandle ch, CType<T> v, const PropertyRow& row) {
    if constexpr (std::is_enum_v<T>) {
        if (auto rc = enter(call.function, ch, static_cast<int32_t>(v)))
            return rc;
    } else if (auto rc = enter(call.function, ch, v)) {
        return rc;
    }
    return store_row<T>(call, ch, v, row);
}

// Addressing rows (common table).
QuorbitReturnCode get_addressing(const Call& call, QuorbitHandle ch, int32_t* out,
                                 const PropertyRow& row);
QuorbitReturnCode set_addressing(const Call& call, QuorbitHandle ch, int32_t v,
                                 const PropertyRow& row);

} // namespace qlib

// ---- Expansions -------------------------------------------------------------

#define QLIB_SLOT_NAME(P, Name, Type, Default, Access, BoundedBy, Hook) Name,
#define QLIB_ROW_ONE(P, Name, Type, Default, Access, BoundedBy, Hook)   +1

#define QLIB_PROPERTY_SLOTS(P, ROWS, BASE)                                                         \
    namespace qlib {                                                                               \
    enum class P##Property : Slot{ROWS(QLIB_SLOT_NAME, P)};                                        \
    template <> inline constexpr Slot slot_base<P##Property> = BASE;                               \
    template <> inline constexpr Slot slot_count<P##Property> = 0 ROWS(QLIB_ROW_ONE, P);           \
    extern const std::span<const PropertyRow> P##_rows;                                            \
    }

#define QLIB_ROW_HOOK_get(Hook)          Hook, nullptr
#define QLIB_ROW_HOOK_get_set(Hook)      Hook, nullptr
#define QLIB_ROW_HOOK_addressing(Member) none, &Addressing::Member

#define QLIB_ROW_DESCRIPTION(P, Name, Type, Default, Access, BoundedBy, Hook)                      \
    PropertyRow{#Name,                                                                             \
                slot(P##Property::Name),                                                           \
                [](const DeviceRow& device) {                                                      \
                    (void)device;                                                                  \
                    return make_property<Type>(Default);                                           \
                },                                                                                 \
                std::is_same_v<Type, yes_no>,                                                      \
                Bounds{},                                                                          \
                QLIB_ROW_HOOK_##Access(Hook)},

#define QLIB_ROW_BOUNDS(P, Name, Type, Default, Access, BoundedBy, Hook)                           \
    std::string_view{#BoundedBy},

#define QLIB_ROW_INDEX(P, Name) static_cast<size_t>(qlib::P##Property::Name)

#define QLIB_GETTER(P, Name, Type, get_function)                                                   \
    const qlib::LibraryFunction P##_get##Name##_entry{#P "_get" #Name};                            \
    QUORBIT_API QuorbitReturnCode P##_get##Name(QuorbitHandle ch, qlib::CType<Type>* out) {        \
        static constexpr qlib::Call call{#P "_get" #Name, #P};                                     \
        return get_function(call, ch, out, qlib::P##_rows[QLIB_ROW_INDEX(P, Name)]);               \
    }

#define QLIB_SETTER(P, Name, Type, set_function)                                                   \
    const qlib::LibraryFunction P##_set##Name##_entry{#P "_set" #Name};                            \
    QUORBIT_API QuorbitReturnCode P##_set##Name(QuorbitHandle ch, qlib::CType<Type> v) {           \
        static constexpr qlib::Call call{#P "_set" #Name, #P};                                     \
        return set_function(call, ch, v, qlib::P##_rows[QLIB_ROW_INDEX(P, Name)]);                 \
    }

#define QLIB_FUNCTIONS_get(P, Name, Type) QLIB_GETTER(P, Name, Type, qlib::get_row<Type>)
#define QLIB_FUNCTIONS_get_set(P, Name, Type)                                                      \
    QLIB_GETTER(P, Name, Type, qlib::get_row<Type>)                                                \
    QLIB_SETTER(P, Name, Type, qlib::set_row<Type>)
#define QLIB_FUNCTIONS_addressing(P, Name, Type)                                                   \
    QLIB_GETTER(P, Name, Type, qlib::get_addressing)                                               \
    QLIB_SETTER(P, Name, Type, qlib::set_addressing)

#define QLIB_ROW_FUNCTIONS(P, Name, Type, Default, Access, BoundedBy, Hook)                        \
    QLIB_FUNCTIONS_##Access(P, Name, Type)

#define QLIB_PROPERTY_TABLE(P, ROWS)                                                               \
    namespace qlib {                                                                               \
    namespace {                                                                                    \
    constexpr auto P##_row_array = [] {                                                            \
        return with_bounds(std::array{ROWS(QLIB_ROW_DESCRIPTION, P)},                              \
                           std::array{ROWS(QLIB_ROW_BOUNDS, P)});                                  \
    }();                                                                                           \
    }                                                                                              \
    const std::span<const PropertyRow> P##_rows{P##_row_array};                                    \
    extern "C" {                                                                                   \
    ROWS(QLIB_ROW_FUNCTIONS, P)                                                                    \
    }                                                                                              \
    }

// A hand-written library function: its registry entry, its call (the name
// and the channel type its prefix gives, resolved once, for the functions
// that check a channel), then its definition.
//
//     QLIB_FUNCTION(QuorbitLEDArray_clearLEDs)(QuorbitHandle ch) { ... }
#define QLIB_FUNCTION(name)                                                                        \
    const qlib::LibraryFunction name##_entry{#name};                                               \
    [[maybe_unused]] constexpr qlib::Call name##_call = qlib::call_named(#name);                   \
    QUORBIT_API QuorbitReturnCode name

// Value events: one row each, `event(P, Event, Name, Unit)`: the event P's
// handles take a handler for with P_setOnEventHandler, which reports the value
// of the property Name in Unit (a text; empty for a plain number). QLIB_EVENT_TABLE(P, EVENTS)
// writes the rows P##_events and the handler setters with their registry entries.
#define QLIB_EVENT_ONE(P, Event, Name, Unit) +1
#define QLIB_EVENT_DESCRIPTION(P, Event, Name, Unit)                                               \
    EventRow{#Event, slot(P##Property::Name), #Name, Unit},

#define QLIB_EVENT_FUNCTION(P, Event, Name, Unit)                                                  \
    const qlib::LibraryFunction P##_setOn##Event##Handler_entry{#P "_setOn" #Event "Handler"};     \
    QUORBIT_API QuorbitReturnCode P##_setOn##Event##Handler(                                       \
        QuorbitHandle ch, Quorbit_OnValueCallback fn, void* ctx) {                                 \
        static constexpr qlib::Call call{#P "_setOn" #Event "Handler", #P};                        \
        return qlib::set_value_handler(call, ch, #Event, fn, ctx);                                 \
    }

#define QLIB_EVENT_TABLE(P, EVENTS)                                                                \
    namespace qlib {                                                                               \
    namespace {                                                                                    \
    constexpr EventRow P##_event_array[] = {EVENTS(QLIB_EVENT_DESCRIPTION, P)};                    \
    }                                                                                              \
    const std::span<const EventRow> P##_events{P##_event_array};                                   \
    }                                                                                              \
    extern "C" {                                                                                   \
    EVENTS(QLIB_EVENT_FUNCTION, P)                                                                 \
    }

// A channel type's entry, after its tables in its source file: the channel
// class, the span of its value events ({} for none), the expression of the
// state record a device channel of the type starts with, its model's step
// when a handle lets the device go (nullptr for none), and the enumeration
// values that are the type's own, each QLIB_ENUM_NAME(Type, ENUMERATOR). It
// writes the type's description P##_type, adds it to the library's channel
// types, and writes P_create and P_delete.
//
//     QLIB_CHANNEL_TYPE(QuorbitLEDArray, CHANNEL_CLASS_LED_ARRAY, {}, LEDArrayState(1024),
//                       nullptr, QLIB_ENUM_NAME(ChannelClass, CHANNEL_CLASS_LED_ARRAY), ...)
// clang-format off
#define QLIB_ENUM_NAME(Type, enumerator) qlib::EnumName{#Type, #enumerator, enumerator}

#define QLIB_CHANNEL_TYPE(P, ChannelClass, Events, State, Release, ...)                            \
    namespace qlib {                                                                               \
    namespace {                                                                                    \
    constexpr EnumName P##_enum_names[] = {__VA_ARGS__};                                           \
    }                                                                                              \
    const ChannelTypeInfo P##_type{#P, ChannelClass, P##_rows, Events, P##_enum_names,             \
                                   [] { return std::any(State); }, Release};                       \
    const ChannelTypeRegistration P##_registration{P##_type};                                      \
    }                                                                                              \
    extern "C" {                                                                                   \
    QLIB_FUNCTION(P##_create)(QuorbitHandle* ch) {                                                 \
        return qlib::create_channel(#P "_create", &qlib::P##_type, ch);                            \
    }                                                                                              \
    QLIB_FUNCTION(P##_delete)(QuorbitHandle* ch) {                                                 \
        return qlib::delete_channel(#P "_delete", ch);                                             \
    }                                                                                              \
    }
// clang-format on
