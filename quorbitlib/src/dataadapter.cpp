// The simulated data adapter channel's functions: its property table written
// out, its entry, and the packet and I2C calls, whose checks are here and whose effect
// is the peripherals' model (model_dataadapter.cpp).
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "dataadapter_table.h"

// Carries out the data adapter's packet and I2C calls. A call first gets its channel through begin
// or access, then puts its arguments through checks of which the earliest refusal is reported, and
// only after that touches the device's state. The range checks depend on rig().ranges, while the
// test for NULL buffers does not. A response or over-report waiting on the device is shared by the
// calls and used up by the one that takes it, so checks come first and a refused call leaves it in
// place. Asynchronous sends report through the dispatcher's queue instead of the return value.
QLIB_PROPERTY_TABLE(QuorbitDataAdapter, QLIB_DATA_ADAPTER_ROWS)
QLIB_CHANNEL_TYPE(QuorbitDataAdapter, CHANNEL_CLASS_DATA_ADAPTER, {}, DataAdapterState{}, nullptr,
                  QLIB_ENUM_NAME(ChannelClass, CHANNEL_CLASS_DATA_ADAPTER),
                  QLIB_ENUM_NAME(DeviceClass, DEVICE_CLASS_ADAPTER),
                  QLIB_ENUM_NAME(DeviceID, DEVICE_ID_QD3100),
                  QLIB_ENUM_NAME(DataAdapterFrequency, FREQUENCY_10KHZ),
                  QLIB_ENUM_NAME(DataAdapterFrequency, FREQUENCY_100KHZ),
                  QLIB_ENUM_NAME(DataAdapterFrequency, FREQUENCY_400KHZ),
                  QLIB_ENUM_NAME(DataAdapterFrequency, FREQUENCY_1MHZ),
                  QLIB_ENUM_NAME(DataAdapterFrequency, FREQUENCY_4MHZ),
                  QLIB_ENUM_NAME(DataAdapterFrequency, FREQUENCY_8MHZ),
                  QLIB_ENUM_NAME(DataAdapterSPIMode, SPI_MODE_0),
                  QLIB_ENUM_NAME(DataAdapterSPIMode, SPI_MODE_1),
                  QLIB_ENUM_NAME(DataAdapterSPIMode, SPI_MODE_2),
                  QLIB_ENUM_NAME(DataAdapterSPIMode, SPI_MODE_3),
                  QLIB_ENUM_NAME(DataAdapterSPIChipSelect, SPI_CHIP_SELECT_ACTIVE_LOW),
                  QLIB_ENUM_NAME(DataAdapterSPIChipSelect, SPI_CHIP_SELECT_ACTIVE_HIGH),
                  QLIB_ENUM_NAME(DataAdapterSPIChipSelect, SPI_CHIP_SELECT_FORCE_LOW),
                  QLIB_ENUM_NAME(DataAdapterSPIChipSelect, SPI_CHIP_SELECT_FORCE_HIGH),
                  QLIB_ENUM_NAME(DataAdapterEndianness, ENDIANNESS_MSB_FIRST),
                  QLIB_ENUM_NAME(DataAdapterEndianness, ENDIANNESS_LSB_FIRST),
                  QLIB_ENUM_NAME(DataAdapterVoltage, DATA_ADAPTER_VOLTAGE_EXTERN),
                  QLIB_ENUM_NAME(DataAdapterVoltage, DATA_ADAPTER_VOLTAGE_1_8V),
                  QLIB_ENUM_NAME(DataAdapterVoltage, DATA_ADAPTER_VOLTAGE_2_5V),
                  QLIB_ENUM_NAME(DataAdapterVoltage, DATA_ADAPTER_VOLTAGE_3_3V),
                  QLIB_ENUM_NAME(DataAdapterVoltage, DATA_ADAPTER_VOLTAGE_5_0V))

