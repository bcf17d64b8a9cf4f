# quorbit-sim: --trace
# "setLED": each fault of its atoms posts its own text, tested in order, and
# no library call follows; valid atoms reach the library narrowed to 32 bits.
new l QuorbitLEDArray

echo --- 4 to 6 atoms
l setLED
l setLED 3 255 0
l setLED 3 255 0 0 0 0 0

echo --- address then r g b w each its type before its range
l setLED 1.5 0 0 0
l setLED x 0 0 0
l setLED 3 1.5 0 0
l setLED 3 2.0 0 0
l setLED 3 red 0 0
l setLED 3 256 0 0
l setLED 3 -1 0 0
l setLED 3 0 x 0
l setLED 3 0 256 0
l setLED 3 0 0 1.5
l setLED 3 0 0 -1
l setLED 3 0 0 0 x
l setLED 3 0 0 0 256
l setLED 3 0 0 0 0 x
l setLED 3 0 0 0 0 1.5

echo --- the first fault ends the message
l setLED x 256 x 256
l setLED 3 256 x 0
l setLED 3 0 0 0 -5 x

echo --- four atoms: white 0 and fade 0 five: the fifth is white
l setLED 3 255 0 0
l setLED 3 255 0 0 100
l setLED 3 255 255 255 255 250

echo --- address and fade time narrowed to their low 32 bits unchecked here
l setLED 4294967299 0 0 0 0 -1
sim ranges off
l setLED 4294967299 0 0 0 0 -1
sim ranges on

echo --- a refusal of the library
sim fail QuorbitLEDArray_setLED 0x05 "LED bus fault"
l setLED 3 0 0 0
stats
