// The addressing attributes: which device channel an object opens. The host
// shows them under "Addressing" and saves them with the patch; changing one of
// the first six closes the channel, hands the new addressing to the library
// and opens the channel again.
#include <cstddef>
#include <cstdint>

#include "devobj.h"

namespace {

t_max_err devobj_set_address(t_devobj* x, long t_devobj::*field, const char* name, long argc,
                             t_atom* argv);

} // namespace

t_max_err devobj_set_serialnumber(t_devobj* x, t_object*, long argc, t_atom* argv) {
    return devobj_set_address(x, &t_devobj::serialnumber, "serialnumber", argc, argv);
}
t_max_err devobj_set_channel(t_devobj* x, t_object*, long argc, t_atom* argv) {
    return devobj_set_address(x, &t_devobj::channel, "channel", argc, argv);
}
t_max_err devobj_set_hubport(t_devobj* x, t_object*, long argc, t_atom* argv) {
    return devobj_set_address(x, &t_devobj::hubport, "hubport", argc, argv);
}
t_max_err devobj_set_ishubport(t_devobj* x, t_object*, long argc, t_atom* argv) {
    return devobj_set_address(x, &t_devobj::ishubport, "ishubport", argc, argv);
}
t_max_err devobj_set_remote(t_devobj* x, t_object*, long argc, t_atom* argv) {
    return devobj_set_address(x, &t_devobj::remote, "remote", argc, argv);
}
t_max_err devobj_set_local(t_devobj* x, t_object*, long argc, t_atom* argv) {
    return devobj_set_address(x, &t_devobj::local, "local", argc, argv);
}

namespace {

using devobj_attr_setter = t_max_err (*)(t_devobj*, t_object*, long, t_atom*);

// One row per attribute, in registration order; a null text is a property the
// attribute does not have.
struct addressing_attr {
    const char* name;
    std::size_t offset;
    devobj_attr_setter setter; // null: the host's default accessors only
    const char* label;
    const char* basic;
    const char* order;
    const char* min;
    const char* style;
};

const addressing_attr addressing_attrs[] = {
    // name, field, setter, "label", "basic", "order", "min", "style"
    {"serialnumber", offsetof(t_devobj, serialnumber), devobj_set_serialnumber, "Serial Number",
     "1", "1", "-1", nullptr},
    {"channel", offsetof(t_devobj, channel), devobj_set_channel, "Channel Number", "1", "2", "-1",
     nullptr},
    {"hubport", offsetof(t_devobj, hubport), devobj_set_hubport, "Hub Port", "1", "3", "-1",
     nullptr},
    {"ishubport", offsetof(t_devobj, ishubport), devobj_set_ishubport, "Is Hub Port Device", "1",
     "4", nullptr, "onoff"},
    {"remote", offsetof(t_devobj, remote), devobj_set_remote, "Remote", "1", "5", nullptr, "onoff"},
    {"local", offsetof(t_devobj, local), devobj_set_local, "Local", nullptr, "6", nullptr, "onoff"},
    {"verbose", offsetof(t_devobj, verbose), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The addressing setters' common body: store the value, then reopen the
// channel with the new addressing.
t_max_err devobj_set_address(t_devobj* x, long t_devobj::*field, const char* name, long argc,
                             t_atom* argv) {
    if (argc == 0 || !argv)
        return 0;
    t_atom_long value = atom_getlong(argv);
    if (value < INT32_MIN || value > INT32_MAX) {
        // Cut to 32 bits the value could become -1, "any device".
        object_error(&x->ob, "%s: %lld is out of range (must be -2147483648 to 2147483647)", name,
                     static_cast<long long>(value));
        return 0;
    }
    x->*field = static_cast<int32_t>(value);
    if (!x->handle)
        return 0;
    Quorbit_close(x->handle);
    if (devobj_apply_addressing(x) != 0)
        return 0;
    QuorbitReturnCode code = Quorbit_open(x->handle);
    if (code != 0)
        devobj_error(x, code, "reopen failed after %s change", name);
    return 0;
}

} // namespace

void devobj_add_addressing_attrs(t_class* c) {
    t_symbol* long_type = gensym("long");
    t_symbol* symbol_type = gensym("symbol");
    t_symbol* setmethod = gensym("setmethod");
    for (const addressing_attr& a : addressing_attrs) {
        class_addattr(c, attr_offset_new(a.name, long_type, 0, nullptr, nullptr,
                                         static_cast<long>(a.offset)));
        if (a.style)
            class_attr_addattr_parse(c, a.name, "style", symbol_type, 0, a.style);
        if (!a.setter) {
            class_attr_addattr_parse(c, a.name, "invisible", long_type, 0, "1");
            continue;
        }
        t_object* attr = class_attr_get(c, gensym(a.name));
        object_method_imp(attr, setmethod, gensym("get"), nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr);
        object_method_imp(attr, setmethod, gensym("set"), reinterpret_cast<void*>(a.setter),
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        class_attr_addattr_parse(c, a.name, "save", long_type, 0, "1");
        class_attr_addattr_format(c, a.name, "label", symbol_type, 0, "s", gensym_tr(a.label));
        class_attr_addattr_parse(c, a.name, "category", symbol_type, 0, str_tr("Addressing"));
        if (a.basic)
            class_attr_addattr_parse(c, a.name, "basic", long_type, 0, a.basic);
        class_attr_addattr_parse(c, a.name, "order", long_type, 0, a.order);
        if (a.min) {
            auto* type = static_cast<t_symbol*>(
                object_method_imp(class_attr_get(c, gensym(a.name)), gensym("gettype"), nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
            class_attr_addattr_parse(c, a.name, "min", type, 0, a.min);
        }
    }
}

int32_t devobj_apply_addressing(t_devobj* x) {
    if (x->remote != 0 && x->local != 0) {
        object_error(&x->ob, "remote and local cannot both be true");
        return 21;
    }
    Quorbit_setDeviceSerialNumber(x->handle, static_cast<int32_t>(x->serialnumber));
    Quorbit_setHubPort(x->handle, static_cast<int32_t>(x->hubport));
    Quorbit_setChannel(x->handle, static_cast<int32_t>(x->channel));
    Quorbit_setIsHubPortDevice(x->handle, x->ishubport != 0);
    Quorbit_setIsLocal(x->handle, x->local != 0);
    Quorbit_setIsRemote(x->handle, x->remote != 0);
    return 0;
}
