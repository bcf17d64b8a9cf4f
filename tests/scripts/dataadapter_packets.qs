# quorbit-sim: --trace
# Packets: the byte list, the "recvData" reply, the asynchronous send and
# every failure the three packet messages post. The simulated SPI device
# answers each packet with its bytes inverted.
trace off
new adapter QuorbitDataAdapter
trace on

echo --- each atom gives the low 8 bits of its integer: a symbol 0 and a float truncated
adapter sendPacket 1 255 256 -1 300 foo 2.7 -2.7
adapter sendPacketWaitResponse 0 127 255 128
stats

echo --- a response left by the rig replaces the device's answer once
sim respond adapter 0 127 255
adapter sendPacketWaitResponse 1
sim respond adapter
adapter sendPacketWaitResponse 1
adapter sendPacketWaitResponse 1

echo --- no bytes
adapter sendPacket
adapter sendPacketAsync
adapter sendPacketWaitResponse

echo --- the asynchronous send is not waited for and posts only a failure
adapter sendPacketAsync 1 2 3
wait 1
sim fail QuorbitDataAdapter_sendPacket_async 5 "bus busy"
adapter sendPacketAsync 4 5 6
echo the failure arrives with the completion
wait 1
stats

echo --- the library judges the length: the maximum is not consulted first
sim set adapter MaxSendPacketLength 2
adapter sendPacket 1 2 3
adapter sendPacketWaitResponse 1 2 3
adapter sendPacketAsync 1 2 3
sim ranges off
adapter sendPacket 1 2 3
sim ranges on
sim set adapter MaxSendPacketLength 512

echo --- a response is cut to the maximum receive length
sim set adapter MaxReceivePacketLength 2
adapter sendPacketWaitResponse 1 2 3
sim set adapter MaxReceivePacketLength 0
adapter sendPacketWaitResponse 1 2 3
sim set adapter MaxReceivePacketLength 512

echo --- refusals output nothing
sim fail QuorbitDataAdapter_sendPacket 5 "bus fault"
adapter sendPacket 1
sim respond adapter 1 2 3
sim fail QuorbitDataAdapter_sendPacketWaitResponse 5 "bus fault"
adapter sendPacketWaitResponse 1
sim fail QuorbitDataAdapter_getMaxReceivePacketLength 5
adapter sendPacketWaitResponse 1
sim detach adapter
adapter sendPacket 1
adapter sendPacketWaitResponse 1
adapter sendPacketAsync 1
sim attach adapter
echo the response left before the refusals is still there
adapter sendPacketWaitResponse 1

echo --- freed with a failing send pending: the completion never runs
sim fail QuorbitDataAdapter_sendPacket_async 5 "bus busy"
adapter sendPacketAsync 7
free adapter
wait 1
stats
