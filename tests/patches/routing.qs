# quorbit-sim: --strict
# route sends what matches its i-th argument (the selector, or the first atom
# of an int, float or list) out of outlet i without it, and anything else out
# of its last outlet unchanged; select bangs outlet i for a number or a lone
# symbol equal to its i-th argument; prepend puts its atoms first; trigger
# sends from its rightmost outlet to its leftmost, each as its argument says.
patch routing.maxpat
rt attached 1
rt position 12.5 3
rt position foo 1
rt 5
rt 5.0 foo 2
rt attached
rt other 1
rt 7
sel 1
sel 1.0
sel foo
sel symbol foo
sel 2
sel foo 1
sel bar
pre 5
pre foo bar
pre 1 2
pre bang
tr 3.5
tr foo 1
tr 2 x
tr symbol y
