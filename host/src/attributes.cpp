// Attributes: creation, their accessors and properties, and attribute
// arguments.
#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <mutex>
#include <type_traits>

#include "host_internal.h"

// Creates attributes, attaches them to classes and moves values between atoms and the record
// fields they describe. attr_offset_new settles the field kind and puts the attribute in a
// process-wide table; class_addattr then lists a plain pointer to it in the class, where find_attr
// looks it up by name. Writes go through set_attribute and reads through attr_get, both preferring
// an installed accessor over direct access by offset. Properties are reached through the class, so
// they can be set only after class_addattr. The table's mutex guards the table alone, not class
// lists or an attribute's contents.
static_assert(std::is_standard_layout_v<host_attribute>,
              "an attribute is handed out as the t_object it starts with");

namespace {

// Every attribute ever made. Attributes belong to their class, and classes
// live for the process.
struct AttributeTable {
    std::mutex mutex;
    // Each attribute has its own heap block, so the pointers held by callers and class lists stay
    // valid as the table grows.
    std::deque<std::unique_ptr<host_attribute>> attrs;
};

// Allocated on first use and never deleted, so exit-time destruction cannot free attributes that
// classes still point to.
AttributeTable& attribute_table() {
    static AttributeTable& table = *new AttributeTable;
    return table;
}

// Refuses and leaves the attribute alone, because the table owns it and class lists hold bare
// pointers to it.
t_max_err keep_attribute(t_object*) {
    return MAX_ERR_GENERIC;
}

constexpr qhost::InternalClass<host_attribute> attribute_class{"attribute", keep_attribute};

// Record fields are reached by byte offset; memcpy keeps that free of
// aliasing and alignment assumptions.
template <class T> void store_field(t_object* obj, long offset, T value) {
    // Copies exactly sizeof(T) bytes, so T must be the field's own type: storing a t_atom_long in
    // a 4-byte long would overwrite the next field. The offset is not checked against the record's
    // size.
    std::memcpy(reinterpret_cast<char*>(obj) + offset, &value, sizeof value);
}

template <class T> T load_field(const t_object* obj, long offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(obj) + offset, sizeof value);
    return value;
}

// Uses only the first atom, converted by the atom readers: 2.7 sent to a long field stores 2. An
// empty list succeeds and leaves the field unchanged.
t_max_err default_set(t_object* obj, const host_attribute& attr, long argc, const t_atom* argv) {
    if (argc <= 0 || !argv)
        return MAX_ERR_NONE;
    switch (attr.kind) {
    case host_field_kind::long_field:
        // The field is the platform's long; a value beyond it is cut to its
        // width, as a host writing a long field does.
        store_field(obj, attr.info.offset, static_cast<long>(atom_getlong(argv)));
        break;
    case host_field_kind::float_field:
        store_field(obj, attr.info.offset, atom_getfloat(argv));
        break;
    case host_field_kind::symbol_field:
        store_field(obj, attr.info.offset, atom_getsym(argv));
        break;
    case host_field_kind::other:
        return MAX_ERR_GENERIC;
    }
    return MAX_ERR_NONE;
}

std::vector<t_atom> default_get(const t_object* obj, const host_attribute& attr) {
    t_atom a;
    switch (attr.kind) {
    case host_field_kind::long_field:
        atom_setlong(&a, load_field<long>(obj, attr.info.offset));
        break;
    case host_field_kind::float_field:
        atom_setfloat(&a, load_field<double>(obj, attr.info.offset));
        break;
    case host_field_kind::symbol_field:
        atom_setsym(&a, load_field<t_symbol*>(obj, attr.info.offset));
        break;
    case host_field_kind::other:
        return {};
    }
    return {a};
}

// Symbols are unique per text, so comparing pointers is enough. Any other type, NULL included,
// becomes a kind that the default accessors do not read or write; it needs its own getter and
// setter.
host_field_kind field_kind(t_symbol* type) {
    if (type == gensym("long"))
        return host_field_kind::long_field;
    if (type == gensym("float64"))
        return host_field_kind::float_field;
    if (type == gensym("symbol"))
        return host_field_kind::symbol_field;
    return host_field_kind::other;
}

