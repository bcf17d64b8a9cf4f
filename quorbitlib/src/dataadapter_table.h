// The data adapter's properties: one row each (property_rows.h says what the
// columns are), and what its functions ask of the peripherals' model
// (model_dataadapter.cpp), with library_mutex held.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "common_table.h"

// clang-format off
#define QLIB_DATA_ADAPTER_ROWS(row, P)                                                             \
    row(P, MaxSendPacketLength, uint32_t, 512, get, none, none)                                    \
    row(P, MaxReceivePacketLength, uint32_t, 512, get, none, none)                                 \
    row(P, Frequency, DataAdapterFrequency, FREQUENCY_100KHZ, get_set, none, none)                 \
    row(P, DataBits, uint32_t, 8, get_set, DataBits, none)                                         \
    row(P, MinDataBits, uint32_t, 4, get, none, none)                                              \
    row(P, MaxDataBits, uint32_t, 64, get, none, none)                                             \
    row(P, SPIMode, DataAdapterSPIMode, SPI_MODE_0, get_set, none, none)                           \
    row(P, Endianness, DataAdapterEndianness, ENDIANNESS_MSB_FIRST, get_set, none, none)           \
    row(P, DataAdapterVoltage, DataAdapterVoltage, DATA_ADAPTER_VOLTAGE_3_3V, get_set, none, none) \
    row(P, SPIChipSelect, DataAdapterSPIChipSelect, SPI_CHIP_SELECT_ACTIVE_LOW, get_set, none, none)
// clang-format on

QLIB_PROPERTY_SLOTS(QuorbitDataAdapter, QLIB_DATA_ADAPTER_ROWS, common_property_count)

namespace qlib {

// The record of the peripherals' model (model_dataadapter.cpp).
struct DataAdapterState {
    DataAdapterState() { memory.fill(0xff); }

    std::array<uint8_t, 256> memory; // the I2C memory, erased on a new device
    uint8_t pointer = 0;             // its register pointer: wraps from 255 to 0 by its type
    std::optional<std::vector<uint8_t>> response; // the next read's response ("sim respond")
    size_t over_report = 0; // bytes the next reported read claims beyond the truth
};

using DataAdapterProperty = QuorbitDataAdapterProperty;

// The address of the I2C memory; every other address does not acknowledge.
constexpr int32_t memory_address = 0x50;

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

// The response "sim respond" left for the next read, taken.
std::optional<std::vector<uint8_t>> take_response(Device& d);
// A read whose length the library reports: all of the response that fits.
size_t place_response(const std::vector<uint8_t>& r, uint8_t* out, size_t capacity);
// The over-report a control left for the next reported read, taken.
size_t take_over_report(Device& d);
// A read of a fixed length: the response's first bytes, zeros after its end.
void place_fixed(const std::vector<uint8_t>& r, uint8_t* out, size_t n);
// The SPI device clocks back each byte inverted, as many as fit.
size_t spi_exchange(const uint8_t* data, size_t n, uint8_t* out, size_t capacity);
// A write to the I2C memory: the register pointer, then bytes stored from
// there; a read continues from the pointer.
void i2c_memory_write(Device& d, const uint8_t* data, size_t n);
void i2c_memory_read(Device& d, uint8_t* out, size_t n);
// Runs a transaction that can run on the bus; the bytes read. answered: a
// response of the controls takes the place of what the memory reads.
size_t run_transaction(Device& d, int32_t address, const Transaction& t, const uint8_t* data,
                       uint8_t* received, size_t capacity, bool answered);
// The time the packet's bits take on the wire at the channel's frequency.
double transfer_ms(const Device& d, size_t length);

} // namespace qlib
