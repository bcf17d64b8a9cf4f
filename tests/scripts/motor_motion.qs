# The simulated motor moves while engaged: toward the target under the
# velocity limit (1000/s) and the acceleration (2000/s²), reported every data
# interval (100 ms) while the values change.
new motor QuorbitMotorPositionController
motor start

# Disengaged, a target is kept but nothing moves.
motor setTargetPosition 500.
wait 500
motor getPosition

# Engaging goes there: half a second up to speed, half a second down.
motor setEngaged 1
wait 1200
motor getPosition
motor getDutyCycle

# A target behind the motor while it moves: brake, turn, go. Each report
# carries only the values that changed since the one before.
motor setDataInterval 250
motor setTargetPosition 1000.
wait 250
motor setTargetPosition 0.
wait 1250
motor getExpectedPosition

# Disengaging stops the motion where it is; the next report is the last.
motor setTargetPosition 1000.
wait 500
motor setEngaged 0
wait 1000
motor getPosition
motor getEngaged

# A detach stops the motion and disengages; calls that need the device fail.
motor setEngaged 1
wait 250
sim detach motor
wait 1000
motor getPosition
sim attach motor
motor getEngaged
motor getPosition
motor stop
