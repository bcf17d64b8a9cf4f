# The motor's three channel events: output only while started, in the order
# the library fires them, each value unchanged.
new motor QuorbitMotorPositionController
sim event motor PositionChange 12.5
motor start
sim event motor PositionChange 12.5
sim event motor ExpectedPositionChange 1000.0000001
sim event motor DutyCycleUpdate -0.75
sim event motor PositionChange -3.
motor stop
sim event motor PositionChange 99.
sim event motor DutyCycleUpdate 1.

# Getters answer while stopped; start twice is start.
sim set motor Position 1000.0000001
motor getPosition
motor start
motor start
sim event motor DutyCycleUpdate 0.5

# An addressing attribute reopens the channel without installing the handlers
# again: the ones installed after the first open still serve.
trace on
motor channel 0
trace off
sim event motor PositionChange 7.25
motor hubport 0
sim event motor ExpectedPositionChange 8.5

# Attach, detach and errors do not depend on start.
motor stop
sim detach motor
sim attach motor
sim event motor PositionChange 1.
