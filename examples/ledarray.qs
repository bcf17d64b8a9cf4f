# Tutorial: set and fade LEDs, then run an animation described in a dictionary.
#   build/default/bin/quorbit-sim examples/ledarray.qs

new leds QuorbitLEDArray
leds getMaxAddress

# "setLED address r g b [w] [fadeTime]": levels 0 to 255, a fade in ms.
# "sim leds NAME FIRST LAST" shows what the LEDs show now.
# The clock moves only with "wait": LED 1 starts its fade at 0 ms, LED 0
# turns red at 200 ms.
leds setLED 1 0 0 0 255 1000
wait 200
leds setLED 0 255 0 0
wait 300
sim leds leds 0 1
wait 500
sim leds leds 0 1

# "setLEDs start end r g b w ...": the colours repeat over the range.
leds setLEDs 2 5 0 0 255 0 0 255 0 0
sim leds leds 2 5

# An animation is a host dictionary: its pattern of colours, its range, the
# ms between steps and its type (the names "sim enum LEDArrayAnimationType"
# lists). It shows over the written levels, a step every 100 ms here, until
# it is stopped.
dict chase {"pattern": [{"r": 255}, {"g": 255}, {"b": 255}], "startAddress": 10, "endAddress": 13, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
leds setAnimation 1 chase
sim leds leds 10 13
wait 100
sim leds leds 10 13
wait 100
leds stopAnimation 1
sim leds leds 10 13

# A fault in the message is caught before anything reaches the device.
leds setLED 0 256 0 0
dict broken {"pattern": [{"r": 255}], "startAddress": 0, "endAddress": 3, "time": 100, "animationType": "LED_ANIMATION_TYPE_SIDEWAYS"}
leds setAnimation 2 broken
free leds

# Draw the run as a picture, one band per LED coloured as it shows:
#   build/default/bin/quorbit-sim --svg ledarray.svg examples/ledarray.qs
