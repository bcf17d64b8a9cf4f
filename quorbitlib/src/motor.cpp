// The simulated motor position controller channel.
#include "sim_core.h"
