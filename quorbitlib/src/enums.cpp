// The names of the library's enumerations: one row per value, named by its C
// enumerator, so a name can never drift from the header. The values of a
// channel type are in its entry; those of none are here.
#include <algorithm>

#include "property_rows.h"

namespace qlib {
namespace {

// The values no channel type owns; each channel type's entry names its own.
const EnumName common_enum_names[] = {
    QLIB_ENUM_NAME(ChannelClass, CHANNEL_CLASS_NOTHING),
    QLIB_ENUM_NAME(ChannelClass, CHANNEL_CLASS_HUB),
    QLIB_ENUM_NAME(ChannelSubclass, CHANNEL_SUBCLASS_NONE),
    QLIB_ENUM_NAME(DeviceClass, DEVICE_CLASS_NOTHING),
    QLIB_ENUM_NAME(DeviceClass, DEVICE_CLASS_HUB),
    QLIB_ENUM_NAME(DeviceID, DEVICE_ID_NOTHING),
    QLIB_ENUM_NAME(DeviceID, DEVICE_ID_QH0600),
};

// Every value name of the library: the common ones, then each channel
// type's, in the order of the types.
const std::vector<EnumName>& enum_rows() {
    static const std::vector<EnumName> rows = [] {
        std::vector<EnumName> all(std::begin(common_enum_names), std::end(common_enum_names));
        for (ChannelType type : channel_types())
            all.insert(all.end(), type->enum_names.begin(), type->enum_names.end());
        return all;
    }();
    return rows;
}

const EnumName* find_enum_row(std::string_view name) {
    for (const EnumName& row : enum_rows())
        if (name == row.name)
            return &row;
    return nullptr;
}

} // namespace

const char* enum_name(std::string_view type, int32_t value) {
    for (const EnumName& row : enum_rows())
        if (type == row.type && row.value == value)
            return row.name;
    return nullptr;
}

std::optional<int32_t> enum_value(std::string_view type, std::string_view name) {
    const EnumName* row = find_enum_row(name);
    if (!row || type != row->type)
        return std::nullopt;
    return row->value;
}

} // namespace qlib

extern "C" {

QUORBIT_API const char* Quorbit_enumString(const char* type, int32_t value) {
    // The test for NULL must come before the call, since building a string_view from a null
    // pointer is undefined behaviour.
    return type ? qlib::enum_name(type, value) : nullptr;
}

QUORBIT_API int32_t Quorbit_enumFromString(const char* name) {
    const qlib::EnumName* row = name ? qlib::find_enum_row(name) : nullptr;
    return row ? row->value : -1;
}

} // extern "C"

namespace qlib {

std::vector<std::string> enum_types() {
    std::vector<std::string> types;
    for (const EnumName& row : enum_rows())
        if (std::find(types.begin(), types.end(), row.type) == types.end())
            types.emplace_back(row.type);
    return types;
}

std::vector<std::pair<std::string, int32_t>> enum_values(std::string_view type) {
    std::vector<std::pair<std::string, int32_t>> values;
    for (const EnumName& row : enum_rows())
        if (type == row.type)
            values.emplace_back(row.name, row.value);
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return values;
}

} // namespace qlib
