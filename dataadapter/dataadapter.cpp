// QuorbitDataAdapter: one data adapter channel (SPI and I2C). Its property
// messages, packet exchange and I2C transactions; received bytes come out as
// one "recvData" message.
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "dataadapter.h"
#include "devobj_events.h"
#include "devobj_memory.h"
#include "devobj_props.h"

namespace {

// A host message carries its atom count as a 16-bit number, so one
// "recvData" reply holds at most this many bytes.
constexpr std::size_t max_reply_atoms = 32767;

std::atomic<t_symbol*> recv_data_symbol{nullptr};

// The "recvData" reply: one long from 0 to 255 per received byte, nothing when
// none was received. A response that one message cannot carry is reported
// whole instead of being cut short.
void dataadapter_output_received(t_devobj* x, const char* message, const uint8_t* bytes,
                                 std::size_t count) {
    if (count == 0)
        return;
    t_symbol* selector = devobj_symbol(recv_data_symbol, "recvData");
    if (count > max_reply_atoms) {
        object_error(
            &x->ob, "%s: response of %lld bytes is longer than one message can carry (%lld)",
            message, static_cast<long long>(count), static_cast<long long>(max_reply_atoms));
        return;
    }
    devobj_buffer<t_atom> atoms(count);
    if (!atoms) {
        object_error(&x->ob, "%s: output buffer allocation failed", message);
        return;
    }
    for (std::size_t i = 0; i < count; i++)
        atom_setlong(&atoms[i], bytes[i]);
    outlet_anything(x->main_outlet, selector, static_cast<short>(count), atoms.get());
}

// The count of bytes the library reports it placed in a receive buffer of
// capacity bytes: never more than the buffer holds, whatever it reports.
std::size_t dataadapter_received_count(t_devobj* x, const char* message, std::size_t reported,
                                       std::size_t capacity) {
    if (reported <= capacity)
        return reported;
    object_error(&x->ob,
                 "%s: the library reported %lld bytes received into a buffer of %lld; only %lld "
                 "are used",
                 message, static_cast<long long>(reported), static_cast<long long>(capacity),
                 static_cast<long long>(capacity));
    return capacity;
}

// The end of a message that reads a response into received, a buffer of
// capacity bytes: the library's refusal posted, or the bytes it reports
// received replied.
void dataadapter_reply_received(t_devobj* x, const char* message, QuorbitReturnCode code,
                                const devobj_buffer<uint8_t>& received, std::size_t reported,
                                std::size_t capacity) {
    if (code != QUORBIT_OK)
        devobj_error(x, code, "%s failed", message);
    else
        dataadapter_output_received(x, message, received.get(),
                                    dataadapter_received_count(x, message, reported, capacity));
}

// A buffer of length bytes to receive a response into; empty, the failure
// posted, when the host refuses it.
devobj_buffer<uint8_t> dataadapter_receive_buffer(t_devobj* x, const char* message,
                                                  std::size_t length) {
    devobj_buffer<uint8_t> received(length);
    if (!received)
        object_error(&x->ob, "%s: receive buffer allocation failed", message);
    return received;
}

// The bytes a message sends before it reads a response: count atoms from
// first, and no buffer at all when there are none. Not ok, the failure posted,
// when there are bytes and no memory for them.
struct dataadapter_send_bytes {
    devobj_buffer<uint8_t> bytes;
    bool ok;
};

dataadapter_send_bytes dataadapter_read_send_bytes(t_devobj* x, const char* message, long count,
                                                   const t_atom* first) {
    if (count <= 0)
        return {devobj_buffer<uint8_t>(), true};
    devobj_buffer<uint8_t> bytes = devobj_byte_list(count, first);
    if (!bytes) {
        object_error(&x->ob, "%s: send buffer allocation failed", message);
        return {devobj_buffer<uint8_t>(), false};
    }
    return {std::move(bytes), true};
}

// The packet messages need at least one byte.
bool dataadapter_has_packet(t_devobj* x, const char* message, long argc) {
    if (argc >= 1)
        return true;
    object_error(&x->ob, "%s: requires at least one byte", message);
    return false;
}

// The bytes of "sendPacket" or "sendPacketAsync", at least one; empty, the
// fault posted, when there are none or no memory for them.
devobj_buffer<uint8_t> dataadapter_packet(t_devobj* x, const char* message, long argc,
                                          const t_atom* argv) {
    if (!dataadapter_has_packet(x, message, argc))
        return devobj_buffer<uint8_t>();
    devobj_buffer<uint8_t> packet = devobj_byte_list(argc, argv);
    if (!packet)
        object_error(&x->ob, "%s: memory allocation failed", message);
    return packet;
}

// A buffer of the channel's maximum receive packet length, the length asked
// afresh for every read and left in length; empty, the failure posted, when
// the library refuses the length or the host the memory.
devobj_buffer<uint8_t> dataadapter_response_buffer(t_devobj* x, const char* message,
                                                   uint32_t* length) {
    QuorbitReturnCode code = QuorbitDataAdapter_getMaxReceivePacketLength(x->handle, length);
    if (code != QUORBIT_OK) {
        devobj_error(x, code, "%s: failed to get max receive packet length", message);
        return devobj_buffer<uint8_t>();
    }
    return dataadapter_receive_buffer(x, message, *length);
}

// Completion of "sendPacketAsync", on a library thread, with the send's
// report as context: a failure is posted on the main thread with this
// thread's last error.
void dataadapter_on_packet_sent(QuorbitHandle, void* context, int32_t code) {
    devobj_complete(static_cast<devobj_pending*>(context), "sendPacketAsyncAsync failed", code);
}

void dataadapter_send_packet(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    const devobj_buffer<uint8_t> packet = dataadapter_packet(x, "sendPacket", argc, argv);
    if (!packet)
        return;
    QuorbitReturnCode code =
        QuorbitDataAdapter_sendPacket(x->handle, packet.get(), static_cast<std::size_t>(argc));
    if (code != QUORBIT_OK)
        devobj_error(x, code, "sendPacket failed");
}

void dataadapter_send_packet_async(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    const devobj_buffer<uint8_t> packet = dataadapter_packet(x, "sendPacketAsync", argc, argv);
    if (!packet)
        return;
    // The library copies the packet and reports every outcome, a refusal
    // included, through the completion, whose report is taken here.
    devobj_pending* report = devobj_pending_new(x, "sendPacketAsync");
    if (!report)
        return;
    QuorbitDataAdapter_sendPacket_async(x->handle, packet.get(), static_cast<std::size_t>(argc),
                                        dataadapter_on_packet_sent, report);
}

void dataadapter_send_packet_wait_response(t_devobj* x, t_symbol*, long argc, t_atom* argv) {
    if (!dataadapter_has_packet(x, "sendPacketWaitResponse", argc))
        return;
    uint32_t max_length = 0;
    const devobj_buffer<uint8_t> received =
        dataadapter_response_buffer(x, "sendPacketWaitResponse", &max_length);
    if (!received)
        return;
    const dataadapter_send_bytes packet =
        dataadapter_read_send_bytes(x, "sendPacketWaitResponse", argc, argv);
    if (!packet.ok)
        return;
    std::size_t received_length = max_length;
    QuorbitReturnCode code = QuorbitDataAdapter_sendPacketWaitResponse(
        x->handle, packet.bytes.get(), static_cast<std::size_t>(argc), received.get(),
        &received_length);
    dataadapter_reply_received(x, "sendPacketWaitResponse", code, received, received_length,
                               max_length);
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
                     "can carry (%lld)",
                     static_cast<long long>(requested), static_cast<long long>(max_reply_atoms));
        return;
    }
    const long send_count = argc - 2;
    const dataadapter_send_bytes send =
        dataadapter_read_send_bytes(x, "i2cSendReceive", send_count, argv + 1);
    if (!send.ok)
        return;
    // A negative length, as an unsigned size, is too large to allocate.
    const auto receive_length = static_cast<std::size_t>(requested);
    const devobj_buffer<uint8_t> received =
        dataadapter_receive_buffer(x, "i2cSendReceive", receive_length);
    if (!received)
        return;
    QuorbitReturnCode code = QuorbitDataAdapter_i2cSendReceive(x->handle, address, send.bytes.get(),
                                                               static_cast<std::size_t>(send_count),
                                                               received.get(), receive_length);
    dataadapter_reply_received(x, "i2cSendReceive", code, received, receive_length, receive_length);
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
    const devobj_buffer<uint8_t> received =
        dataadapter_response_buffer(x, "i2cComplexTransaction", &max_length);
    if (!received)
        return;
    const long send_count = argc - 2;
    const dataadapter_send_bytes send =
        dataadapter_read_send_bytes(x, "i2cComplexTransaction", send_count, argv + 2);
    if (!send.ok)
        return;
    std::size_t received_length = max_length;
    QuorbitReturnCode code = QuorbitDataAdapter_i2cComplexTransaction(
        x->handle, address, packet_string, send.bytes.get(), static_cast<std::size_t>(send_count),
        received.get(), &received_length);
    dataadapter_reply_received(x, "i2cComplexTransaction", code, received, received_length,
                               max_length);
}

