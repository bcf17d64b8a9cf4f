# The rig file QUORBIT_SIM_RIG names, when no --rig is given.
sim rig
