// The one-pass reader of byte lists and LED levels, which reads sixteen
// atoms at a time where the processor allows and the rest one by one: every
// length around the block edges, with an atom of each kind at each place,
// against the atom-by-atom reading it stands for.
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

TEST(LowBytes, EveryLengthAndEveryPlaceOfAnOddAtom) {
    t_atom symbol = atom_of(A_SYM, 0);
    symbol.a_w.w_sym = gensym("x");
    t_atom real = atom_of(A_FLOAT, 0);
    real.a_w.w_float = 3.0;
    // Atoms that are not longs, and longs whose values reach past 8 bits.
    const t_atom odd[] = {real,
                          symbol,
                          atom_of(A_NOTHING, 7),
                          atom_of(A_LONG, 256),
                          atom_of(A_LONG, -1),
                          atom_of(A_LONG, 300)};
    for (std::size_t length = 0; length <= 50; length++) {
        std::vector<t_atom> atoms;
        for (std::size_t i = 0; i < length; i++)
            atoms.push_back(atom_of(A_LONG, static_cast<t_atom_long>((i * 37) % 256)));
        std::vector<uint8_t> out(length + 1, 0xaa);
        devobj_long_run run = devobj_low_bytes(atoms.data(), length, out.data());
        EXPECT_TRUE(run.longs) << length;
        EXPECT_EQ(run.bits >> 8, 0u) << length;
        for (std::size_t i = 0; i < length; i++)
            ASSERT_EQ(out[i], (i * 37) % 256) << length << " at " << i;
        EXPECT_EQ(out[length], 0xaa) << "wrote past the end at length " << length;

        for (std::size_t at = 0; at < length; at++) {
            for (const t_atom& a : odd) {
                std::vector<t_atom> with = atoms;
                with[at] = a;
                run = devobj_low_bytes(with.data(), length, out.data());
                const bool long_atom = a.a_type == A_LONG;
                ASSERT_EQ(run.longs, long_atom) << length << " at " << at;
                if (long_atom) {
                    EXPECT_NE(run.bits >> 8, 0u) << length << " at " << at;
                    EXPECT_EQ(out[at], static_cast<uint8_t>(a.a_w.w_long)) << length;
                }
                for (std::size_t i = 0; i < length; i++) {
                    if (i != at) {
                        ASSERT_EQ(out[i], (i * 37) % 256) << length << " at " << i;
                    }
                }
            }
        }
    }
}

TEST(LowBytes, ByteListsReadWhatEachAtomGivesAcrossTheBlocks) {
    // A list of 40 atoms with a float and a symbol in the second block of
    // sixteen and a float in the last, shorter run.
    std::vector<t_atom> atoms;
    for (t_atom_long i = 0; i < 40; i++)
        atoms.push_back(atom_of(A_LONG, i + 250));
    atoms[17].a_type = A_FLOAT;
    atoms[17].a_w.w_float = 2.9;
    atoms[20].a_type = A_SYM;
    atoms[20].a_w.w_sym = gensym("y");
    atoms[38].a_type = A_FLOAT;
    atoms[38].a_w.w_float = -1.5;
    const devobj_buffer<uint8_t> bytes = devobj_byte_list(40, atoms.data());
    ASSERT_TRUE(bytes);
    for (std::size_t i = 0; i < 40; i++) {
        const uint8_t expected = i == 17 ? 2 : i == 20 ? 0 : i == 38 ? 0xff : (i + 250) % 256;
        EXPECT_EQ(bytes[i], expected) << i;
    }
}

} // namespace
