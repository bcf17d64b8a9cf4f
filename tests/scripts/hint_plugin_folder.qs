# quorbit-sim: --plugins no-such-folder --plugins CTestTestfile.cmake
# expect-exit: 2
# A class that is not found, and no class close to it, is hinted with the
# plug-in folders searched (each that is no folder); a later line naming
# the object recalls its new.
new led QuorbitLEDArray
free led
