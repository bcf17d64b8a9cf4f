# quorbit-sim: --strict
# The example patch of a device error: an error the device reports comes out
# of the right outlet and is posted by the patch's print box.
patch ../../examples/patches/device-error.maxpat
wait 1
sim error motor 4 "overcurrent trip"
wait 1
