// The simulated data adapter channel: its properties, the SPI device that
// answers each packet with its bytes inverted, and the I2C bus with one
// 256-byte memory at address 0x50 (quorbitlib_dataadapter.h describes both).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "sim_core.h"

namespace qlib {

// The I2C memory of a data adapter device channel; made on its first use and
// dropped with the rig's reset, so every reset starts erased.
struct DataAdapterState {
    DataAdapterState() { memory.fill(0xff); }

    std::array<uint8_t, 256> memory;
    uint8_t pointer = 0; // wraps from 255 to 0 by its type
};

namespace {

constexpr int32_t memory_address = 0x50;
constexpr int32_t highest_address = 127;
// Byte counts of a packet string stop growing here: no channel reads or
// sends more in one transaction, and the sums cannot overflow.
constexpr size_t largest_count = 1000000000;
// The packet string shown in a detail text, at most this many characters.
constexpr size_t shown_string = 40;

const TypeProperties dataadapter_properties{
    ChannelType::data_adapter,
    {
        {"MaxSendPacketLength", uint32_property(512)},
        {"MaxReceivePacketLength", uint32_property(512)},
        {"Frequency", enum_property("DataAdapterFrequency", FREQUENCY_100KHZ)},
        {"DataBits", uint32_property(8)},
        {"MinDataBits", uint32_property(4)},
        {"MaxDataBits", uint32_property(64)},
        {"SPIMode", enum_property("DataAdapterSPIMode", SPI_MODE_0)},
        {"SPIChipSelect", enum_property("DataAdapterSPIChipSelect", SPI_CHIP_SELECT_ACTIVE_LOW)},
        {"Endianness", enum_property("DataAdapterEndianness", ENDIANNESS_MSB_FIRST)},
        {"DataAdapterVoltage", enum_property("DataAdapterVoltage", DATA_ADAPTER_VOLTAGE_3_3V)},
    }};

const FunctionNames dataadapter_functions{
    "QuorbitDataAdapter_getMaxSendPacketLength",
    "QuorbitDataAdapter_getMaxReceivePacketLength",
    "QuorbitDataAdapter_getFrequency",
    "QuorbitDataAdapter_setFrequency",
    "QuorbitDataAdapter_getDataBits",
    "QuorbitDataAdapter_setDataBits",
    "QuorbitDataAdapter_getMinDataBits",
    "QuorbitDataAdapter_getMaxDataBits",
    "QuorbitDataAdapter_getSPIMode",
    "QuorbitDataAdapter_setSPIMode",
    "QuorbitDataAdapter_getSPIChipSelect",
    "QuorbitDataAdapter_setSPIChipSelect",
    "QuorbitDataAdapter_getEndianness",
    "QuorbitDataAdapter_setEndianness",
    "QuorbitDataAdapter_getDataAdapterVoltage",
    "QuorbitDataAdapter_setDataAdapterVoltage",
    "QuorbitDataAdapter_sendPacket",
    "QuorbitDataAdapter_sendPacket_async",
    "QuorbitDataAdapter_sendPacketWaitResponse",
    "QuorbitDataAdapter_i2cSendReceive",
    "QuorbitDataAdapter_i2cComplexTransaction",
};

// ---- Trace arguments ----------------------------------------------------------

TraceArg size_arg(size_t n) {
    TraceArg a = trace_arg_of(TraceArg::Kind::unsigned_int);
    a.u = n;
    return a;
}

// The bytes are copied only while tracing: nobody reads them otherwise.
TraceArg bytes_arg(const uint8_t* data, size_t n) {
    if (!data)
        return trace_arg_of(TraceArg::Kind::null);
    TraceArg a = trace_arg_of(TraceArg::Kind::bytes);
    if (tracing())
        a.data.assign(data, data + n);
    return a;
}

// An in-out length: the capacity it holds going in.
TraceArg capacity_arg(const size_t* n) {
    return n ? size_arg(*n) : trace_arg_of(TraceArg::Kind::null);
}

// ---- Checks ---------------------------------------------------------------------

using Check = std::optional<Failure>;

Check refusal(int32_t code, std::string detail) {
    return Failure{code, std::move(detail)};
}

std::string bytes_text(size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

QuorbitReturnCode fail_with(const Failure& f) {
    return fail(f.code, f.detail.value_or(std::string()));
}

uint32_t limit(const Device& d, std::string_view name) {
    auto it = d.properties.find(name);
    return it == d.properties.end() ? 0 : static_cast<uint32_t>(it->second.value.i);
}

// A buffer may be NULL only when it holds nothing; this holds with range
// checks off too, since the library would otherwise touch no memory.
Check buffer(const void* p, size_t n, const char* what) {
    if (p || n == 0)
        return std::nullopt;
    return refusal(QUORBIT_EINVALID,
                   std::string("the ") + what + " is NULL but its length is " + std::to_string(n));
}

Check packet_not_empty(size_t n) {
    if (!rig().ranges || n > 0)
        return std::nullopt;
    return refusal(QUORBIT_EINVALID, "a packet needs at least one byte");
}

Check send_length(const Device& d, size_t n, const char* what) {
    const uint32_t max = limit(d, "MaxSendPacketLength");
    if (!rig().ranges || n <= max)
        return std::nullopt;
    return refusal(QUORBIT_EOUTOFRANGE, std::string(what) + " of " + bytes_text(n) +
                                            " is longer than the maximum send packet "
                                            "length " +
                                            std::to_string(max) + " (MaxSendPacketLength)");
}

Check read_length(const Device& d, size_t n) {
    const uint32_t max = limit(d, "MaxReceivePacketLength");
    if (!rig().ranges || n <= max)
        return std::nullopt;
    return refusal(QUORBIT_EOUTOFRANGE, "read of " + bytes_text(n) +
                                            " is longer than the maximum receive packet "
                                            "length " +
                                            std::to_string(max) + " (MaxReceivePacketLength)");
}

Check address_range(int32_t address) {
    if (!rig().ranges || (address >= 0 && address <= highest_address))
        return std::nullopt;
    return refusal(QUORBIT_EOUTOFRANGE, "I2C address " + std::to_string(address) +
                                            " is outside 0 to " + std::to_string(highest_address));
}

// The first refusal of a list of checks.
Check first(std::initializer_list<Check> checks) {
    for (const Check& c : checks)
        if (c)
            return c;
    return std::nullopt;
}

std::string hex_address(int32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(address));
    return text;
}

// ---- Peripherals (library_mutex held) ---------------------------------------------

DataAdapterState& memory_of(Device& d) {
    if (!d.data_adapter)
        d.data_adapter = std::make_shared<DataAdapterState>();
    return *d.data_adapter;
}

// The response "sim respond" left for the next read, taken.
std::optional<std::vector<uint8_t>> take_response(Device& d) {
    std::optional<std::vector<uint8_t>> r = std::move(d.response);
    d.response.reset();
    return r;
}

// A read whose length the library reports: all of the response that fits.
size_t place_response(const std::vector<uint8_t>& r, uint8_t* out, size_t capacity) {
    const size_t n = std::min(r.size(), capacity);
    std::copy_n(r.begin(), n, out);
    return n;
}

// The over-report a control left for the next reported read, taken.
size_t take_over_report(Device& d) {
    return std::exchange(d.over_report, 0);
}

// A read of a fixed length: the response's first bytes, zeros after its end.
void place_fixed(const std::vector<uint8_t>& r, uint8_t* out, size_t n) {
    const size_t taken = std::min(r.size(), n);
    std::copy_n(r.begin(), taken, out);
    std::fill(out + taken, out + n, uint8_t{0});
}

// The SPI device clocks back each byte inverted, as many as fit.
size_t spi_exchange(const uint8_t* data, size_t n, uint8_t* out, size_t capacity) {
    const size_t answered = std::min(n, capacity);
    for (size_t i = 0; i < answered; ++i)
        out[i] = static_cast<uint8_t>(~data[i]);
    return answered;
}

// A write to the memory: the register pointer, then bytes stored from there.
void memory_write(DataAdapterState& m, const uint8_t* data, size_t n) {
    if (n == 0)
        return;
    m.pointer = data[0];
    for (size_t i = 1; i < n; ++i)
        m.memory[m.pointer++] = data[i];
}

void memory_read(DataAdapterState& m, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out[i] = m.memory[m.pointer++];
}

Check no_acknowledge(int32_t address) {
    return refusal(QUORBIT_EIO, "no acknowledge from I2C address " + hex_address(address));
}

// ---- Packet strings -----------------------------------------------------------------

// One transfer of a transaction: consecutive segments of one direction.
struct Transfer {
    bool read;
    size_t count;
};

struct Transaction {
    std::vector<Transfer> transfers;
    size_t sends = 0;
    size_t reads = 0;
};

std::string quoted(std::string_view text) {
    if (text.size() <= shown_string)
        return "packet string \"" + std::string(text) + "\"";
    return "packet string \"" + std::string(text.substr(0, shown_string)) + "...\"";
}

std::string character(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f)
        return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02x", u);
    return text;
}

// Parses the string into t; the fault (without the quoted string) when it
// breaks the syntax, else empty. Positions count characters from 1.
std::string parse_packet_string(std::string_view text, Transaction& t) {
    if (text.empty())
        return "the packet string is empty";
    size_t i = 0;
    while (i < text.size()) {
        const char letter = text[i];
        const size_t position = i + 1;
        if (letter != 's' && letter != 'r')
            return "unexpected " + character(letter) + " at position " + std::to_string(position) +
                   ", expected 's' or 'r'";
        ++i;
        const size_t digits = i;
        size_t count = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            count = count * 10 + static_cast<size_t>(text[i] - '0');
            if (count > largest_count)
                return "byte count at position " + std::to_string(digits + 1) + " is larger than " +
                       std::to_string(largest_count);
            ++i;
        }
        if (i == digits)
            return character(letter) + " at position " + std::to_string(position) +
                   " needs a byte count";
        if (count == 0)
            return "byte count 0 at position " + std::to_string(digits + 1) + " must be at least 1";
        const bool read = letter == 'r';
        if (!t.transfers.empty() && t.transfers.back().read == read)
            t.transfers.back().count += count;
        else
            t.transfers.push_back({read, count});
        (read ? t.reads : t.sends) += count;
    }
    return {};
}

