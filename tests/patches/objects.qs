# quorbit-sim: --strict --trace
# An object of a plug-in class in a patch is created as `new` creates it,
# under its box's name, in file order; it prints each outlet call, whether a
# line leads from the outlet or not, before the message goes along the lines;
# and it is an object for every command that takes one.
patch objects.maxpat
wait 10
click name
leds getAttached
label "left strip"
scheduler leds getDeviceLabel
sim detach leds
wait 10
obj-8 getAttached
free leds
click name
new leds QuorbitLEDArray
stats
