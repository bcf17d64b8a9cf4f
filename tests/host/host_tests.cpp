// The host layer through its C interface (what plug-ins call) and its controls
// (what a host program calls). Every test makes classes of its own, so that
// the process-wide class table never carries state from one test to another.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_control.h"

namespace {

using qhost::SendResult;

// ---- Atoms as text, so that expectations read as values ------------------

t_atom L(t_atom_long v) {
    t_atom a;
    atom_setlong(&a, v);
    return a;
}

t_atom F(double v) {
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}

// The text goes through gensym, so two atoms made from the same text hold the same symbol pointer
// and can be compared by address.
t_atom S(const char* text) {
    t_atom a;
    atom_setsym(&a, gensym(text));
    return a;
}

// Only the address is stored. The atom owns nothing by itself; ownership begins when it is put
// into a dictionary or an atom array.
t_atom O(void* obj) {
    t_atom a;
    atom_setobj(&a, obj);
    return a;
}

// "L5 F2.5 Sabc O:dictionary"
std::string show(long argc, const t_atom* argv) {
    std::ostringstream out;
    for (long i = 0; i < argc; i++) {
        // The separator is written before each atom except the first, so there is no trailing
        // space and an empty list gives "", which the tests compare with directly.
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
            // A symbol atom may hold a null pointer, and its name cannot be read then; "S(null)"
            // stands in for it.
            out << 'S' << (a.a_w.w_sym ? a.a_w.w_sym->s_name : "(null)");
            break;
        case A_OBJ:
            // An object is shown by its class name rather than its address, because an address
            // differs from run to run and could not stand in an expected text.
            out << "O:" << object_classname(a.a_w.w_obj)->s_name;
            break;
        default:
            // An atom of another type prints as '?' and its type number, so it spoils the
            // comparison visibly instead of vanishing from the text.
            out << '?' << a.a_type;
        }
    }
    return out.str();
}

std::string show(const std::vector<t_atom>& atoms) {
    // For an empty vector data() may be null, which does no harm because the loop in the other
    // overload does not run for argc 0.
    return show(static_cast<long>(atoms.size()), atoms.data());
}

// An attribute's accessor installed as a plug-in installs it: the message
// "setmethod" with the accessor's kind and the function, the other arguments
// NULL.
void set_accessor(t_object* attr, const char* which, t_method fn) {
    // The function travels as an untyped pointer, so the compiler cannot check its signature:
    // "set" needs one shaped like custom_set and "get" one shaped like custom_get. A null fn puts
    // the default accessor back.
    object_method_imp(attr, gensym("setmethod"), gensym(which), reinterpret_cast<void*>(fn),
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A message without arguments to an attribute object.
void* attr_message(t_object* attr, const char* msg) {
    return object_method_imp(attr, gensym(msg), nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
}

// ---- A plug-in class of the tests' own -----------------------------------

// The attributes of type "long" are fields of the platform's long, as the
// host reads and writes them.
struct Probe {
    // Must stay the first member. The record is handed around as a t_object* and cast back to
    // Probe* in probe_free, custom_get and make(), which works only while both share one address.
    t_object ob;
    // Backs the attribute "value". The class finds it by offsetof, so fields may be reordered
    // behind ob, but the declared attribute type must keep matching the field type.
    long number;
    double real;
    t_symbol* word;
    // Backs the attribute "custom". custom_set leaves it alone, so a value other than 0 after a
    // send tells that the default setter has run.
    long custom;
    void* error_outlet; // created first
    void* main_outlet;  // created last: index 0
};

// What the probe's constructor, destructor, methods and accessors were called
// with, in call order. Written on the test's own thread only.
struct Call {
    std::string what;
    t_object* obj;
    // Filled in for "new" (the class name) and "list" (the message); the other recorders pass
    // null.
    t_symbol* selector;
    std::string atoms;
    // The attribute object a setter was called with; null for calls that are not from custom_set.
    t_object* attr;
    const t_atom* argv = nullptr; // the atoms' address as the method got them
};
// Global because the host calls plain functions that carry no pointer to the fixture. SetUp
// empties it, and a test that counts calls clears it again after creating its objects, since the
// constructor records one too.
std::vector<Call> calls;
// While true, probe_new gives up after recording its call and returns null. SetUp resets it, so a
// test that sets it does not affect the next.
bool ctor_refuses = false;

void record(std::string what, t_object* x, t_symbol* s, long argc, const t_atom* argv,
            t_object* attr = nullptr) {
    // The atoms are turned into text at once because the caller's array may not outlive the call;
    // on_number, for one, passes a local. The argv kept beside the text is good only for comparing
    // addresses.
    calls.push_back({std::move(what), x, s, show(argc, argv), attr, argv});
}

// The constructor gets the class name but no class pointer, so it looks the class up again by
// name. That works only for a class registered in the "box" namespace, which is why a class must
// be registered before objects of it are made.
void* probe_new(t_symbol* name, long argc, t_atom* argv) {
    t_class* c = qhost::find_class(name->s_name);
    auto* x = static_cast<Probe*>(object_alloc(c));
    // Recorded ahead of the null check, so that a refused allocation still leaves a "new" call
    // with a null object, and ahead of the write of 999 below, so that the text shows the
    // arguments as they arrived.
    record("new", x ? &x->ob : nullptr, name, argc, argv);
    if (!x || ctor_refuses) {
        // A constructor that returns null must free its own record, since its caller never learns
        // the address.
        if (x)
            object_free(x);
        return nullptr;
    }
    // The atoms are the constructor's own to change.
    if (argc > 0)
        atom_setlong(argv, 999);
    // Posts while construction is still going on, which lets a test check that the label is
    // already attached. It also means that each successful make() adds one post, so tests that
    // count posts clear them afterwards.
    object_error(&x->ob, "constructing");
    // The order of these two calls fixes the indices: the outlet created last is index 0, so main
    // gets 0 and error gets 1. Swapping them would change the index of every output the tests
    // expect.
    x->error_outlet = outlet_new(x, nullptr);
    x->main_outlet = outlet_new(x, nullptr);
    return x;
}

// The host passes the bare object, so the record is reached by a cast that relies on ob being its
// first member. The "free" entry is what tests look for to see when an object dies.
void probe_free(t_object* x) {
    record("free", x, nullptr, 0, nullptr);
    // The outlets still work while the destructor runs.
    outlet_anything(reinterpret_cast<Probe*>(x)->main_outlet, gensym("bye"), 0, nullptr);
}

void on_bang(t_object* x) {
    record("bang", x, nullptr, 0, nullptr);
}

void on_number(t_object* x, t_atom_long v) {
    // The converted argument is wrapped in an atom so that its text has the same form as for the
    // other methods: a float 2.9 sent to "number" arrives as 2 and is recorded as "L2".
    t_atom a = L(v);
    record("number", x, nullptr, 1, &a);
}

void on_real(t_object* x, double v) {
    t_atom a = F(v);
    record("real", x, nullptr, 1, &a);
}

void on_word(t_object* x, t_symbol* s) {
    t_atom a;
    // Uses atom_setsym rather than S(), because the symbol pointer itself is to be recorded, not
    // one looked up again from its text.
    atom_setsym(&a, s);
    record("word", x, nullptr, 1, &a);
}

void on_list(t_object* x, t_symbol* s, long argc, t_atom* argv) {
    record("list", x, s, argc, argv);
}

// Records the atoms and the attribute but stores nothing, so the field shows whether the default
// setter ran as well. Returning MAX_ERR_NONE makes the send count as ok.
t_max_err custom_set(t_object* x, t_object* attr, long argc, t_atom* argv) {
    record("set", x, nullptr, argc, argv, attr);
    return MAX_ERR_NONE;
}

// Answers the stored value and a unit, in a block the host must free.
t_max_err custom_get(t_object* x, t_object*, long* argc, t_atom** argv) {
    *argv = static_cast<t_atom*>(sysmem_newptr(2 * sizeof(t_atom)));
    *argc = 2;
    // The first atom is the stored number and the second a fixed unit, so the answer differs from
    // the default getter's: with custom at 12 this gives "L12 Sunits", the default "L12".
    atom_setlong(*argv, reinterpret_cast<Probe*>(x)->custom);
    atom_setsym(*argv + 1, gensym("units"));
    return MAX_ERR_NONE;
}

// Converts any function pointer to the one type the host stores. The cast loses the signature, so
// the argument types given at registration must match the real function, as the host calls it
// according to them. Equal functions give equal results, which lets tests compare M(on_bang) with
// a stored pointer.
template <class F> t_method M(F* fn) {
    return reinterpret_cast<t_method>(fn);
}

// ---- Fixture --------------------------------------------------------------

struct Output {
    t_object* obj;
    int outlet;
    t_symbol* selector;
    // Kept as text, because the hook only gets a pointer to the sender's atoms, often a local
    // array that is gone when the test reads the result.
    std::string atoms;
};

// One text sent to the console. obj is null when object_error was called without an object.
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
        // Read before the mode is changed, so that TearDown can give back what the program was
        // running in.
        mode_before = qhost::host_mode();
        qhost::set_host_mode(qhost::HostMode::standard);
        calls.clear();
        ctor_refuses = false;
        // Cancels an armed allocation failure, so one left over from elsewhere cannot hit this
        // test.
        qhost::sysmem_fail_at(0);
        qhost::dict_clear_registry();
        // The hook captures this, so it must not outlive the fixture; TearDown replaces it with an
        // empty one. The same holds for the console hook.
        qhost::set_outlet_hook(
            [this](t_object* obj, int outlet, t_symbol* s, short argc, const t_atom* argv) {
                // Guards the vector against hook calls from several threads at once. The tests
                // read the vectors without the lock, so they do so after their threads have been
                // joined.
                std::lock_guard<std::mutex> lock(mutex);
                outputs.push_back({obj, outlet, s, show(argc, argv)});
            });
        qhost::set_console_hook([this](t_object* obj, const char* text) {
            std::lock_guard<std::mutex> lock(mutex);
            posts.push_back({obj, text});
        });
    }

    // The order matters. Objects go first, while the outlet hook is still set, because their
    // destructor sends "bye" through it; the hooks go next, and the mode comes last so that all
    // the cleaning up runs in standard mode.
    void TearDown() override {
        // Frees only what is still listed. free_now() takes an object off the list first, so no
        // object is freed twice.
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
        // Static, so it counts on across tests. A test that makes two classes, or runs again in
        // the same process, still gets a new name each time and does not meet its earlier class in
        // the table.
        static int serial = 0;
        std::string name = std::string("probe.") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
                           std::to_string(++serial);
        // sizeof(Probe) is what object_alloc later reserves for each object, and it must cover all
        // fields the attributes point at. The trailing 0 ends the list of argument types, here and
        // in the method registrations.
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
        // Built apart from the other attributes because its accessors are installed before it is
        // added. It still has an offset, which the default accessors use once a test removes the
        // installed ones.
        t_object* custom =
            attr_offset_new("custom", gensym("long"), 0, nullptr, nullptr, offsetof(Probe, custom));
        set_accessor(custom, "set", M(custom_set));
        set_accessor(custom, "get", M(custom_get));
        class_addattr(c, custom);
        // Makes the class findable by name. Without this step probe_new would get no class from
        // find_class and could not allocate its record.
        class_register(gensym("box"), c);
        return c;
    }

    // An object that the fixture frees after the test.
    Probe* make(t_class* c, const char* label = "obj", std::vector<t_atom> args = {}) {
        // args is a by-value copy, so a braced list can be passed in the call; it has to live only
        // until new_object returns.
        t_object* obj = qhost::new_object(c, label, static_cast<long>(args.size()), args.data());
        if (obj)
            objects.push_back(obj);
        // Null stays null through the cast, so tests can check the result directly. A failed
        // creation is not put on the list to free.
        return reinterpret_cast<Probe*>(obj);
    }

    // Frees an object made with make() before the test ends.
    void free_now(Probe* x) {
        // Must come before the object is freed: an entry left in the list would make TearDown free
        // the same object again. x must not be null.
        std::erase(objects, &x->ob);
        object_free(x);
    }

    // Guards outputs and posts, which the hooks may fill from any thread that sends or posts.
    std::mutex mutex;
    std::vector<Output> outputs;
    std::vector<Post> posts;
    // The objects the fixture owns. One that is handed to a dictionary must not be listed here as
    // well, as the dictionary frees it.
    std::vector<t_object*> objects;
};

// ---- Classes --------------------------------------------------------------

TEST_F(Host, ClassIsFoundByNameAndListsItsMethodsInRegistrationOrder) {
    // The class has five methods. Registering "number" again with on_bang and no argument must
    // leave five, with "number" still second, so both the count and the order are checked
    // afterwards.
    t_class* c = make_class();
    std::string name = qhost::class_name(c);
    EXPECT_EQ(qhost::find_class(name), c);

    // Registering a message again replaces it in place.
    EXPECT_EQ(class_addmethod(c, M(on_bang), "number", 0), MAX_ERR_NONE);
    std::vector<qhost::MethodInfo> methods = qhost::class_methods(c);
    ASSERT_EQ(methods.size(), 5u);
    struct Expected {
        const char* name;
        std::vector<short> types;
        t_method fn;
    };
    // Only the second entry differs from what make_class() registered: its function is now on_bang
    // and its type list is empty. The closing 0 of the type list is not part of the reported
    // types.
    const Expected expected[] = {{"bang", {}, M(on_bang)},
                                 {"number", {}, M(on_bang)},
                                 {"real", {A_FLOAT}, M(on_real)},
                                 {"word", {A_SYM}, M(on_word)},
                                 {"list", {A_GIMME}, M(on_list)}};
    for (std::size_t i = 0; i < methods.size(); i++) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(methods[i].name, expected[i].name);
        EXPECT_EQ(methods[i].types, expected[i].types);
        EXPECT_EQ(methods[i].fn, expected[i].fn);
    }

    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // Compared as pointers: gensym gives one symbol per text, so equal names mean the same
    // address.
    EXPECT_EQ(object_classname(x), gensym(name.c_str()));
}

