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
    // The longs a list of bytes usually holds are read in a loop of their
    // own; from the first atom that is not a long on, each atom is read as
    // what it is.
    long i = 0;
    for (; i < argc && argv[i].a_type == A_LONG; i++)
        bytes[i] = static_cast<uint8_t>(argv[i].a_w.w_long);
    for (; i < argc; i++)
        bytes[i] = devobj_byte(&argv[i]);
    return bytes;
}
