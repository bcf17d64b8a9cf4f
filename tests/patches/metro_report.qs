# quorbit-sim: --strict
# A metro that a device's report starts in the middle of a wait bangs on
# time within that wait.
patch metro_report.maxpat
wait 10
motor setDataInterval 100
motor start
motor setEngaged 1
motor setTargetPosition 100
wait 250
time
metro stop