TEST_F(Host, OnlyClassesRegisteredInTheBoxNamespaceAreFound) {
    // Two ways of not being found: this class is never registered, the other is registered under
    // "nobox". Both exist as classes all the same, and class_name reads the name from the class
    // pointer without the table.
    t_class* unregistered =
        class_new("host.unregistered", probe_new, nullptr, sizeof(Probe), nullptr, A_GIMME, 0);
    t_class* elsewhere =
        class_new("host.elsewhere", probe_new, nullptr, sizeof(Probe), nullptr, A_GIMME, 0);
    class_register(gensym("nobox"), elsewhere);
    EXPECT_EQ(qhost::find_class("host.unregistered"), nullptr);
    EXPECT_EQ(qhost::find_class("host.elsewhere"), nullptr);
    EXPECT_EQ(qhost::class_name(unregistered), "host.unregistered");
}

TEST_F(Host, MessageWithAnArgumentListTheHostCannotCallIsRefused) {
    t_class* c = make_class();
    // Two longs in a row are a list the host has no way to call. The refusal must show in three
    // places: an error result, no entry among the methods, and one post that quotes the message
    // name.
    EXPECT_NE(class_addmethod(c, M(on_number), "pair", A_LONG, A_LONG, 0), MAX_ERR_NONE);
    for (const qhost::MethodInfo& m : qhost::class_methods(c))
        EXPECT_NE(m.name, "pair");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].text.find("\"pair\""), std::string::npos) << posts[0].text;
}

// ---- Objects --------------------------------------------------------------

TEST_F(Host, NewObjectCallsTheConstructorWithItsArgumentsAndAttachesTheLabel) {
    // Calls new_object directly instead of make(), because make() passes a copy of the arguments
    // and the test needs to see what happens to the array it handed over. The object is then put
    // on the fixture's list by hand.
    t_class* c = make_class();
    std::vector<t_atom> args = {L(7), F(1.5), S("x")};
    t_object* obj = qhost::new_object(c, "motor1", 3, args.data());
    ASSERT_NE(obj, nullptr);
    objects.push_back(obj);

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "new");
    EXPECT_EQ(calls[0].selector, gensym(qhost::class_name(c).c_str()));
    EXPECT_EQ(calls[0].atoms, "L7 F1.5 Sx");
    // probe_new overwrites its first atom with 999. Without a copy made by new_object this would
    // read "L999 F1.5 Sx".
    EXPECT_EQ(show(args), "L7 F1.5 Sx") << "the caller's atoms changed";
    EXPECT_EQ(qhost::object_label(obj), "motor1");
    // A post made during construction is already attributed to the label.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].obj, obj);
    EXPECT_EQ(qhost::object_label(posts[0].obj), "motor1");
    EXPECT_EQ(posts[0].text, "constructing");
}

