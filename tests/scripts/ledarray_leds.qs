# The simulated LED array: what its LEDs show over simulated time after
# direct writes, fades, clearing and animations, and what it refuses while
# ranges are on.
new l QuorbitLEDArray
sim leds l 0 2

echo --- a write without a fade shows at once
l setLED 0 255 128 0 10
sim leds l 0 1

echo --- a fade moves linearly from what the LED shows to the new levels
l setLED 1 200 100 0 0 1000
sim leds l 1 1
wait 250
sim leds l 1 1
wait 250
sim leds l 1 1

echo --- a write in the middle of a fade starts from the levels shown then
l setLED 1 0 0 0 40 100
wait 50
sim leds l 1 1
wait 50
sim leds l 1 1
wait 1000
sim leds l 1 1

echo --- colours repeat over the range and those beyond its end go unused
l setLEDs 10 14 1 1 1 1 2 2 2 2
sim leds l 10 15
l setLEDs 20 21 1 0 0 0 2 0 0 0 3 0 0 0
sim leds l 20 22

echo --- a range fading together
l setLEDs 10 12 100 100 100 100 200
wait 100
sim leds l 10 12

echo --- clearing turns every LED off at once
l clearLEDs
sim leds l 0 1
sim leds l 10 12

echo --- a forward scroll moves its pattern up one LED every time ms
dict two {"pattern": [{"r": 1}, {"g": 2}, {"b": 3}], "startAddress": 30, "endAddress": 33, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setLED 34 9 9 9 9
l setAnimation 1 two
sim leds l 30 34
wait 100
sim leds l 30 33
wait 150
sim leds l 30 33

echo --- a reverse scroll and mirrored scrolls
dict back {"pattern": [{"r": 1}, {"g": 2}, {"b": 3}], "startAddress": 40, "endAddress": 43, "time": 100, "animationType": "LED_ANIMATION_TYPE_REVERSE_SCROLL"}
l setAnimation 2 back
dict mirror {"pattern": [{"r": 1}, {"g": 2}, {"b": 3}], "startAddress": 50, "endAddress": 55, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL_MIRROR"}
l setAnimation 3 mirror
sim leds l 40 43
sim leds l 50 55
wait 100
sim leds l 40 43
sim leds l 50 55

echo --- synchronizing restarts every animation from its first step
l synchronizeAnimations
sim leds l 30 33
sim leds l 40 43

echo --- the higher-numbered animation shows where ranges overlap
dict over {"pattern": [{"w": 5}], "startAddress": 33, "endAddress": 40, "time": 0, "animationType": "LED_ANIMATION_TYPE_RANDOMIZE"}
l setAnimation 7 over
sim leds l 32 41

echo --- stopped animations give the LEDs back to their written levels
l stopAnimation 7
l stopAnimation 1
sim leds l 33 34
l stopAnimation 1

echo --- refused while ranges are on
l setLED 1024 1 1 1 1
l setLED 0 1 1 1 1 10001
l setLEDs 5 4 1 1 1 1
dict far {"pattern": [{"w": 1}], "startAddress": 1020, "endAddress": 1024, "time": 0, "animationType": "LED_ANIMATION_TYPE_RANDOMIZE"}
l setAnimation 0 far
l setAnimation 8 two
sim leds l 1020 1023

echo --- accepted while ranges are off: LEDs the array lacks change nothing
sim ranges off
l setLED 1024 1 1 1 1
l setLEDs 5 4 1 1 1 1
sim leds l 4 5
l setLEDs 1022 4294967295 7 7 7 7 10001
wait 5000
sim leds l 1021 1023
wait 5001
sim leds l 1021 1023
l setAnimation 0 far
l setAnimation 8 two
sim ranges on
sim leds l 1020 1023
l stopAnimation 8

echo --- an animation left running for ages still shows its pattern
l stopAnimation 0
dict ages {"pattern": [{"b": 1}, {"b": 2}, {"b": 3}], "startAddress": 0, "endAddress": 3, "time": 1, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 ages
wait 1e12
sim leds l 0 3
