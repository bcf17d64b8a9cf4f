# A tour of the LED array: LED writes, a fade over simulated time, and an
# animation described in a dictionary.
echo --- an LED array attaches to the rig's LED channel
new leds QuorbitLEDArray
leds getMaxLEDCount
leds getColorOrder
leds getGamma

echo --- one LED at once and a range of three repeating two colours
leds setLED 0 255 0 0
leds setLEDs 1 3 0 0 255 0 0 255 0 0
sim leds leds 0 3

echo --- LED 0 fades to white over one second
leds setLED 0 0 0 0 255 1000
wait 500
sim leds leds 0 0
wait 500
sim leds leds 0 0

echo --- a scrolling animation from a dictionary moves one LED every 100 ms
dict chase {"pattern": [{"r": 255}, {"g": 255}, {"b": 255}], "startAddress": 10, "endAddress": 13, "time": 100, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
leds setAnimation 1 chase
sim leds leds 10 13
wait 100
sim leds leds 10 13
leds stopAnimation 1

echo --- a refused write says why
leds setLED 0 256 0 0
leds setLED 2000 0 0 0
