# quorbit-sim: --trace
# Creating objects: the library calls of a creation in order, creation
# arguments, attribute arguments and every way a creation can fail.
new plain QuorbitDataAdapter
plain getDeviceSerialNumber
free plain

new addressed QuorbitDataAdapter serialnumber=682145 hubport=2 channel=0 verbose=1
free addressed

# A number stops at its first non-digit, the later of two arguments wins, and
# ishubport= stores its value like the others (no hub port device matches).
new loose QuorbitDataAdapter serialnumber=682145xyz channel=2 channel=0 ishubport=1 local=1
free loose

# An attribute argument overrides a leading argument and reopens before the
# creation's own open.
new attributed QuorbitDataAdapter channel=3 @channel 0 @verbose 2
free attributed

new bad QuorbitDataAdapter serialnumber=abc
new bad QuorbitDataAdapter Serialnumber=5
new bad QuorbitDataAdapter serialnumber
new bad QuorbitDataAdapter 17
new bad QuorbitDataAdapter serialnumber=99999999999
new bad QuorbitDataAdapter remote=1 local=1
new bad QuorbitDataAdapter @remote 1 @local 1
sim fail QuorbitDataAdapter_create 12
new bad QuorbitDataAdapter
sim fail Quorbit_open 16 "the hub is powered down"
new bad QuorbitDataAdapter
sim fail Quorbit_open 16
new bad QuorbitDataAdapter
new bad NoSuchClass
stats
