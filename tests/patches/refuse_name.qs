# quorbit-sim: --trace
# expect-exit: 2
# Nor can a name that is no word beginning with a letter, inside a
# subpatcher too.
patch bad_name.maxpat
