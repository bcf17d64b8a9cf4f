# quorbit-sim: --rig good/contract.json
# The rig object on a rig file's rig: its status names the file, and a
# serial number that two channels share plugs both.
new rig QuorbitRig
rig status
rig rig
new left QuorbitMotorPositionController serialnumber=500001 @hubport 0
new right QuorbitMotorPositionController serialnumber=500001 @hubport 1
rig unplug 500001
rig rig
rig plug 500001
rig unplug 500003
rig respond 1 7
