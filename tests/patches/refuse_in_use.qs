# quorbit-sim: --trace
# expect-exit: 2
# A box whose name an object holds already: refused, nothing made.
new m QuorbitDataAdapter
patch in_use.maxpat
