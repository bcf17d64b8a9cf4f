// The addressing attributes: which device channel an object opens. The host
// shows them under "Addressing" and saves them with the patch; changing one of
// the first six closes the channel, hands the new addressing to the library
// and opens the channel again.
#include <cstddef>
#include <cstdint>

#include "devobj.h"
#include "devobj_props.h"

namespace {

t_max_err devobj_set_address(t_devobj* x, long t_devobj::*field, const char* name, long argc,
                             t_atom* argv);

// The setter of one of the six addressing attributes that reopen the channel.
template <long t_devobj::*Field, devobj_text Name>
t_max_err devobj_address_setter(t_devobj* x, t_object*, long argc, t_atom* argv) {
    return devobj_set_address(x, Field, Name.text, argc, argv);
}

const devobj_attr addressing_attrs[] = {
    // name, field, setter, "label", "basic", "order", "min", "style", description
    {"serialnumber", offsetof(t_devobj, serialnumber),
     devobj_address_setter<&t_devobj::serialnumber, "serialnumber">, "Serial Number", "1", "1",
     "-1", nullptr,
     "The serial number of the device whose channel the object opens; -1 (the default) takes any "
     "device."},
    {"channel", offsetof(t_devobj, channel), devobj_address_setter<&t_devobj::channel, "channel">,
     "Channel Number", "1", "2", "-1", nullptr,
     "The channel's number on its device; -1 (the default) takes the first channel of the object's "
     "kind."},
    {"hubport", offsetof(t_devobj, hubport), devobj_address_setter<&t_devobj::hubport, "hubport">,
     "Hub Port", "1", "3", "-1", nullptr,
     "The hub port the device is plugged into; -1 (the default) takes any port."},
    {"ishubport", offsetof(t_devobj, ishubport),
     devobj_address_setter<&t_devobj::ishubport, "ishubport">, "Is Hub Port Device", "1", "4",
     nullptr, "onoff",
     "1 when the channel is the hub port itself, used as a simple input or output, rather than a "
     "device plugged into it; 0 by default."},
    {"remote", offsetof(t_devobj, remote), devobj_address_setter<&t_devobj::remote, "remote">,
     "Remote", "1", "5", nullptr, "onoff",
     "1 to open the channel only through a network server; 0 by default. Cannot be 1 together with "
     "local."},
    {"local", offsetof(t_devobj, local), devobj_address_setter<&t_devobj::local, "local">, "Local",
     nullptr, "6", nullptr, "onoff",
     "1 to open the channel only on a device connected to this computer; 0 by default. Cannot be 1 "
     "together with remote."},
    {"verbose", offsetof(t_devobj, verbose), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     "Kept for patches that set it; it changes nothing and is not shown in the inspector."},
};

// The addressing setters' common body: store the value, then reopen the
// channel with the new addressing. While the object is being created the
// record has no handle yet, and the setter stores only: creation applies the
// final addressing and opens the channel itself.
t_max_err devobj_set_address(t_devobj* x, long t_devobj::*field, const char* name, long argc,
                             t_atom* argv) {
    if (argc == 0 || !argv)
        return MAX_ERR_NONE;
    if (argv->a_type != A_LONG && argv->a_type != A_FLOAT) {
        // A symbol would read as 0, a channel nobody asked for.
        object_error(&x->ob, "%s: %s is not a number", name,
                     argv->a_type == A_SYM ? atom_getsym(argv)->s_name : "an object");
        return MAX_ERR_NONE;
    }
    t_atom_long value = atom_getlong(argv);
    if (value < INT32_MIN || value > INT32_MAX) {
        // Cut to 32 bits the value could become -1, "any device".
        object_error(&x->ob, "%s: %lld is out of range (must be -2147483648 to 2147483647)", name,
                     static_cast<long long>(value));
        return MAX_ERR_NONE;
    }
    x->*field = static_cast<int32_t>(value);
    if (!x->handle)
        return MAX_ERR_NONE;
    Quorbit_close(x->handle);
    if (devobj_apply_addressing(x) != QUORBIT_OK)
        return MAX_ERR_NONE;
    QuorbitReturnCode code = Quorbit_open(x->handle);
    if (code != QUORBIT_OK)
        devobj_error(x, code, "reopen failed after %s change", name);
    return MAX_ERR_NONE;
}

} // namespace

void devobj_add_addressing_attrs(t_class* c) {
    t_symbol* long_type = gensym("long");
    t_symbol* symbol_type = gensym("symbol");
    t_symbol* setmethod = gensym("setmethod");
    for (const devobj_attr& a : addressing_attrs) {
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

QuorbitReturnCode devobj_apply_addressing(t_devobj* x) {
    if (x->remote != 0 && x->local != 0) {
        object_error(&x->ob, "remote and local cannot both be true");
        return QUORBIT_EINVALID;
    }
    Quorbit_setDeviceSerialNumber(x->handle, static_cast<int32_t>(x->serialnumber));
    Quorbit_setHubPort(x->handle, static_cast<int32_t>(x->hubport));
    Quorbit_setChannel(x->handle, static_cast<int32_t>(x->channel));
    Quorbit_setIsHubPortDevice(x->handle, x->ishubport != 0);
    Quorbit_setIsLocal(x->handle, x->local != 0);
    Quorbit_setIsRemote(x->handle, x->remote != 0);
    return QUORBIT_OK;
}

std::span<const devobj_attr> devobj_addressing_attr_table() {
    return addressing_attrs;
}
