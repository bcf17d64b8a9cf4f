// Atoms and symbols.

#include <cmath>
#include <limits>
#include <string>

#include "host_test_support.h"

namespace hosttest {

// ---- Atoms and symbols ----------------------------------------------------

TEST_F(Host, AtomReadersAcceptEveryType) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    // A reader asked for a type the atom does not hold answers a neutral value instead of failing:
    // 0, 0.0, this empty symbol or a null object.
    t_symbol* empty = gensym("");
    // A float too large for t_atom_long reads as the nearest limit: 1e300 gives max and -1e300
    // gives min. A plain cast would be undefined there.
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
    // NaN stays out of the table because it never equals itself, so the comparison of as_float
    // would fail. Read as a long it gives 0.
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
    // One letter less or a capital makes another symbol, so the whole text counts.
    EXPECT_NE(gensym("host.gensym.tex"), s);
    EXPECT_NE(gensym("Host.gensym.text"), s);
    EXPECT_EQ(gensym_tr("host.gensym.text"), s);
    const char* raw = "untranslated";
    // Both sides are plain pointers, so this compares addresses: str_tr must return its argument
    // itself, not an equal copy.
    EXPECT_EQ(str_tr(raw), raw);
    EXPECT_STREQ(gensym("")->s_name, "");
}

} // namespace hosttest
