// Property messages as table rows. A getter row names the message, the
// library getter, the value kind and a description; a setter row the message,
// the library setter, the argument kind and a description:
//
//   {"getAttached", property_get<Quorbit_getAttached, signed_value>,
//    "Replies attached 1 while ..."},
//   {"setIsLocal", property_set<Quorbit_setIsLocal, long_arg>, "1 restricts ..."},
//
// The reply selector and the failure text follow from the message name: a
// getter replies under the property name ("getAttached" replies "attached",
// see devobj_reply_selector), and a refusal is posted as the message name and
// "failed" ("getAttached failed"). The getter and the setter are written once
// below; each row instantiates them with its own function, and its
// registration gives them the message name, the reply symbol and the failure
// text, so that a function stands in one row only. The value kind of a row is
// checked against the library function's type at compile time. Each form also
// tells the document generator what the row takes and replies. The tables lay
// every row out alike, the name, the form and the description each beginning
// a line (clang-format is off there), so that they read as tables.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "devobj.h"

// A text usable as a template argument.
template <std::size_t N> struct devobj_text {
    char text[N];
    constexpr devobj_text(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// ---- Value kinds of getters -------------------------------------------------

struct float_value {};    // double, replied as a float atom
struct signed_value {};   // signed 32-bit, replied as a long with its sign
struct unsigned_value {}; // unsigned 32-bit, replied as a long from 0 to 4294967295
struct text_value {};     // library text, replied as its symbol
template <devobj_text Type> struct enum_value {}; // enumeration, replied as its name

// ---- Argument kinds of setters ------------------------------------------------

struct long_arg {};     // type code 1, handed over as the library's 32-bit integer
struct unsigned_arg {}; // type code 1, handed over as an unsigned 32-bit integer
struct float_arg {};    // type code 2, handed over unchanged
struct text_arg {};     // type code 3, the symbol's text
struct enum_arg {};     // type code 3, the name of a value of the setter's enumeration type

namespace devobj_detail {

// The library's name of each enumeration type, as Quorbit_enumString takes
// it: what a setter checks a name against, and what a getter row must name.
// It is the type's own name without the library's prefix, so one row per
// type, written from the type alone, gives it.
template <class E> struct enum_type;
#define DEVOBJ_ENUM_TYPE(Name)                                                                     \
    template <> struct enum_type<Quorbit_##Name> { static constexpr const char* name = #Name; }
DEVOBJ_ENUM_TYPE(ChannelClass);
DEVOBJ_ENUM_TYPE(ChannelSubclass);
DEVOBJ_ENUM_TYPE(DeviceClass);
DEVOBJ_ENUM_TYPE(DeviceID);
DEVOBJ_ENUM_TYPE(FanMode);
DEVOBJ_ENUM_TYPE(EncoderIOMode);
DEVOBJ_ENUM_TYPE(PositionType);
DEVOBJ_ENUM_TYPE(LEDArrayColorOrder);
DEVOBJ_ENUM_TYPE(LEDArrayAnimationType);
DEVOBJ_ENUM_TYPE(DataAdapterFrequency);
DEVOBJ_ENUM_TYPE(DataAdapterSPIMode);
DEVOBJ_ENUM_TYPE(DataAdapterSPIChipSelect);
DEVOBJ_ENUM_TYPE(DataAdapterEndianness);
DEVOBJ_ENUM_TYPE(DataAdapterVoltage);
#undef DEVOBJ_ENUM_TYPE

constexpr bool same_text(const char* a, const char* b) {
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// What a library getter writes: (handle, V*) or, without a handle, (V*).
template <class F> struct getter_of;
template <class V> struct getter_of<QuorbitReturnCode (*)(QuorbitHandle, V*)> {
    using value = V;
    static constexpr bool takes_handle = true;
};
template <class V> struct getter_of<QuorbitReturnCode (*)(V*)> {
    using value = V;
    static constexpr bool takes_handle = false;
};

template <class F> struct setter_of;
template <class V> struct setter_of<QuorbitReturnCode (*)(QuorbitHandle, V)> { using value = V; };

template <class Kind, class V> struct value_kind_matches : std::false_type {};
template <> struct value_kind_matches<float_value, double> : std::true_type {};
template <> struct value_kind_matches<signed_value, int32_t> : std::true_type {};
template <> struct value_kind_matches<unsigned_value, uint32_t> : std::true_type {};
template <> struct value_kind_matches<text_value, const char*> : std::true_type {};
template <devobj_text T, class V>
struct value_kind_matches<enum_value<T>, V>
    : std::bool_constant<same_text(T.text, enum_type<V>::name)> {};

template <class Kind, class V> struct arg_kind_matches : std::false_type {};
template <> struct arg_kind_matches<long_arg, int32_t> : std::true_type {};
template <> struct arg_kind_matches<unsigned_arg, uint32_t> : std::true_type {};
template <> struct arg_kind_matches<float_arg, double> : std::true_type {};
template <> struct arg_kind_matches<text_arg, const char*> : std::true_type {};
template <class V> struct arg_kind_matches<enum_arg, V> : std::is_enum<V> {};

// The atom type a value kind replies, as the documents name it: the numbers
// a float or a long, texts and enumeration names a symbol.
template <class Kind>
inline constexpr const char* reply_type_of =
    std::is_same_v<Kind, float_value>                                            ? "float"
    : std::is_same_v<Kind, signed_value> || std::is_same_v<Kind, unsigned_value> ? "long"
                                                                                 : "symbol";

// The enumeration whose value names a kind replies, for the documents; none
// but for enum_value.
template <class Kind> inline constexpr const char* reply_enumeration_of = nullptr;
template <devobj_text T> inline constexpr const char* reply_enumeration_of<enum_value<T>> = T.text;

inline constexpr short no_arguments[] = {A_NOTHING};

// Numeric replies are filled in place, as atom_setfloat and atom_setlong
// would, without a call into the host per message.
inline void set_reply(t_atom* a, float_value, double v) {
    a->a_type = A_FLOAT;
    a->a_w.w_float = v;
}
inline void set_reply(t_atom* a, signed_value, int32_t v) {
    a->a_type = A_LONG;
    a->a_w.w_long = v;
}
inline void set_reply(t_atom* a, unsigned_value, uint32_t v) {
    a->a_type = A_LONG;
    a->a_w.w_long = v;
}
inline void set_reply(t_atom* a, text_value, const char* v) {
    atom_setsym(a, gensym(v ? v : ""));
}
template <devobj_text T, class V> void set_reply(t_atom* a, enum_value<T>, V v) {
    const char* name = Quorbit_enumString(T.text, static_cast<int32_t>(v));
    if (name) {
        atom_setsym(a, gensym(name));
        return;
    }
    // A value the library cannot name still reaches the patch, as its number.
    char number[16];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(v));
    atom_setsym(a, gensym(number));
}

// The host's method type code of each argument kind, and the type the
// host hands the handler the atom as.
template <short Type, class Arg> struct method_arg {
    static constexpr short type = Type;
    using arg = Arg;
};
template <class Kind> struct setter_handler;
template <> struct setter_handler<long_arg> : method_arg<A_LONG, t_atom_long> {};
template <> struct setter_handler<unsigned_arg> : method_arg<A_LONG, t_atom_long> {};
template <> struct setter_handler<float_arg> : method_arg<A_FLOAT, double> {};
template <> struct setter_handler<text_arg> : method_arg<A_SYM, t_symbol*> {};
template <> struct setter_handler<enum_arg> : method_arg<A_SYM, t_symbol*> {};

// The message name a row was registered under, from which its failure text
// and a getter's reply selector follow. Written once, by the registration in
// main before any object exists; read by handlers on whichever thread the
// host sends a message on.
struct row_name {
    std::atomic<const char*> text{nullptr};

    void set(const char* name) { text.store(name, std::memory_order_release); }
    const char* get() const { return text.load(std::memory_order_acquire); }
};

// A refused call of the row's message: "NAME failed" with the library's detail.
inline void post_refusal(t_devobj* x, QuorbitReturnCode code, const row_name& message) {
    devobj_error(x, code, "%s failed", message.get());
}

template <auto Fn, class Kind> struct getter {
    using lib = getter_of<decltype(Fn)>;
    using value_type = typename lib::value;
    static_assert(value_kind_matches<Kind, value_type>::value,
                  "the row's value kind does not match its library getter");

    static inline row_name message;
    // Looked up once, when the row is registered.
    static inline std::atomic<t_symbol*> reply{nullptr};

    static void handler(t_devobj* x) {
        value_type value{};
        QuorbitReturnCode code;
        if constexpr (lib::takes_handle)
            code = Fn(x->handle, &value);
        else
            code = Fn(&value);
        if (code != QUORBIT_OK) {
            post_refusal(x, code, message);
            return;
        }
        t_atom a;
        set_reply(&a, Kind{}, value);
        outlet_anything(x->main_outlet, reply.load(std::memory_order_acquire), 1, &a);
    }

    static void add(t_class* c, const char* name) {
        char selector[DEVOBJ_SELECTOR_SIZE];
        devobj_reply_selector(name, selector);
        message.set(name);
        reply.store(gensym(selector), std::memory_order_release);
        class_addmethod(c, reinterpret_cast<t_method>(handler), name, A_NOTHING);
    }

    static constexpr devobj_form row_form = {&add, no_arguments, reply_type_of<Kind>,
                                             reply_enumeration_of<Kind>};
};

template <auto Fn, class Kind> struct setter {
    using value_type = typename setter_of<decltype(Fn)>::value;
    static_assert(arg_kind_matches<Kind, value_type>::value,
                  "the row's argument kind does not match its library setter");
    using form = setter_handler<Kind>;

    static inline row_name message;

    static void call(t_devobj* x, value_type value) {
        QuorbitReturnCode code = Fn(x->handle, value);
        if (code != QUORBIT_OK)
            post_refusal(x, code, message);
    }

    static void handler(t_devobj* x, typename form::arg v) {
        if constexpr (std::is_same_v<Kind, enum_arg>) {
            // A name the library does not know converts to -1, which it judges
            // itself. Value names are unique across the library's enumerations:
            // a name of another type would convert to one of its values and set it.
            const char* type = enum_type<value_type>::name;
            const int32_t value = Quorbit_enumFromString(v->s_name);
            if (value != -1 && !devobj_enum_names(type, value, v->s_name)) {
                object_error(&x->ob, "%s failed: %s is no value of %s", message.get(), v->s_name,
                             type);
                return;
            }
            call(x, static_cast<value_type>(value));
        } else if constexpr (std::is_same_v<Kind, text_arg>) {
            call(x, v->s_name);
        } else {
            // A number as the setter's type: a long narrowed to 32 bits, a float unchanged.
            call(x, static_cast<value_type>(v));
        }
    }

    static void add(t_class* c, const char* name) {
        message.set(name);
        class_addmethod(c, reinterpret_cast<t_method>(handler), name, form::type, A_NOTHING);
    }

    static constexpr short types[] = {form::type, A_NOTHING};
    static constexpr devobj_form row_form = {&add, types, nullptr, nullptr};
};

template <auto Handler, short... Types> struct method {
    static void add(t_class* c, const char* name) {
        class_addmethod(c, reinterpret_cast<t_method>(Handler), name, Types..., A_NOTHING);
    }

    static constexpr short types[] = {Types..., A_NOTHING};
    static constexpr devobj_form row_form = {&add, types, nullptr, nullptr};
};

template <auto Fn> struct command {
    static inline row_name message;

    static void handler(t_devobj* x) {
        QuorbitReturnCode code = Fn(x->handle);
        if (code != QUORBIT_OK)
            post_refusal(x, code, message);
    }

    static void add(t_class* c, const char* name) {
        message.set(name);
        class_addmethod(c, reinterpret_cast<t_method>(handler), name, A_NOTHING);
    }

    static constexpr devobj_form row_form = {&add, no_arguments, nullptr, nullptr};
};

} // namespace devobj_detail

// A getter row's registration.
template <auto Fn, class Kind>
inline constexpr const devobj_form* property_get = &devobj_detail::getter<Fn, Kind>::row_form;

// A setter row's registration.
template <auto Fn, class Kind>
inline constexpr const devobj_form* property_set = &devobj_detail::setter<Fn, Kind>::row_form;

// A row for a handler of the plug-in's own, with its argument type codes.
template <auto Handler, short... Types>
inline constexpr const devobj_form* method_row =
    &devobj_detail::method<Handler, Types...>::row_form;

// A row for a command without a value: one library call with the handle, its
// refusal posted as the message name and "failed".
template <auto Fn>
inline constexpr const devobj_form* command_row = &devobj_detail::command<Fn>::row_form;
