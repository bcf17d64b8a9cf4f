# quorbit-sim: --strict
# A defer or deferlow box sends what it gets once the line that made it has
# settled, or within a wait once its instant has: a loadbang asks through
# deferlow after the attach, directly before it; a metro's bang asks each
# time after the tick it printed.
patch deferlow.maxpat
click onoff
wait 250
click onoff
d2 hello 1
d2 2
