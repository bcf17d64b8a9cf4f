# Tutorial: drive the motor position controller and watch its stream.
#   build/default/bin/quorbit-sim examples/motor.qs

# Create the object. Without addressing it opens the first free motor
# channel of the rig, and "attach" tells that the device is there.
new motor QuorbitMotorPositionController

# What a move obeys: the velocity limit, the acceleration, the positions.
motor getVelocityLimit
motor getAcceleration
motor getMaxPosition

# The channel reports every data interval; "start" lets the object output
# the reports as positionChange, expectedPositionChange and dutyCycleUpdate.
motor setDataInterval 200
motor start

# Engage, then give a target. The motor speeds up and brakes to a stop at
# it; the position trails the expected position while it moves.
motor setEngaged 1
motor setTargetPosition 500
wait 1000

# A target beyond the maximum position is refused with the library's reason,
# and a yes-or-no setting takes 0 or 1.
motor setTargetPosition 2000000
motor setEngaged 2

# "stop" ends the stream; the getters still answer.
motor stop
motor setTargetPosition 0
wait 1000
motor getPosition
motor setEngaged 0
free motor

# Draw the run as a picture of the position, the expected position and the
# duty cycle, with the targets marked:
#   build/default/bin/quorbit-sim --svg motor.svg examples/motor.qs
