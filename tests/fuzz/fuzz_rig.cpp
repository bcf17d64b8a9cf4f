// The rig file reader: any text is a rig that follows every rule or is
// refused with a reason, and the same text always gets the same answer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quorbitsim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string reason = qlib::check_rig_text(text);
    if (qlib::check_rig_text(text) != reason)
        __builtin_trap();
    return 0;
}
