# quorbit-sim: --strict
# The interface boxes: a button bangs whatever it gets; a toggle flips on a
# click or bang and takes any number as 1 or 0; number and flonum boxes send
# a number as an int (truncated toward zero) or a float, bang sends the value
# held, set N holds N silently; the gesture objects send on the value a
# person's gesture would make, and take set silently.
patch interface.maxpat
click btn
btn 5
btn foo bar
click tgl
click tgl
tgl 5
tgl bang
tgl 0
tgl 2.5
tgl 0.0
num 3.7
num -2.9
num bang
num set 9
num bang
flo 3
flo set 1.5
flo bang
flo foo
sl 64
dl 0.25
sw 255 128 0
ld 3
ls 4.5
sl set 5
