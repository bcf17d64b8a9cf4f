# The script language itself: atoms, quoting, comments and the host's notes.
echo 1 -1 +7 4294967296 12.5 100. -1.5 2e3 .5 1000.0000001 1e21 1e-7   # numbers
echo hello "two words" "" "42" "quote \" and \\ backslash" a#b [x] {y} 1e 0x10 inf nan
echo    # an empty line

# Messages: a method, an unknown selector, bad arguments, an attribute.
new led QuorbitLEDArray
led getDeviceSKU
led noSuchMessage 1 2
led setHubPortSpeed
led setHubPortSpeed speedy
led setHubPortSpeed 1.9   # a float becomes a long by truncation
led getHubPortSpeed
led setDeviceLabel 5
led verbose 1
led 5
stats

# Dictionaries.
dict anim {"pattern": [{"r": 255}, {"g": 10, "w": 1}], "startAddress": 0, "time": 1.5, "name": "sweep", "on": true}
refs anim
dict anim {"replaced": [1, [2, 3]]}   # trailing comment
refs anim
free led
stats
