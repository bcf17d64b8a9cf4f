# quorbit-sim: --strict
# A subpatcher's inlet and outlet boxes are its inlets and outlets, left to
# right by position; its boxes are named OUTER.INNER. A send box's message
# goes out of every receive box of its name in every loaded patch, in the
# order they were made.
patch subpatcher.maxpat
click to_left
click to_right
click sub.hello
sub.inner.deep 5
sub 1 2
click ping
patch receiver.maxpat
click ping
s_ping other 3
s_other bang
