# quorbit-sim: --rig good/first_free.json
# An open with no addressing takes the first free channel of its class in the
# rig's order, attached or not; events at 0 happen before the first line, and
# events at one time in the file's order.
sim rig
new a QuorbitMotorPositionController
new b QuorbitMotorPositionController
a getAttached
b getDeviceSerialNumber
new leds QuorbitLEDArray
sim get leds ColorOrder
sim get leds MaxBrightness
wait 100       # channel 0 attaches, then channel 1 detaches
a getDeviceSerialNumber
wait 1         # 100.5: channel 1 attaches again
sim rig