TEST_F(Host, NewObjectIsNullWhenTheConstructorReturnsNothing) {
    t_class* c = make_class();
    ctor_refuses = true;
    EXPECT_EQ(make(c), nullptr);
    // Only the first call is checked, not the number of calls: the refusing constructor frees its
    // record, and freeing runs the destructor, which records a call as well.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].what, "new");
}

TEST_F(Host, ObjectsMadeOutsideNewObjectHaveNoLabel) {
    t_class* c = make_class();
    // object_alloc gives the bare record without running the constructor, so there is a class name
    // but no label. The fixture does not know this object, hence the object_free at the end.
    auto* x = static_cast<Probe*>(object_alloc(c));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(object_classname(x), gensym(qhost::class_name(c).c_str()));
    // Holds in standard mode, which SetUp selects; the check depends on it.
    EXPECT_EQ(x->number, 0) << "the record is not zero-filled";
    EXPECT_EQ(qhost::object_label(&x->ob), "");
    object_free(x);
}

TEST_F(Host, ObjectFreeRunsTheDestructorWhileTheOutletsStillWork) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // Drops the constructor's entry, so that the one call expected below is the destructor's.
    calls.clear();
    free_now(x);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "free");
    EXPECT_EQ(calls[0].obj, &x->ob);
    // The single output is the "bye" sent from inside the destructor. It arrives on outlet 0
    // because the main outlet was the last one created.
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].selector, gensym("bye"));
    EXPECT_EQ(outputs[0].outlet, 0);
}

TEST_F(Host, ObjectAllocFailNextRefusesExactlyTheNextAllocation) {
    t_class* c = make_class();
    // The refusal hits object_alloc inside probe_new. The constructor therefore still runs and is
    // recorded, but with a null object, and its null result makes make() return null. The second
    // make() shows that the refusal is used up.
    qhost::object_alloc_fail_next();
    EXPECT_EQ(make(c), nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].obj, nullptr) << "object_alloc did not return NULL";
    EXPECT_NE(make(c), nullptr);
}

TEST_F(Host, ObjectErrorPostsTheWholeFormattedText) {
    // A thousand characters, so that a formatter with a short fixed buffer would cut the text and
    // fail the comparison.
    std::string long_text(1000, 'x');
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // Removes the "constructing" post that make() caused, leaving only the two posts made here.
    posts.clear();
    object_error(&x->ob, "%s: %ld%% of %s", "setLED", 50L, long_text.c_str());
    // Both limits at once: no object to attribute the text to, and an empty text, which must still
    // be posted as an entry of its own.
    object_error(nullptr, "%s", "");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].obj, &x->ob);
    EXPECT_EQ(posts[0].text, "setLED: 50% of " + long_text);
    EXPECT_EQ(posts[1].obj, nullptr);
    EXPECT_EQ(posts[1].text, "");
}

// ---- Outlets --------------------------------------------------------------

TEST_F(Host, OutletCreatedLastIsIndexZero) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    std::vector<t_atom> atoms = {L(1), F(-2.5), S("three")};
    outlet_anything(x->main_outlet, gensym("main"), 3, atoms.data());
    outlet_anything(x->error_outlet, gensym("err"), 0, nullptr);
    // A third outlet moves the earlier two one place to the right.
    void* third = outlet_new(x, nullptr);
    // The outlet pointers stay the same while their indices move. Before this, main was 0 and
    // error 1; with the third outlet created last, third is 0, main 1 and error 2, as the last
    // three rows of the table say.
    outlet_anything(third, gensym("third"), 1, atoms.data());
    outlet_anything(x->main_outlet, gensym("main"), 0, nullptr);
    outlet_anything(x->error_outlet, gensym("err"), 0, nullptr);

    struct Expected {
        int outlet;
        const char* selector;
        const char* atoms;
    };
    const Expected expected[] = {{0, "main", "L1 F-2.5 Sthree"},
                                 {1, "err", ""},
                                 {0, "third", "L1"},
                                 {1, "main", ""},
                                 {2, "err", ""}};
    // Checked as a hard condition because the loop below indexes the expected table by the number
    // of outputs.
    ASSERT_EQ(outputs.size(), std::size(expected));
    for (std::size_t i = 0; i < outputs.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outputs[i].obj, &x->ob);
        EXPECT_EQ(outputs[i].outlet, expected[i].outlet);
        EXPECT_EQ(outputs[i].selector, gensym(expected[i].selector));
        EXPECT_EQ(outputs[i].atoms, expected[i].atoms);
    }
}

// ---- Sending messages -----------------------------------------------------

struct SendCase {
    const char* name;
    const char* selector;
    std::vector<t_atom> atoms;
    // The result and the received text are checked separately: a refusal must both be reported and
    // leave the method uncalled.
    SendResult result;
    const char* received; // what the method got; nullptr: not called
};

TEST_F(Host, SendConvertsTheAtomsToTheMethodsArgument) {
    // The rules the rows pin: a number converts between long and float, a float loses its fraction
    // toward zero, and only the first atom counts. A symbol is not parsed as a number, even "7",
    // and a number does not become a symbol. Too few atoms are refused, extra ones ignored.
    const SendCase cases[] = {
        {"long to long", "number", {L(-5)}, SendResult::ok, "L-5"},
        {"float truncated toward zero", "number", {F(2.9)}, SendResult::ok, "L2"},
        {"negative float truncated toward zero", "number", {F(-2.9)}, SendResult::ok, "L-2"},
        {"extra atoms ignored", "number", {L(7), S("x"), F(1)}, SendResult::ok, "L7"},
        {"symbol for a long", "number", {S("7")}, SendResult::bad_arguments, nullptr},
        {"missing long", "number", {}, SendResult::bad_arguments, nullptr},
        {"long to float", "real", {L(3)}, SendResult::ok, "F3"},
        {"float to float", "real", {F(0.25)}, SendResult::ok, "F0.25"},
        {"symbol for a float", "real", {S("x")}, SendResult::bad_arguments, nullptr},
        {"missing float", "real", {}, SendResult::bad_arguments, nullptr},
        {"symbol", "word", {S("abc"), L(1)}, SendResult::ok, "Sabc"},
        {"long for a symbol", "word", {L(1)}, SendResult::bad_arguments, nullptr},
        {"float for a symbol", "word", {F(1)}, SendResult::bad_arguments, nullptr},
        {"missing symbol", "word", {}, SendResult::bad_arguments, nullptr},
        {"no-argument method ignores atoms", "bang", {L(1), S("x")}, SendResult::ok, ""},
        {"no method, no attribute", "nosuch", {L(1)}, SendResult::not_understood, nullptr},
    };
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    for (const SendCase& k : cases) {
        SCOPED_TRACE(k.name);
        calls.clear();
        EXPECT_EQ(
            qhost::send(&x->ob, k.selector, static_cast<long>(k.atoms.size()), k.atoms.data()),
            k.result);
        if (!k.received) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        // Works because the probe's methods record their own message name, so the entry also
        // proves that the right method was chosen.
        EXPECT_EQ(calls[0].what, k.selector);
        EXPECT_EQ(calls[0].obj, &x->ob);
        EXPECT_EQ(calls[0].atoms, k.received);
    }
}

TEST_F(Host, SendGivesAListMethodTheSelectorAndTheAtomsAsGiven) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // The empty list must reach the method too, not be refused as a missing argument. The "@b" in
    // the other list is passed on as a plain symbol: send does not take it for an attribute name.
    for (const std::vector<t_atom>& atoms :
         {std::vector<t_atom>{}, std::vector<t_atom>{S("a"), L(-1), F(2.5), S("@b")}}) {
        calls.clear();
        EXPECT_EQ(qhost::send(&x->ob, "list", static_cast<long>(atoms.size()), atoms.data()),
                  SendResult::ok);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].selector, gensym("list"));
        EXPECT_EQ(calls[0].atoms, show(atoms));
    }
}

