// Dictionaries: the registry, references, the values they hold and what
// they free.

#include <string>
#include <vector>

#include "host_test_support.h"

namespace hosttest {

// ---- Dictionaries ---------------------------------------------------------

TEST_F(Host, RetainedDictionaryIsCountedUntilReleased) {
    t_dictionary* d = qhost::dict_new();
    qhost::dict_set(d, gensym("k"), {L(1)});
    qhost::dict_register("host.refs", d);
    // The count covers the references taken by lookups, not the registry's own hold, so it is 0
    // right after registration. A name that is not registered has no count at all, which differs
    // from 0.
    EXPECT_EQ(qhost::dict_refs("host.refs"), 0);
    EXPECT_FALSE(qhost::dict_refs("host.none").has_value());
    EXPECT_EQ(dictobj_findregistered_retain(gensym("host.none")), nullptr);

    t_dictionary* a = dictobj_findregistered_retain(gensym("host.refs"));
    t_dictionary* b = dictobj_findregistered_retain(gensym("host.refs"));
    // Both lookups return the registered object itself, not a copy, so each one needs a release of
    // its own: the count goes from 2 to 1 to 0.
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
    // Makes a dictionary that owns one new probe and returns both. The probe pointer is kept only
    // to be compared later, since the dictionary frees the object.
    auto held_by = [&](const char* label) {
        t_object* probe = qhost::new_object(c, label, 0, nullptr);
        t_dictionary* d = qhost::dict_new();
        qhost::dict_set(d, gensym("probe"), {O(probe)});
        return std::pair{d, probe};
    };
    // Looks for a "free" record of this very probe, so other entries in calls do not matter.
    auto freed = [](t_object* probe) {
        for (const Call& call : calls)
            if (call.what == "free" && call.obj == probe)
                return true;
        return false;
    };
    // All three probes are made before the first dictionary is freed, so no later probe can get
    // the address of a freed one and be mistaken for it.
    auto [first, probe1] = held_by("p1");
    auto [second, probe2] = held_by("p2");
    auto [third, probe3] = held_by("p3");

    // The second registration takes over the name. Nobody retained the first dictionary, so it is
    // freed at once, and its probe with it.
    qhost::dict_register("host.replace", first);
    qhost::dict_register("host.replace", second);
    EXPECT_TRUE(freed(probe1)) << "an unreferenced replaced dictionary was kept";

    // This reference is what separates the second dictionary from the first: when it is replaced
    // in its turn, it must live on until the release below.
    t_dictionary* held = dictobj_findregistered_retain(gensym("host.replace"));
    ASSERT_EQ(held, second);
    qhost::dict_register("host.replace", third);
    EXPECT_FALSE(freed(probe2)) << "a retained dictionary was freed";
    EXPECT_EQ(dictobj_findregistered_retain(gensym("host.replace")), third);
    // The count belongs to the dictionary now under the name. It is 1 for the lookup just made,
    // and the reference still held on the replaced one is not included.
    EXPECT_EQ(qhost::dict_refs("host.replace"), 1);
    dictobj_release(third);
    t_atom kept{};
    // The replaced dictionary can no longer be found by name, but it must still be readable
    // through the pointer, with its probe alive.
    EXPECT_EQ(dictionary_getatom(held, gensym("probe"), &kept), 0);
    EXPECT_EQ(show(1, &kept), "O:" + qhost::class_name(c));
    // This is the last reference, and the registry has already let go, so the dictionary and its
    // probe are freed here.
    dictobj_release(held);
    EXPECT_TRUE(freed(probe2));

    // The third dictionary was released above, so only the registration still holds it, and
    // clearing the registry frees it.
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
    t_dictionary* held = dictobj_findregistered_retain(gensym("host.clear.a"));
    qhost::dict_clear_registry();
    // Clearing removes the names at once, even that of the retained dictionary: a name without a
    // count does not mean that the object is gone.
    EXPECT_FALSE(qhost::dict_refs("host.clear.a").has_value());
    EXPECT_FALSE(qhost::dict_refs("host.clear.b").has_value());
    t_atom_long n = 0;
    EXPECT_EQ(dictionary_getlong(held, gensym("n"), &n), 0);
    EXPECT_EQ(n, 4);
    dictobj_release(held);
}

// Each of many keys finds its own value, before and after every other key is
// set again, and a key set again is not doubled.
TEST_F(Host, EveryKeyOfALargeDictionaryFindsItsOwnValue) {
    constexpr int count = 5000;
    std::vector<t_symbol*> keys;
    for (int i = 0; i < count; i++)
        keys.push_back(gensym(("key" + std::to_string(i)).c_str()));
    t_dictionary* d = qhost::dict_new();
    for (int i = 0; i < count; i++)
        qhost::dict_set(d, keys[i], {L(i)});
    // Every second key changes from a single value to an array of two, so key4 then holds -4 and 4
    // while key5 still holds 5. A lookup that strays to a neighbouring key gives the wrong kind or
    // number.
    for (int i = 0; i < count; i += 2)
        qhost::dict_set(d, keys[i], {L(-i), L(i)});
    // Failures are counted and checked once, so a broken lookup gives one failure rather than
    // thousands.
    int wrong = 0;
    for (int i = 0; i < count; i++) {
        t_atom_long single = -1;
        long argc = 0;
        t_atom* argv = nullptr;
        // Each term adds 1 for a failed read or a wrong value. The || stops at a failed read, so
        // argv is not looked at unless it was set. Even and odd keys need different getters
        // because one kind of value is refused by the other's getter.
        if (i % 2 == 0)
            wrong += dictionary_getatoms(d, keys[i], &argc, &argv) != 0 ||
                     show(argc, argv) !=
                         (std::string("L") += std::to_string(-i)) + " L" + std::to_string(i);
        else
            wrong += dictionary_getlong(d, keys[i], &single) != 0 || single != i;
    }
    EXPECT_EQ(wrong, 0);
    // The keys run from key0 to key4999, so key5000 is the first one never set.
    t_atom_long none = 0;
    EXPECT_NE(dictionary_getlong(d, gensym("key5000"), &none), 0);
    dictobj_release(d);
}

// dictionary_getatoms reads arrays only, of any length; the single-value
// getters read single values only, so that an array of one long is no long
// and a single long is no array.
TEST_F(Host, DictionaryGettersNeedTheirKindOfValue) {
    t_dictionary* d = qhost::dict_new();
    // With dict_set the number of atoms decides the kind: one atom makes a single value, none or
    // several make an array. dict_set_array makes an array of even one atom, as "one" shows.
    qhost::dict_set(d, gensym("long"), {L(5)});
    qhost::dict_set(d, gensym("float"), {F(2.5)});
    qhost::dict_set(d, gensym("sym"), {S("abc")});
    qhost::dict_set(d, gensym("pair"), {L(1), L(2)});
    qhost::dict_set(d, gensym("empty"), {});
    qhost::dict_set_array(d, gensym("one"), {L(7)});
    qhost::dict_set_array(d, gensym("none"), {});
    // The keys set twice change the type, then the kind in both directions. The later value must
    // replace the earlier one together with its kind.
    qhost::dict_set(d, gensym("replaced"), {S("old")});
    qhost::dict_set(d, gensym("replaced"), {L(9)});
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
    // The number getters are not symmetric: the long 5 also reads as the float 5, but the float
    // 2.5 is refused as a long, although atom_getlong would cut such an atom to 2. An empty string
    // under atoms means an array of length 0 that was read, while nullptr means a refusal.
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
        EXPECT_EQ(err == 0, k.atoms != nullptr);
        if (k.atoms)
            EXPECT_EQ(show(argc, argv), k.atoms);
        else
            EXPECT_EQ(argc, -1);

        t_atom one = S("sentinel");
        err = dictionary_getatom(r, key, &one);
        EXPECT_EQ(err == 0, k.atom != nullptr);
        EXPECT_EQ(show(1, &one), k.atom ? k.atom : "Ssentinel");

        // -77 occurs nowhere in the table, so finding it afterwards proves that nothing was
        // written.
        t_atom_long v = -77;
        err = dictionary_getlong(r, key, &v);
        EXPECT_EQ(err == 0, k.as_long != nullptr);
        // The value is wrapped in an atom so that show gives the text form used in the table, such
        // as "L5".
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
    dictobj_release(r);
}

TEST_F(Host, NestedDictionariesAndAtomArraysAreReadable) {
    t_dictionary* inner = qhost::dict_new();
    qhost::dict_set(inner, gensym("time"), {L(250)});
    t_atomarray* deep = qhost::atomarray_new({L(3), L(4)});
    t_atomarray* array = qhost::atomarray_new({L(1), F(2.5), O(deep)});
    t_dictionary* d = qhost::dict_new();
    // Two atoms make this an array, which is what dictionary_getatoms needs below. The objects in
    // it belong to the dictionary from here on and are not released by the test.
    qhost::dict_set(d, gensym("steps"), {O(inner), O(array)});
    qhost::dict_register("host.nested", d);

    t_dictionary* r = dictobj_findregistered_retain(gensym("host.nested"));
    ASSERT_NE(r, nullptr);
    long argc = 0;
    t_atom* argv = nullptr;
    ASSERT_EQ(dictionary_getatoms(r, gensym("steps"), &argc, &argv), 0);
    EXPECT_EQ(show(argc, argv), "O:dictionary O:atomarray");

    // atom_getobj returns an untyped pointer, so the cast relies on the order checked just above:
    // the dictionary is first, the atom array second.
    t_atom_long time = 0;
    EXPECT_EQ(dictionary_getlong(static_cast<t_dictionary*>(atom_getobj(&argv[0])), gensym("time"),
                                 &time),
              0);
    EXPECT_EQ(time, 250);

    long n = 0;
    t_atom* items = nullptr;
    auto* got = static_cast<t_atomarray*>(atom_getobj(&argv[1]));
    ASSERT_EQ(atomarray_getatoms(got, &n, &items), 0);
    EXPECT_EQ(show(n, items), "L1 F2.5 O:atomarray");
    // The argument is taken from items before the call overwrites n and items, so both can be
    // reused for the inner array.
    ASSERT_EQ(atomarray_getatoms(static_cast<t_atomarray*>(atom_getobj(&items[2])), &n, &items), 0);
    EXPECT_EQ(show(n, items), "L3 L4");

    // Neither reads the other's kind of object.
    EXPECT_NE(atomarray_getatoms(reinterpret_cast<t_atomarray*>(r), &n, &items), 0);
    // The casts are wrong on purpose. The getters must check the object's kind themselves and
    // return an error.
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
    // Creating the probe may leave records, so they are dropped here and the count below covers
    // the replacement alone.
    calls.clear();
    // The old value is freed during this call, not when the dictionary goes: exactly one "free" is
    // recorded, for the probe, before the release.
    qhost::dict_set(d, gensym("k"), {L(2)});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "free");
    EXPECT_EQ(calls[0].obj, probe);
    dictobj_release(d); // the caller's reference of an unregistered dictionary
}

} // namespace hosttest
