# quorbit-sim: --trace
# expect-exit: 2
# A varname that is a reserved word cannot name a box.
patch bad_varname.maxpat
