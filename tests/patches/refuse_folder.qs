# expect-exit: 2
# A folder is no patch file.
patch .
