// The device object: what every plug-in of the project shares. One object of
// a patch wraps one channel of a device through the device library; this frame
// creates and opens the channel, reports attach, detach and device errors,
// keeps the addressing attributes and answers the common channel messages.
// A plug-in contributes its class name, its channel type's create and delete,
// its own message table and, optionally, a step after the channel is opened.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "host_api.h"
#include "quorbitlib.h"

// What the device library reaches of an object (devobj_events.h): the
// context of its callbacks and completions, with the started flag and the
// queue of events for the host's main thread.
struct devobj_link;

// The record of one object. The seven addressing fields are attributes of
// type "long", which the host's default accessors read and write in place as
// the platform's long (4 bytes on 64-bit Windows, 8 elsewhere), so they are
// declared as long; the values stored in them always fit in 32 bits, which is
// what the library takes.
struct t_devobj {
    t_object ob;
    QuorbitHandle handle;
    devobj_link* link; // the library's context; holds the started flag (bit 0)
    long serialnumber;
    long hubport;
    long channel;
    long ishubport;
    long local;
    long remote;
    long verbose;
    void* main_outlet;
    void* error_outlet;
};

#if UINTPTR_MAX == 0xffffffffffffffffu
static_assert(offsetof(t_devobj, handle) == sizeof(t_object),
              "the record's own fields follow the host's 32-byte header");
#endif

inline constexpr uint32_t DEVOBJ_STARTED = 1u << 0; // in the link's flags

// What a row's template makes of it (devobj_props.h): the function that
// registers its handler under the row's message name, the argument type codes
// it is registered with, and what a getter replies. The documents are written
// from the same forms.
struct devobj_form {
    void (*add)(t_class* c, const char* name);
    const short* types;      // the argument type codes, ending in A_NOTHING
    const char* reply_type;  // a getter's reply: "float", "long" or "symbol"; NULL for other rows
    const char* enumeration; // the enumeration type a getter replies a name of, or NULL
};

// The reply selector of the getter named message: the property name, the
// message name without "get", with its first letter in lower case, unless it
// begins with an abbreviation in capitals, which keeps them ("getAcceleration"
// replies "acceleration", "getKp" "kp", "getIOMode" "IOMode"). Cut to fit.
inline constexpr std::size_t DEVOBJ_SELECTOR_SIZE = 64;
void devobj_reply_selector(const char* message, char (&selector)[DEVOBJ_SELECTOR_SIZE]);

// One message of a class's table: its name, its form and a short description
// of what it does, what it takes (units and range where the library has them)
// and what it replies. A message with a handler of its own also names its
// arguments as the documents show them ("address r g b [w] [fadeTime]"); a
// setter's argument is named after its property.
struct devobj_message {
    const char* name;
    const devobj_form* form;
    const char* description;
    const char* arguments = nullptr;
};

// What a plug-in tells the frame about itself.
struct devobj_channel_type {
    const char* class_name;
    QuorbitReturnCode (*create)(QuorbitHandle* handle);
    QuorbitReturnCode (*destroy)(QuorbitHandle* handle);
    std::span<const devobj_message> messages; // the plug-in's own, in registration order
    void (*after_open)(t_devobj* x);          // NULL when the plug-in has no such step
    // Called once by devobj_main after the messages are registered, before
    // any object exists: looks up what the handlers read for the life of the
    // plug-in. NULL when the plug-in has nothing to look up.
    void (*on_register)() = nullptr;
};

// The plug-in's one class, made by devobj_main.
extern t_class* devobj_class;

// The common body of every plug-in's main: creates the class, registers the
// common messages, "start" and "stop", the addressing attributes and the
// plug-in's own messages, then registers the class for patches. Returns 0.
int devobj_main(const devobj_channel_type* type);

void* devobj_new(t_symbol* name, long argc, t_atom* argv);
void devobj_free(t_devobj* x);
void devobj_start(t_devobj* x);
void devobj_stop(t_devobj* x);
bool devobj_started(const t_devobj* x);

// The device event callbacks, on library threads, with the link as context:
// each queues its event for the main thread.
void devobj_on_attach(QuorbitHandle handle, void* context);
void devobj_on_detach(QuorbitHandle handle, void* context);
void devobj_on_error(QuorbitHandle handle, void* context, int32_t code, const char* description);

// Posts a failure to the console: the formatted message (at most 255
// characters) and, when code is not 0, the library's detail text for the
// calling thread's last error, or the code in hexadecimal when the library has
// no detail. Main thread only: a completion's failure goes through
// devobj_complete (devobj_events.h).
void devobj_error(t_devobj* x, int32_t code, const char* format, ...) QUORBIT_PRINTF(3, 4);

// The 44 messages every channel answers, registered on devobj_class.
void devobj_add_common_methods();
// The seven addressing attributes.
void devobj_add_addressing_attrs(t_class* c);
// Hands the record's addressing to the library: QUORBIT_OK, or
// QUORBIT_EINVALID when remote and local are both set (posted, and nothing
// handed over).
QuorbitReturnCode devobj_apply_addressing(t_devobj* x);

// Whether the name is the name of the value under the enumeration type.
bool devobj_enum_names(const char* type, int32_t value, const char* name);
// The value of the enumeration type (named as Quorbit_enumString takes it)
// that the name names: false when the name is no value of that type.
bool devobj_enum_value(const char* type, const char* name, int32_t* value);

// Registers each message of a table on the class, in order.
void devobj_add_messages(t_class* c, std::span<const devobj_message> messages);

// Whether every getter row of a table is named "get" and its property, as its
// reply selector is made from the name; tables assert it at compile time.
constexpr bool devobj_getters_named_get(std::span<const devobj_message> messages) {
    for (const devobj_message& m : messages) {
        const char* n = m.name;
        if (m.form->reply_type && !(n[0] == 'g' && n[1] == 'e' && n[2] == 't' && n[3] != '\0'))
            return false;
    }
    return true;
}

// ---- The frame's tables, for the document generator ---------------------------

// The 44 common messages, then "start" and "stop", in registration order.
std::span<const devobj_message> devobj_common_messages();
std::span<const devobj_message> devobj_run_messages();

// One addressing attribute, in registration order; a null text is a property
// the attribute does not have.
using devobj_attr_setter = t_max_err (*)(t_devobj*, t_object*, long, t_atom*);
struct devobj_attr {
    const char* name;
    std::size_t offset;
    devobj_attr_setter setter; // null: the host's default accessors only, and invisible
    const char* label;
    const char* basic;
    const char* order;
    const char* min;
    const char* style;
    const char* description;
};
std::span<const devobj_attr> devobj_addressing_attr_table();

// The prefix of the i-th creation argument ("serialnumber="), in the order
// they are tried; NULL past the last.
const char* devobj_creation_argument(std::size_t i);

// A selector symbol cached for the life of the plug-in: looked up with gensym
// on first use. Safe when a library thread and a host thread race on the first
// use: both look up the same symbol.
inline t_symbol* devobj_symbol(std::atomic<t_symbol*>& cache, const char* text) {
    t_symbol* s = cache.load(std::memory_order_acquire);
    if (!s) {
        s = gensym(text);
        cache.store(s, std::memory_order_release);
    }
    return s;
}
