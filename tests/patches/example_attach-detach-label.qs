# quorbit-sim: --strict
# The example patch of the attach and detach state with the device's label:
# each attach asks for the label, which the patch's message sets.
patch ../../examples/patches/attach-detach-label.maxpat
wait 1
click label
sim detach leds
wait 1
sim attach leds
wait 1
