# quorbit-sim: --realtime
# With the wall clock the same lines come out; wait sleeps.
new led QuorbitLEDArray
wait 20
led getAttached
sim detach led
wait 5
free led
