# An object whose addressing matches no channel of the rig gets a note on
# standard error when it is created, and one that matches only a channel that
# another object holds, its device attached or not, is told which; one that
# matches a free channel whose device is detached gets none.
new far QuorbitMotorPositionController serialnumber=682145 hubport=2
new lost QuorbitDataAdapter @serialnumber 99
new m QuorbitMotorPositionController
new waiting QuorbitMotorPositionController
sim detach m
new also QuorbitMotorPositionController hubport=0
new d QuorbitLEDArray
sim detach d
free d
new led QuorbitLEDArray
