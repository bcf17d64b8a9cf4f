// The shared pieces of the host layer's tests (see host_test_support.h).
#include "host_test_support.h"

#include <sstream>

namespace hosttest {

// These four helpers build atoms by value, so a test can write its arguments inline and pass them
// to make() or show().
t_atom L(t_atom_long v) {
    return qhost::long_atom(v);
}

t_atom F(double v) {
    return qhost::float_atom(v);
}

t_atom S(const char* text) {
    return qhost::symbol_atom(gensym(text));
}

t_atom O(void* obj) {
    return qhost::object_atom(obj);
}

// With argc 0 the result is an empty string and argv is not read, so a null argv is fine then.
// Floats print with the stream's default six significant digits: 0.1234567 reads as F0.123457.
std::string show(long argc, const t_atom* argv) {
    std::ostringstream out;
    for (long i = 0; i < argc; i++) {
        if (i > 0)
            out << ' ';
        const t_atom& a = argv[i];
        switch (a.a_type) {
        case A_LONG:
            out << 'L' << a.a_w.w_long;
            break;
        case A_FLOAT:
            out << 'F' << a.a_w.w_float;
            break;
        case A_SYM:
            out << 'S' << (a.a_w.w_sym ? a.a_w.w_sym->s_name : "(null)");
            break;
        case A_OBJ:
            out << "O:" << object_classname(a.a_w.w_obj)->s_name;
            break;
        default:
            out << '?' << a.a_type;
        }
    }
    return out.str();
}

std::string show(const std::vector<t_atom>& atoms) {
    return show(static_cast<long>(atoms.size()), atoms.data());
}

void set_accessor(t_object* attr, const char* which, t_method fn) {
    object_method_imp(attr, gensym("setmethod"), gensym(which), reinterpret_cast<void*>(fn),
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void* attr_message(t_object* attr, const char* msg) {
    return object_method_imp(attr, gensym(msg), nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
}

std::vector<Call> calls;
// SetUp puts this back to false; a test sets it before creating an object to make probe_new return
// null.
bool ctor_refuses = false;

// The atoms become text at once, so an entry stays readable after they are gone. The argv kept
// beside it is only an address to compare: on_number, for one, passes a local that dies on return.
void record(std::string what, t_object* x, t_symbol* s, long argc, const t_atom* argv,
            t_object* attr) {
    calls.push_back({std::move(what), x, s, show(argc, argv), attr, argv});
}

void* probe_new(t_symbol* name, long argc, t_atom* argv) {
    t_class* c = qhost::find_class(name->s_name);
    auto* x = static_cast<Probe*>(object_alloc(c));
    // Recorded before the refusal and before the first atom is overwritten, so a refused
    // construction still leaves a "new" entry and the text shows the atoms as passed, not 999.
    record("new", x ? &x->ob : nullptr, name, argc, argv);
    if (!x || ctor_refuses) {
        if (x)
            object_free(x);
        return nullptr;
    }
    // The atoms are the constructor's own to change.
    if (argc > 0)
        atom_setlong(argv, 999);
    object_error(&x->ob, "constructing");
    x->error_outlet = outlet_new(x, nullptr);
    x->main_outlet = outlet_new(x, nullptr);
    return x;
}

// TearDown frees the objects before it clears the hooks, so the outlet hook is still set when
// "bye" is sent.
void probe_free(t_object* x) {
    record("free", x, nullptr, 0, nullptr);
    // The outlets still work while the destructor runs.
    outlet_anything(reinterpret_cast<Probe*>(x)->main_outlet, gensym("bye"), 0, nullptr);
}

void on_bang(t_object* x) {
    record("bang", x, nullptr, 0, nullptr);
}

void on_number(t_object* x, t_atom_long v) {
    t_atom a = L(v);
    record("number", x, nullptr, 1, &a);
}

void on_real(t_object* x, double v) {
    t_atom a = F(v);
    record("real", x, nullptr, 1, &a);
}

void on_word(t_object* x, t_symbol* s) {
    t_atom a;
    atom_setsym(&a, s);
    record("word", x, nullptr, 1, &a);
}

void on_list(t_object* x, t_symbol* s, long argc, t_atom* argv) {
    record("list", x, s, argc, argv);
}

// Only records the call and leaves the field alone, so custom_get answers the same value after a
// set as before it.
t_max_err custom_set(t_object* x, t_object* attr, long argc, t_atom* argv) {
    record("set", x, nullptr, argc, argv, attr);
    return MAX_ERR_NONE;
}

t_max_err custom_get(t_object* x, t_object*, long* argc, t_atom** argv) {
    *argv = static_cast<t_atom*>(sysmem_newptr(2 * sizeof(t_atom)));
    *argc = 2;
    // With 42 in the field, the two atoms show as "L42 Sunits".
    atom_setlong(*argv, reinterpret_cast<Probe*>(x)->custom);
    atom_setsym(*argv + 1, gensym("units"));
    return MAX_ERR_NONE;
}

} // namespace hosttest
