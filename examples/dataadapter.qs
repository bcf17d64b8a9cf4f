# Tutorial: talk I2C and SPI through the data adapter.
#   build/default/bin/quorbit-sim examples/dataadapter.qs

new adapter QuorbitDataAdapter
adapter getFrequency

# I2C: a memory answers at address 80 (0x50). "i2cSendReceive address
# bytes... receiveLength": the first byte sent sets its register pointer, the
# others are stored from there; a read continues from the pointer.
adapter i2cSendReceive 80 16 17 34 51 0
adapter i2cSendReceive 80 16 3
# The same read as one transaction: send 1 byte, then read 3.
adapter i2cComplexTransaction 80 s1r3 16
# Nothing answers at another address.
adapter i2cSendReceive 33 1

# SPI: the peripheral answers each packet with its bytes inverted.
adapter setSPIMode SPI_MODE_3
adapter sendPacketWaitResponse 1 2 255
# A packet handed over without waiting: its completion only reports a
# failure, so a good one prints nothing ("wait" lets its transfer time pass).
adapter sendPacketAsync 170 85
wait 1

# "sim respond" makes the next read answer what a script needs, as a
# peripheral of the patch's own would.
sim respond adapter 222 173 190 239
adapter sendPacketWaitResponse 0 0 0 0

# The device goes away: the object says "detach", a message that needs the
# device is refused with the library's reason, and "attach" tells it is back.
wait 100
sim detach adapter
wait 100
adapter getFrequency
sim attach adapter
wait 100
free adapter

# Draw the run as a picture, each transfer marked with its byte counts:
#   build/default/bin/quorbit-sim --svg dataadapter.svg examples/dataadapter.qs
