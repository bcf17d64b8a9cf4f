# quorbit-sim: --host strict
# A host that initialises only an object's header, unsets an element set
# during its own run and notes every call that relies on more: each path
# through creation, a failure with and without the library's detail, a
# refused length and the device events prints what it prints on this host's
# own, and no "host: strict:" line.
new bad QuorbitDataAdapter serialnumber=abc
new bad QuorbitDataAdapter serialnumber=99999999999
new bad QuorbitLEDArray @remote 1 @local 1
sim fail QuorbitDataAdapter_create 12
new bad QuorbitDataAdapter
sim fail Quorbit_open 16 "the hub is powered down"
new bad QuorbitMotorPositionController
sim fail Quorbit_open 16
new bad QuorbitMotorPositionController

new adapter QuorbitDataAdapter
new motor QuorbitMotorPositionController
new led QuorbitLEDArray
wait 100
adapter i2cSendReceive 80 16 40000
sim fail QuorbitDataAdapter_i2cSendReceive 5 "bus fault"
adapter i2cSendReceive 80 16 2
sim fail QuorbitDataAdapter_getMaxReceivePacketLength 5
adapter getMaxReceivePacketLength
motor getPosition
sim detach motor
wait 100
sim attach motor
wait 100
free motor
free led
free adapter
stats
