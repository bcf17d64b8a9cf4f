# quorbit-sim: --strict
# The example patch of an I2C register polled by a metro: the register is
# written once the adapter has attached, and read at once and every 500 ms
# while the toggle is on.
patch ../../examples/patches/i2c-poll.maxpat
wait 1
poll 1
wait 1000
poll 0
wait 1000