bool is_attr_name(const t_atom& a) {
    return a.a_type == A_SYM && a.a_w.w_sym && a.a_w.w_sym->s_name[0] == '@';
}

// A NULL argv counts as no atoms whatever argc says, and a negative count becomes 0, so loops
// bounded by this never touch argv then.
long atom_count(long argc, const t_atom* argv) {
    return argv ? std::max(argc, 0L) : 0;
}

t_max_err set_property(t_class* c, const char* attrname, const char* propname, t_symbol* type,
                       long flags, std::string value) {
    if (!c || !attrname || !propname)
        return MAX_ERR_INVALID_PTR;
    host_attribute* attr = qhost::find_attr(c, attrname);
    if (!attr)
        return MAX_ERR_GENERIC;
    std::vector<qhost::AttrProperty>& props = attr->info.properties;
    qhost::AttrProperty prop{propname, type, flags, std::move(value)};
    auto it = std::find_if(props.begin(), props.end(),
                           [propname](const qhost::AttrProperty& p) { return p.name == propname; });
    // A property set again is replaced where it stands, so the list keeps the order of first
    // setting.
    if (it != props.end())
        *it = std::move(prop);
    else
        props.push_back(std::move(prop));
    return MAX_ERR_NONE;
}

} // namespace

// Compares text along the class's list; c must not be NULL. Names are unique there because
// class_addattr replaces an entry of the same name.
host_attribute* qhost::find_attr(const t_class* c, std::string_view name) {
    auto it = std::find_if(c->attrs.begin(), c->attrs.end(),
                           [name](const host_attribute* a) { return a->info.name == name; });
    return it == c->attrs.end() ? nullptr : *it;
}

t_max_err qhost::set_attribute(t_object* obj, host_attribute* attr, long argc, t_atom* argv) {
    // The setter is stored as a plain t_method and cast back here, so it must really have the
    // t_attr_setter signature. It also receives empty lists.
    if (attr->info.setter)
        return reinterpret_cast<t_attr_setter>(attr->info.setter)(obj, &attr->ob, argc, argv);
    return default_set(obj, *attr, argc, argv);
}

