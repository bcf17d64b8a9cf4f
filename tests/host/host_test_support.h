// What the host layer's tests share: atoms written as text, so that
// expectations read as values; a plug-in class of the tests' own that records
// every call the host makes to it; and a fixture that catches the host's
// output. Every test makes classes of its own, so that the process-wide class
// table never carries state from one test to another.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "host_control.h"

namespace hosttest {

using qhost::SendResult;

// ---- Atoms as text, so that expectations read as values ------------------

t_atom L(t_atom_long v);
t_atom F(double v);
t_atom S(const char* text);
t_atom O(void* obj);

// "L5 F2.5 Sabc O:dictionary"
std::string show(long argc, const t_atom* argv);
std::string show(const std::vector<t_atom>& atoms);

// An attribute's accessor installed as a plug-in installs it: the message
// "setmethod" with the accessor's kind and the function, the other arguments
// NULL.
void set_accessor(t_object* attr, const char* which, t_method fn);

// A message without arguments to an attribute object.
void* attr_message(t_object* attr, const char* msg);

// ---- A plug-in class of the tests' own -----------------------------------

// The attributes of type "long" are fields of the platform's long, as the
// host reads and writes them.
struct Probe {
    t_object ob;
    long number;
    double real;
    t_symbol* word;
    long custom;
    void* error_outlet; // created first
    void* main_outlet;  // created last: index 0
};

// What the probe's constructor, destructor, methods and accessors were called
// with, in call order. Written on the test's own thread only.
struct Call {
    std::string what;
    t_object* obj;
    t_symbol* selector;
    std::string atoms;
    t_object* attr;
    const t_atom* argv = nullptr; // the atoms' address as the method got them
};
extern std::vector<Call> calls;
extern bool ctor_refuses;

void record(std::string what, t_object* x, t_symbol* s, long argc, const t_atom* argv,
            t_object* attr = nullptr);

void* probe_new(t_symbol* name, long argc, t_atom* argv);
void probe_free(t_object* x);
void on_bang(t_object* x);
void on_number(t_object* x, t_atom_long v);
void on_real(t_object* x, double v);
void on_word(t_object* x, t_symbol* s);
void on_list(t_object* x, t_symbol* s, long argc, t_atom* argv);
t_max_err custom_set(t_object* x, t_object* attr, long argc, t_atom* argv);
// Answers the stored value and a unit, in a block the host must free.
t_max_err custom_get(t_object* x, t_object*, long* argc, t_atom** argv);

template <class F> t_method M(F* fn) {
    return reinterpret_cast<t_method>(fn);
}

// ---- Fixture --------------------------------------------------------------

struct Output {
    t_object* obj;
    int outlet;
    t_symbol* selector;
    std::string atoms;
};

struct Post {
    t_object* obj;
    std::string text;
};

// The host's standard mode, whatever the program runs in: these tests pin
// its conveniences (zero-filled records, an element set during its own run
// runs again, sysmem_freeptr(NULL) accepted); strict_tests.cpp those of strict
// mode.
class Host : public ::testing::Test {
protected:
    void SetUp() override {
        mode_before = qhost::host_mode();
        qhost::set_host_mode(qhost::HostMode::standard);
        calls.clear();
        ctor_refuses = false;
        qhost::sysmem_fail_at(0);
        qhost::dict_clear_registry();
        qhost::set_outlet_hook(
            [this](t_object* obj, int outlet, t_symbol* s, short argc, const t_atom* argv) {
                std::lock_guard<std::mutex> lock(mutex);
                outputs.push_back({obj, outlet, s, show(argc, argv)});
            });
        qhost::set_console_hook([this](t_object* obj, const char* text) {
            std::lock_guard<std::mutex> lock(mutex);
            posts.push_back({obj, text});
        });
    }

    void TearDown() override {
        for (t_object* obj : objects)
            object_free(obj);
        qhost::dict_clear_registry();
        qhost::sysmem_fail_at(0);
        qhost::set_outlet_hook({});
        qhost::set_console_hook({});
        qhost::set_host_mode(mode_before);
    }
    qhost::HostMode mode_before = qhost::HostMode::standard;

    // A registered class named after the test, with one method of every
    // argument kind and one attribute of every field kind.
    t_class* make_class() {
        static int serial = 0;
        std::string name = std::string("probe.") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
                           std::to_string(++serial);
        t_class* c =
            class_new(name.c_str(), probe_new, M(probe_free), sizeof(Probe), nullptr, A_GIMME, 0);
        class_addmethod(c, M(on_bang), "bang", 0);
        class_addmethod(c, M(on_number), "number", A_LONG, 0);
        class_addmethod(c, M(on_real), "real", A_FLOAT, 0);
        class_addmethod(c, M(on_word), "word", A_SYM, 0);
        class_addmethod(c, M(on_list), "list", A_GIMME, 0);
        class_addattr(c, attr_offset_new("value", gensym("long"), 0, nullptr, nullptr,
                                         offsetof(Probe, number)));
        class_addattr(c, attr_offset_new("real_attr", gensym("float64"), 0, nullptr, nullptr,
                                         offsetof(Probe, real)));
        class_addattr(c, attr_offset_new("word_attr", gensym("symbol"), 0, nullptr, nullptr,
                                         offsetof(Probe, word)));
        t_object* custom =
            attr_offset_new("custom", gensym("long"), 0, nullptr, nullptr, offsetof(Probe, custom));
        set_accessor(custom, "set", M(custom_set));
        set_accessor(custom, "get", M(custom_get));
        class_addattr(c, custom);
        class_register(gensym("box"), c);
        return c;
    }

    // An object that the fixture frees after the test.
    Probe* make(t_class* c, const char* label = "obj", std::vector<t_atom> args = {}) {
        t_object* obj = qhost::new_object(c, label, static_cast<long>(args.size()), args.data());
        if (obj)
            objects.push_back(obj);
        return reinterpret_cast<Probe*>(obj);
    }

    // Frees an object made with make() before the test ends.
    void free_now(Probe* x) {
        std::erase(objects, &x->ob);
        object_free(x);
    }

    std::mutex mutex;
    std::vector<Output> outputs;
    std::vector<Post> posts;
    std::vector<t_object*> objects;
};

// ---- Threads --------------------------------------------------------------

constexpr int thread_count = 8;
constexpr int rounds = 200;

} // namespace hosttest
