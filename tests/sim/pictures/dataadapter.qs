# Transfers with their byte counts: a packet with its response, one handed
# over without waiting (marked again when it completes), I2C writes and
# reads, a refused read (a post), a send whose completion fails, and the
# device going away and coming back.
new adapter QuorbitDataAdapter
adapter sendPacketWaitResponse 1 2 255
adapter sendPacketAsync 170 85
wait 1
adapter i2cSendReceive 80 16 17 34 51 0
adapter i2cSendReceive 80 16 3
adapter i2cSendReceive 33 1
sim fail QuorbitDataAdapter_sendPacket_async 5 "bus busy"
adapter sendPacketAsync 1
wait 10
sim detach adapter
wait 10
sim attach adapter
wait 10
free adapter
