// The dictionary JSON reader: any text gives a dictionary or an error, and
// what it built is released (the leak checker sees anything left).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json_dict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    t_dictionary* d = qsim::json_to_dictionary(
        std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (d)
        dictobj_release(d);
    else if (error.empty())
        __builtin_trap(); // a refusal always says why
    return 0;
}
