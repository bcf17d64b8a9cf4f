// The host layer's classes and how it hands a message to their methods.

#include <cstdio>
#include <vector>

#include "host_test_support.h"

namespace hosttest {

// ---- Classes --------------------------------------------------------------

TEST_F(Host, ClassIsFoundByNameAndListsItsMethodsInRegistrationOrder) {
    t_class* c = make_class();
    std::string name = qhost::class_name(c);
    EXPECT_EQ(qhost::find_class(name), c);

    // Registering a message again replaces it in place.
    EXPECT_EQ(class_addmethod(c, M(on_bang), "number", 0), MAX_ERR_NONE);
    // The list is read after "number" was registered a second time, so five entries mean that no
    // sixth was added.
    std::vector<qhost::MethodInfo> methods = qhost::class_methods(c);
    ASSERT_EQ(methods.size(), 5u);
    struct Expected {
        const char* name;
        std::vector<short> types;
        t_method fn;
    };
    // Replacing changes the argument types as well as the function: "number" now takes no
    // arguments and calls on_bang, yet keeps the second place. The 0 that ends the types in
    // class_addmethod is not listed.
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
    EXPECT_EQ(object_classname(x), gensym(name.c_str()));
}

TEST_F(Host, OnlyClassesRegisteredInTheBoxNamespaceAreFound) {
    // One class is never registered, the other only in the namespace "nobox". Neither may be found
    // by name.
    t_class* unregistered =
        class_new("host.unregistered", probe_new, nullptr, sizeof(Probe), nullptr, A_GIMME, 0);
    t_class* elsewhere =
        class_new("host.elsewhere", probe_new, nullptr, sizeof(Probe), nullptr, A_GIMME, 0);
    class_register(gensym("nobox"), elsewhere);
    EXPECT_EQ(qhost::find_class("host.unregistered"), nullptr);
    EXPECT_EQ(qhost::find_class("host.elsewhere"), nullptr);
    // The name belongs to the class itself, so it can be read without any registration.
    EXPECT_EQ(qhost::class_name(unregistered), "host.unregistered");
}

TEST_F(Host, MessageWithAnArgumentListTheHostCannotCallIsRefused) {
    t_class* c = make_class();
    // Two A_LONG arguments are a signature that the host has no call for. It is refused at
    // registration, before a send could call the function with the wrong arguments.
    EXPECT_NE(class_addmethod(c, M(on_number), "pair", A_LONG, A_LONG, 0), MAX_ERR_NONE);
    // The refusal must leave no entry behind, or a later send would find the method.
    for (const qhost::MethodInfo& m : qhost::class_methods(c))
        EXPECT_NE(m.name, "pair");
    ASSERT_EQ(posts.size(), 1u);
    // Only the quoted message name is looked for, so the rest of the wording can change without
    // breaking the test.
    EXPECT_NE(posts[0].text.find("\"pair\""), std::string::npos) << posts[0].text;
}

// ---- Sending messages -----------------------------------------------------

struct SendCase {
    const char* name;
    const char* selector;
    std::vector<t_atom> atoms;
    SendResult result;
    const char* received; // what the method got; nullptr: not called
};

TEST_F(Host, SendConvertsTheAtomsToTheMethodsArgument) {
    // Only the first atom matters to a method with one typed argument. Numbers convert both ways,
    // with floats cut toward zero (-2.9 gives -2), but a symbol is never read as a number: the
    // symbol "7" is refused. An empty string under received means a call without atoms, and
    // nullptr means no call.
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
        // The records add up over the sends, so they are emptied for each case to let the
        // single-call check hold.
        calls.clear();
        EXPECT_EQ(
            qhost::send(&x->ob, k.selector, static_cast<long>(k.atoms.size()), k.atoms.data()),
            k.result);
        // A refused message must not reach any method, so an error result alone is not enough.
        if (!k.received) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        // Each method used here records the name of its own message, so this comparison shows that
        // the right one was chosen.
        EXPECT_EQ(calls[0].what, k.selector);
        EXPECT_EQ(calls[0].obj, &x->ob);
        EXPECT_EQ(calls[0].atoms, k.received);
    }
}

