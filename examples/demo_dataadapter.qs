# The data adapter: its settings, an I2C write and read-back of the memory
# at address 80 (0x50) on the simulated bus, and a packet exchange with the
# simulated SPI device, which answers each packet with its bytes inverted.
echo --- a data adapter attaches to the rig's adapter channel
new adapter QuorbitDataAdapter

echo --- its settings are read and written by name
adapter getFrequency
adapter setFrequency FREQUENCY_400KHZ
adapter getFrequency
adapter getSPIMode
adapter getDataBits
adapter getMaxReceivePacketLength

echo --- I2C: store 17 34 51 from register 16 of the memory and read them back
adapter i2cSendReceive 80 16 17 34 51 0
adapter i2cSendReceive 80 16 3
echo --- the same read as a transaction: send 1 byte and read 3
adapter i2cComplexTransaction 80 s1r3 16
echo --- nothing answers at address 33
adapter i2cSendReceive 33 1

echo --- SPI: the device answers 1 2 255 with 254 253 0
adapter sendPacketWaitResponse 1 2 255
adapter sendPacket 1 2 3
echo --- an asynchronous send posts nothing unless it fails
adapter sendPacketAsync 1 2 3
wait 1
