# quorbit-sim: --plugins no-such-folder
# expect-exit: 2
# A class that is not found, and no class close to it, is hinted with the
# plug-in folder searched; a later line naming the object recalls its new.
new led QuorbitLEDArray
free led
