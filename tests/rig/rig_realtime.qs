# quorbit-sim: --realtime --rig good/realtime.json
# Scheduled rig events in real time: due when that much time has passed.
new m QuorbitMotorPositionController
wait 450