TEST_F(Host, SendGivesAListMethodTheSelectorAndTheAtomsAsGiven) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // An empty list is a valid call, unlike a missing argument of a typed method. "@b" is passed
    // on as an ordinary symbol and is not taken for an attribute.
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
        // The longest name, m199, needs five bytes with its end. The buffer is overwritten on
        // every pass, so finding m0 and m100 later also shows that the class does not depend on
        // the caller's text.
        char name[8];
        std::snprintf(name, sizeof name, "m%d", i);
        class_addmethod(c, M(on_list), name, A_GIMME, 0);
    }
    class_addmethod(c, M(on_number), "m199", A_LONG, 0); // replaces the list method
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // The long comes first so that the same two atoms suit every case: on_number and the attribute
    // take the 4, the list methods take both.
    std::vector<t_atom> atoms = {L(4), S("b")};
    struct Case {
        const char* selector;
        SendResult result;
        const char* what; // the call recorded, or NULL
    };
    // "value" is accepted without a recorded call, because the default setter writes the field and
    // no method runs. m200 is one past the last name registered and must not be understood.
    const Case cases[] = {
        {"bang", SendResult::ok, "bang"},   {"m0", SendResult::ok, "list"},
        {"m100", SendResult::ok, "list"},   {"m199", SendResult::ok, "number"},
        {"value", SendResult::ok, nullptr}, {"m200", SendResult::not_understood, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.selector);
        // Each selector is sent once as a symbol and once as text, and both ways must give the
        // same result and reach the same method.
        for (bool by_symbol : {true, false}) {
            calls.clear();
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
    EXPECT_EQ(x->number, 4) << "the attribute was not set";
    // A list method is handed the caller's atoms themselves.
    calls.clear();
    qhost::send(&x->ob, gensym("m0"), 2, atoms.data());
    ASSERT_EQ(calls.size(), 1u);
    // on_list serves all the m names and records "list" for each of them, so only the selector
    // tells which message was sent.
    EXPECT_EQ(calls[0].selector, gensym("m0"));
    EXPECT_EQ(calls[0].argv, atoms.data());
}

TEST_F(Host, SendOfAnAttributeNameSetsTheAttributeThroughItsSetter) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // The default setter of a long takes the first atom and ignores the rest, so 7 is stored and
    // not 8.
    std::vector<t_atom> seven = {L(7), L(8)};
    EXPECT_EQ(qhost::send(&x->ob, "value", 2, seven.data()), SendResult::ok);
    EXPECT_EQ(x->number, 7);
    // A float is cut toward zero on its way into the long field: -3.9 gives -3, not -4.
    std::vector<t_atom> real = {F(-3.9)};
    EXPECT_EQ(qhost::send(&x->ob, "value", 1, real.data()), SendResult::ok);
    EXPECT_EQ(x->number, -3);
    // The result is ok even though nothing is written, so the caller cannot tell an empty list
    // from a real change.
    EXPECT_EQ(qhost::send(&x->ob, "value", 0, nullptr), SendResult::ok);
    EXPECT_EQ(x->number, -3) << "an empty list changed the field";

    // The installed setter runs for an empty list too, with the attribute.
    t_object* attr = class_attr_get(c, gensym("custom"));
    ASSERT_NE(attr, nullptr);
    calls.clear();
    // Two sends, one without atoms and one with two, must give two records: an installed setter
    // decides by itself what an empty list means, and it gets all the atoms, not just the first.
    EXPECT_EQ(qhost::send(&x->ob, "custom", 0, nullptr), SendResult::ok);
    EXPECT_EQ(qhost::send(&x->ob, "custom", 2, seven.data()), SendResult::ok);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "set");
    EXPECT_EQ(calls[0].obj, &x->ob);
    // The setter gets the same attribute object that class_attr_get returns, so one function can
    // serve several attributes and tell them apart.
    EXPECT_EQ(calls[0].attr, attr);
    EXPECT_EQ(calls[0].atoms, "");
    EXPECT_EQ(calls[1].atoms, "L7 L8");
    // The installed setter leaves the field alone in this test, so a 7 here could come only from
    // the default one.
    EXPECT_EQ(x->custom, 0) << "the default setter ran besides the installed one";
}

} // namespace hosttest