// The method table keyed by symbol: with many methods registered (the table
// grows several times), the first and the last registered, a re-registered
// one, an attribute and a selector that is no method answer as the text form
// does, and a list method gets the caller's own atoms.
TEST_F(Host, SendBySymbolFindsEveryMethodWhateverTheTableSize) {
    t_class* c = make_class();
    for (int i = 0; i < 200; i++) {
        // Room for the longest name, "m199", which takes five bytes with its terminating zero.
        char name[8];
        std::snprintf(name, sizeof name, "m%d", i);
        class_addmethod(c, M(on_list), name, A_GIMME, 0);
    }
    class_addmethod(c, M(on_number), "m199", A_LONG, 0); // replaces the list method
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    std::vector<t_atom> atoms = {L(4), S("b")};
    struct Case {
        const char* selector;
        SendResult result;
        const char* what; // the call recorded, or NULL
    };
    // "m0" and "m199" are the first and last added in the loop, and "m199" must answer as the
    // replacement taking a long. "value" is an attribute, so it succeeds without a recorded call,
    // and "m200" is one past the last name.
    const Case cases[] = {
        {"bang", SendResult::ok, "bang"},   {"m0", SendResult::ok, "list"},
        {"m100", SendResult::ok, "list"},   {"m199", SendResult::ok, "number"},
        {"value", SendResult::ok, nullptr}, {"m200", SendResult::not_understood, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.selector);
        for (bool by_symbol : {true, false}) {
            calls.clear();
            // The two overloads, by symbol and by text, must agree on the result and on the method
            // called.
            const SendResult r = by_symbol
                                     ? qhost::send(&x->ob, gensym(k.selector), 2, atoms.data())
                                     : qhost::send(&x->ob, k.selector, 2, atoms.data());
            EXPECT_EQ(r, k.result);
            if (!k.what) {
                EXPECT_TRUE(calls.empty());
                continue;
            }
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].what, k.what);
        }
    }
    // The field was written by both sends of "value". The atoms are 4 and "b", and the attribute
    // takes the first.
    EXPECT_EQ(x->number, 4) << "the attribute was not set";
    // A list method is handed the caller's atoms themselves.
    calls.clear();
    qhost::send(&x->ob, gensym("m0"), 2, atoms.data());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].selector, gensym("m0"));
    // The address itself is compared: a list method gets the caller's array without a copy, unlike
    // a constructor, so a method that changed its atoms would change the caller's.
    EXPECT_EQ(calls[0].argv, atoms.data());
}

TEST_F(Host, SendOfAnAttributeNameSetsTheAttributeThroughItsSetter) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // Two atoms for an attribute that holds one number: the first, 7, is stored and the 8 is
    // dropped.
    std::vector<t_atom> seven = {L(7), L(8)};
    EXPECT_EQ(qhost::send(&x->ob, "value", 2, seven.data()), SendResult::ok);
    EXPECT_EQ(x->number, 7);
    std::vector<t_atom> real = {F(-3.9)};
    EXPECT_EQ(qhost::send(&x->ob, "value", 1, real.data()), SendResult::ok);
    // Setting an attribute truncates toward zero as a method argument does: -3.9 becomes -3, not
    // -4.
    EXPECT_EQ(x->number, -3);
    EXPECT_EQ(qhost::send(&x->ob, "value", 0, nullptr), SendResult::ok);
    EXPECT_EQ(x->number, -3) << "an empty list changed the field";

    // The installed setter runs for an empty list too, with the attribute.
    t_object* attr = class_attr_get(c, gensym("custom"));
    ASSERT_NE(attr, nullptr);
    calls.clear();
    EXPECT_EQ(qhost::send(&x->ob, "custom", 0, nullptr), SendResult::ok);
    EXPECT_EQ(qhost::send(&x->ob, "custom", 2, seven.data()), SendResult::ok);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "set");
    EXPECT_EQ(calls[0].obj, &x->ob);
    // The setter must get the very attribute object the class lists, so one setter can serve
    // several attributes and tell them apart.
    EXPECT_EQ(calls[0].attr, attr);
    EXPECT_EQ(calls[0].atoms, "");
    // An installed setter sees all the atoms, while the default one uses only the first.
    EXPECT_EQ(calls[1].atoms, "L7 L8");
    // custom_set stores nothing, so the field keeps its initial 0. Had the default setter run too,
    // it would hold 7.
    EXPECT_EQ(x->custom, 0) << "the default setter ran besides the installed one";
}

// ---- Attributes -----------------------------------------------------------

TEST_F(Host, DefaultAccessorsReadAndWriteTheFieldInPlace) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // The fields are written directly and read through the attributes, which proves that each
    // attribute uses the right offset and type; the second half goes the other way.
    x->number = -42;
    x->real = 0.5;
    x->word = gensym("here");
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "value").value()), "L-42");
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "real_attr").value()), "F0.5");
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "word_attr").value()), "Shere");
    EXPECT_FALSE(qhost::attr_get(&x->ob, "nosuch").has_value());

    // The largest long shows a narrowing on the way into the field: passing through a smaller type
    // or a double would change the value.
    std::vector<t_atom> big = {L(std::numeric_limits<long>::max())};
    qhost::send(&x->ob, "value", 1, big.data());
    EXPECT_EQ(x->number, std::numeric_limits<long>::max());
    std::vector<t_atom> three = {L(3)};
    qhost::send(&x->ob, "real_attr", 1, three.data());
    // A long atom is converted for a float64 field, so the number 3 is stored as 3.0 and not as
    // its bit pattern.
    EXPECT_EQ(x->real, 3.0);
    std::vector<t_atom> there = {S("there")};
    qhost::send(&x->ob, "word_attr", 1, there.data());
    EXPECT_EQ(x->word, gensym("there"));
    // Neighbouring fields are untouched by the writes.
    EXPECT_EQ(x->custom, 0);
}

TEST_F(Host, InstalledGetterIsUsedAndItsBlockFreed) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    x->custom = 12;
    // Taken before the read because other blocks may be alive. custom_get allocates one block for
    // its answer, so the same count afterwards means that attr_get has freed it.
    long live = qhost::sysmem_live();
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "custom").value()), "L12 Sunits");
    EXPECT_EQ(qhost::sysmem_live(), live);
}

TEST_F(Host, AttributeObjectAnswersItsTypeAndIsListedWithItsAccessors) {
    t_class* c = make_class();
    t_object* attr = class_attr_get(c, gensym("custom"));
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(object_classname(attr), gensym("attribute"));
    // The answer comes back as an untyped pointer that is in fact the type's symbol, so it can be
    // compared with gensym directly. A message the attribute does not know gives null.
    EXPECT_EQ(attr_message(attr, "gettype"), gensym("long"));
    EXPECT_EQ(attr_message(class_attr_get(c, gensym("real_attr")), "gettype"), gensym("float64"));
    EXPECT_EQ(attr_message(attr, "nosuch"), nullptr);
    EXPECT_EQ(class_attr_get(c, gensym("nosuch")), nullptr);

    std::vector<qhost::AttrInfo> attrs = qhost::class_attrs(c);
    // Attributes are listed in the order make_class() added them, which is why "value" is at index
    // 0 and "custom" at index 3.
    ASSERT_EQ(attrs.size(), 4u);
    EXPECT_EQ(attrs[0].name, "value");
    EXPECT_EQ(attrs[0].type, gensym("long"));
    EXPECT_EQ(attrs[0].offset, static_cast<long>(offsetof(Probe, number)));
    // A null accessor in the listing means that the default one is in use.
    EXPECT_EQ(attrs[0].setter, nullptr);
    EXPECT_EQ(attrs[0].getter, nullptr);
    EXPECT_EQ(attrs[3].name, "custom");
    EXPECT_EQ(attrs[3].offset, static_cast<long>(offsetof(Probe, custom)));
    EXPECT_EQ(attrs[3].setter, M(custom_set));
    EXPECT_EQ(attrs[3].getter, M(custom_get));

    // Installing NULL goes back to the default accessors.
    set_accessor(attr, "set", nullptr);
    // The accessors belong to the class's attribute, not to one object. The object made after this
    // therefore uses the defaults: sending 5 now writes the field, and reading gives "L5" without
    // the unit.
    set_accessor(attr, "get", nullptr);
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    std::vector<t_atom> five = {L(5)};
    qhost::send(&x->ob, "custom", 1, five.data());
    EXPECT_EQ(x->custom, 5);
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "custom").value()), "L5");
}

