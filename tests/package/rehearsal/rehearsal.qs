# A patch's rehearsal of an unplug in the host's shape, with no sim line: the
# rig is the rig file beside the simulator package's library, two motor
# objects attach to their serial numbers and stream, and a rig object pulls
# one device out and plugs it back in.
new left QuorbitMotorPositionController serialnumber=500001
new right QuorbitMotorPositionController serialnumber=500002
new rig QuorbitRig
rig rig
left getDeviceLabel
right getDeviceLabel
left setDataInterval 100
right setDataInterval 100
left start
right start
left setEngaged 1
right setEngaged 1
left setTargetPosition 100000
right setTargetPosition -100000
wait 200
rig unplug 500001
wait 200
rig plug 500001
wait 100
