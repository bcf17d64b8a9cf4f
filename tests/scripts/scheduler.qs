# Messages from the host's scheduler thread, as a timing object sends them:
# getters answer, setters take effect, refusals are posted and device events
# keep coming out in order, as for the same messages on the main thread. A
# scheduler line without a message is refused as any malformed line is.
# expect-exit: 2
new motor QuorbitMotorPositionController
new leds QuorbitLEDArray
new adapter QuorbitDataAdapter
wait 100
scheduler motor setAcceleration 2500
motor getAcceleration
scheduler motor getAcceleration
scheduler motor setDataInterval 200
scheduler motor start
scheduler motor setEngaged 1
motor setTargetPosition 500
wait 500
scheduler motor stop
wait 500
scheduler motor getPosition
scheduler leds setLEDs 2 5 0 0 255 0
scheduler leds getMaxLEDCount
scheduler adapter sendPacketAsync 170 85
scheduler adapter sendPacketWaitResponse 1 2 255
scheduler adapter getMaxReceivePacketLength
wait 10
scheduler motor setAcceleration -1
scheduler motor nosuchmessage
scheduler motor setTargetPosition
sim detach leds
wait 10
scheduler leds getMaxLEDCount
scheduler motor start
stats
scheduler motor
