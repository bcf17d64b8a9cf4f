#include "devobj_memory.h"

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

// Converts a byte list, four atoms at a time while all four are longs (one
// test for the four, then four plain copies), atom by atom otherwise.
void devobj_convert_bytes(long argc, const t_atom* argv, uint8_t* bytes) {
    const long whole = argc - argc % 4;
    long i = 0;
    for (; i < whole; i += 4) {
        const t_atom* a = argv + i;
        if ((a[0].a_type == A_LONG) & (a[1].a_type == A_LONG) & (a[2].a_type == A_LONG) &
            (a[3].a_type == A_LONG)) {
            bytes[i] = static_cast<uint8_t>(a[0].a_w.w_long);
            bytes[i + 1] = static_cast<uint8_t>(a[1].a_w.w_long);
            bytes[i + 2] = static_cast<uint8_t>(a[2].a_w.w_long);
            bytes[i + 3] = static_cast<uint8_t>(a[3].a_w.w_long);
        } else {
            for (long j = 0; j < 4; j++)
                bytes[i + j] = devobj_byte(a + j);
        }
    }
    for (; i < argc; i++)
        bytes[i] = devobj_byte(argv + i);
}

} // namespace

devobj_buffer<uint8_t> devobj_byte_list(long argc, const t_atom* argv) {
    devobj_buffer<uint8_t> bytes(static_cast<std::size_t>(argc));
    if (bytes)
        devobj_convert_bytes(argc, argv, bytes.get());
    return bytes;
}
