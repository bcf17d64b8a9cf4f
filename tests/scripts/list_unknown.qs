# command-line: --list QuorbitLamp
# expect-exit: 2
# A class that no plug-in provides.
