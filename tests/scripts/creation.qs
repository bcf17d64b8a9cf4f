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

# An attribute argument overrides a leading argument; while the object is
# being created it only stores its value, and creation opens the channel once,
# after its callbacks are installed.
new attributed QuorbitDataAdapter channel=3 @channel 0 @verbose 2
free attributed

# An addressing attribute that takes a number refuses a symbol and keeps what
# it held (the hub port of the data adapter, channel -1).
new symbolic QuorbitDataAdapter @hubport 2 @channel abc
free symbolic

new bad QuorbitDataAdapter serialnumber=abc
new bad QuorbitDataAdapter Serialnumber=5
new bad QuorbitDataAdapter serialnumber
new bad QuorbitDataAdapter 17
new bad QuorbitDataAdapter 1000.0000001
new bad QuorbitDataAdapter 100.
new bad QuorbitDataAdapter -2.5e-300
new bad QuorbitDataAdapter hubport=1 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
new bad QuorbitDataAdapter serialnumber=99999999999
new bad QuorbitDataAdapter remote=1 local=1
new bad QuorbitDataAdapter @remote 1 @local 1
sim fail QuorbitDataAdapter_create 12
new bad QuorbitDataAdapter
sim fail Quorbit_open 16 "the hub is powered down"
new bad QuorbitDataAdapter
# The code of a refused combination is the frame's own: no stale detail of
# the open that failed before.
new bad QuorbitDataAdapter remote=1 local=1
sim fail Quorbit_open 16
new bad QuorbitDataAdapter
new bad NoSuchClass
stats
