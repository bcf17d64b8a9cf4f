// The byte-list reader of the packet and I2C messages: one byte per atom,
// the low 8 bits of what atom_getlong gives for it, whatever the atom.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "devobj_memory.h"

namespace {

t_atom atom_of(short type, t_atom_long value) {
    t_atom a{};
    a.a_type = type;
    a.a_w.w_long = value;
    return a;
}

TEST(ByteList, ReadsWhatEachAtomGives) {
    t_atom symbol = atom_of(A_SYM, 0);
    symbol.a_w.w_sym = gensym("y");
    t_atom fraction = atom_of(A_FLOAT, 0);
    fraction.a_w.w_float = 2.9;
    t_atom negative = atom_of(A_FLOAT, 0);
    negative.a_w.w_float = -1.5;
    const struct {
        t_atom atom;
        uint8_t byte;
    } cases[] = {
        {atom_of(A_LONG, 0), 0},    {atom_of(A_LONG, 255), 255},
        {atom_of(A_LONG, 256), 0},  {atom_of(A_LONG, 300), 44},
        {atom_of(A_LONG, -1), 255}, {fraction, 2},
        {negative, 0xff},           {symbol, 0},
        {atom_of(A_NOTHING, 7), 0},
    };
    // Each case among longs, so that a fault in one atom cannot hide in its neighbours.
    for (const auto& c : cases) {
        std::vector<t_atom> atoms;
        for (t_atom_long i = 0; i < 5; i++)
            atoms.push_back(atom_of(A_LONG, i + 250));
        atoms[2] = c.atom;
        const devobj_buffer<uint8_t> bytes = devobj_byte_list(5, atoms.data());
        ASSERT_TRUE(bytes);
        for (std::size_t i = 0; i < 5; i++)
            EXPECT_EQ(bytes[i], i == 2 ? c.byte : (i + 250) % 256) << i;
    }
}

} // namespace