namespace qlib {
namespace {

constexpr int32_t highest_address = 127;
// Byte counts of a packet string stop growing here: no channel reads or
// sends more in one transaction, and the sums cannot overflow.
constexpr size_t largest_count = 1000000000;
// The packet string shown in a detail text, at most this many characters.
constexpr size_t shown_string = 40;

// ---- Trace arguments ----------------------------------------------------------

auto bytes_arg(const uint8_t* data, size_t n) {
    // The lambda captures the pointer and length, not the bytes, so the caller's buffer must still
    // be valid when it runs.
    return pointee_arg(TraceArg::Kind::bytes, data,
                       [data, n](TraceArg& a) { a.data.assign(data, data + n); });
}

// An in-out length: the capacity it holds going in.
auto capacity_arg(const size_t* n) {
    // Reads *n when the lambda runs, which must be before the call writes the received length
    // back, or the trace would show the result instead of the capacity. A NULL pointer is recorded
    // as null and not followed.
    return lazy_trace_arg([n] {
        return n ? trace_value(TraceArg::Kind::unsigned_int, &TraceArg::u, *n)
                 : trace_arg_of(TraceArg::Kind::null);
    });
}

// ---- Checks ---------------------------------------------------------------------

using Check = std::optional<Failure>;

// A Check that holds a Failure refuses the call; an empty one lets it go on.
Check refusal(int32_t code, std::string detail) {
    return Failure{code, std::move(detail)};
}

std::string bytes_text(size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

QuorbitReturnCode fail_with(const Failure& f) {
    return fail(f.code, f.detail.value_or(std::string()));
}

// A buffer may be NULL only when it holds nothing; this holds with range
// checks off too, since the library would otherwise touch no memory.
Check buffer(const void* p, size_t n, const char* what) {
    // NULL with length 0 passes, as in an I2C read that writes nothing first; NULL with length 3
    // is refused.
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
    // The limit is inclusive: with the table's 512, a length of 512 passes and 513 is refused.
    const uint32_t max = static_cast<uint32_t>(d.value(DataAdapterProperty::MaxSendPacketLength).i);
    if (!rig().ranges || n <= max)
        return std::nullopt;
    return refusal(QUORBIT_EOUTOFRANGE, std::string(what) + " of " + bytes_text(n) +
                                            " is longer than the maximum send packet "
                                            "length " +
                                            std::to_string(max) + " (MaxSendPacketLength)");
}

Check read_length(const Device& d, size_t n) {
    const uint32_t max =
        static_cast<uint32_t>(d.value(DataAdapterProperty::MaxReceivePacketLength).i);
    if (!rig().ranges || n <= max)
        return std::nullopt;
    return refusal(QUORBIT_EOUTOFRANGE, "read of " + bytes_text(n) +
                                            " is longer than the maximum receive packet "
                                            "length " +
                                            std::to_string(max) + " (MaxReceivePacketLength)");
}

Check address_range(int32_t address) {
    // The address is signed, so -1 is refused as well as 128. With range checks off either goes on
    // to the acknowledge test of the I2C calls.
    if (!rig().ranges || (address >= 0 && address <= highest_address))
        return std::nullopt;
    return refusal(QUORBIT_EOUTOFRANGE, "I2C address " + std::to_string(address) +
                                            " is outside 0 to " + std::to_string(highest_address));
}

// The first refusal of a list of checks.
Check first(std::initializer_list<Check> checks) {
    // The caller has already evaluated every check in the list, so the order decides only which
    // refusal is reported. A check that is unsafe to compute unless another passed must not share
    // a list with it.
    for (const Check& c : checks)
        if (c)
            return c;
    return std::nullopt;
}

std::string hex_address(int32_t address) {
    // Sixteen characters hold the longest result: a negative address, possible with range checks
    // off, prints as eight digits, so -1 gives 0xffffffff. Address 5 gives 0x05.
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(address));
    return text;
}

Check no_acknowledge(int32_t address) {
    return refusal(QUORBIT_EIO, "no acknowledge from I2C address " + hex_address(address));
}

// ---- Packet strings -----------------------------------------------------------------

std::string quoted(std::string_view text) {
    // A string of 40 characters is shown whole; one of 41 loses its last character to the dots.
    if (text.size() <= shown_string)
        return "packet string \"" + std::string(text) + "\"";
    return "packet string \"" + std::string(text.substr(0, shown_string)) + "...\"";
}

std::string character(char c) {
    // Plain char may be signed; without the cast a byte such as 0xe9 could turn negative and print
    // with extra leading digits.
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
    // On a fault t keeps the segments parsed before it, so its totals mean something only when the
    // returned text is empty. "s2r3r1" gives a send of 2 and a read of 4, with sends 2 and reads
    // 4.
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
        // Index of the first digit: if i has not moved past it after the loop, the count is
        // missing.
        const size_t digits = i;
        size_t count = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            count = count * 10 + static_cast<size_t>(text[i] - '0');
            // Tested after each digit, so a long run of digits stops at the first one that passes
            // the limit. 1000000000 is accepted, 1000000001 is not.
            if (count > largest_count)
                return "byte count at position " + std::to_string(digits + 1) + " is larger than " +
                       std::to_string(largest_count);
            ++i;
        }
        if (i == digits)
            return character(letter) + " at position " + std::to_string(position) +
                   " needs a byte count";
        // Refusing 0 here means each transfer in t moves at least one byte.
        if (count == 0)
            return "byte count 0 at position " + std::to_string(digits + 1) + " must be at least 1";
        const bool read = letter == 'r';
        // Neighbouring segments of one direction become one transfer: "s1s2r4" is a send of 3 and
        // a read of 4.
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
    // Must come before the parse, whose string_view parameter cannot be built from NULL.
    if (!text)
        return "the packet string is NULL";
    std::string fault = parse_packet_string(text, t);
    // The totals are compared only after a clean parse, since a broken string leaves them partial.
    // "s2r4" with 3 bytes of data gives "sends 2 bytes but 3 were given".
    if (fault.empty() && t.sends != length)
        fault = "sends " + bytes_text(t.sends) + " but " + std::to_string(length) +
                (length == 1 ? " was given" : " were given");
    if (fault.empty())
        return {};
    // The fault for an empty string already names the packet string and has nothing to quote. This
    // matches on the wording, so changing that message in the parser also changes this branch.
    return fault.starts_with("the packet string") ? fault : quoted(text) + ": " + fault;
}

// With range checks off the reads are cut to the buffer instead.
Check reads_fit(const char* text, const Transaction& t, size_t capacity) {
    // A NULL string leaves t.reads at 0, which fits any capacity, so the function returns before
    // quoted(text) would read through NULL.
    if (!rig().ranges || t.reads <= capacity)
        return std::nullopt;
    return refusal(QUORBIT_ENOSPACE, quoted(text) + ": reads " + bytes_text(t.reads) +
                                         " but the receive buffer holds " +
                                         std::to_string(capacity));
}

// ---- Asynchronous sends -----------------------------------------------------------

// The completion runs after delay_ms with the failure's code, or with success
// when the channel is still attached then.
void schedule_send_completion(QuorbitChannel& h, double delay_ms, Quorbit_AsyncCallback fn,
                              void* ctx, Check failure) {
    // The worker runs this with the library mutex released. Passing the channel as owner lets
    // cancel_all drop the item, and the worker deletes a channel marked free_after_callback only
    // after the item has returned.
    schedule(&h, delay_ms, [ch = &h, fn, ctx, failure = std::move(failure)] {
        Check outcome = failure;
        if (!outcome) {
            // The lock covers only the look at attached. It is released before fn runs, because a
            // callback that enters the library and takes this non-recursive mutex would otherwise
            // deadlock.
            std::lock_guard lock(library_mutex());
            if (!ch->attached)
                outcome = Failure{QUORBIT_ENOTATTACHED,
                                  "the channel detached before the packet was sent"};
        }
        // Recorded before fn is called, so the detail is in place while the callback runs.
        if (outcome)
            set_last_error(*outcome);
        const QuorbitReturnCode code = outcome ? outcome->code : QUORBIT_OK;
        fn(ch, ctx, code);
        run_completion_hook(ch, code);
    });
}

} // namespace
} // namespace qlib

