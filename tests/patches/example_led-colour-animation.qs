# quorbit-sim: --strict
# The example patch of one LED's colour and an animation: a colour picked
# (red, through the swatch) shows on LED 0 at once; the animation of the
# dict box scrolls over LEDs 10 to 13 until it is stopped.
patch ../../examples/patches/led-colour-animation.maxpat
wait 1
click red
sim leds leds 0 0
click start
wait 150
sim leds leds 10 13
click stop
sim leds leds 10 13
