# quorbit-sim: --strict
# expect-exit: 1
# --strict: a run that printed an error runs every line and ends with
# status 1.
new l QuorbitLEDArray
l setGamma 9
echo still running
