# quorbit-sim: --trace
# expect-exit: 2
# Two boxes of one file with one name: the file is refused and nothing of it
# is made (no object created, no loadbang).
patch clash.maxpat
