// Attributes: their default and installed accessors, attribute objects and
// the attribute arguments of a new object.

#include <limits>
#include <vector>

#include "host_test_support.h"

namespace hosttest {

// ---- Attributes -----------------------------------------------------------

TEST_F(Host, DefaultAccessorsReadAndWriteTheFieldInPlace) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // The fields are set directly, past the accessors, so that the reads below depend on the
    // getter alone finding the right field and type.
    x->number = -42;
    x->real = 0.5;
    x->word = gensym("here");
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "value").value()), "L-42");
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "real_attr").value()), "F0.5");
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "word_attr").value()), "Shere");
    EXPECT_FALSE(qhost::attr_get(&x->ob, "nosuch").has_value());

    // The largest long uses every value bit of the field, so a write of too few bytes would show.
    std::vector<t_atom> big = {L(std::numeric_limits<long>::max())};
    qhost::send(&x->ob, "value", 1, big.data());
    EXPECT_EQ(x->number, std::numeric_limits<long>::max());
    // The atom is a long while the attribute is a float64, so the default setter has to convert: 3
    // is stored as 3.0.
    std::vector<t_atom> three = {L(3)};
    qhost::send(&x->ob, "real_attr", 1, three.data());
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
    // The count is taken before the read, so an equal count afterwards means that attr_get gave
    // back the block with the getter's atoms.
    long live = qhost::sysmem_live();
    // The field holds only 12. The second atom can come only from the installed getter, since the
    // default one would answer L12 alone.
    EXPECT_EQ(show(qhost::attr_get(&x->ob, "custom").value()), "L12 Sunits");
    EXPECT_EQ(qhost::sysmem_live(), live);
}

TEST_F(Host, AttributeObjectAnswersItsTypeAndIsListedWithItsAccessors) {
    t_class* c = make_class();
    t_object* attr = class_attr_get(c, gensym("custom"));
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(object_classname(attr), gensym("attribute"));
    // The answer to "gettype" is the symbol of the type's name, so it can be compared with gensym.
    // An unknown message, like an unknown attribute name below, gives null.
    EXPECT_EQ(attr_message(attr, "gettype"), gensym("long"));
    EXPECT_EQ(attr_message(class_attr_get(c, gensym("real_attr")), "gettype"), gensym("float64"));
    EXPECT_EQ(attr_message(attr, "nosuch"), nullptr);
    EXPECT_EQ(class_attr_get(c, gensym("nosuch")), nullptr);

    std::vector<qhost::AttrInfo> attrs = qhost::class_attrs(c);
    // The checks below go by position, so this must be an ASSERT: with a shorter list, attrs[3]
    // would be read out of bounds.
    ASSERT_EQ(attrs.size(), 4u);
    EXPECT_EQ(attrs[0].name, "value");
    EXPECT_EQ(attrs[0].type, gensym("long"));
    EXPECT_EQ(attrs[0].offset, static_cast<long>(offsetof(Probe, number)));
    // A null accessor in the list means that the default one serves the attribute. "custom", the
    // last entry, shows the installed pair instead.
    EXPECT_EQ(attrs[0].setter, nullptr);
    EXPECT_EQ(attrs[0].getter, nullptr);
    EXPECT_EQ(attrs[3].name, "custom");
    EXPECT_EQ(attrs[3].offset, static_cast<long>(offsetof(Probe, custom)));
    EXPECT_EQ(attrs[3].setter, M(custom_set));
    EXPECT_EQ(attrs[3].getter, M(custom_get));

    // Installing NULL goes back to the default accessors.
    set_accessor(attr, "set", nullptr);
    // With both accessors reset, a send must store the 5 in the field, and a read must give L5
    // without the extra "units" atom of the installed getter.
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
    // The parse form takes the value as text, while the format form builds it from a format string
    // and the arguments after it. Both end up as text in the list checked below.
    EXPECT_EQ(class_attr_addattr_parse(c, "value", "label", sym, 0, "Serial Number"), 0);
    EXPECT_EQ(class_attr_addattr_format(c, "value", "category", sym, 0, "s", gensym("Addressing")),
              0);
    EXPECT_EQ(class_attr_addattr_parse(c, "value", "min", lng, 0, "-1"), 0);
    // Variadic arguments are not converted to a parameter type, so the value is passed as exactly
    // t_atom_long; a plain 2 would arrive as an int. The 4 before the format is the flags value
    // expected back.
    EXPECT_EQ(class_attr_addattr_format(c, "value", "order", lng, 4, "l", t_atom_long{2}), 0);
    EXPECT_EQ(class_attr_addattr_format(c, "value", "step", flt, 0, "f", 0.25), 0);
    // Setting a property again replaces its value where it stands.
    EXPECT_EQ(class_attr_addattr_parse(c, "value", "label", sym, 0, "Renamed"), 0);
    // An unknown attribute and an unknown format letter are both refused. The exact size check
    // below also shows that the "bad" property left no entry.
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
    // "label" was set first and again last, and still stands first, with its new text. Appending
    // on each set would give six entries instead of five.
    const Expected expected[] = {{"label", sym, 0, "Renamed"},
                                 {"category", sym, 0, "Addressing"},
                                 {"min", lng, 0, "-1"},
                                 {"order", lng, 4, "2"},
                                 {"step", flt, 0, "0.25"}};
    const std::vector<qhost::AttrProperty>& props = attrs[0].properties;
    ASSERT_EQ(props.size(), std::size(expected));
    for (std::size_t i = 0; i < props.size(); i++) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(props[i].name, expected[i].name);
        EXPECT_EQ(props[i].type, expected[i].type);
        EXPECT_EQ(props[i].flags, expected[i].flags);
        EXPECT_EQ(props[i].value, expected[i].value);
    }
    // The properties belong to the one attribute they were set on, so the other attributes of the
    // class have none.
    for (std::size_t i = 1; i < attrs.size(); i++)
        EXPECT_TRUE(attrs[i].properties.empty()) << attrs[i].name;
}

