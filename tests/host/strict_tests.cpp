// The host's strict mode: object memory the host does not initialise, the
// element rule of the real host, and the notes of calls that rely on what it
// leaves open. Each test sets the mode it needs and puts back the one the
// program runs in (QUORBIT_HOST).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host_control.h"
#include "test_main.h"

namespace {

using qhost::HostMode;

struct Record {
    t_object ob;
    void* pointer;
    long value;
    unsigned char bytes[13];
};

void* record_new(t_symbol*, long, t_atom*) {
    return nullptr; // the tests allocate records themselves
}

// The class of the records, registered once.
t_class* record_class() {
    static t_class* const c = class_new("strict.record", reinterpret_cast<t_newmethod>(record_new),
                                        nullptr, sizeof(Record), nullptr, A_GIMME, 0);
    return c;
}

// Runs the test in the mode given, with the notes collected; puts the
// program's mode and hook back after it.
class Mode {
public:
    explicit Mode(HostMode mode) : before_(qhost::host_mode()) {
        qhost::set_host_mode(mode);
        qhost::set_strict_hook([this](t_object* obj, const char* text) {
            notes.push_back((obj ? "obj: " : "") + std::string(text));
        });
    }
    ~Mode() {
        qhost::set_strict_hook(nullptr);
        qhost::set_host_mode(before_);
        qtest::allow_strict_notes(static_cast<long>(notes.size()));
    }
    std::vector<std::string> notes;

private:
    HostMode before_;
};

TEST(StrictHost, ObjectMemoryBeyondTheHeaderIsFilledOnlyInStrictMode) {
    for (HostMode mode : {HostMode::standard, HostMode::strict}) {
        Mode in(mode);
        auto* x = static_cast<Record*>(object_alloc(record_class()));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(object_classname(x)->s_name, std::string("strict.record"));
        const auto* bytes = reinterpret_cast<const unsigned char*>(x);
        for (std::size_t i = sizeof(t_object); i < sizeof(Record); i++) {
            if (mode == HostMode::strict)
                ASSERT_NE(bytes[i], 0) << "byte " << i;
            else
                ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
        EXPECT_EQ(object_free(x), MAX_ERR_NONE);
        EXPECT_TRUE(in.notes.empty());
    }
}

// An element whose function sets it again a number of times, from within
// the function or from the queue-return hook (the window in which a library
// thread's set can arrive on the real host).
struct Rearming {
    t_qelem* element = nullptr;
    int runs = 0;
    int sets_in_run = 0;
    int sets_in_hook = 0;
};

void rearming_run(Rearming* r) {
    r->runs++;
    if (r->sets_in_run > 0) {
        r->sets_in_run--;
        qelem_set(r->element);
    }
}

TEST(StrictHost, AnElementSetDuringItsOwnRunIsUnsetOnlyInStrictMode) {
    struct Case {
        HostMode mode;
        int sets_in_run;
        int sets_in_hook;
        int runs; // run_queue's runs of the element
    };
    const Case cases[] = {
        {HostMode::standard, 0, 0, 1}, {HostMode::standard, 2, 0, 3}, {HostMode::standard, 0, 2, 3},
        {HostMode::strict, 0, 0, 1},   {HostMode::strict, 2, 0, 1},   {HostMode::strict, 0, 2, 1},
    };
    for (const Case& t : cases) {
        Mode in(t.mode);
        Rearming r;
        r.sets_in_run = t.sets_in_run;
        r.sets_in_hook = t.sets_in_hook;
        r.element = qelem_new(&r, reinterpret_cast<t_method>(rearming_run));
        ASSERT_NE(r.element, nullptr);
        std::vector<t_qelem*> returned;
        qhost::set_queue_return_hook([&](t_qelem* e) {
            returned.push_back(e);
            if (r.sets_in_hook > 0) {
                r.sets_in_hook--;
                qelem_set(r.element);
            }
        });
        qelem_set(r.element);
        EXPECT_EQ(qhost::run_queue(), t.runs) << t.sets_in_run << " " << t.sets_in_hook;
        EXPECT_EQ(r.runs, t.runs);
        EXPECT_EQ(returned, std::vector<t_qelem*>(static_cast<std::size_t>(t.runs), r.element));
        EXPECT_EQ(qhost::queue_pending(), 0);
        // A set after the run has returned is kept in either mode.
        qelem_set(r.element);
        EXPECT_EQ(qhost::queue_pending(), 1);
        qhost::set_queue_return_hook(nullptr);
        EXPECT_EQ(qhost::run_queue(), 1);
        qelem_free(r.element);
        EXPECT_TRUE(in.notes.empty());
    }
}

// An element that frees itself in its own run: nothing after the run
// reaches it (AddressSanitizer sees any use), the hook included.
struct SelfFreeing {
    t_qelem* element;
};

void self_freeing_run(SelfFreeing* s) {
    qelem_free(s->element);
}

TEST(StrictHost, AnElementFreedInItsOwnRunIsNotReachedAfterIt) {
    for (HostMode mode : {HostMode::standard, HostMode::strict}) {
        Mode in(mode);
        SelfFreeing s{};
        s.element = qelem_new(&s, reinterpret_cast<t_method>(self_freeing_run));
        int hook_calls = 0;
        qhost::set_queue_return_hook([&](t_qelem*) { hook_calls++; });
        qelem_set(s.element);
        EXPECT_EQ(qhost::run_queue(), 1);
        EXPECT_EQ(hook_calls, 0);
        qhost::set_queue_return_hook(nullptr);
    }
}

TEST(StrictHost, FreeingANullPointerIsNotedInStrictModeOnly) {
    for (HostMode mode : {HostMode::standard, HostMode::strict}) {
        Mode in(mode);
        const long before = qhost::strict_notes();
        sysmem_freeptr(nullptr);
        void* block = sysmem_newptr(8);
        sysmem_freeptr(block);
        if (mode == HostMode::strict)
            EXPECT_EQ(in.notes, std::vector<std::string>{"sysmem_freeptr of a null pointer"});
        else
            EXPECT_TRUE(in.notes.empty());
        EXPECT_EQ(qhost::strict_notes() - before, static_cast<long>(in.notes.size()));
    }
}

TEST(StrictHost, PostsWithADirectiveTheRealHostDoesNotFormatAreNoted) {
    // Each post with arguments of the directive's own type: the host formats
    // them all; strict mode notes the first directive the real host lacks.
    struct Case {
        void (*post)(t_object* x);
        const char* note; // NULL: none
    };
    const Case cases[] = {
        {[](t_object* x) { object_error(x, "plain text"); }, nullptr},
        {[](t_object* x) {
             object_error(x, "%d %ld %lld %s %x %f %g", 1, 2L, 3LL, "s", 4u, 5.0, 6.0);
         },
         nullptr},
        {[](t_object* x) {
             object_error(x, "100%% done: 0x%02x %-8s %5.2f %.3g %+d", 1u, "s", 2.0, 3.0, 4);
         },
         nullptr},
        {[](t_object* x) { object_error(x, "%zu bytes", sizeof(Record)); }, "%zu"},
        {[](t_object* x) { object_error(x, "%s then %lu", "s", 1UL); }, "%lu"},
        {[](t_object* x) { object_error(x, "%u", 1u); }, "%u"},
        {[](t_object* x) { object_error(x, "%p", static_cast<void*>(x)); }, "%p"},
        {[](t_object* x) { object_error(x, "%c", 'c'); }, "%c"},
        {[](t_object* x) { object_error(x, "%hd", static_cast<short>(1)); }, "%hd"},
        {[](t_object* x) { object_error(x, "%e", 1.0); }, "%e"},
        {[](t_object* x) { object_error(x, "%lld then %08zx", 1LL, sizeof(Record)); }, "%08zx"},
    };
    for (HostMode mode : {HostMode::standard, HostMode::strict}) {
        Mode in(mode);
        auto* x = static_cast<t_object*>(object_alloc(record_class()));
        ASSERT_NE(x, nullptr);
        std::vector<std::string> expected;
        for (const Case& t : cases) {
            t.post(x);
            if (t.note && mode == HostMode::strict)
                expected.push_back(std::string("obj: object_error format directive ") + t.note);
        }
        EXPECT_EQ(in.notes, expected);
        object_free(x);
    }
}

} // namespace
