# quorbit-sim: --strict
# expect-exit: 1
# A box of a kind this host does not simulate, and a message box holding ";",
# are left out with a note that --strict counts; their lines lead nowhere. A
# class is named by a word, never by a path.
patch not_simulated.maxpat
click go