// The string's fault for this call: a syntax fault, or send counts that do
// not add up to the data given; empty when it can run.
std::string packet_string_fault(const char* text, size_t length, Transaction& t) {
    if (!text)
        return "the packet string is NULL";
    std::string fault = parse_packet_string(text, t);
    if (fault.empty() && t.sends != length)
        fault = "sends " + bytes_text(t.sends) + " but " + std::to_string(length) +
                (length == 1 ? " was given" : " were given");
    if (fault.empty())
        return {};
    return fault.starts_with("the packet string") ? fault : quoted(text) + ": " + fault;
}

// With range checks off the reads are cut to the buffer instead.
Check reads_fit(const char* text, const Transaction& t, size_t capacity) {
    if (!rig().ranges || t.reads <= capacity)
        return std::nullopt;
    return refusal(QUORBIT_ENOSPACE, quoted(text) + ": reads " + bytes_text(t.reads) +
                                         " but the receive buffer holds " +
                                         std::to_string(capacity));
}

// Runs a transaction that can run on the bus; the bytes read.
size_t run_transaction(Device& d, int32_t address, const Transaction& t, const uint8_t* data,
                       uint8_t* received, size_t capacity, bool answered) {
    DataAdapterState* memory = address == memory_address ? &memory_of(d) : nullptr;
    size_t sent = 0;
    size_t read = 0;
    for (const Transfer& transfer : t.transfers) {
        if (!transfer.read) {
            if (memory)
                memory_write(*memory, data + sent, transfer.count);
            sent += transfer.count;
            continue;
        }
        const size_t n = std::min(transfer.count, capacity - read);
        if (memory && !answered)
            memory_read(*memory, received + read, n);
        read += n;
    }
    return read;
}

