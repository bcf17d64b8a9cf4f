# quorbit-sim: --strict
# The example patch of a motor moved by a slider: once the controller has
# attached it is engaged and streams; a slider gesture (its value sent to
# the slider) gives the target, and the position comes back as it moves.
patch ../../examples/patches/motor-slider.maxpat
target 1000
wait 300
