// Property messages as table rows, each written from the property's name:
//
//   #define DEVOBJ_PREFIX Quorbit
//   constexpr devobj_message common_messages[] = {
//       DEVOBJ_GET(Attached, "Replies attached 1 while ..."),
//       DEVOBJ_SET(IsLocal, "1 restricts ..."),
//       DEVOBJ_GET_ENUM(DeviceClass, DeviceClass, "Replies deviceClass with ..."),
//   };
//   #undef DEVOBJ_PREFIX
//
// DEVOBJ_PREFIX, defined once before a table, is the prefix of its library
// functions: DEVOBJ_GET(Attached, ...) is the message getAttached calling
// Quorbit_getAttached. The value kind follows from the function's type (a
// double replies a float, a 32-bit integer a long, a text its symbol); a
// row of an enumeration names its type, as the library's enumString takes
// it, for the getter's reply and the setter's argument alike.
//
// The reply selector and the failure text follow from the message name: a
// getter replies under the property name ("getAttached" replies "attached",
// see devobj_reply_selector), and a refusal is posted as the message name and
// "failed" ("getAttached failed"). The getter and the setter are written once
// below; each row instantiates them with its own function, and its
// registration gives them the message name, the reply symbol and the failure
// text, so that a function stands in one row only. Each form also tells the
// document generator what the row takes and replies.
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
template <devobj_text Type> struct enum_value {}; // enumeration Type, replied as its name

// ---- Argument kinds of setters ------------------------------------------------

struct long_arg {};     // type code 1, handed over as the library's 32-bit integer
struct unsigned_arg {}; // type code 1, handed over as an unsigned 32-bit integer
struct float_arg {};    // type code 2, handed over unchanged
struct text_arg {};     // type code 3, the symbol's text
template <devobj_text Type> struct enum_arg {}; // type code 3, the name of a value of Type

