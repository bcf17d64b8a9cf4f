// QuorbitDataAdapter: one data adapter channel (SPI and I2C). Its property
// messages, packet exchange and I2C transactions; received bytes come out as
// one "recvData" message.
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "devobj_events.h"
#include "devobj_props.h"

namespace {

// A host message carries its atom count as a 16-bit number, so one
// "recvData" reply holds at most this many bytes.
constexpr std::size_t max_reply_atoms = 32767;

std::atomic<t_symbol*> recv_data_symbol{nullptr};

// Host memory for one buffer of a message.
void* dataadapter_alloc(std::size_t size) {
    return sysmem_newptr(size);
}

// The byte list: one byte per atom, the low 8 bits of what atom_getlong gives
// for it, whatever the atom's type. NULL when the buffer cannot be allocated.
uint8_t* dataadapter_new_bytes(long argc, const t_atom* argv) {
    auto* bytes = static_cast<uint8_t*>(dataadapter_alloc(static_cast<std::size_t>(argc)));
    if (!bytes)
        return nullptr;
    for (long i = 0; i < argc; i++)
        bytes[i] = static_cast<uint8_t>(atom_getlong(argv + i));
    return bytes;
}

// The "recvData" reply: one long from 0 to 255 per received byte, nothing when
// none was received. A response that one message cannot carry is reported
// whole instead of being cut short.
void dataadapter_output_received(t_devobj* x, const char* message, const uint8_t* bytes,
                                 std::size_t count) {
    if (count == 0)
        return;
    t_symbol* selector = devobj_symbol(recv_data_symbol, "recvData");
    if (count > max_reply_atoms) {
        object_error(&x->ob, "%s: response of %zu bytes is longer than one message can carry (%zu)",
                     message, count, max_reply_atoms);
        return;
    }
    t_atom* atoms = count > SIZE_MAX / sizeof(t_atom)
                        ? nullptr
                        : static_cast<t_atom*>(dataadapter_alloc(count * sizeof(t_atom)));
    if (!atoms) {
        object_error(&x->ob, "%s: output buffer allocation failed", message);
        return;
    }
    for (std::size_t i = 0; i < count; i++)
        atom_setlong(atoms + i, bytes[i]);
    outlet_anything(x->main_outlet, selector, static_cast<short>(count), atoms);
    sysmem_freeptr(atoms);
}

// The packet messages need at least one byte.
bool dataadapter_has_packet(t_devobj* x, const char* message, long argc) {
    if (argc >= 1)
        return true;
    object_error(&x->ob, "%s: requires at least one byte", message);
    return false;
}

// The channel's maximum receive packet length, asked afresh for every read;
// false (the failure posted) when the library refuses.
bool dataadapter_max_receive_length(t_devobj* x, const char* message, uint32_t* length) {
    QuorbitReturnCode code = QuorbitDataAdapter_getMaxReceivePacketLength(x->handle, length);
    if (code != 0) {
        devobj_error(x, code, "%s: failed to get max receive packet length", message);
        return false;
    }
    return true;
}

// Completion of "sendPacketAsync", on a library thread, with the object's
// link as context: a failure is queued with this thread's last error and
// posted on the main thread.
void dataadapter_on_packet_sent(QuorbitHandle, void* context, int32_t code) {
    if (code != 0)
        devobj_queue_failure(static_cast<devobj_link*>(context), "sendPacketAsyncAsync failed",
                             code);
}

void dataadapter_send_packet(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (!dataadapter_has_packet(x, "sendPacket", argc))
        return;
    uint8_t* packet = dataadapter_new_bytes(argc, argv);
    if (!packet) {
        object_error(&x->ob, "sendPacket: memory allocation failed");
        return;
    }
    QuorbitReturnCode code =
        QuorbitDataAdapter_sendPacket(x->handle, packet, static_cast<std::size_t>(argc));
    sysmem_freeptr(packet);
    if (code != 0)
        devobj_error(x, code, "sendPacket failed");
}

void dataadapter_send_packet_async(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (!dataadapter_has_packet(x, "sendPacketAsync", argc))
        return;
    uint8_t* packet = dataadapter_new_bytes(argc, argv);
    if (!packet) {
        object_error(&x->ob, "sendPacketAsync: memory allocation failed");
        return;
    }
    // The library copies the packet and reports every outcome, a refusal
    // included, through the completion.
    QuorbitDataAdapter_sendPacket_async(x->handle, packet, static_cast<std::size_t>(argc),
                                        dataadapter_on_packet_sent, x->link);
    sysmem_freeptr(packet);
}

void dataadapter_send_packet_wait_response(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (!dataadapter_has_packet(x, "sendPacketWaitResponse", argc))
        return;
    uint32_t max_length = 0;
    if (!dataadapter_max_receive_length(x, "sendPacketWaitResponse", &max_length))
        return;
    auto* received = static_cast<uint8_t*>(dataadapter_alloc(max_length));
    if (!received) {
        object_error(&x->ob, "sendPacketWaitResponse: receive buffer allocation failed");
        return;
    }
    uint8_t* packet = dataadapter_new_bytes(argc, argv);
    if (!packet) {
        object_error(&x->ob, "sendPacketWaitResponse: send buffer allocation failed");
        sysmem_freeptr(received);
        return;
    }
    std::size_t received_length = max_length;
    QuorbitReturnCode code = QuorbitDataAdapter_sendPacketWaitResponse(
        x->handle, packet, static_cast<std::size_t>(argc), received, &received_length);
    sysmem_freeptr(packet);
    if (code != 0)
        devobj_error(x, code, "sendPacketWaitResponse failed");
    else
        dataadapter_output_received(x, "sendPacketWaitResponse", received, received_length);
    sysmem_freeptr(received);
}

// Arguments: address, bytes to send (zero or more), receive length.
void dataadapter_i2c_send_receive(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (argc < 1) {
        object_error(&x->ob, "i2cSendReceive: requires at least address");
        return;
    }
    const auto address = static_cast<int32_t>(atom_getlong(argv));
    if (argc < 2) {
        object_error(&x->ob, "i2cSendReceive: requires receive length");
        return;
    }
    const t_atom_long requested = atom_getlong(argv + argc - 1);
    if (requested > static_cast<t_atom_long>(max_reply_atoms)) {
        object_error(&x->ob,
                     "i2cSendReceive: receive length of %lld bytes is longer than one message "
                     "can carry (%zu)",
                     static_cast<long long>(requested), max_reply_atoms);
        return;
    }
    const long send_count = argc - 2;
    uint8_t* send = nullptr;
    if (send_count > 0) {
        send = dataadapter_new_bytes(send_count, argv + 1);
        if (!send) {
            object_error(&x->ob, "i2cSendReceive: send buffer allocation failed");
            return;
        }
    }
    // A negative length, as an unsigned size, is too large to allocate.
    const auto receive_length = static_cast<std::size_t>(requested);
    auto* received = static_cast<uint8_t*>(dataadapter_alloc(receive_length));
    if (!received) {
        object_error(&x->ob, "i2cSendReceive: receive buffer allocation failed");
        if (send)
            sysmem_freeptr(send);
        return;
    }
    QuorbitReturnCode code = QuorbitDataAdapter_i2cSendReceive(
        x->handle, address, send, static_cast<std::size_t>(send_count), received, receive_length);
    if (send)
        sysmem_freeptr(send);
    if (code != 0)
        devobj_error(x, code, "i2cSendReceive failed");
    else
        dataadapter_output_received(x, "i2cSendReceive", received, receive_length);
    sysmem_freeptr(received);
}

// Arguments: address, packet string, bytes to send (zero or more).
void dataadapter_i2c_complex_transaction(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (argc < 2) {
        object_error(&x->ob, "i2cComplexTransaction: requires at least address and packet string");
        return;
    }
    const auto address = static_cast<int32_t>(atom_getlong(argv));
    const char* packet_string = atom_getsym(argv + 1)->s_name;
    uint32_t max_length = 0;
    if (!dataadapter_max_receive_length(x, "i2cComplexTransaction", &max_length))
        return;
    auto* received = static_cast<uint8_t*>(dataadapter_alloc(max_length));
    if (!received) {
        object_error(&x->ob, "i2cComplexTransaction: receive buffer allocation failed");
        return;
    }
    const long send_count = argc - 2;
    uint8_t* send = nullptr;
    if (send_count > 0) {
        send = dataadapter_new_bytes(send_count, argv + 2);
        if (!send) {
            object_error(&x->ob, "i2cComplexTransaction: send buffer allocation failed");
            sysmem_freeptr(received);
            return;
        }
    }
    std::size_t received_length = max_length;
    QuorbitReturnCode code = QuorbitDataAdapter_i2cComplexTransaction(
        x->handle, address, packet_string, send, static_cast<std::size_t>(send_count), received,
        &received_length);
    if (send)
        sysmem_freeptr(send);
    if (code != 0)
        devobj_error(x, code, "i2cComplexTransaction failed");
    else
        dataadapter_output_received(x, "i2cComplexTransaction", received, received_length);
    sysmem_freeptr(received);
}

// The data adapter's own messages, in registration order, after the common
// ones.
// clang-format off
constexpr devobj_message dataadapter_messages[] = {
    {"getMaxSendPacketLength", property_get<QuorbitDataAdapter_getMaxSendPacketLength, unsigned_value, "maxSendPacketLength", "getMaxSendPacketLength failed">},
    {"getMaxReceivePacketLength", property_get<QuorbitDataAdapter_getMaxReceivePacketLength, unsigned_value, "maxReceivePacketLength", "getMaxReceivePacketLength failed">},
    {"getFrequency", property_get<QuorbitDataAdapter_getFrequency, enum_value<"DataAdapterFrequency">, "frequency", "getFrequency failed">},
    {"setFrequency", property_set<QuorbitDataAdapter_setFrequency, enum_arg, "setFrequency failed">},
    {"getDataBits", property_get<QuorbitDataAdapter_getDataBits, unsigned_value, "dataBits", "getDataBits failed">},
    {"setDataBits", property_set<QuorbitDataAdapter_setDataBits, unsigned_arg, "setDataBits failed">},
    {"getMinDataBits", property_get<QuorbitDataAdapter_getMinDataBits, unsigned_value, "minDataBits", "getMinDataBits failed">},
    {"getMaxDataBits", property_get<QuorbitDataAdapter_getMaxDataBits, unsigned_value, "maxDataBits", "getMaxDataBits failed">},
    {"getSPIMode", property_get<QuorbitDataAdapter_getSPIMode, enum_value<"DataAdapterSPIMode">, "SPIMode", "getSPIMode failed">},
    {"setSPIMode", property_set<QuorbitDataAdapter_setSPIMode, enum_arg, "setSPIMode failed">},
    {"getSPIChipSelect", property_get<QuorbitDataAdapter_getSPIChipSelect, enum_value<"DataAdapterSPIChipSelect">, "SPIChipSelect", "getSPIChipSelect failed">},
    {"setSPIChipSelect", property_set<QuorbitDataAdapter_setSPIChipSelect, enum_arg, "setSPIChipSelect failed">},
    {"getEndianness", property_get<QuorbitDataAdapter_getEndianness, enum_value<"DataAdapterEndianness">, "endianness", "getEndianness failed">},
    {"setEndianness", property_set<QuorbitDataAdapter_setEndianness, enum_arg, "setEndianness failed">},
    {"getDataAdapterVoltage", property_get<QuorbitDataAdapter_getDataAdapterVoltage, enum_value<"DataAdapterVoltage">, "dataAdapterVoltage", "getDataAdapterVoltage failed">},
    {"setDataAdapterVoltage", property_set<QuorbitDataAdapter_setDataAdapterVoltage, enum_arg, "setDataAdapterVoltage failed">},
    {"i2cComplexTransaction", method_row<dataadapter_i2c_complex_transaction, A_GIMME>},
    {"i2cSendReceive", method_row<dataadapter_i2c_send_receive, A_GIMME>},
    {"sendPacket", method_row<dataadapter_send_packet, A_GIMME>},
    {"sendPacketAsync", method_row<dataadapter_send_packet_async, A_GIMME>},
    {"sendPacketWaitResponse", method_row<dataadapter_send_packet_wait_response, A_GIMME>},
};
// clang-format on

static_assert(std::size(dataadapter_messages) == 21);

const devobj_channel_type dataadapter_type = {"QuorbitDataAdapter", QuorbitDataAdapter_create,
                                              QuorbitDataAdapter_delete, dataadapter_messages,
                                              nullptr};

} // namespace

QUORBIT_EXPORT int main(void) {
    return devobj_main(&dataadapter_type);
}
