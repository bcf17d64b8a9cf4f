# One object of each class in one host.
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
