# A script saved with a byte-order mark and CRLF line endings runs as any
# other: the mark is no part of its first line, the carriage returns no part
# of any line, and lines are counted as usual.
# expect-exit: 2
echo first "quoted"
new l QuorbitLEDArray
dict d {"pattern": [{"r": 255}], "startAddress": 0, "endAddress": 1, "time": 10, "animationType": "LED_ANIMATION_TYPE_FORWARD_SCROLL"}
l setAnimation 1 d
sim leds l 0 1
l setDeviceLabel "crlf"
l getDeviceLabel

nosuchthing
echo never printed
