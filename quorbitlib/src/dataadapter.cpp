// The simulated data adapter channel.
#include "sim_core.h"
