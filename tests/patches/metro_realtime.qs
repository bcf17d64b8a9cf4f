# quorbit-sim: --realtime --strict
# With the wall clock a metro bangs as time passes during a wait.
patch metro.maxpat
click onoff
wait 250
click onoff
wait 100
