# "time": the simulated time since the run began, as a float; only "wait"
# moves it.
time
wait 250
time
wait 0.5
new m QuorbitMotorPositionController
time
