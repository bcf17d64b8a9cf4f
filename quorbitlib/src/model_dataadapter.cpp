// The peripherals of the simulated data adapter channel: the SPI device that
// answers each packet with its bytes inverted, the I2C bus with one 256-byte
// memory at address 0x50 (quorbitlib_dataadapter.h describes both), the
// responses the rig's controls leave, and the time a packet takes on the
// wire. Every function runs with library_mutex held.
#include <algorithm>
#include <utility>

#include "dataadapter_table.h"

namespace qlib {

namespace {

DataAdapterState& memory_of(Device& d) {
    return state_of<DataAdapterState>(d);
}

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

double frequency_hz(const Device& d) {
    switch (static_cast<int32_t>(d.value(DataAdapterProperty::Frequency).i)) {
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

} // namespace

// The response "sim respond" left for the next read, taken.
std::optional<std::vector<uint8_t>> take_response(Device& d) {
    return std::exchange(state_of<DataAdapterState>(d).response, std::nullopt);
}

// A read whose length the library reports: all of the response that fits.
size_t place_response(const std::vector<uint8_t>& r, uint8_t* out, size_t capacity) {
    const size_t n = std::min(r.size(), capacity);
    std::copy_n(r.begin(), n, out);
    return n;
}

size_t take_over_report(Device& d) {
    return std::exchange(state_of<DataAdapterState>(d).over_report, 0);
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

void i2c_memory_write(Device& d, const uint8_t* data, size_t n) {
    memory_write(memory_of(d), data, n);
}

void i2c_memory_read(Device& d, uint8_t* out, size_t n) {
    memory_read(memory_of(d), out, n);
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

// The time the packet's bits take on the wire.
double transfer_ms(const Device& d, size_t length) {
    return static_cast<double>(length) * 8 * 1000 / frequency_hz(d);
}

} // namespace qlib
