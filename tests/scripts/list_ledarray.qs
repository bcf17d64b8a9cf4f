# command-line: --list QuorbitLEDArray
# What the class registers, in registration order.
