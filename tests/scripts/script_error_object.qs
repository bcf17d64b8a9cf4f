# expect-exit: 2
# A line that names an unknown object ends the script.
new led QuorbitLEDArray
echo before
lamp getAttached
echo never printed
