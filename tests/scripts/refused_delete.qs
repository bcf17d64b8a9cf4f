# quorbit-sim: --trace
# The library refuses to delete a handle: the failure is posted, and nothing
# the library still delivers for that handle (a move's events, a detach, a
# completion) reaches the freed object.
trace off
new m QuorbitMotorPositionController
m setDataInterval 20
m setEngaged 1
m start
m setTargetPosition 500
wait 40
sim fail QuorbitMotorPositionController_delete 1 "the channel is in use"
trace on
free m
trace off
wait 500
new d QuorbitDataAdapter
sim fail QuorbitDataAdapter_sendPacket_async 5 "the bus is held low"
d sendPacketAsync 1 2 3
sim fail QuorbitDataAdapter_delete 0x10
trace on
free d
trace off
wait 10
stats
