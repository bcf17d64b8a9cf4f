# expect-exit: 2
# "sim" without a command, or with an unknown one, lists the sim commands on
# standard error.
sim
