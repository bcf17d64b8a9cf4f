// QuorbitDataAdapter: one data adapter channel (SPI and I2C).
#include <array>

#include "devobj_props.h"

namespace {

// The data adapter's own messages, in registration order, after the common
// ones.
constexpr std::array<devobj_message, 0> dataadapter_messages{};

const devobj_channel_type dataadapter_type = {"QuorbitDataAdapter", QuorbitDataAdapter_create,
                                              QuorbitDataAdapter_delete, dataadapter_messages,
                                              nullptr};

} // namespace

QUORBIT_EXPORT int main(void) {
    return devobj_main(&dataadapter_type);
}
