# quorbit-sim: --strict
# A metro bangs at once when started and then every interval of simulated
# time, from the host's scheduler thread; a bang due at the instant a wait
# reaches comes within that wait. 0 or stop stops it; a bang or a number
# restarts it from that moment.
patch metro.maxpat
click onoff
wait 250
time
wait 50
time
click onoff
wait 500
metro bang
wait 150
metro 1
wait 60
metro stop
fast bang
wait 100
fast 0
wait 100
time