TEST_F(Host, AttributePropertiesAreStoredInTheOrderTheyWereFirstSet) {
    t_class* c = make_class();
    t_symbol* sym = gensym("symbol");
    t_symbol* lng = gensym("long");
    t_symbol* flt = gensym("float64");
    // The parse form takes the value as one text, so a space in it does not split it. The format
    // form builds the text from typed arguments instead: "s" takes a symbol, "l" a long and "f" a
    // double.
    EXPECT_EQ(class_attr_addattr_parse(c, "value", "label", sym, 0, "Serial Number"), 0);
    EXPECT_EQ(class_attr_addattr_format(c, "value", "category", sym, 0, "s", gensym("Addressing")),
              0);
    EXPECT_EQ(class_attr_addattr_parse(c, "value", "min", lng, 0, "-1"), 0);
    // The 2 is written as a t_atom_long because a variadic argument is not converted to the type
    // the format letter reads; a plain int could have another width. The 4 is the flags value and
    // must come back unchanged.
    EXPECT_EQ(class_attr_addattr_format(c, "value", "order", lng, 4, "l", t_atom_long{2}), 0);
    EXPECT_EQ(class_attr_addattr_format(c, "value", "step", flt, 0, "f", 0.25), 0);
    // Setting a property again replaces its value where it stands.
    EXPECT_EQ(class_attr_addattr_parse(c, "value", "label", sym, 0, "Renamed"), 0);
    // An unknown attribute and an unknown format letter are both refused. Neither may leave a
    // property behind, which the exact count of five below confirms.
    EXPECT_NE(class_attr_addattr_parse(c, "nosuch", "label", sym, 0, "x"), 0);
    EXPECT_NE(class_attr_addattr_format(c, "value", "bad", sym, 0, "q", 1), 0);

    std::vector<qhost::AttrInfo> attrs = qhost::class_attrs(c);
    ASSERT_FALSE(attrs.empty());
    ASSERT_EQ(attrs[0].name, "value");
    struct Expected {
        const char* name;
        t_symbol* type;
        long flags;
        const char* value;
    };
    const Expected expected[] = {{"label", sym, 0, "Renamed"},
                                 {"category", sym, 0, "Addressing"},
                                 {"min", lng, 0, "-1"},
                                 {"order", lng, 4, "2"},
                                 {"step", flt, 0, "0.25"}};
    const std::vector<qhost::AttrProperty>& props = attrs[0].properties;
    // Seven calls named the attribute "value" or tried to replace a property, yet only five
    // properties exist: the second "label" replaced the first where it stood, and "bad" was
    // refused.
    ASSERT_EQ(props.size(), std::size(expected));
    for (std::size_t i = 0; i < props.size(); i++) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(props[i].name, expected[i].name);
        EXPECT_EQ(props[i].type, expected[i].type);
        EXPECT_EQ(props[i].flags, expected[i].flags);
        EXPECT_EQ(props[i].value, expected[i].value);
    }
    for (std::size_t i = 1; i < attrs.size(); i++)
        EXPECT_TRUE(attrs[i].properties.empty()) << attrs[i].name;
}

TEST_F(Host, AttrArgsOffsetCountsTheAtomsBeforeTheFirstAttributeName) {
    struct Case {
        std::vector<t_atom> atoms;
        long offset;
    };
    // Only a symbol that begins with '@' ends the plain arguments. In the last row "a@b" has its
    // '@' in the middle and counts as an ordinary atom, so the offset is 2; without any such name
    // it equals the number of atoms.
    const Case cases[] = {
        {{}, 0},
        {{L(1), S("serialnumber=5")}, 2},
        {{L(1), S("@value"), L(2)}, 1},
        {{S("@value")}, 0},
        {{S("a@b"), F(1), S("@x"), S("@y")}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(show(k.atoms));
        std::vector<t_atom> atoms = k.atoms;
        EXPECT_EQ(attr_args_offset(static_cast<short>(atoms.size()), atoms.data()), k.offset);
    }
}

TEST_F(Host, AttrArgsProcessAppliesEachGroupAndReportsUnknownNames) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    posts.clear();
    calls.clear();
    // Each '@' name opens a group that runs to the next one. The leading 1 and "lead" belong to no
    // group and are skipped, "@value" stores 5, "@nosuch" is reported, "@custom" hands both its
    // atoms to the setter, and "@word_attr" stores w. The last "@value" has no atoms.
    std::vector<t_atom> atoms = {L(1),   S("lead"),    S("@value"), L(5),   S("@nosuch"),
                                 L(3),   S("@custom"), F(2.5),      S("x"), S("@word_attr"),
                                 S("w"), S("@value")};
    attr_args_process(x, static_cast<short>(atoms.size()), atoms.data());
    EXPECT_EQ(x->number, 5) << "a group without a value changed the field";
    EXPECT_EQ(x->word, gensym("w"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "set");
    EXPECT_EQ(calls[0].atoms, "F2.5 Sx");
    // One unknown name gives one post, its name written without the '@'. The groups after it are
    // still applied, as the word and custom checks show.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].obj, &x->ob);
    EXPECT_EQ(posts[0].text, "nosuch: no such attribute");
}

// ---- Atoms and symbols ----------------------------------------------------

TEST_F(Host, AtomReadersAcceptEveryType) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    t_symbol* empty = gensym("");
    constexpr t_atom_long max = std::numeric_limits<t_atom_long>::max();
    constexpr t_atom_long min = std::numeric_limits<t_atom_long>::min();
    struct Case {
        const char* name;
        t_atom atom;
        t_atom_long as_long;
        double as_float;
        t_symbol* as_sym;
        void* as_obj;
    };
    // A reader given the wrong kind of atom answers a neutral value instead of failing: 0, 0.0,
    // the empty symbol or null. A float too large for a long is clamped to the nearest limit, so
    // 1e300 reads as the maximum.
    const Case cases[] = {
        {"long", L(-7), -7, -7.0, empty, nullptr},
        {"float", F(2.9), 2, 2.9, empty, nullptr},
        {"negative float", F(-2.9), -2, -2.9, empty, nullptr},
        {"huge float", F(1e300), max, 1e300, empty, nullptr},
        {"huge negative float", F(-1e300), min, -1e300, empty, nullptr},
        {"symbol", S("abc"), 0, 0.0, gensym("abc"), nullptr},
        {"object", O(x), 0, 0.0, empty, x},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(atom_getlong(&k.atom), k.as_long);
        EXPECT_EQ(atom_getfloat(&k.atom), k.as_float);
        EXPECT_EQ(atom_getsym(&k.atom), k.as_sym);
        EXPECT_EQ(atom_getobj(&k.atom), k.as_obj);
    }
    // NaN lies in no range that could be clamped, so it has a rule of its own: it reads as 0.
    t_atom nan = F(std::nan(""));
    EXPECT_EQ(atom_getlong(&nan), 0);
    EXPECT_EQ(atom_setlong(nullptr, 1), MAX_ERR_INVALID_PTR);
}

TEST_F(Host, GensymGivesOneSymbolPerText) {
    std::string text = "host.gensym.text";
    t_symbol* s = gensym(text.c_str());
    text[0] = 'X'; // the symbol keeps a text of its own
    EXPECT_STREQ(s->s_name, "host.gensym.text");
    EXPECT_EQ(gensym("host.gensym.text"), s);
    // One character fewer, or a different case, must give another symbol: the whole text counts,
    // byte for byte.
    EXPECT_NE(gensym("host.gensym.tex"), s);
    EXPECT_NE(gensym("Host.gensym.text"), s);
    EXPECT_EQ(gensym_tr("host.gensym.text"), s);
    const char* raw = "untranslated";
    // The pointer is compared, not the text: str_tr hands back its argument itself.
    EXPECT_EQ(str_tr(raw), raw);
    EXPECT_STREQ(gensym("")->s_name, "");
}

// ---- Host memory ----------------------------------------------------------

