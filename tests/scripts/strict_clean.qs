# quorbit-sim: --strict
# --strict: a run without errors ends with status 0; a device error event,
# an echoed text and the host's notes on standard error are no errors.
new l QuorbitLEDArray
l getGamma
sim error l 3 overheat
echo error l: only echoed
new far QuorbitMotorPositionController hubport=5
