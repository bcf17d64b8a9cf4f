/*
 * Checks how qsim::json_to_dictionary turns JSON text into a host dictionary and how it refuses
 * text it cannot take. A test parses a literal, reads the values back through the host's
 * dictionary calls or as text through atoms_of, and releases the dictionary. The fixture then
 * expects sysmem_live() to be zero, so a dictionary left unreleased, or pieces left behind by a
 * refused parse, fail the test after its body has ended.
 */
#include <gtest/gtest.h>

#include "host_control.h"
#include "json_dict.h"
#include "text.h"

namespace {

class JsonTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(qhost::sysmem_live(), 0); }

    // A single value as its atom, an array in brackets.
    static std::string atoms_of(t_dictionary* d, const char* key) {
        long argc = 0;
        t_atom* argv = nullptr;
        // The array read comes first and succeeds for arrays only, so the brackets tell [7] from a
        // plain 7.
        if (dictionary_getatoms(d, gensym(key), &argc, &argv) == 0)
            return std::string("[").append(qsim::format_atoms(argv, argc)).append("]");
        t_atom one;
        if (dictionary_getatom(d, gensym(key), &one) == 0)
            return qsim::format_atoms(&one, 1);
        return "<missing>";
    }
};

TEST_F(JsonTest, ValuesBecomeAtoms) {
    std::string error;
    t_dictionary* d = qsim::json_to_dictionary(
        R"({"i": -3, "f": 2.5, "e": 1e3, "s": "a b", "t": true, "n": false, "list": [1, "x", 0.5], "one": [7], "none": []} # note)",
        &error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(atoms_of(d, "i"), "-3");
    EXPECT_EQ(atoms_of(d, "f"), "2.5");
    // The exponent form becomes a float, which shows in the printed ".0"; an integer such as -3
    // prints without one.
    EXPECT_EQ(atoms_of(d, "e"), "1000.0");
    EXPECT_EQ(atoms_of(d, "s"), "\"a b\"");
    EXPECT_EQ(atoms_of(d, "t"), "1");
    EXPECT_EQ(atoms_of(d, "n"), "0");
    EXPECT_EQ(atoms_of(d, "list"), "[1 x 0.5]");
    // An array stays an array whatever its length.
    EXPECT_EQ(atoms_of(d, "one"), "[7]");
    EXPECT_EQ(atoms_of(d, "none"), "[]");
    t_atom_long v = 0;
    EXPECT_EQ(dictionary_getlong(d, gensym("i"), &v), 0);
    EXPECT_EQ(v, -3);
    // A one-element array does not pass for its element: reading [7] as a number fails.
    EXPECT_NE(dictionary_getlong(d, gensym("one"), &v), 0);
    dictobj_release(d);
}

TEST_F(JsonTest, NestedObjectsAndArraysBecomeObjectAtoms) {
    std::string error;
    t_dictionary* d = qsim::json_to_dictionary(
        R"({"pattern": [{"r": 255}, [1, 2], {}], "inner": {"k": "v"}})", &error);
    ASSERT_NE(d, nullptr) << error;
    long argc = 0;
    t_atom* argv = nullptr;
    ASSERT_EQ(dictionary_getatoms(d, gensym("pattern"), &argc, &argv), 0);
    // Fatal on a mismatch, because argv[0] and argv[1] are read below.
    ASSERT_EQ(argc, 3);
    EXPECT_EQ(object_classname(atom_getobj(&argv[0])), gensym("dictionary"));
    EXPECT_EQ(object_classname(atom_getobj(&argv[1])), gensym("atomarray"));
    t_atom_long r = 0;
    EXPECT_EQ(
        dictionary_getlong(static_cast<t_dictionary*>(atom_getobj(&argv[0])), gensym("r"), &r), 0);
    EXPECT_EQ(r, 255);
    long n = 0;
    t_atom* inner = nullptr;
    ASSERT_EQ(atomarray_getatoms(static_cast<t_atomarray*>(atom_getobj(&argv[1])), &n, &inner), 0);
    EXPECT_EQ(qsim::format_atoms(inner, n), "1 2");
    // An object that is a key's value is a single value, not an array.
    EXPECT_NE(dictionary_getatoms(d, gensym("inner"), &argc, &argv), 0);
    t_atom inner_dict;
    ASSERT_EQ(dictionary_getatom(d, gensym("inner"), &inner_dict), 0);
    EXPECT_EQ(object_classname(atom_getobj(&inner_dict)), gensym("dictionary"));
    // Only the outer dictionary is released; the nested objects must go with it for the count in
    // TearDown to reach zero.
    dictobj_release(d);
}

TEST_F(JsonTest, MalformedTextIsRefusedWithoutLeaks) {
    // Some of these break off after inner values were read, as "[[1], [2}" does, so the partly
    // built containers have to be freed too.
    for (const char* text :
         {"[1, 2]", "{\"a\": }", "{\"a\": 1,}", "{\"a\": [1, {\"b\": }]}", "{\"a\": null}",
          "{a: 1}", "{\"a\": 1} trailing", "{\"a\": \"open}", "{\"a\": [[1], [2}", "5", "",
          "{\"a\": [{\"b\": [null]}]}", "{\"a\": 1} {\"b\": 2}"}) {
        std::string error;
        EXPECT_EQ(qsim::json_to_dictionary(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Wraps a 1 in depth pairs: nested("[", "]", 2) gives "[[1]]".
std::string nested(const char* open, const char* close, std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; i++)
        text += open;
    text += "1";
    for (std::size_t i = 0; i < depth; i++)
        text += close;
    return text;
}

TEST_F(JsonTest, NestingIsRefusedPastAThousandLevelsWithoutExhaustingTheStack) {
    // 1000 levels in all, the dictionary itself counted, are read.
    std::string error;
    t_dictionary* d =
        qsim::json_to_dictionary("{\"a\": " + nested("{\"a\": ", "}", 999) + "}", &error);
    ASSERT_NE(d, nullptr) << error;
    dictobj_release(d);
    d = qsim::json_to_dictionary("{\"a\": " + nested("[", "]", 999) + "}", &error);
    ASSERT_NE(d, nullptr) << error;
    dictobj_release(d);
    // One more is refused, and so are ten thousand, of objects or arrays.
    for (const std::string& text :
         {"{\"a\": " + nested("{\"a\": ", "}", 1000) + "}", nested("{\"a\": ", "}", 10000),
          "{\"a\": " + nested("[", "]", 1000) + "}", "{\"a\": " + nested("[", "]", 10000) + "}",
          "{\"a\": [" + nested("{\"b\": [", "]}", 5000) + "]}"}) {
        // The string is shared between passes, so an earlier message must not satisfy the check
        // below.
        error.clear();
        EXPECT_EQ(qsim::json_to_dictionary(text, &error), nullptr);
        EXPECT_EQ(error, "nesting deeper than 1000 levels");
    }
}

TEST_F(JsonTest, ACommentFollowsTheObjectOutsideItsStrings) {
    std::string error;
    // The escaped quote does not end the string, so the # after it is still data, while the brace
    // in the trailing comment is not parsed.
    t_dictionary* d = qsim::json_to_dictionary(R"({"k": "a # b", "e": "\"#"}  # note {)", &error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(atoms_of(d, "k"), "\"a # b\"");
    EXPECT_EQ(atoms_of(d, "e"), "\"\\\"#\"");
    dictobj_release(d);
    // Numbers too large for the host's integer stay numbers, as floats.
    d = qsim::json_to_dictionary(R"({"big": 18446744073709551615, "neg": -9223372036854775808})",
                                 &error);
    ASSERT_NE(d, nullptr) << error;
    // 2^64 - 1 exceeds a signed 64-bit integer and rounds to the double 2^64, printed in its
    // shortest digits; the negative value is exactly the minimum and stays an integer.
    EXPECT_EQ(atoms_of(d, "big"), "18446744073709552000.0");
    EXPECT_EQ(atoms_of(d, "neg"), "-9223372036854775808");
    dictobj_release(d);
}

} // namespace