// ---- Asynchronous sends -----------------------------------------------------------

double frequency_hz(const Device& d) {
    switch (static_cast<int32_t>(limit(d, "Frequency"))) {
    case FREQUENCY_10KHZ:
        return 10e3;
    case FREQUENCY_100KHZ:
        return 100e3;
    case FREQUENCY_400KHZ:
        return 400e3;
    case FREQUENCY_4MHZ:
        return 4e6;
    case FREQUENCY_8MHZ:
        return 8e6;
    default:
        return 1e6;
    }
}

// The time the packet's bits take on the wire.
double transfer_ms(const Device& d, size_t length) {
    return static_cast<double>(length) * 8 * 1000 / frequency_hz(d);
}

// The completion runs after delay_ms with the failure's code, or with success
// when the channel is still attached then.
void schedule_send_completion(QuorbitChannel& h, double delay_ms, Quorbit_AsyncCallback fn,
                              void* ctx, Check failure) {
    schedule(&h, delay_ms, [ch = &h, fn, ctx, failure = std::move(failure)] {
        Check outcome = failure;
        if (!outcome) {
            std::lock_guard lock(library_mutex());
            if (!ch->attached)
                outcome = Failure{QUORBIT_ENOTATTACHED,
                                  "the channel detached before the packet was sent"};
        }
        if (outcome)
            set_last_error(*outcome);
        fn(ch, ctx, outcome ? outcome->code : QUORBIT_OK);
    });
}

} // namespace
} // namespace qlib

