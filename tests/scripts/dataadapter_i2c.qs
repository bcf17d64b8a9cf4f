# quorbit-sim: --trace
# I2C: send-receive and packet-string transactions with the simulated bus,
# which holds a 256-byte memory at address 80 (0x50): a write's first byte
# sets its register pointer, further bytes are stored from there, and reads
# continue from the pointer.
trace off
new adapter QuorbitDataAdapter
trace on

echo --- address and receive length only: nothing to send
adapter i2cSendReceive 80 2
echo --- one byte to send and nothing to read
adapter i2cSendReceive 80 16 0
echo --- the last atom is always the receive length
adapter i2cSendReceive 80 1 2 3 4
echo --- write 170 187 at 16 and read them back
adapter i2cSendReceive 80 16 170 187 0
adapter i2cSendReceive 80 16 2
adapter i2cComplexTransaction 80 s1r4 16
adapter i2cComplexTransaction 80 r2
adapter i2cComplexTransaction 80 s3s1 32 1 2 3
adapter i2cComplexTransaction 80 s1r3s1r1 32 16
echo --- send bytes follow the byte list: 256 is 0x00 and -1 is 0xff
adapter i2cComplexTransaction 80 s3 48 256 -1
adapter i2cSendReceive 80 48 2
stats

echo --- missing arguments
adapter i2cSendReceive
adapter i2cSendReceive 80
adapter i2cComplexTransaction
adapter i2cComplexTransaction 80

echo --- the library judges addresses and packet strings
adapter i2cSendReceive 33 1
adapter i2cSendReceive 200 1
adapter i2cComplexTransaction 80 s2x4 16 1
adapter i2cComplexTransaction 80 s1r 16
adapter i2cComplexTransaction 80 r0
adapter i2cComplexTransaction 80 s2r1 16
adapter i2cComplexTransaction 80 r600
adapter i2cComplexTransaction 80 "s1 r2" 16
adapter i2cComplexTransaction 80 12 16
adapter i2cSendReceive 80 513
stats

echo --- a response left by the rig stands in for the device at any address
sim respond adapter 1 2
adapter i2cSendReceive 33 4
sim respond adapter 1 2 3 4 5
adapter i2cComplexTransaction 33 r2
sim respond adapter
adapter i2cSendReceive 33 2
sim respond adapter
adapter i2cComplexTransaction 80 r4

echo --- with range checks off a string that cannot run reads only a response
sim ranges off
adapter i2cComplexTransaction 80 bogus 16 1
sim respond adapter 9 8
adapter i2cComplexTransaction 80 bogus
sim ranges on
adapter i2cSendReceive 80 16 1

echo --- receive lengths one message cannot carry
adapter i2cSendReceive 80 16 40000
adapter i2cSendReceive 80 16 -1
stats

echo --- refusals output nothing
sim fail QuorbitDataAdapter_i2cSendReceive 5 "bus fault"
adapter i2cSendReceive 80 16 2
sim fail QuorbitDataAdapter_i2cComplexTransaction 5 "bus fault"
adapter i2cComplexTransaction 80 s1r2 16
sim fail QuorbitDataAdapter_getMaxReceivePacketLength 5
adapter i2cComplexTransaction 80 s1r2 16
stats
