/* quorbitlib: the functions of the data adapter channel type. Included by
 * quorbitlib.h, and complete on its own: it includes that header for the
 * common types.
 *
 * A data adapter channel exchanges byte packets with an SPI peripheral and
 * runs transactions on an I2C bus. Its parameters (frequency, data bits, SPI
 * mode and chip select, endianness, voltage) are properties; every call needs
 * an attached device.
 *
 * Lengths and limits:
 * - A packet or I2C write may hold at most MaxSendPacketLength bytes (512 on
 *   the QD3100), and one read at most MaxReceivePacketLength bytes (512).
 *   Data bits range from MinDataBits (4) to MaxDataBits (64), 8 by default.
 * - A receive length passed by address is the buffer's capacity going in and
 *   the number of bytes placed in the buffer coming out, never more than the
 *   capacity. A response longer than the capacity is cut to it.
 * - A NULL buffer is accepted only with a length of 0.
 *
 * The simulated rig's data adapter has two peripherals:
 * - On the SPI side, a device that answers every packet with its bytes
 *   inverted (each byte XOR 0xff), as many bytes as the packet has: sending
 *   01 ff 80 reads back fe 00 7f.
 * - On the I2C bus, a 256-byte memory at address 0x50 (80), erased to 0xff,
 *   with a register pointer. A write's first byte sets the pointer and each
 *   further byte is stored at the pointer, which then moves on by one
 *   (wrapping from 255 to 0); a read returns the bytes from the pointer on,
 *   moving it likewise. So "write 10 aa bb" stores aa and bb at 0x10 and 0x11,
 *   and "write 10, read 2" reads them back. No other address answers: a call
 *   to one fails with QUORBIT_EIO, "no acknowledge from I2C address 0x21".
 *   Addresses are 7-bit (0 to 127).
 * The quorbit-sim command "sim respond" replaces the answer of the next read
 * (sendPacketWaitResponse, i2cSendReceive or i2cComplexTransaction) with the
 * bytes it gives, whatever the address; the write part of that call still
 * reaches the peripheral, and a call the library refuses leaves the response
 * for the next one.
 *
 * Packet strings of i2cComplexTransaction describe one transaction as
 * segments, each a lowercase letter followed by a decimal byte count of at
 * least 1, with nothing in between:
 *     sN   send the next N bytes of the data given with the call
 *     rN   read N bytes
 * Consecutive segments of the same direction form one transfer; each change
 * of direction is a repeated start, and the transaction ends with a stop.
 * "s1r4" writes one byte (for the memory: the register pointer) and reads
 * four; "s3" writes three; "r2" reads two from the current pointer;
 * "s1r2s1r2" does two such reads. The send counts must add up to the number
 * of data bytes given, and the read counts to no more than the receive
 * buffer holds. A string that breaks the syntax, or whose send counts do not
 * match the data, is refused with QUORBIT_EINVALID and a detail naming the
 * fault and its position, counted in characters from 1: packet string
 * "s2x4": unexpected 'x' at position 3, expected 's' or 'r'. Reads beyond the
 * buffer are refused with QUORBIT_ENOSPACE, beyond MaxReceivePacketLength
 * with QUORBIT_EOUTOFRANGE.
 *
 * Range checks (see quorbitsim.h) refuse over-long packets and reads,
 * addresses outside 7 bits, data bits outside their range, enumeration values
 * the library does not know and malformed packet strings. With range checks
 * off a malformed packet string sends nothing and reads nothing but a
 * response set with "sim respond". */
#ifndef QUORBITLIB_DATAADAPTER_H
#define QUORBITLIB_DATAADAPTER_H

#include "quorbitlib.h"

QUORBIT_BEGIN_C

QUORBIT_CHANNEL_TYPE(QuorbitDataAdapter)

/* ---- Properties ---------------------------------------------------------- */

QUORBIT_GET(QuorbitDataAdapter, MaxSendPacketLength, uint32_t)
QUORBIT_GET(QuorbitDataAdapter, MaxReceivePacketLength, uint32_t)
QUORBIT_GET_SET(QuorbitDataAdapter, Frequency, Quorbit_DataAdapterFrequency)
QUORBIT_GET_SET(QuorbitDataAdapter, DataBits, uint32_t)
QUORBIT_GET(QuorbitDataAdapter, MinDataBits, uint32_t)
QUORBIT_GET(QuorbitDataAdapter, MaxDataBits, uint32_t)
QUORBIT_GET_SET(QuorbitDataAdapter, SPIMode, Quorbit_DataAdapterSPIMode)
QUORBIT_GET_SET(QuorbitDataAdapter, SPIChipSelect, Quorbit_DataAdapterSPIChipSelect)
QUORBIT_GET_SET(QuorbitDataAdapter, Endianness, Quorbit_DataAdapterEndianness)
QUORBIT_GET_SET(QuorbitDataAdapter, DataAdapterVoltage, Quorbit_DataAdapterVoltage)

/* ---- Packets ------------------------------------------------------------- */

/* Sends the packet and returns once it is out. */
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_sendPacket(QuorbitHandle ch, const uint8_t* data,
                                                            size_t length);

/* Copies the packet and returns at once; the completion follows on a library
 * thread once the packet is out, after the time its bits take at the
 * channel's frequency. Every outcome of an accepted handle, a refusal of the
 * packet or of the channel's state included, arrives through the completion
 * with its code (the completion thread's last error holds the detail), and
 * the call returns QUORBIT_OK. Only a handle that is NULL, not live or of
 * another channel type is refused by the call itself, with no completion;
 * without a completion (NULL) every refusal is the call's result. */
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_sendPacket_async(
    QuorbitHandle ch, const uint8_t* data, size_t length, Quorbit_AsyncCallback fn, void* ctx);

/* Sends the packet and places the peripheral's response in the buffer:
 * *receivedLength is the buffer's capacity going in and the response's length
 * coming out. */
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_sendPacketWaitResponse(QuorbitHandle ch,
                                                                        const uint8_t* data,
                                                                        size_t length,
                                                                        uint8_t* received,
                                                                        size_t* receivedLength);

/* ---- I2C ----------------------------------------------------------------- */

/* Writes the bytes (none: NULL and 0) to the I2C address, then reads exactly
 * receiveLength bytes (none: 0) into the buffer. */
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_i2cSendReceive(QuorbitHandle ch, int32_t address,
                                                                const uint8_t* data, size_t length,
                                                                uint8_t* received,
                                                                size_t receiveLength);

/* Runs the transaction the packet string describes with the I2C address,
 * sending the bytes given (none: NULL and 0) and placing what it reads in the
 * buffer: *receivedLength is the buffer's capacity going in and the number of
 * bytes read coming out. */
QUORBIT_API QuorbitReturnCode QuorbitDataAdapter_i2cComplexTransaction(
    QuorbitHandle ch, int32_t address, const char* packetString, const uint8_t* data, size_t length,
    uint8_t* received, size_t* receivedLength);

QUORBIT_END_C

#endif
