# quorbit-sim: --trace
# The addressing attributes: every change closes, re-applies and reopens.
trace off
new motor QuorbitMotorPositionController
trace on
motor serialnumber 682145
motor serialnumber 682145
motor hubport
motor verbose 5
motor channel 4294967295
motor remote 1
motor local 1
motor remote 0
motor local 0

# The common addressing messages act on the handle only: the next attribute
# change hands the attributes' values back.
motor setDeviceSerialNumber 1
motor setIsRemote 1
motor hubport 0

# An address that matches no device: the channel opens and waits.
motor hubport 5
motor getAttached
motor hubport -1

sim fail Quorbit_open 16 "channel is busy"
motor ishubport 0
motor getIsOpen
