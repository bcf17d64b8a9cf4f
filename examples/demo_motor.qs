# The motor position controller: engage, move to a target and watch the
# position, the expected position and the duty cycle stream in.
echo --- a motor controller attaches
new motor QuorbitMotorPositionController
motor getVelocityLimit
motor getAcceleration

echo --- engaged and started it reports every 250 ms while it moves
motor setDataInterval 250
motor setEngaged 1
motor start

echo --- up to speed then cruising then braking to a stop at 1000
motor setTargetPosition 1000.
wait 500
echo --- half a second
wait 500
echo --- one second
wait 1000

echo --- at rest the getters answer whether started or not
motor stop
motor getPosition
motor setEngaged 0
motor getEngaged
