/*
 * Copies a message's atoms into a byte buffer that the caller then owns.
 */
#include "devobj_memory.h"

devobj_buffer<uint8_t> devobj_byte_list(long argc, const t_atom* argv) {
    devobj_buffer<uint8_t> bytes(static_cast<std::size_t>(argc));
    if (!bytes)
        return bytes;
    // An atom of 300 is stored as 44, one of -1 as 255.
    for (long i = 0; i < argc; i++)
        bytes[i] = static_cast<uint8_t>(atom_getlong(&argv[i]));
    return bytes;
}
