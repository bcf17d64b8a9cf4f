// Classes: creation, message registration and the namespaces that make a
// class creatable.
#include <algorithm>
#include <cstdarg>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "host_internal.h"

namespace {

// Every class ever made, registered or not. Classes live for the process:
// objects and symbols refer to them until the end, and the leak checker sees
// them reachable from here.
struct ClassTable {
    std::mutex mutex;
    std::deque<std::unique_ptr<host_class>> classes;
    std::unordered_map<t_symbol*,
                       std::unordered_map<std::string, t_class*, qhost::TextHash, std::equal_to<>>>
        namespaces;
};

ClassTable& class_table() {
    static ClassTable& table = *new ClassTable;
    return table;
}

t_class* add_class(std::unique_ptr<host_class> c) {
    ClassTable& table = class_table();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.classes.push_back(std::move(c));
    return table.classes.back().get();
}

// The argument lists send() knows how to call: none, one typed argument, or
// the whole message.
bool callable_types(const std::vector<short>& types) {
    if (types.empty())
        return true;
    if (types.size() > 1)
        return false;
    return types[0] == A_LONG || types[0] == A_FLOAT || types[0] == A_SYM || types[0] == A_GIMME;
}

// How send() calls a method with these argument types (callable_types
// has accepted them).
host_call call_of(const std::vector<short>& types) {
    if (types.empty())
        return host_call::none;
    switch (types[0]) {
    case A_LONG:
        return host_call::long_arg;
    case A_FLOAT:
        return host_call::float_arg;
    case A_SYM:
        return host_call::symbol_arg;
    default:
        return host_call::list;
    }
}

} // namespace

t_class* qhost::make_internal_class(const char* name, t_max_err (*release)(t_object*)) {
    return add_class(std::unique_ptr<host_class>(
        new host_class{name, intern(name), nullptr, nullptr, 0, {}, {}, {}, release}));
}

extern "C" {

// The constructor is always called as (name, argc, argv), whatever the type
// list says, so the list after `type` is not read.
HOST_API t_class* class_new(const char* name, t_newmethod ctor, t_method dtor, long size, t_method,
                            short, ...) {
    if (!name)
        return nullptr;
    return add_class(std::unique_ptr<host_class>(
        new host_class{name, gensym(name), ctor, dtor, size, {}, {}, {}, nullptr}));
}

HOST_API t_max_err class_addmethod(t_class* c, t_method m, const char* name, ...) {
    if (!c || !m || !name)
        return MAX_ERR_INVALID_PTR;
    std::vector<short> types;
    va_list args;
    va_start(args, name);
    for (int type = va_arg(args, int); type != A_NOTHING; type = va_arg(args, int))
        types.push_back(static_cast<short>(type));
    va_end(args);
    if (types.size() == 1 && types[0] == A_CANT) {
        auto own = std::find_if(c->host_methods.begin(), c->host_methods.end(),
                                [name](const auto& method) { return method.first == name; });
        if (own != c->host_methods.end())
            own->second = m;
        else
            c->host_methods.emplace_back(name, m);
        return MAX_ERR_NONE;
    }
    if (!callable_types(types)) {
        object_error(nullptr, "%s: message \"%s\" has an argument list the host cannot call",
                     c->name.c_str(), name);
        return MAX_ERR_GENERIC;
    }
    c->method_table.insert_or_assign(gensym(name), host_method{m, call_of(types)});
    auto it = std::find_if(c->methods.begin(), c->methods.end(),
                           [name](const qhost::MethodInfo& info) { return info.name == name; });
    if (it != c->methods.end()) {
        it->types = std::move(types);
        it->fn = m;
    } else {
        c->methods.push_back({name, std::move(types), m});
    }
    return MAX_ERR_NONE;
}

HOST_API t_max_err class_register(t_symbol* name_space, t_class* c) {
    if (!name_space || !c)
        return MAX_ERR_INVALID_PTR;
    ClassTable& table = class_table();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.namespaces[name_space][c->name] = c;
    return MAX_ERR_NONE;
}

HOST_API t_symbol* object_classname(void* x) {
    auto* obj = static_cast<t_object*>(x);
    if (!obj || !host_class_of(obj))
        return nullptr;
    return host_class_of(obj)->symbol;
}

} // extern "C"

namespace qhost {

t_class* find_class(std::string_view name) {
    t_symbol* box = gensym("box");
    ClassTable& table = class_table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto ns = table.namespaces.find(box);
    if (ns == table.namespaces.end())
        return nullptr;
    auto it = ns->second.find(name);
    return it == ns->second.end() ? nullptr : it->second;
}

std::string class_name(const t_class* c) {
    return c ? c->name : std::string();
}

std::vector<MethodInfo> class_methods(const t_class* c) {
    return c ? c->methods : std::vector<MethodInfo>();
}

std::optional<std::string> assist(t_object* obj, long message, long index) {
    const t_class* c = obj ? host_class_of(obj) : nullptr;
    if (!c)
        return std::nullopt;
    for (const auto& [name, fn] : c->host_methods) {
        if (name != "assist")
            continue;
        // The host's buffer: zero-filled, its last byte kept 0 whatever the
        // method writes within its size.
        char text[HOST_ASSIST_TEXT_SIZE + 1] = {};
        reinterpret_cast<t_assist_method>(fn)(obj, nullptr, message, index, text);
        return std::string(text);
    }
    return std::nullopt;
}

} // namespace qhost
