# quorbit-sim: --rig three_classes.json
# The simulated library's own commands, on a rig of three channels (the
# rig file beside this script, copied to the folder the tests run in).
sim rig
sim enums
sim enum LEDArrayColorOrder
new led QuorbitLEDArray
sim get led DeviceLabel
sim set led DeviceLabel bench
sim get led DeviceLabel
led getDeviceLabel
sim set led HubPortSpeed 9600
sim get led HubPortSpeed
sim get led ChannelClass

# Failures: once, always, and cleared.
sim fail-always Quorbit_getHubPortCount 5 "hub not responding"
led getHubPortCount
led getHubPortCount
sim clear
led getHubPortCount

# Ranges: refused while on, accepted while off.
led setHubPortSpeed 1000000
sim ranges off
led setHubPortSpeed 1000000
led getHubPortSpeed
sim ranges on
sim detach led
sim rig
