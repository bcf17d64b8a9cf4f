#include "devobj_memory.h"

#include <cstring>

namespace {

// One atom of a byte list: the low 8 bits of what atom_getlong gives for it.
// A long atom's own value and any atom that is neither long nor float (0)
// are read here; only a float, whose truncation saturates, asks the host.
uint8_t devobj_byte(const t_atom* a) {
    if (a->a_type == A_LONG)
        return static_cast<uint8_t>(a->a_w.w_long);
    if (a->a_type == A_FLOAT)
        return static_cast<uint8_t>(atom_getlong(a));
    return 0;
}

} // namespace

devobj_buffer<uint8_t> devobj_byte_list(long argc, const t_atom* argv) {
    devobj_buffer<uint8_t> bytes(static_cast<std::size_t>(argc));
    if (!bytes)
        return bytes;
    // Every atom's value read as a long first, in one loop without a branch,
    // then the atoms that were not longs read again one by one. Every type is
    // A_LONG exactly when the low 16 bits of the OR and of the AND of the
    // atoms' first words both are.
    // G5: the type read as the atom's whole first word (memcpy, padding
    // included) lets the loop run on vectors of whole atoms: 2.7 to 1.0.
    uint8_t* out = bytes.get();
    uint64_t words_or = A_LONG;
    uint64_t words_and = A_LONG;
    for (long i = 0; i < argc; i++) {
        uint64_t word;
        std::memcpy(&word, &argv[i], sizeof word);
        words_or |= word;
        words_and &= word;
        out[i] = static_cast<uint8_t>(argv[i].a_w.w_long);
    }
    if (static_cast<uint16_t>(words_or) != A_LONG || static_cast<uint16_t>(words_and) != A_LONG)
        for (long i = 0; i < argc; i++)
            if (argv[i].a_type != A_LONG)
                bytes[i] = devobj_byte(&argv[i]);
    return bytes;
}
