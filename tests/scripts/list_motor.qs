# command-line: --list QuorbitMotorPositionController
# What the class registers, in registration order.