TEST_F(Host, SysmemCountsLiveBlocks) {
    // Both counters cover the whole process, so the test works with differences from these
    // starting values.
    long live = qhost::sysmem_live();
    long calls_before = qhost::sysmem_allocations();
    void* a = sysmem_newptr(16);
    // A block of size 0 is a real block: not null, different from the other one, counted as live
    // and in need of a free.
    void* b = sysmem_newptr(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(qhost::sysmem_live(), live + 2);
    EXPECT_EQ(qhost::sysmem_allocations(), calls_before + 2);
    sysmem_freeptr(a);
    // Freeing null is accepted in standard mode and must not lower the count, so only the free of
    // a shows in the next check.
    sysmem_freeptr(nullptr);
    EXPECT_EQ(qhost::sysmem_live(), live + 1);
    sysmem_freeptr(b);
    EXPECT_EQ(qhost::sysmem_live(), live);
}

TEST_F(Host, SysmemFailAtRefusesExactlyTheNthAllocationOnce) {
    // The first allocation and one in the middle: with n = 3, the blocks 1, 2, 4 and 5 must
    // succeed.
    for (long n : {1L, 3L}) {
        SCOPED_TRACE(n);
        long live = qhost::sysmem_live();
        qhost::sysmem_fail_at(n);
        std::vector<void*> blocks;
        for (long i = 1; i <= 5; i++)
            blocks.push_back(sysmem_newptr(8));
        for (long i = 1; i <= 5; i++)
            EXPECT_EQ(blocks[i - 1] == nullptr, i == n) << "allocation " << i;
        // Five were asked for and one was refused, so four are live. The refused one must not be
        // counted.
        EXPECT_EQ(qhost::sysmem_live(), live + 4);
        // The list includes the null of the refused allocation; freeing it relies on standard
        // mode.
        for (void* p : blocks)
            sysmem_freeptr(p);
    }
    qhost::sysmem_fail_at(2);
    qhost::sysmem_fail_at(0); // turned off before it fires
    void* p = sysmem_newptr(8);
    void* q = sysmem_newptr(8);
    EXPECT_NE(p, nullptr);
    EXPECT_NE(q, nullptr);
    sysmem_freeptr(p);
    sysmem_freeptr(q);
}

// ---- Dictionaries ---------------------------------------------------------

TEST_F(Host, RetainedDictionaryIsCountedUntilReleased) {
    t_dictionary* d = qhost::dict_new();
    qhost::dict_set(d, gensym("k"), {L(1)});
    qhost::dict_register("host.refs", d);
    // The count covers only references taken by retain. The registration keeps the dictionary
    // alive without being counted, so a fresh one stands at 0, while an unknown name gives no
    // count at all.
    EXPECT_EQ(qhost::dict_refs("host.refs"), 0);
    EXPECT_FALSE(qhost::dict_refs("host.none").has_value());
    EXPECT_EQ(dictobj_findregistered_retain(gensym("host.none")), nullptr);

    t_dictionary* a = dictobj_findregistered_retain(gensym("host.refs"));
    t_dictionary* b = dictobj_findregistered_retain(gensym("host.refs"));
    EXPECT_EQ(a, d);
    EXPECT_EQ(b, d);
    EXPECT_EQ(object_classname(a), gensym("dictionary"));
    EXPECT_EQ(qhost::dict_refs("host.refs"), 2);
    EXPECT_EQ(dictobj_release(a), 0);
    EXPECT_EQ(qhost::dict_refs("host.refs"), 1);
    EXPECT_EQ(dictobj_release(b), 0);
    EXPECT_EQ(qhost::dict_refs("host.refs"), 0);
    // The registration keeps it alive.
    t_atom_long v = 0;
    // Fetched again after the count has gone back to 0: the same address and a readable value show
    // that the last release did not free it.
    t_dictionary* again = dictobj_findregistered_retain(gensym("host.refs"));
    ASSERT_EQ(again, d);
    EXPECT_EQ(dictionary_getlong(again, gensym("k"), &v), 0);
    EXPECT_EQ(v, 1);
    dictobj_release(again);
}

// A probe object held by a dictionary shows, through its destructor, when the
// dictionary frees what it owns.
TEST_F(Host, ReplacedDictionaryIsFreedOnceItsLastReferenceGoes) {
    t_class* c = make_class();
    // The probe is made with new_object and left out of the fixture's list, because the dictionary
    // becomes its owner and frees it.
    auto held_by = [&](const char* label) {
        t_object* probe = qhost::new_object(c, label, 0, nullptr);
        t_dictionary* d = qhost::dict_new();
        qhost::dict_set(d, gensym("probe"), {O(probe)});
        return std::pair{d, probe};
    };
    // Looks for a "free" entry with this probe's address. That is conclusive because all three
    // probes exist before the first is freed, so no address can have been reused.
    auto freed = [](t_object* probe) {
        for (const Call& call : calls)
            if (call.what == "free" && call.obj == probe)
                return true;
        return false;
    };
    auto [first, probe1] = held_by("p1");
    auto [second, probe2] = held_by("p2");
    auto [third, probe3] = held_by("p3");

    qhost::dict_register("host.replace", first);
    qhost::dict_register("host.replace", second);
    EXPECT_TRUE(freed(probe1)) << "an unreferenced replaced dictionary was kept";

    t_dictionary* held = dictobj_findregistered_retain(gensym("host.replace"));
    ASSERT_EQ(held, second);
    qhost::dict_register("host.replace", third);
    EXPECT_FALSE(freed(probe2)) << "a retained dictionary was freed";
    // The name now leads to the third dictionary, and its count starts on its own: 1 from this
    // retain, not 2, although the second is still held.
    EXPECT_EQ(dictobj_findregistered_retain(gensym("host.replace")), third);
    EXPECT_EQ(qhost::dict_refs("host.replace"), 1);
    dictobj_release(third);
    t_atom kept{};
    // Reads through the held reference after the replacement. The dictionary has lost its name but
    // must keep its contents until it is released.
    EXPECT_EQ(dictionary_getatom(held, gensym("probe"), &kept), 0);
    EXPECT_EQ(show(1, &kept), "O:" + qhost::class_name(c));
    // The last reference to a dictionary without a name, so this release frees it and the probe
    // inside. The third is still registered and goes only with the clearing below.
    dictobj_release(held);
    EXPECT_TRUE(freed(probe2));

    qhost::dict_clear_registry();
    EXPECT_TRUE(freed(probe3));
    EXPECT_FALSE(qhost::dict_refs("host.replace").has_value());
    EXPECT_EQ(dictobj_findregistered_retain(gensym("host.replace")), nullptr);
}

TEST_F(Host, ClearingTheRegistryKeepsRetainedDictionariesAlive) {
    t_dictionary* a = qhost::dict_new();
    qhost::dict_set(a, gensym("n"), {L(4)});
    qhost::dict_register("host.clear.a", a);
    qhost::dict_register("host.clear.b", qhost::dict_new());
    // Only "host.clear.a" is held when the registry is cleared. Both names must disappear, but
    // only the one without a reference may be freed.
    t_dictionary* held = dictobj_findregistered_retain(gensym("host.clear.a"));
    qhost::dict_clear_registry();
    EXPECT_FALSE(qhost::dict_refs("host.clear.a").has_value());
    EXPECT_FALSE(qhost::dict_refs("host.clear.b").has_value());
    t_atom_long n = 0;
    EXPECT_EQ(dictionary_getlong(held, gensym("n"), &n), 0);
    EXPECT_EQ(n, 4);
    // Since the registration is gone, this reference is the last one, and leaving out the release
    // would leak the dictionary.
    dictobj_release(held);
}

// dictionary_getatoms reads arrays only, of any length; the single-value
// getters read single values only, so that an array of one long is no long
// and a single long is no array.
TEST_F(Host, DictionaryGettersNeedTheirKindOfValue) {
    t_dictionary* d = qhost::dict_new();
    qhost::dict_set(d, gensym("long"), {L(5)});
    qhost::dict_set(d, gensym("float"), {F(2.5)});
    qhost::dict_set(d, gensym("sym"), {S("abc")});
    // dict_set picks the kind by the number of atoms: exactly one is stored as a single value, two
    // or none as an array. dict_set_array stores an array whatever the number, which is the only
    // way to get an array of one.
    qhost::dict_set(d, gensym("pair"), {L(1), L(2)});
    qhost::dict_set(d, gensym("empty"), {});
    qhost::dict_set_array(d, gensym("one"), {L(7)});
    qhost::dict_set_array(d, gensym("none"), {});
    qhost::dict_set(d, gensym("replaced"), {S("old")});
    qhost::dict_set(d, gensym("replaced"), {L(9)});
    // Setting a key again may change its kind as well as its value; these four lines go once in
    // each direction.
    qhost::dict_set(d, gensym("became array"), {L(4)});
    qhost::dict_set_array(d, gensym("became array"), {L(3)});
    qhost::dict_set_array(d, gensym("became single"), {L(4)});
    qhost::dict_set(d, gensym("became single"), {S("x")});
    qhost::dict_register("host.getters", d);

    struct Case {
        const char* key;
        const char* atoms;   // dictionary_getatoms; nullptr: refused
        const char* atom;    // dictionary_getatom
        const char* as_long; // dictionary_getlong as "L..."
        const char* as_float;
        const char* as_sym;
    };
    // The numeric getters are stricter than send: a long reads as a float (5 as 5), but a float
    // does not read as a long, so 2.5 is refused rather than truncated.
    const Case cases[] = {
        {"long", nullptr, "L5", "L5", "F5", nullptr},
        {"float", nullptr, "F2.5", nullptr, "F2.5", nullptr},
        {"sym", nullptr, "Sabc", nullptr, nullptr, "Sabc"},
        {"pair", "L1 L2", nullptr, nullptr, nullptr, nullptr},
        {"empty", "", nullptr, nullptr, nullptr, nullptr},
        {"one", "L7", nullptr, nullptr, nullptr, nullptr},
        {"none", "", nullptr, nullptr, nullptr, nullptr},
        {"replaced", nullptr, "L9", "L9", "F9", nullptr},
        {"became array", "L3", nullptr, nullptr, nullptr, nullptr},
        {"became single", nullptr, "Sx", nullptr, nullptr, "Sx"},
        {"missing", nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    t_dictionary* r = dictobj_findregistered_retain(gensym("host.getters"));
    ASSERT_NE(r, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        t_symbol* key = gensym(k.key);
        // Sentinels show that a refused read leaves the out-values alone.
        long argc = -1;
        t_atom* argv = nullptr;
        t_max_err err = dictionary_getatoms(r, key, &argc, &argv);
        // The expected text doubles as the expected result: a null entry means that the getter
        // must report an error.
        EXPECT_EQ(err == 0, k.atoms != nullptr);
        if (k.atoms)
            EXPECT_EQ(show(argc, argv), k.atoms);
        else
            EXPECT_EQ(argc, -1);

        t_atom one = S("sentinel");
        err = dictionary_getatom(r, key, &one);
        EXPECT_EQ(err == 0, k.atom != nullptr);
        EXPECT_EQ(show(1, &one), k.atom ? k.atom : "Ssentinel");

        t_atom_long v = -77;
        err = dictionary_getlong(r, key, &v);
        EXPECT_EQ(err == 0, k.as_long != nullptr);
        // The plain value is wrapped in an atom again so that it can be compared with the table's
        // text. After a refusal the sentinel -77 must still be there, hence "L-77".
        t_atom got = L(v);
        EXPECT_EQ(show(1, &got), k.as_long ? k.as_long : "L-77");

        double f = -77.0;
        err = dictionary_getfloat(r, key, &f);
        EXPECT_EQ(err == 0, k.as_float != nullptr);
        got = F(f);
        EXPECT_EQ(show(1, &got), k.as_float ? k.as_float : "F-77");

        t_symbol* s = gensym("sentinel");
        err = dictionary_getsym(r, key, &s);
        EXPECT_EQ(err == 0, k.as_sym != nullptr);
        atom_setsym(&got, s);
        EXPECT_EQ(show(1, &got), k.as_sym ? k.as_sym : "Ssentinel");
    }
    // Gives back only the reference taken above. The dictionary stays registered until TearDown
    // clears the registry.
    dictobj_release(r);
}

TEST_F(Host, NestedDictionariesAndAtomArraysAreReadable) {
    t_dictionary* inner = qhost::dict_new();
    qhost::dict_set(inner, gensym("time"), {L(250)});
    t_atomarray* deep = qhost::atomarray_new({L(3), L(4)});
    // Each O() hands the object over to its container: deep belongs to array, and array and inner
    // to d. None of them is released separately.
    t_atomarray* array = qhost::atomarray_new({L(1), F(2.5), O(deep)});
    t_dictionary* d = qhost::dict_new();
    qhost::dict_set(d, gensym("steps"), {O(inner), O(array)});
    qhost::dict_register("host.nested", d);

    t_dictionary* r = dictobj_findregistered_retain(gensym("host.nested"));
    ASSERT_NE(r, nullptr);
    long argc = 0;
    t_atom* argv = nullptr;
    ASSERT_EQ(dictionary_getatoms(r, gensym("steps"), &argc, &argv), 0);
    EXPECT_EQ(show(argc, argv), "O:dictionary O:atomarray");

    t_atom_long time = 0;
    // The object in the first atom is the nested dictionary itself, so the usual getters work on
    // it. Nothing is retained for it; it lives as long as the reference r to the outer one.
    EXPECT_EQ(dictionary_getlong(static_cast<t_dictionary*>(atom_getobj(&argv[0])), gensym("time"),
                                 &time),
              0);
    EXPECT_EQ(time, 250);

    long n = 0;
    t_atom* items = nullptr;
    auto* got = static_cast<t_atomarray*>(atom_getobj(&argv[1]));
    ASSERT_EQ(atomarray_getatoms(got, &n, &items), 0);
    EXPECT_EQ(show(n, items), "L1 F2.5 O:atomarray");
    // items is both the source of the nested array and the place for the answer. That works
    // because the object is taken out of items[2] before the call overwrites the pointer.
    ASSERT_EQ(atomarray_getatoms(static_cast<t_atomarray*>(atom_getobj(&items[2])), &n, &items), 0);
    EXPECT_EQ(show(n, items), "L3 L4");

    // Neither reads the other's kind of object.
    EXPECT_NE(atomarray_getatoms(reinterpret_cast<t_atomarray*>(r), &n, &items), 0);
    EXPECT_NE(dictionary_getlong(reinterpret_cast<t_dictionary*>(got), gensym("time"), &time), 0);
    dictobj_release(r);
    // The nested objects go with the dictionary; the sanitizer build checks
    // that nothing is left behind.
}

TEST_F(Host, ReplacingAKeyFreesTheObjectsItHeld) {
    t_class* c = make_class();
    t_object* probe = qhost::new_object(c, "held", 0, nullptr);
    ASSERT_NE(probe, nullptr);
    t_dictionary* d = qhost::dict_new();
    qhost::dict_set(d, gensym("k"), {L(1), O(probe)});
    calls.clear();
    // The new value holds no object, so the probe has lost its owner and must be freed now,
    // exactly once, not when the dictionary itself goes.
    qhost::dict_set(d, gensym("k"), {L(2)});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "free");
    EXPECT_EQ(calls[0].obj, probe);
    dictobj_release(d); // the caller's reference of an unregistered dictionary
}

// ---- Threads --------------------------------------------------------------

constexpr int thread_count = 8;
// Rounds per thread: with eight threads the loops below make 1600 passes in all.
constexpr int rounds = 200;

// Many threads look up symbols and set queue elements while the main thread
// runs the queue: every symbol is the one for its text, and every element's
// last run, on the main thread, sees all that its thread did.
TEST_F(Host, QueueElementsSetFromManyThreadsRunOnTheMainThread) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    outputs.clear();
    // Each element gets the address of its own Producer, so these must not move. The vector is
    // created at full size and does not grow; the atomic member could not be moved anyway.
    struct Producer {
        Probe* x;
        int index;
        std::atomic<int> done{0};
        t_qelem* element = nullptr;
    };
    std::vector<Producer> producers(thread_count);
    // Captures nothing, so it can become a plain function pointer for the queue. It sends the
    // thread's index and how far that thread had got, for instance "L3 L57".
    auto report = [](Producer* p) {
        EXPECT_TRUE(qhost::on_main_thread());
        t_atom atoms[2] = {L(p->index), L(p->done.load())};
        outlet_anything(p->x->main_outlet, gensym("m"), 2, atoms);
    };
    for (int t = 0; t < thread_count; t++) {
        producers[t].x = x;
        producers[t].index = t;
        // All elements are created before the first thread starts, so the threads only read these
        // pointers.
        producers[t].element = qelem_new(
            &producers[t], reinterpret_cast<t_method>(+static_cast<void (*)(Producer*)>(report)));
        ASSERT_NE(producers[t].element, nullptr);
    }
    // One inner vector per thread, created beforehand. Each thread appends only to its own, so no
    // lock is needed, and the main thread reads them after the join.
    std::vector<std::vector<t_symbol*>> symbols(thread_count);
    std::atomic<int> running{thread_count};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; t++) {
        threads.emplace_back([t, &symbols, &producers, &running] {
            for (int i = 0; i < rounds; i++) {
                std::string own = "host.thread." + std::to_string(t) + "." + std::to_string(i);
                std::string shared = "host.shared." + std::to_string(i);
                symbols[t].push_back(gensym(own.c_str()));
                symbols[t].push_back(gensym(shared.c_str()));
                // Counted before the element is set. In the other order a run could fall between
                // the two steps, and the last run could report one round too few.
                producers[t].done.fetch_add(1);
                qelem_set(producers[t].element);
                // Called off the main thread, run_queue must do nothing and return 0; the report
                // function would otherwise fail its own main-thread check.
                EXPECT_EQ(qhost::run_queue(), 0) << "ran the queue off the main thread";
            }
            // The last thing a thread does, so the main thread's loop ends only when every thread
            // has made its final set.
            running.fetch_sub(1);
        });
    }
    while (running.load() > 0)
        qhost::run_queue();
    for (std::thread& th : threads)
        th.join();
    // Picks up the elements set after the loop's last pass. The threads have been joined, so
    // nothing can be added behind it and the queue must end up empty.
    qhost::run_queue();
    EXPECT_EQ(qhost::queue_pending(), 0);

    for (int t = 0; t < thread_count; t++) {
        // Two symbols per round: even positions hold the thread's own text, odd ones the text
        // shared by all threads. For the shared ones, each thread must have got the same pointer.
        ASSERT_EQ(symbols[t].size(), static_cast<std::size_t>(2 * rounds));
        for (int i = 0; i < rounds; i++) {
            std::string own = "host.thread." + std::to_string(t) + "." + std::to_string(i);
            std::string shared = "host.shared." + std::to_string(i);
            ASSERT_EQ(symbols[t][2 * i], gensym(own.c_str()));
            ASSERT_STREQ(symbols[t][2 * i]->s_name, own.c_str());
            ASSERT_EQ(symbols[t][2 * i + 1], gensym(shared.c_str()));
        }
    }
    std::vector<std::string> last(thread_count);
    for (const Output& out : outputs) {
        ASSERT_EQ(out.selector, gensym("m"));
        // Skips the leading 'L', so that reading stops at the space and yields the thread index:
        // "L3 L57" gives 3.
        std::istringstream in(out.atoms.substr(1));
        int t = 0;
        in >> t;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, thread_count);
        // Later outputs overwrite earlier ones, so what remains is the last run of each element,
        // which must report all 200 rounds.
        last[t] = out.atoms;
    }
    for (int t = 0; t < thread_count; t++) {
        EXPECT_EQ(last[t], "L" + std::to_string(t) + " L" + std::to_string(rounds));
        qelem_free(producers[t].element);
    }
    // An upper limit, not an exact number: sets made while an element is already waiting are
    // merged into one run, so how many runs happen depends on the timing.
    EXPECT_LE(outputs.size(), static_cast<std::size_t>(thread_count * rounds));
}

