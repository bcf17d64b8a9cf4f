# The simulated motor reports its expected position only while
# EnableExpectedPosition is non-zero (1 on a new device); the position and
# duty cycle reports do not depend on it.
new motor QuorbitMotorPositionController
motor start
motor setDataInterval 250
motor getEnableExpectedPosition
motor setEngaged 1
motor setTargetPosition 250.
wait 1000

# Switched off: the same move back, without expectedPositionChange.
motor setEnableExpectedPosition 0
motor setTargetPosition 0.
wait 1000
motor getExpectedPosition

# Switched on in the middle of a move: the reports come again.
motor setTargetPosition 250.
wait 250
motor setEnableExpectedPosition 1
wait 750
motor stop