TEST_F(Host, AttrArgsOffsetCountsTheAtomsBeforeTheFirstAttributeName) {
    struct Case {
        std::vector<t_atom> atoms;
        long offset;
    };
    // Without an attribute name the offset is the number of atoms, so {1, "serialnumber=5"} gives
    // 2. Only a leading @ makes a name: "a@b" and 1 are counted, and "@x" stops the count at 2.
    const Case cases[] = {
        {{}, 0},
        {{L(1), S("serialnumber=5")}, 2},
        {{L(1), S("@value"), L(2)}, 1},
        {{S("@value")}, 0},
        {{S("a@b"), F(1), S("@x"), S("@y")}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(show(k.atoms));
        // The table is const, so the call works on a copy whose atoms it may take as mutable.
        std::vector<t_atom> atoms = k.atoms;
        EXPECT_EQ(attr_args_offset(static_cast<short>(atoms.size()), atoms.data()), k.offset);
    }
}

TEST_F(Host, AttrArgsProcessAppliesEachGroupAndReportsUnknownNames) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // Both records are emptied after the object is made, so the counts below cover only what
    // attr_args_process does.
    posts.clear();
    calls.clear();
    // The first two atoms precede any name and are skipped. The groups are then @value with 5,
    // @nosuch with 3, @custom with 2.5 and x, @word_attr with w, and a last @value with nothing,
    // which must not reset the 5.
    std::vector<t_atom> atoms = {L(1),   S("lead"),    S("@value"), L(5),   S("@nosuch"),
                                 L(3),   S("@custom"), F(2.5),      S("x"), S("@word_attr"),
                                 S("w"), S("@value")};
    attr_args_process(x, static_cast<short>(atoms.size()), atoms.data());
    EXPECT_EQ(x->number, 5) << "a group without a value changed the field";
    EXPECT_EQ(x->word, gensym("w"));
    // Only "custom" has a setter that records its call. "value" and "word_attr" go through the
    // default setter and show in their fields alone.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "set");
    EXPECT_EQ(calls[0].atoms, "F2.5 Sx");
    // The unknown name gives one message, posted on the object. It does not stop the processing,
    // since @custom and @word_attr come after it and were applied.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].obj, &x->ob);
    EXPECT_EQ(posts[0].text, "nosuch: no such attribute");
}

} // namespace hosttest
