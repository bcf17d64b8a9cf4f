# expect-exit: 2
# A first word that is neither a command nor an object name ends the run;
# the closest command is suggested on standard error.
new led QuorbitLEDArray
wiat 100
echo never printed
