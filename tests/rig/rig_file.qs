# quorbit-sim: --rig good/contract.json
# The rig of a rig file: two motors of one device (serial 500001, hub ports 0
# and 1) and a LED array whose device is away; a property written twice
# keeps the later value; the events fall due during the waits that reach them.
sim rig
new left QuorbitMotorPositionController serialnumber=500001 @hubport 0
new right QuorbitMotorPositionController serialnumber=500001 @hubport 1
new leds QuorbitLEDArray serialnumber=500002
left getDeviceLabel
left getPosition
right getPosition
left start
wait 1999
wait 1         # 2000: channel 0 detaches
wait 500       # 2500: channel 2 attaches
sim rig
wait 500       # 3000: an error on channel 1
wait 500       # 3500: a position event on channel 0
time
