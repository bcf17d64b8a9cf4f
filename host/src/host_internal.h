// What the host layer's sources share: the layouts behind the opaque types of
// host_api.h and the helpers one part of the host needs from another.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host_control.h"

// The host's words in every object header: the class, the host-private part
// (outlets, label) of objects made by object_alloc; the other two stay 0.
inline t_class* host_class_of(const t_object* obj) {
    return static_cast<t_class*>(obj->o_reserved[0]);
}
inline void host_set_class(t_object* obj, t_class* c) {
    obj->o_reserved[0] = c;
}
struct host_object_data;
inline host_object_data* host_data_of(const t_object* obj) {
    return static_cast<host_object_data*>(obj->o_reserved[3]);
}
inline void host_set_data(t_object* obj, host_object_data* data) {
    obj->o_reserved[3] = data;
}

// One outlet of an object. Its index seen from the left depends on how many
// outlets were created after it, so only its creation position is kept.
struct host_outlet {
    t_object* owner;
    std::size_t creation_index;
};

// The host-private part of every object made by object_alloc.
struct host_object_data {
    std::string label;
    std::vector<std::unique_ptr<host_outlet>> outlets; // in creation order
    // Read by outlet_anything on device threads while the vector belongs to
    // the thread that creates and frees the object.
    std::atomic<std::size_t> outlet_count{0};
};

struct host_attribute;

// How send() calls a method, from its argument list.
enum class host_call : unsigned char { none, long_arg, float_arg, symbol_arg, list };

// What send() needs to call a method.
struct host_method {
    t_method fn;
    host_call call;
};

struct host_class {
    std::string name;
    t_symbol* symbol;
    t_newmethod ctor;
    t_method dtor;
    long size;
    std::vector<qhost::MethodInfo> methods; // in order of first registration
    // The same methods by selector symbol, for send(). Written only while a
    // plug-in's main registers them.
    std::unordered_map<const t_symbol*, host_method> method_table;
    std::vector<host_attribute*> attrs; // in order of addition
    // Set for the host's own classes (dictionary, atom array, attribute),
    // whose objects are not plug-in records: object_free hands them here.
    t_max_err (*release)(t_object* obj);
    // Methods registered with A_CANT, which the host calls itself (assist):
    // no patch can send them, and they are no message of the class.
    std::vector<std::pair<std::string, t_method>> host_methods = {};
};

// How the default accessors treat an attribute's field.
enum class host_field_kind { long_field, float_field, symbol_field, other };

struct host_attribute {
    t_object ob;
    qhost::AttrInfo info;
    host_field_kind kind;
};

namespace qhost {

// A hash for maps keyed by std::string that are searched with any text.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

// Counts one request for host memory (sysmem_newptr, object_alloc,
// outlet_new); true when it is the one the armed fault refuses.
bool memory_request_refused();

// Whether the host runs in strict mode (host_control.h).
bool strict();
// Counts a strict note and hands it to the strict hook.
void strict_note(t_object* obj, const std::string& text);
// Notes the first directive of a post's format that the real host does not
// format; strict mode only.
void check_post_format(t_object* obj, const char* fmt);

// gensym for text that need not end with a NUL.
t_symbol* intern(std::string_view text);

// A class of the host's own: never registered, so patches cannot create it.
t_class* make_internal_class(const char* name, t_max_err (*release)(t_object*));

// One of the host's own classes with the record its objects are, at most one
// for a record type: the class is made on first use, and record_of tells its
// objects from anything else a caller hands the host.
template <class Record> struct InternalClass {
    const char* name;
    t_max_err (*release)(t_object* obj);

    t_class* get() const {
        static t_class* const c = make_internal_class(name, release);
        return c;
    }
    // The record behind x when it is an object of this class, else NULL (for
    // NULL too).
    Record* record_of(void* x) const {
        auto* obj = static_cast<t_object*>(x);
        return obj && host_class_of(obj) == get() ? reinterpret_cast<Record*>(obj) : nullptr;
    }
};

// The attribute of the class with that name, or NULL.
host_attribute* find_attr(const t_class* c, std::string_view name);
// Sets the attribute on the object through its installed or default setter.
t_max_err set_attribute(t_object* obj, host_attribute* attr, long argc, t_atom* argv);

} // namespace qhost