// The data adapter's own messages, in registration order, after the common
// ones.
#define DEVOBJ_PREFIX QuorbitDataAdapter

constexpr devobj_message dataadapter_messages[] = {
    DEVOBJ_GET(MaxSendPacketLength,
               "Replies maxSendPacketLength with the most bytes one packet may send."),
    DEVOBJ_GET(MaxReceivePacketLength,
               "Replies maxReceivePacketLength with the most bytes one read may return."),
    DEVOBJ_GET_ENUM(Frequency, DataAdapterFrequency,
                    "Replies frequency with the bus clock, a DataAdapterFrequency name."),
    DEVOBJ_SET_ENUM(Frequency, DataAdapterFrequency,
                    "Sets the bus clock by a DataAdapterFrequency name, from 10 kHz to 8 MHz."),
    DEVOBJ_GET(DataBits, "Replies dataBits with the number of bits in one SPI transfer."),
    DEVOBJ_SET(
        DataBits,
        "Sets the number of bits in one SPI transfer, from getMinDataBits to getMaxDataBits."),
    DEVOBJ_GET(MinDataBits, "Replies minDataBits with the fewest data bits."),
    DEVOBJ_GET(MaxDataBits, "Replies maxDataBits with the most data bits."),
    DEVOBJ_GET_ENUM(
        SPIMode, DataAdapterSPIMode,
        "Replies SPIMode with the SPI clock polarity and phase, a DataAdapterSPIMode name."),
    DEVOBJ_SET_ENUM(SPIMode, DataAdapterSPIMode,
                    "Sets the SPI clock polarity and phase by a DataAdapterSPIMode name, "
                    "SPI_MODE_0 to SPI_MODE_3."),
    DEVOBJ_GET_ENUM(SPIChipSelect, DataAdapterSPIChipSelect,
                    "Replies SPIChipSelect with how the chip select line behaves, a "
                    "DataAdapterSPIChipSelect name."),
    DEVOBJ_SET_ENUM(SPIChipSelect, DataAdapterSPIChipSelect,
                    "Sets how the chip select line behaves by a DataAdapterSPIChipSelect name: "
                    "active low or high during a packet, or held low or high."),
    DEVOBJ_GET_ENUM(
        Endianness, DataAdapterEndianness,
        "Replies endianness with the bit order on the bus, a DataAdapterEndianness name."),
    DEVOBJ_SET_ENUM(Endianness, DataAdapterEndianness,
                    "Sets the bit order on the bus by a DataAdapterEndianness name: most or least "
                    "significant bit first."),
    DEVOBJ_GET_ENUM(
        DataAdapterVoltage, DataAdapterVoltage,
        "Replies dataAdapterVoltage with the logic level of the bus, a DataAdapterVoltage name."),
    DEVOBJ_SET_ENUM(DataAdapterVoltage, DataAdapterVoltage,
                    "Sets the logic level of the bus by a DataAdapterVoltage name, from 1.8 V to 5 "
                    "V, or the level of an external supply."),
    DEVOBJ_LIST(
        i2cComplexTransaction, dataadapter_i2c_complex_transaction,
        "address packetString [byte ...]",
        "Runs one I2C transaction with the device at address as the packet string describes it: "
        "segments sN send the next N of the bytes given (0 to 255 each; an atom is taken by its "
        "low 8 bits, so 999 is sent as 0xe7) and rN read N bytes, each change of direction a "
        "repeated start. Replies recvData with the bytes read, one long from 0 to 255 each."),
    DEVOBJ_LIST(i2cSendReceive, dataadapter_i2c_send_receive, "address [byte ...] length",
                "Sends the bytes given (0 to 255 each, none for a pure read; an atom is taken by "
                "its low 8 bits, so 999 is sent as 0xe7) to the I2C device at address, then reads "
                "length bytes. Replies recvData with them, one long from 0 to 255 each; a length "
                "beyond 32767, the most one reply can carry, is refused before anything is sent."),
    DEVOBJ_LIST(sendPacket, dataadapter_send_packet, "byte ...",
                "Sends the bytes given (at least one and at most getMaxSendPacketLength, 0 to 255 "
                "each; an atom is taken by its low 8 bits, so 999 is sent as 0xe7) over SPI and "
                "waits until the device has sent them."),
    DEVOBJ_LIST(sendPacketAsync, dataadapter_send_packet_async, "byte ...",
                "Sends the bytes given as sendPacket does without waiting: the message returns at "
                "once and only a refusal is posted, when the device reports it."),
    DEVOBJ_LIST(sendPacketWaitResponse, dataadapter_send_packet_wait_response, "byte ...",
                "Sends the bytes given (at least one, 0 to 255 each; an atom is taken by its low 8 "
                "bits, so 999 is sent as 0xe7) and waits for the response. Replies recvData with "
                "the bytes received, one long from 0 to 255 each."),
};

} // namespace

DEVOBJ_CHANNEL_TYPE(dataadapter_channel_type, dataadapter_messages, nullptr, nullptr)