namespace devobj_detail {

// The kind of a getter's value and of a setter's argument, from the library
// function's type. An enumeration has none: its row names its type.
template <class V> struct kinds_of;
template <> struct kinds_of<double> {
    using value = float_value;
    using arg = float_arg;
};
template <> struct kinds_of<int32_t> {
    using value = signed_value;
    using arg = long_arg;
};
template <> struct kinds_of<uint32_t> {
    using value = unsigned_value;
    using arg = unsigned_arg;
};
template <> struct kinds_of<const char*> {
    using value = text_value;
    using arg = text_arg;
};

// The enumeration type a kind names, for the setter's check and the
// documents; none but for enum_value and enum_arg.
template <class Kind> inline constexpr const char* enumeration_of = nullptr;
template <devobj_text T> inline constexpr const char* enumeration_of<enum_value<T>> = T.text;
template <devobj_text T> inline constexpr const char* enumeration_of<enum_arg<T>> = T.text;
template <class Kind> inline constexpr bool names_enumeration = false;
template <devobj_text T> inline constexpr bool names_enumeration<enum_value<T>> = true;
template <devobj_text T> inline constexpr bool names_enumeration<enum_arg<T>> = true;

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

// Whether a row's kind, given or deduced, agrees with the library function's
// value type V: an enumeration's kind names a type, any other is V's own.
template <class Kind, class V> constexpr bool kind_matches() {
    if constexpr (names_enumeration<Kind> || std::is_enum_v<V>)
        return names_enumeration<Kind> && std::is_enum_v<V>;
    else
        return std::is_same_v<Kind, typename kinds_of<V>::value> ||
               std::is_same_v<Kind, typename kinds_of<V>::arg>;
}

// The atom type a value kind replies, as the documents name it: the numbers
// a float or a long, texts and enumeration names a symbol.
template <class Kind>
inline constexpr const char* reply_type_of =
    std::is_same_v<Kind, float_value>                                            ? "float"
    : std::is_same_v<Kind, signed_value> || std::is_same_v<Kind, unsigned_value> ? "long"
                                                                                 : "symbol";

inline constexpr short no_arguments[] = {A_NOTHING};

inline void set_reply(t_atom* a, float_value, double v) {
    atom_setfloat(a, v);
}
inline void set_reply(t_atom* a, signed_value, int32_t v) {
    atom_setlong(a, v);
}
inline void set_reply(t_atom* a, unsigned_value, uint32_t v) {
    atom_setlong(a, v);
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
template <devobj_text T> struct setter_handler<enum_arg<T>> : method_arg<A_SYM, t_symbol*> {};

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
    static_assert(kind_matches<Kind, value_type>(),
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
                                             enumeration_of<Kind>};
};

template <auto Fn, class Kind> struct setter {
    using value_type = typename setter_of<decltype(Fn)>::value;
    static_assert(kind_matches<Kind, value_type>(),
                  "the row's argument kind does not match its library setter");
    using form = setter_handler<Kind>;

    static inline row_name message;

    static void call(t_devobj* x, value_type value) {
        QuorbitReturnCode code = Fn(x->handle, value);
        if (code != QUORBIT_OK)
            post_refusal(x, code, message);
    }

    static void handler(t_devobj* x, typename form::arg v) {
        if constexpr (names_enumeration<Kind>) {
            // A name the library does not know converts to -1, which it judges
            // itself. Value names are unique across the library's enumerations:
            // a name of another type would convert to one of its values and set it.
            const char* type = enumeration_of<Kind>;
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
    static constexpr devobj_form row_form = {&add, types, nullptr, enumeration_of<Kind>};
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

// A getter row's registration; the kind follows from Fn's type but for an
// enumeration, whose row names it (enum_value<"FanMode">).
template <auto Fn, class Kind = typename devobj_detail::kinds_of<
                       typename devobj_detail::getter_of<decltype(Fn)>::value>::value>
inline constexpr const devobj_form* property_get = &devobj_detail::getter<Fn, Kind>::row_form;

// A setter row's registration; likewise (enum_arg<"FanMode">).
template <auto Fn, class Kind = typename devobj_detail::kinds_of<
                       typename devobj_detail::setter_of<decltype(Fn)>::value>::arg>
inline constexpr const devobj_form* property_set = &devobj_detail::setter<Fn, Kind>::row_form;

// A row for a handler of the plug-in's own, with its argument type codes.
template <auto Handler, short... Types>
inline constexpr const devobj_form* method_row =
    &devobj_detail::method<Handler, Types...>::row_form;

// A row for a command without a value: one library call with the handle, its
// refusal posted as the message name and "failed".
template <auto Fn>
inline constexpr const devobj_form* command_row = &devobj_detail::command<Fn>::row_form;

// ---- Rows ---------------------------------------------------------------------

// A channel type whose getter rows are all named get...; any other does not
// compile.
consteval devobj_channel_type devobj_checked_type(devobj_channel_type type) {
    if (!devobj_getters_named_get(type.messages))
        throw "a getter row is not named get and its property";
    return type;
}

// The library function named by the table's DEVOBJ_PREFIX and the rest of
// its name ("getAttached" in a table of prefix Quorbit: Quorbit_getAttached).
#define DEVOBJ_PASTE(prefix, rest)       prefix##_##rest
#define DEVOBJ_FUNCTION_OF(prefix, rest) DEVOBJ_PASTE(prefix, rest)
#define DEVOBJ_FUNCTION(rest)            DEVOBJ_FUNCTION_OF(DEVOBJ_PREFIX, rest)

// A property's getter and setter messages; an enumeration's name its Type.
// clang-format off
#define DEVOBJ_GET(Name, description)                                                              \
    devobj_message{"get" #Name, property_get<DEVOBJ_FUNCTION(get##Name)>, description}
#define DEVOBJ_SET(Name, description)                                                              \
    devobj_message{"set" #Name, property_set<DEVOBJ_FUNCTION(set##Name)>, description}
#define DEVOBJ_GET_ENUM(Name, Type, description)                                                   \
    devobj_message{"get" #Name, property_get<DEVOBJ_FUNCTION(get##Name), enum_value<#Type>>,       \
                   description}
#define DEVOBJ_SET_ENUM(Name, Type, description)                                                   \
    devobj_message{"set" #Name, property_set<DEVOBJ_FUNCTION(set##Name), enum_arg<#Type>>,         \
                   description}

// A command without a value, one that hands its one value, named Argument, to
// the library function of its name, and a list message: its handler and the
// names of its arguments as a patch writes them.
#define DEVOBJ_COMMAND(Name, description)                                                          \
    devobj_message{#Name, command_row<DEVOBJ_FUNCTION(Name)>, description}
#define DEVOBJ_VALUE_COMMAND(Name, Argument, description)                                          \
    devobj_message{#Name, property_set<DEVOBJ_FUNCTION(Name)>, description, #Argument}
#define DEVOBJ_LIST(Name, handler, arguments, description)                                         \
    devobj_message{#Name, method_row<handler, A_GIMME>, description, arguments}

// The function accessor giving the plug-in's channel type: the class named
// as the table's prefix, the prefix's create and delete, its messages, the
// step after the first open and the look-ups at registration
// (devobj_channel_type).
#define DEVOBJ_TEXT_OF(text) #text
#define DEVOBJ_TEXT(text)    DEVOBJ_TEXT_OF(text)
#define DEVOBJ_CHANNEL_TYPE(accessor, messages, after_open, on_register)                           \
    const devobj_channel_type& accessor() {                                                        \
        static constexpr devobj_channel_type type = devobj_checked_type(                           \
            {DEVOBJ_TEXT(DEVOBJ_PREFIX), DEVOBJ_FUNCTION(create), DEVOBJ_FUNCTION(delete),         \
             messages, after_open, on_register});                                                  \
        return type;                                                                               \
    }
// clang-format on
