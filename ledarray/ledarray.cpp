// QuorbitLEDArray: one addressable LED array channel.
#include <array>

#include "devobj_props.h"

namespace {

// The LED array's own messages, in registration order, after the common ones.
constexpr std::array<devobj_message, 0> ledarray_messages{};

const devobj_channel_type ledarray_type = {"QuorbitLEDArray", QuorbitLEDArray_create,
                                           QuorbitLEDArray_delete, ledarray_messages, nullptr};

} // namespace

QUORBIT_EXPORT int main(void) {
    return devobj_main(&ledarray_type);
}