extern "C" {

QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_getMaxSendPacketLength(QuorbitHandle ch,
                                                                        uint32_t* length) {
    return qlib::get_uint32(__func__, ch, length, "MaxSendPacketLength");
}
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_getMaxReceivePacketLength(QuorbitHandle ch,
                                                                           uint32_t* length) {
    return qlib::get_uint32(__func__, ch, length, "MaxReceivePacketLength");
}
QUORBIT_API QuorbitReturnCode
QuorbitDataAdapter_getFrequency(QuorbitHandle ch, Quorbit_DataAdapterFrequency* frequency) {
    return qlib::get_enum(__func__, ch, frequency, "Frequency");
}
QUORBIT_API QuorbitReturnCode
QuorbitDataAdapter_setFrequency(QuorbitHandle ch, Quorbit_DataAdapterFrequency frequency) {
    return qlib::set_enum(__func__, ch, frequency, "Frequency");
}
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_getDataBits(QuorbitHandle ch, uint32_t* dataBits) {
    return qlib::get_uint32(__func__, ch, dataBits, "DataBits");
}
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_setDataBits(QuorbitHandle ch, uint32_t dataBits) {
    return qlib::set_uint32(__func__, ch, dataBits, "DataBits", {"MinDataBits", "MaxDataBits"});
}
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_getMinDataBits(QuorbitHandle ch,
                                                                uint32_t* dataBits) {
    return qlib::get_uint32(__func__, ch, dataBits, "MinDataBits");
}
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_getMaxDataBits(QuorbitHandle ch,
                                                                uint32_t* dataBits) {
    return qlib::get_uint32(__func__, ch, dataBits, "MaxDataBits");
}
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_getSPIMode(QuorbitHandle ch,
                                                            Quorbit_DataAdapterSPIMode* mode) {
    return qlib::get_enum(__func__, ch, mode, "SPIMode");
}
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_setSPIMode(QuorbitHandle ch,
                                                            Quorbit_DataAdapterSPIMode mode) {
    return qlib::set_enum(__func__, ch, mode, "SPIMode");
}
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_getSPIChipSelect(
    QuorbitHandle ch, Quorbit_DataAdapterSPIChipSelect* chipSelect) {
    return qlib::get_enum(__func__, ch, chipSelect, "SPIChipSelect");
}
QUORBIT_API QuorbitReturnCode
QuorbitDataAdapter_setSPIChipSelect(QuorbitHandle ch, Quorbit_DataAdapterSPIChipSelect chipSelect) {
    return qlib::set_enum(__func__, ch, chipSelect, "SPIChipSelect");
}
QUORBIT_API QuorbitReturnCode
QuorbitDataAdapter_getEndianness(QuorbitHandle ch, Quorbit_DataAdapterEndianness* endianness) {
    return qlib::get_enum(__func__, ch, endianness, "Endianness");
}
QUORBIT_API QuorbitReturnCode
QuorbitDataAdapter_setEndianness(QuorbitHandle ch, Quorbit_DataAdapterEndianness endianness) {
    return qlib::set_enum(__func__, ch, endianness, "Endianness");
}
QUORBIT_API QuorbitReturnCode
QuorbitDataAdapter_getDataAdapterVoltage(QuorbitHandle ch, Quorbit_DataAdapterVoltage* voltage) {
    return qlib::get_enum(__func__, ch, voltage, "DataAdapterVoltage");
}
QUORBIT_API QuorbitReturnCode
QuorbitDataAdapter_setDataAdapterVoltage(QuorbitHandle ch, Quorbit_DataAdapterVoltage voltage) {
    return qlib::set_enum(__func__, ch, voltage, "DataAdapterVoltage");
}

QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_sendPacket(QuorbitHandle ch, const uint8_t* data,
                                                            size_t length) {
    using namespace qlib;
    if (auto rc = enter(__func__, ch, bytes_arg(data, length), size_arg(length)))
        return rc;
    ChannelAccess a = access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    if (Check refused = first({buffer(data, length, "packet"), packet_not_empty(length),
                               send_length(*a.device, length, "packet")}))
        return fail_with(*refused);
    // The SPI device clocks its answer back while the packet goes out; nobody
    // reads it.
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_sendPacket_async(
    QuorbitHandle ch, const uint8_t* data, size_t length, Quorbit_AsyncCallback fn, void* ctx) {
    using namespace qlib;
    Check outcome = enter_async(__func__, ch, bytes_arg(data, length), size_arg(length));
    ChannelAccess a = access(__func__, ch, Needs::handle);
    if (a.code)
        return a.code;
    // A refusal completes at once; a send that goes out (and an injected
    // failure of it) after its transfer time.
    const bool injected = outcome.has_value();
    if (!outcome) {
        if (!a.handle->attached)
            outcome = refusal(QUORBIT_ENOTATTACHED,
                              "channel is not attached to a device: open it and wait for the "
                              "attach");
        else
            outcome = first({buffer(data, length, "packet"), packet_not_empty(length),
                             send_length(*a.device, length, "packet")});
    }
    const double delay_ms = a.device && (!outcome || injected) ? transfer_ms(*a.device, length) : 0;
    if (!fn)
        return outcome ? fail_with(*outcome) : QUORBIT_OK;
    schedule_send_completion(*a.handle, delay_ms, fn, ctx, std::move(outcome));
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_sendPacketWaitResponse(QuorbitHandle ch,
                                                                        const uint8_t* data,
                                                                        size_t length,
                                                                        uint8_t* received,
                                                                        size_t* receivedLength) {
    using namespace qlib;
    if (auto rc = enter(__func__, ch, bytes_arg(data, length), size_arg(length),
                        capacity_arg(receivedLength)))
        return rc;
    ChannelAccess a = access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    if (!receivedLength)
        return fail(QUORBIT_EINVALID, "the address of the received length is NULL");
    const size_t capacity = *receivedLength;
    if (Check refused =
            first({buffer(data, length, "packet"), buffer(received, capacity, "receive buffer"),
                   packet_not_empty(length), send_length(*a.device, length, "packet")}))
        return fail_with(*refused);
    if (std::optional<std::vector<uint8_t>> response = take_response(*a.device))
        *receivedLength = place_response(*response, received, capacity);
    else
        *receivedLength = spi_exchange(data, length, received, capacity);
    *receivedLength += take_over_report(*a.device);
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_i2cSendReceive(QuorbitHandle ch, int32_t address,
                                                                const uint8_t* data, size_t length,
                                                                uint8_t* received,
                                                                size_t receiveLength) {
    using namespace qlib;
    if (auto rc = enter(__func__, ch, address, bytes_arg(data, length), size_arg(length),
                        size_arg(receiveLength)))
        return rc;
    ChannelAccess a = access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    Device& d = *a.device;
    if (Check refused =
            first({buffer(data, length, "send buffer"),
                   buffer(received, receiveLength, "receive buffer"), address_range(address),
                   send_length(d, length, "I2C write"), read_length(d, receiveLength)}))
        return fail_with(*refused);
    std::optional<std::vector<uint8_t>> response = take_response(d);
    if (address != memory_address && !response)
        return fail_with(*no_acknowledge(address));
    if (address == memory_address) {
        DataAdapterState& memory = memory_of(d);
        memory_write(memory, data, length);
        if (!response)
            memory_read(memory, received, receiveLength);
    }
    if (response)
        place_fixed(*response, received, receiveLength);
    return QUORBIT_OK;
}

QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_i2cComplexTransaction(
    QuorbitHandle ch, int32_t address, const char* packetString, const uint8_t* data, size_t length,
    uint8_t* received, size_t* receivedLength) {
    using namespace qlib;
    if (auto rc = enter(__func__, ch, address, packetString, bytes_arg(data, length),
                        size_arg(length), capacity_arg(receivedLength)))
        return rc;
    ChannelAccess a = access(__func__, ch, Needs::device);
    if (a.code)
        return a.code;
    if (!receivedLength)
        return fail(QUORBIT_EINVALID, "the address of the received length is NULL");
    Device& d = *a.device;
    const size_t capacity = *receivedLength;
    Transaction t;
    const std::string fault = packet_string_fault(packetString, length, t);
    Check malformed =
        fault.empty() || !rig().ranges ? std::nullopt : refusal(QUORBIT_EINVALID, fault);
    if (Check refused = first({buffer(data, length, "send buffer"),
                               buffer(received, capacity, "receive buffer"), address_range(address),
                               malformed, send_length(d, length, "I2C write"),
                               read_length(d, t.reads), reads_fit(packetString, t, capacity)}))
        return fail_with(*refused);
    std::optional<std::vector<uint8_t>> response = take_response(d);
    if (!fault.empty()) {
        // Range checks are off: a transaction that cannot run sends nothing
        // and reads only a response left by the rig's controls.
        *receivedLength = response ? place_response(*response, received, capacity) : 0;
        return QUORBIT_OK;
    }
    if (address != memory_address && !response)
        return fail_with(*no_acknowledge(address));
    const size_t read =
        run_transaction(d, address, t, data, received, capacity, response.has_value());
    *receivedLength = response ? place_response(*response, received, capacity) : read;
    *receivedLength += take_over_report(d);
    return QUORBIT_OK;
}

} // extern "C"
