#include "devobj_memory.h"

#include <cstdint>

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
    // which the compiler may run on vectors; then, when an atom was not a
    // long, those atoms read again one by one. Every type is A_LONG exactly
    // when their OR and their AND both are.
    uint8_t* out = bytes.get();
    uint16_t types_or = A_LONG;
    uint16_t types_and = A_LONG;
    for (long i = 0; i < argc; i++) {
        types_or |= static_cast<uint16_t>(argv[i].a_type);
        types_and &= static_cast<uint16_t>(argv[i].a_type);
        out[i] = static_cast<uint8_t>(argv[i].a_w.w_long);
    }
    if (types_or != A_LONG || types_and != A_LONG)
        for (long i = 0; i < argc; i++)
            if (argv[i].a_type != A_LONG)
                bytes[i] = devobj_byte(&argv[i]);
    return bytes;
}
