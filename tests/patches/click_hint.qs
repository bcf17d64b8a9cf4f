# expect-exit: 2
# A mistyped click is refused with the closest box that takes a click as a
# hint on standard error.
patch metro.maxpat
click onof
