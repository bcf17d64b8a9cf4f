# quorbit-sim: --rig three_classes.json
# The rig object on a rig of three channels (the rig file beside this
# script, copied to the folder the tests run in): every message, and every
# kind of refusal, which names what is wrong and what would be right and
# changes nothing.
new rig QuorbitRig
rig rig
rig status
new m QuorbitMotorPositionController
new led QuorbitLEDArray
new da QuorbitDataAdapter
m setDataInterval 100
m start
m setEngaged 1
m setTargetPosition 20
wait 200
# The device comes and goes: by channel index, or the whole device by its
# serial number, from the host's main thread or its scheduler thread.
rig detach 0
rig get 0 Attached
rig attach 0
rig unplug 682145
rig rig
rig plug 682145
scheduler rig detach 2
scheduler rig attach 2
# Errors, events and values, as the sim lines do them.
rig error 1 4 Overcurrent on "phase B" 1.5 7
rig error 1 9
rig event 0 DutyCycleUpdate 0.25
rig set 1 DeviceLabel "front panel"
led getDeviceLabel
rig get 1 DeviceLabel
rig set 0 Position 7
rig get 0 Position
rig get 2 Attached
rig respond 2 1 2 3
da i2cSendReceive 80 0 3
rig respond 2
# Injected failures and range checks.
rig fail Quorbit_getDeviceName 4 no such luck
m getDeviceName
rig failalways Quorbit_getDeviceName 5
m getDeviceName
m getDeviceName
rig clear
m getDeviceName
rig ranges 0
m setTargetPosition 1e9
rig ranges 1
m setTargetPosition 1e9
# Refusals.
rig attach
rig attach 3
rig attach -1
rig attach first
rig detach 0 1
rig unplug 5
rig unplug five
rig error 0
rig error 0 x
rig event 1 PositionChange 1
rig event 0 PositonChange 1
rig event 0 PositionChange far
rig event 0 7 1
rig set 0 Positon 3
rig set 0 Position far
rig set 0 IsOpen 1
rig set 0
rig get 0 Colour
rig respond 0 1
rig respond 2 256
rig fail Quorbit_opne 4
rig fail Quorbit_open
rig ranges on
rig rig 1
rig status now
rig connect 0