extern "C" {

// An accepted packet leaves no trace in the device here: a waiting response is not taken and stays
// for the next call that reads.
QLIB_FUNCTION(QuorbitDataAdapter_sendPacket)(QuorbitHandle ch, const uint8_t* data, size_t length) {
    using namespace qlib;
    ChannelAccess a = begin(QuorbitDataAdapter_sendPacket_call, ch, Needs::device,
                            bytes_arg(data, length), size_arg(length));
    if (a.code)
        return a.code;
    // NULL with length 0 passes the buffer check and is then refused as an empty packet when range
    // checks are on.
    if (Check refused = first({buffer(data, length, "packet"), packet_not_empty(length),
                               send_length(*a.device, length, "packet")}))
        return fail_with(*refused);
    // The SPI device clocks its answer back while the packet goes out; nobody
    // reads it.
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitDataAdapter_sendPacket_async)
(QuorbitHandle ch, const uint8_t* data, size_t length, Quorbit_AsyncCallback fn, void* ctx) {
    using namespace qlib;
    Check outcome = enter_async(QuorbitDataAdapter_sendPacket_async_call, ch,
                                bytes_arg(data, length), size_arg(length));
    // Asks only for the handle, not the device, so a detached channel can be reported through the
    // callback like other refusals. Only a failure found here is returned directly when fn is
    // given.
    ChannelAccess a = access(QuorbitDataAdapter_sendPacket_async_call, ch, Needs::handle);
    if (a.code)
        return a.code;
    // A refusal completes at once; a send that goes out (and an injected
    // failure of it) after its transfer time.
    const bool injected = outcome.has_value();
    // The attached test comes before the list because send_length dereferences a.device.
    if (!outcome) {
        if (!a.handle->attached)
            outcome = refusal(QUORBIT_ENOTATTACHED,
                              "channel is not attached to a device: open it and wait for the "
                              "attach");
        else
            outcome = first({buffer(data, length, "packet"), packet_not_empty(length),
                             send_length(*a.device, length, "packet")});
    }
    // Worked out before outcome is moved away below. The test of a.device covers an injected
    // failure on a channel without a device, which completes with no delay.
    const double delay_ms = a.device && (!outcome || injected) ? transfer_ms(*a.device, length) : 0;
    // Without a callback nothing is queued and the result, injected failures included, is returned
    // at once.
    if (!fn)
        return outcome ? fail_with(*outcome) : QUORBIT_OK;
    // Even a refusal with delay 0 goes through the queue, so the return value is success and the
    // real code arrives with fn.
    schedule_send_completion(*a.handle, delay_ms, fn, ctx, std::move(outcome));
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitDataAdapter_sendPacketWaitResponse)
(QuorbitHandle ch, const uint8_t* data, size_t length, uint8_t* received, size_t* receivedLength) {
    using namespace qlib;
    ChannelAccess a =
        begin(QuorbitDataAdapter_sendPacketWaitResponse_call, ch, Needs::device,
              bytes_arg(data, length), size_arg(length), capacity_arg(receivedLength));
    if (a.code)
        return a.code;
    // Kept out of the list below, since the capacity those checks need is read through this
    // pointer.
    if (!receivedLength)
        return fail(QUORBIT_EINVALID, "the address of the received length is NULL");
    const size_t capacity = *receivedLength;
    if (Check refused =
            first({buffer(data, length, "packet"), buffer(received, capacity, "receive buffer"),
                   packet_not_empty(length), send_length(*a.device, length, "packet")}))
        return fail_with(*refused);
    // A waiting response replaces the SPI answer. Otherwise the sent bytes come back inverted, so
    // 0x01 0xf0 with room for one byte yields 0xfe and length 1. The over-report is added
    // afterwards and can lift the reported length above the bytes written: 4 placed and 2 over
    // gives 6.
    if (std::optional<std::vector<uint8_t>> response = take_response(*a.device))
        *receivedLength = place_response(*response, received, capacity);
    else
        *receivedLength = spi_exchange(data, length, received, capacity);
    *receivedLength += take_over_report(*a.device);
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitDataAdapter_i2cSendReceive)
(QuorbitHandle ch, int32_t address, const uint8_t* data, size_t length, uint8_t* received,
 size_t receiveLength) {
    using namespace qlib;
    ChannelAccess a = begin(QuorbitDataAdapter_i2cSendReceive_call, ch, Needs::device, address,
                            bytes_arg(data, length), size_arg(length), size_arg(receiveLength));
    if (a.code)
        return a.code;
    Device& d = *a.device;
    if (Check refused =
            first({buffer(data, length, "send buffer"),
                   buffer(received, receiveLength, "receive buffer"), address_range(address),
                   send_length(d, length, "I2C write"), read_length(d, receiveLength)}))
        return fail_with(*refused);
    // Taken before the acknowledge test, since a waiting response makes any address answer.
    std::optional<std::vector<uint8_t>> response = take_response(d);
    if (address != memory_address && !response)
        return fail_with(*no_acknowledge(address));
    if (address == memory_address) {
        // The write comes first because it sets the register pointer the read starts from: sending
        // 0x10 and reading 2 bytes returns registers 0x10 and 0x11. With a response the write
        // still happens but the memory is not read.
        i2c_memory_write(d, data, length);
        if (!response)
            i2c_memory_read(d, received, receiveLength);
    }
    // This call reports no length, so the whole buffer is filled: a 2-byte response to a 4-byte
    // read is followed by two zeros.
    if (response)
        place_fixed(*response, received, receiveLength);
    return QUORBIT_OK;
}

QLIB_FUNCTION(QuorbitDataAdapter_i2cComplexTransaction)
(QuorbitHandle ch, int32_t address, const char* packetString, const uint8_t* data, size_t length,
 uint8_t* received, size_t* receivedLength) {
    using namespace qlib;
    ChannelAccess a = begin(QuorbitDataAdapter_i2cComplexTransaction_call, ch, Needs::device,
                            address, packetString, bytes_arg(data, length), size_arg(length),
                            capacity_arg(receivedLength));
    if (a.code)
        return a.code;
    if (!receivedLength)
        return fail(QUORBIT_EINVALID, "the address of the received length is NULL");
    Device& d = *a.device;
    const size_t capacity = *receivedLength;
    Transaction t;
    // Parsed before the checks, because two of them need t.reads.
    const std::string fault = packet_string_fault(packetString, length, t);
    // With range checks off the fault is not a refusal; it is kept and dealt with after the
    // response is taken.
    Check malformed =
        fault.empty() || !rig().ranges ? std::nullopt : refusal(QUORBIT_EINVALID, fault);
    // The string's fault stands ahead of the length checks, so partial totals from a broken string
    // cannot hide the syntax message.
    if (Check refused = first({buffer(data, length, "send buffer"),
                               buffer(received, capacity, "receive buffer"), address_range(address),
                               malformed, send_length(d, length, "I2C write"),
                               read_length(d, t.reads), reads_fit(packetString, t, capacity)}))
        return fail_with(*refused);
    std::optional<std::vector<uint8_t>> response = take_response(d);
    // This returns ahead of the acknowledge test, so the address plays no part, and an over-report
    // stays for a later call.
    if (!fault.empty()) {
        // Range checks are off: a transaction that cannot run sends nothing
        // and reads only a response left by the rig's controls.
        *receivedLength = response ? place_response(*response, received, capacity) : 0;
        return QUORBIT_OK;
    }
    if (address != memory_address && !response)
        return fail_with(*no_acknowledge(address));
    // Runs even when a response is waiting, so the sends still take effect; the count it returns
    // is used only without one.
    const size_t read =
        run_transaction(d, address, t, data, received, capacity, response.has_value());
    *receivedLength = response ? place_response(*response, received, capacity) : read;
    *receivedLength += take_over_report(d);
    return QUORBIT_OK;
}

} // extern "C"
