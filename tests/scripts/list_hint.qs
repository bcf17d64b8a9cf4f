# command-line: --list QuorbitLedArray
# expect-exit: 2
# A mistyped class name gets the closest class of the plug-in folder as a hint.