// Elements run in the order they were first set, once however often they were
// set, only when the main thread runs the queue, and never once unset or
// freed.
TEST_F(Host, QueueElementsRunOnceInTheOrderSetUntilUnsetOrFreed) {
    // Static because the run function has to be a plain function pointer and cannot capture a
    // local. It is cleared in case the test runs more than once in a process.
    static std::vector<int> ran;
    ran.clear();
    auto run = [](int* id) { ran.push_back(*id); };
    auto fn = reinterpret_cast<t_method>(+static_cast<void (*)(int*)>(run));
    int ids[4] = {0, 1, 2, 3};
    t_qelem* e[4];
    for (int i = 0; i < 4; i++)
        e[i] = qelem_new(&ids[i], fn);
    // An element without a function is refused on creation, so the queue never has to deal with
    // one.
    EXPECT_EQ(qelem_new(&ids[0], nullptr), nullptr);

    qelem_set(e[2]);
    // Set from another thread but joined at once, so its place in the order is certain: the queue
    // now holds 2, then 0.
    std::thread([&] { qelem_set(e[0]); }).join();
    qelem_set(e[2]);
    qelem_set(e[1]);
    qelem_set(e[3]);
    EXPECT_TRUE(ran.empty()) << "an element ran before the host ran its queue";
    // Five sets were made but only four elements wait: the second set of element 2 neither adds a
    // run nor moves it from its first place.
    EXPECT_EQ(qhost::queue_pending(), 4);
    qelem_unset(e[1]);
    qelem_free(e[3]);
    // Element 1 was unset and element 3 freed while waiting, which leaves 2 and 0, in that order.
    EXPECT_EQ(qhost::run_queue(), 2);
    EXPECT_EQ(ran, (std::vector<int>{2, 0}));
    EXPECT_EQ(qhost::run_queue(), 0);
    // Set again after its run, it runs again.
    qelem_set(e[0]);
    EXPECT_EQ(qhost::run_queue(), 1);
    EXPECT_EQ(ran, (std::vector<int>{2, 0, 0}));
    // Stops at three because the fourth element has already been freed above.
    for (int i = 0; i < 3; i++)
        qelem_free(e[i]);
}