extern "C" {

HOST_API t_object* attr_offset_new(const char* name, t_symbol* type, long flags, t_method getter,
                                   t_method setter, long offset) {
    if (!name)
        return nullptr;
    auto attr = std::unique_ptr<host_attribute>(new host_attribute{
        {{attribute_class.get(), nullptr, nullptr, nullptr}},
        {name, type, flags, offset, getter, setter, {}},
        field_kind(type),
    });
    AttributeTable& table = attribute_table();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.attrs.push_back(std::move(attr));
    // Read while the lock is held: another thread's push_back could otherwise make back() a
    // different attribute.
    return &table.attrs.back()->ob;
}

HOST_API t_max_err class_addattr(t_class* c, t_object* attr) {
    host_attribute* a = attribute_class.record_of(attr);
    if (!c || !a)
        return MAX_ERR_INVALID_PTR;
    auto it = std::find_if(c->attrs.begin(), c->attrs.end(), [a](const host_attribute* known) {
        return known->info.name == a->info.name;
    });
    // The newcomer takes the old entry's position. The replaced attribute stays in the table, so
    // pointers to it remain valid, but this class no longer finds it by name.
    if (it != c->attrs.end())
        *it = a;
    else
        c->attrs.push_back(a);
    return MAX_ERR_NONE;
}

HOST_API t_object* class_attr_get(t_class* c, t_symbol* attrname) {
    if (!c || !attrname)
        return nullptr;
    host_attribute* attr = qhost::find_attr(c, attrname->s_name);
    return attr ? &attr->ob : nullptr;
}

HOST_API void* object_method_imp(void* x, void* msg, void* p1, void* p2, void*, void*, void*, void*,
                                 void*, void*) {
    host_attribute* a = attribute_class.record_of(x);
    if (!a)
        return nullptr;
    if (msg == gensym("gettype"))
        return a->info.type;
    // Returns NULL whether or not an accessor was installed, so the result tells the caller
    // nothing. A NULL p2 brings back the default access.
    if (msg == gensym("setmethod")) {
        auto fn = reinterpret_cast<t_method>(p2);
        if (p1 == gensym("get"))
            a->info.getter = fn;
        else if (p1 == gensym("set"))
            a->info.setter = fn;
    }
    return nullptr;
}

HOST_API t_max_err class_attr_addattr_parse(t_class* c, const char* attrname, const char* propname,
                                            t_symbol* type, long flags, const char* text) {
    if (!text)
        return MAX_ERR_INVALID_PTR;
    return set_property(c, attrname, propname, type, flags, text);
}

HOST_API t_max_err class_attr_addattr_format(t_class* c, const char* attrname, const char* propname,
                                             t_symbol* type, long flags, const char* fmt, ...) {
    if (!fmt)
        return MAX_ERR_INVALID_PTR;
    std::string value;
    va_list args;
    va_start(args, fmt);
    if (std::strcmp(fmt, "s") == 0) {
        t_symbol* s = va_arg(args, t_symbol*);
        value = s ? s->s_name : "";
    } else if (std::strcmp(fmt, "l") == 0) {
        value = std::to_string(static_cast<long long>(va_arg(args, t_atom_long)));
    } else if (std::strcmp(fmt, "f") == 0) {
        // to_chars writes the shortest text that reads back as the same double, at most 24
        // characters, so 32 suffice. It adds no terminating NUL, hence the assignment by range.
        char buffer[32];
        value.assign(buffer,
                     std::to_chars(buffer, buffer + sizeof buffer, va_arg(args, double)).ptr);
    } else {
        va_end(args);
        return MAX_ERR_GENERIC;
    }
    va_end(args);
    return set_property(c, attrname, propname, type, flags, std::move(value));
}

// For the atoms 1 2 @a 3 the result is 2; with no attribute name it is the full count.
HOST_API long attr_args_offset(short argc, t_atom* argv) {
    long count = atom_count(argc, argv);
    for (long i = 0; i < count; i++) {
        if (is_attr_name(argv[i]))
            return i;
    }
    return count;
}

HOST_API void attr_args_process(void* x, short argc, t_atom* argv) {
    auto* obj = static_cast<t_object*>(x);
    if (!obj || !host_class_of(obj))
        return;
    long count = atom_count(argc, argv);
    long i = attr_args_offset(argc, argv);
    // At the top of each pass argv[i] is an attribute name, which makes reading w_sym valid. For 5
    // @a 1 2 @b, i starts at 1 and a gets the two atoms from index 2; then i is 4 and b gets an
    // empty list with a NULL pointer.
    while (i < count) {
        const char* name = argv[i].a_w.w_sym->s_name + 1;
        long first = i + 1;
        long end = first;
        while (end < count && !is_attr_name(argv[end]))
            end++;
        if (host_attribute* attr = qhost::find_attr(host_class_of(obj), name))
            qhost::set_attribute(obj, attr, end - first, end > first ? argv + first : nullptr);
        else
            object_error(obj, "%s: no such attribute", name);
        i = end;
    }
}

} // extern "C"

namespace qhost {

// Returns copies, so later changes to the attributes do not show in the result.
std::vector<AttrInfo> class_attrs(const t_class* c) {
    std::vector<AttrInfo> infos;
    if (c) {
        for (const host_attribute* attr : c->attrs)
            infos.push_back(attr->info);
    }
    return infos;
}

// Nothing means no such attribute; an empty list means the attribute exists but its getter failed
// or gave no atoms, or its kind has no default reading.
std::optional<std::vector<t_atom>> attr_get(t_object* obj, std::string_view name) {
    if (!obj || !host_class_of(obj))
        return std::nullopt;
    host_attribute* attr = qhost::find_attr(host_class_of(obj), name);
    if (!attr)
        return std::nullopt;
    if (!attr->info.getter)
        return default_get(obj, *attr);
    long argc = 0;
    t_atom* argv = nullptr;
    t_max_err err =
        reinterpret_cast<t_attr_getter>(attr->info.getter)(obj, &attr->ob, &argc, &argv);
    std::vector<t_atom> atoms;
    if (err == MAX_ERR_NONE && argv && argc > 0)
        atoms.assign(argv, argv + argc);
    // The getter's block is released even after an error, and only once its atoms have been copied
    // out.
    sysmem_freeptr(argv);
    return atoms;
}

} // namespace qhost
