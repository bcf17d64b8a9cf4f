# quorbit-sim: --trace
# "setLEDs": each fault of its atoms posts its own text, tested in order, and
# no library call follows; the colour array is released on every path.
new l QuorbitLEDArray

echo --- at least 3 atoms then colours in groups of 4 with an optional fade time
l setLEDs
l setLEDs 0 9
l setLEDs 0 9 1
l setLEDs 0 9 1 2
l setLEDs 0 9 1 2 3
l setLEDs 0 9 1 2 3 4 5 6
l setLEDs 0 9 1 2 3 4 5 6 7
l setLEDs 0 9 1 2 3 4 5 6 7 8 9 10

echo --- the addresses must be integer atoms
l setLEDs x 9 1 2 3 4
l setLEDs 0.5 9 1 2 3 4
l setLEDs 0 y 1 2 3 4
l setLEDs 0 9.0 1 2 3 4

echo --- each level of each colour its type before its range
l setLEDs 0 9 x 0 0 0
l setLEDs 0 9 256 0 0 0
l setLEDs 0 9 0 1.5 0 0
l setLEDs 0 9 0 -1 0 0
l setLEDs 0 9 0 0 b 0
l setLEDs 0 9 0 0 300 0
l setLEDs 0 9 0 0 0 2.0
l setLEDs 0 9 0 0 0 256
l setLEDs 0 9 1 2 3 4 5 256 7 8
l setLEDs 0 9 1 2 3 4 5 6 7 8 9 10 11 w 500
l setLEDs 0 9 256 x 0 0
stats

echo --- accepted: one colour then with a fade time which is not type-tested
l setLEDs 0 9 1 2 3 4
l setLEDs 0 9 1 2 3 4 500
l setLEDs 0 9 1 2 3 4 slow
l setLEDs 0 9 1 2 3 4 5 6 7 8 9 10 11 12 700

echo --- the addresses reach the library unchanged narrowed to 32 bits
l setLEDs 9 0 1 2 3 4
l setLEDs 4294967296 4294967298 1 2 3 4
l setLEDs -1 0 1 2 3 4

echo --- a refusal of the library
sim fail QuorbitLEDArray_setLEDs 0x05 "LED bus fault"
l setLEDs 0 3 1 2 3 4 5 6 7 8
stats

echo --- clearLEDs is one call
l clearLEDs
sim fail QuorbitLEDArray_clearLEDs 0x05 "LED bus fault"
l clearLEDs
