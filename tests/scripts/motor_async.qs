# quorbit-sim: --trace
# setTargetPositionAsync: the completion is silent when the controller takes
# the target and posts exactly one failure when it does not.
trace off
new motor QuorbitMotorPositionController
trace on
motor setTargetPositionAsync 100.
trace off
motor getTargetPosition

# A refusal of the controller's own, with its detail.
motor setTargetPositionAsync 2000000.
motor getTargetPosition

# An injected failure, with a detail and without one.
sim fail QuorbitMotorPositionController_setTargetPosition_async 5 "encoder cable unplugged"
motor setTargetPositionAsync 300.
sim fail QuorbitMotorPositionController_setTargetPosition_async 16
motor setTargetPositionAsync 300.
motor getTargetPosition

# Not attached: the channel cannot take it.
sim detach motor
motor setTargetPositionAsync 300.
sim attach motor

# Engaged, the motor heads for the last target taken (100); a target taken
# while it moves turns it round like the synchronous setter does.
motor setEngaged 1
motor start
wait 100
motor setTargetPositionAsync 0.
wait 300

# The synchronous setter's refusal.
sim fail QuorbitMotorPositionController_setTargetPosition 54 "target beyond the travel"
motor setTargetPosition 10.
