# expect-exit: 2
# Only message boxes, buttons and toggles take a click.
patch metro.maxpat
click metro
