# Control characters in symbols and posted texts are escaped, so that every
# output line stays one line: a line break from a dictionary in a posted
# text, tabs in quoted symbols of the script.
new l QuorbitLEDArray
dict d {"pattern": [{"r": 1}], "startAddress": 0, "endAddress": 3, "time": 100, "animationType": "x\ny\u0007"}
l setAnimation 1 d
l setDeviceLabel "tab	here"
l getDeviceLabel
sim error l 3 "a	b"
echo "q	r" plain
