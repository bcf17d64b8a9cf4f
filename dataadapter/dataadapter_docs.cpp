// What the documents say of the data adapter class as a whole.
#include "dataadapter.h"

namespace {

// Plain search words, kept apart from the message names: nothing here is matched against the
// class's message table.
constexpr const char* dataadapter_tags[] = {"Quorbit", "hardware", "SPI", "I2C"};

// Each row holds the reply's selector, its text, then the messages that cause it as one
// space-separated string. sendPacket and sendPacketAsync are absent because they return no bytes.
constexpr devobj_output_doc dataadapter_outputs[] = {
    {"recvData",
     "recvData BYTE...: the bytes a read returned, one long from 0 to 255 each; nothing when it "
     "returned none.",
     "sendPacketWaitResponse i2cSendReceive i2cComplexTransaction"},
};

// Order matters: the write to register 16 precedes the reads of it. In "80 16 17 34 51 0" the last
// number is the count to read, so "80 16 3" writes no data and reads three; "s1r3" sends the
// single byte 16, then reads three.
constexpr devobj_help_step dataadapter_help[] = {
    {"getAttached", "Is the adapter there? Replies attached 1 once the device has attached."},
    {"getDeviceName", "Read a property: the reply comes out of the left outlet."},
    {"setFrequency FREQUENCY_400KHZ", "Clock the bus at 400 kHz."},
    {"sendPacket 1 2 3", "Send three bytes over SPI and wait until they are sent."},
    {"sendPacketAsync 4 5 6", "The same without waiting: only a refusal is posted."},
    {"sendPacketWaitResponse 1 2 255", "Exchange three bytes over SPI; the answer comes as "
                                       "recvData."},
    {"i2cSendReceive 80 16 17 34 51 0", "Write 17 34 51 from register 16 of the I2C device at "
                                        "address 80."},
    {"i2cSendReceive 80 16 3", "Read three bytes back from register 16."},
    {"i2cComplexTransaction 80 s1r3 16", "The same read as one transaction: send one byte, then "
                                         "read three."},
};

constexpr devobj_help_topic dataadapter_topics[] = {
    {"SPI", "Send packets over SPI and read what the device answers.",
     "sendPacket sendPacketAsync sendPacketWaitResponse SPIMode SPIChipSelect"},
    {"I2C", "Write and read the I2C memory at address 80.", "i2cSendReceive i2cComplexTransaction"},
    {"bus", "The bus: its clock, data bits, bit order, logic level and packet sizes.",
     "Frequency DataBits Endianness DataAdapterVoltage MaxSendPacketLength MaxReceivePacketLength "
     "start stop"},
};

const devobj_class_doc dataadapter_doc = {
    &dataadapter_channel_type(),
    "Talk SPI and I2C through a data adapter channel of a Quorbit device.",
    "One object opens one data adapter channel. sendPacket, sendPacketAsync and "
    "sendPacketWaitResponse exchange byte packets over SPI; i2cSendReceive and "
    "i2cComplexTransaction talk to an I2C device by its address. Received bytes come out of the "
    "left outlet as one recvData message. The bus clock, data bits, SPI mode and chip select, bit "
    "order and logic level are properties. Every message is one call of the device library; a "
    "refusal is posted to the console with the library's explanation.",
    dataadapter_tags,
    dataadapter_outputs,
    dataadapter_help,
    {},
    {},
    dataadapter_topics,
};

} // namespace

// The record has internal linkage, so other files reach it through this reference, which stays
// valid until the program ends.
const devobj_class_doc& dataadapter_class_doc() {
    return dataadapter_doc;
}
