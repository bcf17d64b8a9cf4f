# expect-exit: 2
# A line that names an object whose creation failed ends the run, as any
# unknown name does; the hint on standard error recalls the failed new.
sim fail QuorbitLEDArray_create 5
new led QuorbitLEDArray
led getDeviceName
echo never printed
