// The LED array's list-taking messages with fuzzed atoms: "setLEDs",
// "setLED" and "setAnimation", the animation read from a dictionary built
// from fuzzed JSON. The first line is the dictionary "fz" (when it reads as
// one); each further line is a message, or "sysmem N" to refuse a host
// memory request. After every message nothing may be left allocated or held.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_host.h"
#include "host_control.h"
#include "json_dict.h"

namespace {

bool is_list_message(std::string_view s) {
    return s == "setLEDs" || s == "setLED" || s == "setAnimation";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static t_object* const obj = qtest::new_settled_object("QuorbitLEDArray", "l");
    const std::vector<std::string_view> lines = qtest::lines_of(data, size);
    if (lines.empty())
        return 0;
    std::string error;
    if (t_dictionary* d = qsim::json_to_dictionary(lines[0], &error))
        qhost::dict_register("fz", d);
    for (std::size_t i = 1; i < lines.size() && i <= 16; i++) {
        const std::optional<qtest::Message> m = qtest::message_of(lines[i]);
        if (!m || !is_list_message(m->selector))
            continue;
        qtest::send(obj, *m);
        qtest::check_nothing_left("fz");
    }
    qhost::sysmem_fail_at(0);
    qhost::dict_clear_registry();
    return 0;
}
