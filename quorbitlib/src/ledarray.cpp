// The simulated LED array channel.
#include "sim_core.h"

namespace qlib {

std::array<uint8_t, 4> led_levels(Device& d, size_t index) {
    return d.leds[index];
}

} // namespace qlib
