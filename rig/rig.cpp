// QuorbitRig: a patch's hold on the simulated rig. Each message goes to the
// simulated device library's rig entry point as it came, and the library's
// answer comes out of the one outlet or is posted; the object keeps nothing
// but its outlet and the entry point, so that it is safe on the host's main
// and scheduler threads at once.
#include <cstdio>

#include "host_api.h"
#include "module_lookup.h"
#include "quorbitlib.h"
#include "quorbitsim_rig.h"

namespace {

struct t_rig {
    t_object ob;
    void* outlet;
    QuorbitSimRigMessage message;
};

t_class* rig_class = nullptr;

// A message's atoms as the library takes them: on the stack for the usual
// few, in host memory for a long list.
constexpr long stack_atoms = 16;

void rig_output(void* ctx, const char* selector, long argc, const QuorbitSimAtom* argv) {
    auto* x = static_cast<t_rig*>(ctx);
    t_atom atoms[QUORBITSIM_RIG_MAX_ATOMS];
    const long count = argc < QUORBITSIM_RIG_MAX_ATOMS ? argc : QUORBITSIM_RIG_MAX_ATOMS;
    for (long i = 0; i < count; i++) {
        if (argv[i].kind == QUORBITSIM_LONG)
            atom_setlong(&atoms[i], argv[i].l);
        else if (argv[i].kind == QUORBITSIM_FLOAT)
            atom_setfloat(&atoms[i], argv[i].f);
        else
            atom_setsym(&atoms[i], gensym(argv[i].s ? argv[i].s : ""));
    }
    outlet_anything(x->outlet, gensym(selector), static_cast<short>(count), atoms);
}

void rig_post(void* ctx, const char* text) {
    object_error(&static_cast<t_rig*>(ctx)->ob, "%s", text);
}

void rig_message(t_rig* x, t_symbol* s, long argc, t_atom* argv) {
    QuorbitSimAtom on_stack[stack_atoms];
    QuorbitSimAtom* atoms = on_stack;
    if (argc > stack_atoms) {
        atoms = static_cast<QuorbitSimAtom*>(
            sysmem_newptr(static_cast<t_ptr_size>(argc) * sizeof(QuorbitSimAtom)));
        if (!atoms) {
            object_error(&x->ob, "%s: memory allocation failed", s->s_name);
            return;
        }
    }
    for (long i = 0; i < argc; i++) {
        QuorbitSimAtom& a = atoms[i];
        a = QuorbitSimAtom{QUORBITSIM_LONG, 0, 0, nullptr};
        if (argv[i].a_type == A_LONG) {
            a.l = argv[i].a_w.w_long;
        } else if (argv[i].a_type == A_FLOAT) {
            a.kind = QUORBITSIM_FLOAT;
            a.f = argv[i].a_w.w_float;
        } else {
            a.kind = QUORBITSIM_SYMBOL;
            a.s = atom_getsym(&argv[i])->s_name;
        }
    }
    const QuorbitSimRigReply reply{x, rig_output, rig_post};
    x->message(s->s_name, argc, argc > 0 ? atoms : nullptr, &reply);
    if (atoms != on_stack)
        sysmem_freeptr(atoms);
}

void rig_assist(t_rig*, void*, long message, long, char* text) {
    const char* what = message == ASSIST_INLET
                           ? "Messages to the simulated rig: rig, status, attach, detach, plug, "
                             "unplug, error, event, set, get, respond, fail, failalways, clear, "
                             "ranges"
                           : "The rig's channels, its status and property values";
    // Cut to the size the host promises, as the device classes' assist does.
    std::snprintf(text, HOST_ASSIST_TEXT_SIZE, "%s", what);
}

void* rig_new(t_symbol*, long argc, t_atom*) {
    auto* x = static_cast<t_rig*>(object_alloc(rig_class));
    if (!x)
        return nullptr;
    x->outlet = nullptr;
    // The entry point of the device library this plug-in runs with, found
    // through one of its functions: a device maker's library has none.
    x->message = reinterpret_cast<QuorbitSimRigMessage>(qplatform::module_symbol(
        reinterpret_cast<const void*>(&Quorbit_getLibraryVersion), QUORBITSIM_RIG_MESSAGE));
    if (!x->message) {
        object_error(&x->ob, "QuorbitRig needs the simulated device library (the simulator "
                             "package's quorbitlib), and the device library in use is another");
        object_free(x);
        return nullptr;
    }
    if (argc > 0)
        object_error(&x->ob, "QuorbitRig takes no arguments: they are left out");
    x->outlet = outlet_new(x, nullptr);
    if (!x->outlet) {
        object_free(x);
        return nullptr;
    }
    return x;
}

} // namespace

QUORBIT_EXPORT int main(void) {
    rig_class = class_new("QuorbitRig", reinterpret_cast<t_newmethod>(rig_new), nullptr,
                          sizeof(t_rig), nullptr, A_GIMME, A_NOTHING);
    for (const char* selector : {QUORBITSIM_RIG_MESSAGES})
        class_addmethod(rig_class, reinterpret_cast<t_method>(rig_message), selector, A_GIMME,
                        A_NOTHING);
    class_addmethod(rig_class, reinterpret_cast<t_method>(rig_assist), "assist", A_CANT, A_NOTHING);
    class_register(gensym("box"), rig_class);
    return 0;
}
