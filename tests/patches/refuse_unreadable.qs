# expect-exit: 2
# A patch file that cannot be read is refused; the run ends there.
patch no-such-patch.maxpat
echo never
