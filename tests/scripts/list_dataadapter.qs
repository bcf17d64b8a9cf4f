# command-line: --list QuorbitDataAdapter
# What the class registers, in registration order.
