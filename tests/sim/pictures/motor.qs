# A move to 200 and back toward 100, reported every 100 ms: the three lines,
# the targets the library took (the refused one is a post, not a target), an
# errorevent and a detach.
new motor QuorbitMotorPositionController
motor setDataInterval 100
motor start
motor setEngaged 1
motor setTargetPosition 200
wait 600
motor setTargetPosition 2000000
motor setTargetPositionAsync 100
wait 400
sim error motor 9 "supply voltage is low"
sim detach motor
wait 100
free motor
