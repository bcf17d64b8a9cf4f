# Standard output and standard error sent to one file keep the order of the
# lines: each hint follows the output printed before it.
echo first
new far QuorbitLEDArray hubport=5
echo second
wiat 1
