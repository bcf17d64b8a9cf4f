# A LED set red at 100 ms, another fading to white over 20 ms, an animation
# of three colours stepping every 50 ms over LEDs 4 to 6, then every LED off.
new leds QuorbitLEDArray
wait 100
leds setLED 0 255 0 0
leds setLED 1 0 0 0 255 20
wait 150
dict chase {"pattern": [{"r": 255}, {"g": 255}, {"b": 255}], "startAddress": 4, "endAddress": 6, "time": 50, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
leds setAnimation 1 chase
wait 100
leds stopAnimation 1
leds clearLEDs
wait 50
free leds
