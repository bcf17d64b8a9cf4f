# command-line: --plugins no-such-folder --list
# expect-exit: 2
# --list without a class, and a plug-in folder that is not there.
