# command-line: --plugins ../../plugins --list
# expect-exit: 2
# --list without a class lists the classes of the plug-in folder on standard
# error (the tests run two folders below the build's own).
