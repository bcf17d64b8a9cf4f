// Creation arguments and attribute values: the first line is a class (the
// first letter of its name: m, l or d) and the creation arguments, attribute
// arguments included; each further line sets an attribute, or "sysmem N"
// refuses a host memory request. The object is freed at the end, and nothing
// may be left allocated.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz_host.h"
#include "host_control.h"

namespace {

const char* class_for(char c) {
    switch (c) {
    case 'm':
        return "QuorbitMotorPositionController";
    case 'l':
        return "QuorbitLEDArray";
    default:
        return "QuorbitDataAdapter";
    }
}

bool is_attribute(std::string_view s) {
    return s == "serialnumber" || s == "channel" || s == "hubport" || s == "ishubport" ||
           s == "remote" || s == "local" || s == "verbose";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    qtest::load_plugins();
    const std::vector<std::string_view> lines = qtest::lines_of(data, size);
    if (lines.empty() || lines[0].empty())
        return 0;
    // An earlier input's fault line comes before the creation.
    std::size_t first = 0;
    if (qtest::memory_fault_line(qtest::atoms_of(lines[0])))
        first = 1;
    if (first >= lines.size() || lines[first].empty())
        return 0;
    std::vector<t_atom> args = qtest::atoms_of(lines[first].substr(1));
    t_object* obj = qhost::new_object(qhost::find_class(class_for(lines[first][0])), "o",
                                      static_cast<long>(args.size()), args.data());
    qtest::settle();
    for (std::size_t i = first + 1; obj && i < lines.size() && i < first + 16; i++) {
        const std::optional<qtest::Message> m = qtest::message_of(lines[i]);
        if (m && is_attribute(m->selector))
            qtest::send(obj, *m);
    }
    if (obj)
        object_free(obj);
    qtest::settle();
    qtest::check_nothing_left();
    return 0;
}
