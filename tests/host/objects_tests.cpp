// Objects of the host layer: made, labelled, freed, posting, and their
// outlets.

#include <string>
#include <vector>

#include "host_test_support.h"

namespace hosttest {

// ---- Objects --------------------------------------------------------------

TEST_F(Host, NewObjectCallsTheConstructorWithItsArgumentsAndAttachesTheLabel) {
    t_class* c = make_class();
    std::vector<t_atom> args = {L(7), F(1.5), S("x")};
    t_object* obj = qhost::new_object(c, "motor1", 3, args.data());
    ASSERT_NE(obj, nullptr);
    objects.push_back(obj);

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "new");
    // Symbols are compared by pointer, which works because gensym returns the same symbol for
    // equal text.
    EXPECT_EQ(calls[0].selector, gensym(qhost::class_name(c).c_str()));
    EXPECT_EQ(calls[0].atoms, "L7 F1.5 Sx");
    EXPECT_EQ(show(args), "L7 F1.5 Sx") << "the caller's atoms changed";
    EXPECT_EQ(qhost::object_label(obj), "motor1");
    // A post made during construction is already attributed to the label.
    ASSERT_EQ(posts.size(), 1u);
    // The post was recorded with the object itself, so the object must be known to the host while
    // its constructor is still running.
    EXPECT_EQ(posts[0].obj, obj);
    EXPECT_EQ(qhost::object_label(posts[0].obj), "motor1");
    EXPECT_EQ(posts[0].text, "constructing");
}

TEST_F(Host, NewObjectIsNullWhenTheConstructorReturnsNothing) {
    t_class* c = make_class();
    // The constructor still runs and records its "new" call, which shows that the null result
    // comes from its refusal and not from a skipped call.
    ctor_refuses = true;
    EXPECT_EQ(make(c), nullptr);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].what, "new");
}

TEST_F(Host, ObjectsMadeOutsideNewObjectHaveNoLabel) {
    t_class* c = make_class();
    // Allocating directly bypasses new_object, the step that attaches a label, so the label reads
    // as an empty string.
    auto* x = static_cast<Probe*>(object_alloc(c));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(object_classname(x), gensym(qhost::class_name(c).c_str()));
    EXPECT_EQ(x->number, 0) << "the record is not zero-filled";
    EXPECT_EQ(qhost::object_label(&x->ob), "");
    object_free(x);
}

TEST_F(Host, ObjectFreeRunsTheDestructorWhileTheOutletsStillWork) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // Drops the record of the construction, so the count below covers only what freeing causes.
    calls.clear();
    free_now(x);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "free");
    // Only the address is compared here; the freed record is not read.
    EXPECT_EQ(calls[0].obj, &x->ob);
    // The "bye" message is sent while the object is being freed, so its outlets must outlast the
    // destructor.
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].selector, gensym("bye"));
    EXPECT_EQ(outputs[0].outlet, 0);
}

TEST_F(Host, ObjectAllocFailNextRefusesExactlyTheNextAllocation) {
    t_class* c = make_class();
    qhost::object_alloc_fail_next();
    EXPECT_EQ(make(c), nullptr);
    ASSERT_EQ(calls.size(), 1u);
    // The constructor did run and recorded the null it got from object_alloc, unlike a refusal
    // where the allocation succeeds.
    EXPECT_EQ(calls[0].obj, nullptr) << "object_alloc did not return NULL";
    // Nothing is reset in between, so this success shows that the failure applies once.
    EXPECT_NE(make(c), nullptr);
}

TEST_F(Host, ObjectErrorPostsTheWholeFormattedText) {
    // Long enough to expose a formatter that cuts its text at a small fixed buffer.
    std::string long_text(1000, 'x');
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    posts.clear();
    object_error(&x->ob, "%s: %ld%% of %s", "setLED", 50L, long_text.c_str());
    // A null object and an empty text must still produce a post.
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
    // At this point main is outlet 0 and err is outlet 1, so err was created before main.
    outlet_anything(x->main_outlet, gensym("main"), 3, atoms.data());
    outlet_anything(x->error_outlet, gensym("err"), 0, nullptr);
    // A third outlet moves the earlier two one place to the right.
    void* third = outlet_new(x, nullptr);
    outlet_anything(third, gensym("third"), 1, atoms.data());
    outlet_anything(x->main_outlet, gensym("main"), 0, nullptr);
    outlet_anything(x->error_outlet, gensym("err"), 0, nullptr);

    struct Expected {
        int outlet;
        const char* selector;
        const char* atoms;
    };
    // The index is worked out when a message is sent: main goes out as 0 before the third outlet
    // exists and as 1 afterwards, through the same pointer, while the earlier records keep their
    // old numbers.
    const Expected expected[] = {{0, "main", "L1 F-2.5 Sthree"},
                                 {1, "err", ""},
                                 {0, "third", "L1"},
                                 {1, "main", ""},
                                 {2, "err", ""}};
    // Must stop the test on a mismatch, because the loop indexes expected by the size of outputs.
    ASSERT_EQ(outputs.size(), std::size(expected));
    for (std::size_t i = 0; i < outputs.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outputs[i].obj, &x->ob);
        EXPECT_EQ(outputs[i].outlet, expected[i].outlet);
        EXPECT_EQ(outputs[i].selector, gensym(expected[i].selector));
        EXPECT_EQ(outputs[i].atoms, expected[i].atoms);
    }
}

} // namespace hosttest