// An outlet call and a post from another thread are counted (in a child
// process, so that the count this test process checks at its end stays 0).
TEST(HostThreads, OutputOffTheMainThreadIsCounted) {
    // In this style the child process starts the test program anew and runs only this test, rather
    // than continuing from a fork, which matters in a program that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_TRUE(qhost::on_main_thread());
    // The child's exit code carries the result: 0 only if the count was 0 before and 2 after the
    // outlet call and the post on the other thread. The later outlet call on the main thread must
    // not be counted.
    EXPECT_EXIT(
        {
            t_class* c = class_new("probe.offthread", probe_new, M(probe_free), sizeof(Probe),
                                   nullptr, A_GIMME, 0);
            class_register(gensym("box"), c);
            auto* x = reinterpret_cast<Probe*>(qhost::new_object(c, "x", 0, nullptr));
            const long before = qhost::off_main_thread_outputs();
            std::thread([x] {
                // The thread is joined before the count is read, so both outputs are certain to be
                // in it.
                outlet_anything(x->main_outlet, gensym("m"), 0, nullptr);
                object_error(&x->ob, "from elsewhere");
            }).join();
            outlet_anything(x->main_outlet, gensym("m"), 0, nullptr);
            std::exit(before == 0 && qhost::off_main_thread_outputs() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Host, DictionaryReferencesAndMemoryFaultsHoldUnderConcurrentUse) {
    qhost::dict_register("host.concurrent", qhost::dict_new());
    // Taken after the dictionary is registered, so whatever the threads allocate must be gone
    // again when they have finished.
    long live = qhost::sysmem_live();
    // One allocation among all the threads' is refused.
    qhost::sysmem_fail_at(thread_count * rounds / 2);
    // One slot per thread, so the threads write without a lock. Which of them meets the refusal is
    // left open: the failure is set for allocation 800 of 1600, and only the sum is checked.
    std::vector<int> refused(thread_count, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; t++) {
        threads.emplace_back([t, &refused] {
            for (int i = 0; i < rounds; i++) {
                t_dictionary* d = dictobj_findregistered_retain(gensym("host.concurrent"));
                void* p = sysmem_newptr(32);
                if (!p)
                    refused[t]++;
                // p may be the refused null here, which standard mode accepts.
                sysmem_freeptr(p);
                if (d)
                    dictobj_release(d);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    int total_refused = 0;
    for (int n : refused)
        total_refused += n;
    // Exactly one: 0 would mean that the counter missed its mark under concurrent use, and more
    // that several threads saw the same failure.
    EXPECT_EQ(total_refused, 1);
    EXPECT_EQ(qhost::sysmem_live(), live);
    // Each thread released what it retained, 1600 times in all, so any lost update of the count
    // would leave a value other than 0.
    EXPECT_EQ(qhost::dict_refs("host.concurrent"), 0);
}

} // namespace
