# quorbit-sim: --rig three_classes.json
# One object of each of three classes in one host, on a rig of those three.
new motor QuorbitMotorPositionController
new leds QuorbitLEDArray
new adapter QuorbitDataAdapter
motor getChannelClass
leds getChannelClass
adapter getChannelClass
motor getDeviceName
leds getDeviceName
adapter getDeviceName
motor getHubPort
leds getHubPort
adapter getHubPort
sim rig
