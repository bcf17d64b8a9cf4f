// The host's own side of the host layer: what a host program (quorbit-sim) and
// the tests use to create objects, send them messages, watch their outlets
// and the console, read attributes back, register dictionaries and inspect or
// fault host memory. Plug-ins never include this header.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_api.h"

namespace qhost {

// ---- Atoms --------------------------------------------------------------

// An atom holding one value, for a message or a dictionary made by the host.
inline t_atom long_atom(t_atom_long v) {
    t_atom a;
    atom_setlong(&a, v);
    return a;
}
inline t_atom float_atom(double v) {
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}
inline t_atom symbol_atom(t_symbol* s) {
    t_atom a;
    atom_setsym(&a, s);
    return a;
}
inline t_atom object_atom(void* obj) {
    t_atom a;
    atom_setobj(&a, obj);
    return a;
}

// ---- Output -------------------------------------------------------------

// Called for every outlet_anything: the object, the outlet's index counted
// from the left (0 is the outlet created last), the selector and the atoms.
using OutletHook = std::function<void(t_object* obj, int outlet, t_symbol* selector, short argc,
                                      const t_atom* argv)>;
// Called for every object_error with the formatted text.
using ConsoleHook = std::function<void(t_object* obj, const char* text)>;

// Hooks may be called from any thread, also concurrently; an empty hook drops
// the output. Set them while no object exists.
HOST_API void set_outlet_hook(OutletHook hook);
HOST_API void set_console_hook(ConsoleHook hook);

// ---- The main thread and its queue --------------------------------------

// The host's main thread is the thread that loaded the host layer. Outlet
// calls and console posts belong there or on the scheduler thread (below);
// those made on any other thread are counted, so that a test can check that
// none was made.
HOST_API bool on_main_thread();
HOST_API long off_main_thread_outputs();

// The host's scheduler thread, on which the host runs its timing objects and
// on which messages reach objects as well as on the main thread. Outlet calls
// and posts are allowed there too: off_main_thread_outputs counts only those
// made on any other thread.
HOST_API bool on_scheduler_thread();
// Runs fn on the scheduler thread (started on first use) and returns once it
// has returned; calls from several threads take turns. On the scheduler
// thread itself fn runs at once.
HOST_API void run_on_scheduler(const std::function<void()>& fn);

// Runs every set queue element, in the order the elements were set, and those
// set while it runs, until none is left; returns how many runs it made. Only
// the main thread runs elements: elsewhere it returns 0 at once.
HOST_API long run_queue();
// Runs set elements as they are set for ms milliseconds of wall-clock time
// (main thread; another thread just sleeps).
HOST_API void serve_queue_for(double ms);
// Elements set and not yet run.
HOST_API long queue_pending();

// Called on the main thread after a queue element's function has returned
// and before the host decides whether the element stays set, in both modes
// (a test makes a library thread's event arrive in that window). Set it on
// the main thread while no element runs; an empty hook is none.
using QueueReturnHook = std::function<void(t_qelem* e)>;
HOST_API void set_queue_return_hook(QueueReturnHook hook);

// ---- Host mode ----------------------------------------------------------

// standard: this host's conveniences (zero-filled objects; an element set
// while its own function runs runs again). strict: only what the host's SDK
// promises: object memory beyond the 32-byte header is filled with a non-zero
// pattern; an element set while its own function runs is unset when the
// function returns; sysmem_freeptr(NULL) and a post format directive other
// than %ld, %lld, %s, %d, %x, %f and %g (flags, width and precision
// allowed) are reported as strict notes.
enum class HostMode { standard, strict };
// Set while no object exists.
HOST_API void set_host_mode(HostMode mode);
HOST_API HostMode host_mode();

// Called for each strict note, from the thread that made the call noted: the
// object it concerns (NULL when the call names none) and what it relied on.
// Set it while no object exists; an empty hook drops the notes.
using StrictHook = std::function<void(t_object* obj, const char* text)>;
HOST_API void set_strict_hook(StrictHook hook);
// Strict notes since the process began, so that a test can check none came.
HOST_API long strict_notes();

// ---- Classes and objects ------------------------------------------------

struct MethodInfo {
    std::string name;
    std::vector<short> types; // argument type codes, without the ending 0
    t_method fn;
};

// The word for an argument type code of a method: "long", "float", "symbol",
// or "list" for A_GIMME; NULL for any other code.
HOST_API const char* type_word(short type);

struct AttrProperty {
    std::string name; // "label", "save", ...
    t_symbol* type;   // the property's type symbol
    long flags;
    std::string value; // the value as text
};

struct AttrInfo {
    std::string name;
    t_symbol* type; // "long", ...
    long flags;
    long offset;                          // byte offset of the field in the record
    t_method getter;                      // NULL: the host's default
    t_method setter;                      // NULL: the host's default
    std::vector<AttrProperty> properties; // in the order they were set
};

// The class registered under `name` in the "box" namespace, or NULL.
HOST_API t_class* find_class(std::string_view name);
HOST_API std::string class_name(const t_class* c);
// The class's messages and attributes, in registration order.
HOST_API std::vector<MethodInfo> class_methods(const t_class* c);
HOST_API std::vector<AttrInfo> class_attrs(const t_class* c);

// The text the object's "assist" method (A_CANT) gives for its inlet
// (ASSIST_INLET) or outlet (ASSIST_OUTLET) at index, as the host asks for it
// when the pointer rests there; nothing when the class registers no assist.
HOST_API std::optional<std::string> assist(t_object* obj, long message, long index);

// Creates an object of the class through its constructor, with the creation
// arguments as given. `label` names the object in the hooks' output (see
// object_label) from object_alloc on, so that errors posted during
// construction are attributed. NULL when the constructor returns nothing.
HOST_API t_object* new_object(t_class* c, std::string_view label, long argc, const t_atom* argv);
// The label given at creation ("" for objects the host made otherwise).
HOST_API const std::string& object_label(const t_object* obj);

enum class SendResult {
    ok,             // a method ran, or an attribute was set
    not_understood, // no method and no attribute of that name
    bad_arguments   // a typed method whose argument was missing or of the wrong kind
};

// Sends a message as a message box wired to the object's inlet would: a
// registered method is called with the atoms converted to its argument type
// (a float becomes a long by truncation toward zero, a long a float; a missing
// argument or a symbol for a number or a number for a symbol is bad_arguments;
// further atoms are ignored; an A_GIMME method gets the atoms as given).
// Otherwise an attribute of that name is set from the atoms through its
// setter, an empty list included. The atoms reach a method as they are, not
// copied: a method must not change them. The selector is found in a table
// keyed by its symbol, in the same time whatever the number of methods.
HOST_API SendResult send(t_object* obj, t_symbol* selector, long argc, const t_atom* argv);
// The same, the selector given as text.
HOST_API SendResult send(t_object* obj, std::string_view selector, long argc, const t_atom* argv);
// The symbol of the text when one was made (by gensym or a registration), or
// NULL: looks it up without making one.
HOST_API t_symbol* find_symbol(std::string_view text);

// The attribute's value read through its getter, or nothing when the class has
// no such attribute.
HOST_API std::optional<std::vector<t_atom>> attr_get(t_object* obj, std::string_view name);

// ---- Host memory --------------------------------------------------------

// A request for host memory is any call of a plug-in that asks the host for
// memory: sysmem_newptr, object_alloc and outlet_new.
HOST_API long sysmem_live();        // blocks from sysmem_newptr not yet freed
HOST_API long sysmem_allocations(); // requests for host memory since the process began
// The n-th request for host memory from now is refused (returns NULL; 1: the
// next one); 0 turns the fault off. The fault fires once.
HOST_API void sysmem_fail_at(long n);
// The next object_alloc returns NULL.
HOST_API void object_alloc_fail_next();

// ---- Dictionaries -------------------------------------------------------

// A new empty dictionary, owned by the caller until it is registered.
HOST_API t_dictionary* dict_new();
// Sets the key's value to the atoms (replacing what it held): one atom is a
// single value, any other number of atoms an array. Object atoms
// (dictionaries, atom arrays) become the dictionary's own.
HOST_API void dict_set(t_dictionary* d, t_symbol* key, std::vector<t_atom> atoms);
// The same, the atoms always an array, also when there is one.
HOST_API void dict_set_array(t_dictionary* d, t_symbol* key, std::vector<t_atom> atoms);
// A new atom array holding the atoms, for an object atom of a dictionary.
HOST_API t_atomarray* atomarray_new(std::vector<t_atom> atoms);
// Registers the dictionary under the name; a dictionary registered there
// before is unregistered and released (freed once no reference remains).
HOST_API void dict_register(std::string_view name, t_dictionary* d);
// References held on the dictionary registered under the name beyond the
// registration's own; nothing when no dictionary is registered there.
HOST_API std::optional<long> dict_refs(std::string_view name);
// Unregisters and releases every registered dictionary.
HOST_API void dict_clear_registry();

} // namespace qhost
