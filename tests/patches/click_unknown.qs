# expect-exit: 2
# A click names a patch box.
patch metro.maxpat
click nothing
