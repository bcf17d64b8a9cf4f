// The library's enumerations: one table row per value, named by its C
// enumerator, so a name can never drift from the header.
#include <algorithm>

#include "sim_core.h"

namespace {

// Maps the library's enumerators to their names and back through one constant table of type, name
// and value. Lookups scan the rows from the top, so the first match wins and row order shows in
// the results. The C entry points guard against NULL and then use the same searches as the C++
// functions, while the two listing functions build fresh vectors from the table. Nothing here
// changes after start-up, so no lock is taken and the order of calls does not matter.
struct EnumRow {
    const char* type;
    const char* name;
    int32_t value;
};

// The # operator turns the enumerator's own spelling into the name string, while its second use
// compiles as the value. A misspelt enumerator therefore fails to build instead of yielding a
// wrong name. The type string has no such check: a typo there would quietly start a separate type.
#define QUORBIT_ENUM_ROW(type, enumerator)                                                         \
    { type, #enumerator, enumerator }

// Types appear in the order enum_types() lists them.
const EnumRow enum_rows[] = {
    QUORBIT_ENUM_ROW("ChannelClass", CHANNEL_CLASS_NOTHING),
    QUORBIT_ENUM_ROW("ChannelClass", CHANNEL_CLASS_HUB),
    QUORBIT_ENUM_ROW("ChannelClass", CHANNEL_CLASS_MOTOR_POSITION_CONTROLLER),
    QUORBIT_ENUM_ROW("ChannelClass", CHANNEL_CLASS_LED_ARRAY),
    QUORBIT_ENUM_ROW("ChannelClass", CHANNEL_CLASS_DATA_ADAPTER),

    QUORBIT_ENUM_ROW("ChannelSubclass", CHANNEL_SUBCLASS_NONE),
    QUORBIT_ENUM_ROW("ChannelSubclass", CHANNEL_SUBCLASS_MOTOR_DC),
    QUORBIT_ENUM_ROW("ChannelSubclass", CHANNEL_SUBCLASS_MOTOR_BLDC),
    QUORBIT_ENUM_ROW("ChannelSubclass", CHANNEL_SUBCLASS_LED_RGBW),

    QUORBIT_ENUM_ROW("DeviceClass", DEVICE_CLASS_NOTHING),
    QUORBIT_ENUM_ROW("DeviceClass", DEVICE_CLASS_HUB),
    QUORBIT_ENUM_ROW("DeviceClass", DEVICE_CLASS_MOTOR_CONTROLLER),
    QUORBIT_ENUM_ROW("DeviceClass", DEVICE_CLASS_LED_DRIVER),
    QUORBIT_ENUM_ROW("DeviceClass", DEVICE_CLASS_ADAPTER),

    QUORBIT_ENUM_ROW("DeviceID", DEVICE_ID_NOTHING),
    QUORBIT_ENUM_ROW("DeviceID", DEVICE_ID_QH0600),
    QUORBIT_ENUM_ROW("DeviceID", DEVICE_ID_QM1100),
    QUORBIT_ENUM_ROW("DeviceID", DEVICE_ID_QL2100),
    QUORBIT_ENUM_ROW("DeviceID", DEVICE_ID_QD3100),

    QUORBIT_ENUM_ROW("FanMode", FAN_MODE_OFF),
    QUORBIT_ENUM_ROW("FanMode", FAN_MODE_ON),
    QUORBIT_ENUM_ROW("FanMode", FAN_MODE_AUTO),

    QUORBIT_ENUM_ROW("EncoderIOMode", ENCODER_IO_MODE_PUSH_PULL),
    QUORBIT_ENUM_ROW("EncoderIOMode", ENCODER_IO_MODE_LINE_DRIVER_2K2),
    QUORBIT_ENUM_ROW("EncoderIOMode", ENCODER_IO_MODE_LINE_DRIVER_10K),
    QUORBIT_ENUM_ROW("EncoderIOMode", ENCODER_IO_MODE_OPEN_COLLECTOR_2K2),
    QUORBIT_ENUM_ROW("EncoderIOMode", ENCODER_IO_MODE_OPEN_COLLECTOR_10K),

    QUORBIT_ENUM_ROW("PositionType", POSITION_TYPE_ENCODER),
    QUORBIT_ENUM_ROW("PositionType", POSITION_TYPE_HALL_SENSOR),

    QUORBIT_ENUM_ROW("LEDArrayColorOrder", LED_COLOR_ORDER_RGB),
    QUORBIT_ENUM_ROW("LEDArrayColorOrder", LED_COLOR_ORDER_GRB),
    QUORBIT_ENUM_ROW("LEDArrayColorOrder", LED_COLOR_ORDER_RGBW),
    QUORBIT_ENUM_ROW("LEDArrayColorOrder", LED_COLOR_ORDER_GRBW),

    QUORBIT_ENUM_ROW("LEDArrayAnimationType", LED_ANIMATION_TYPE_FORWARD_SCROLL),
    QUORBIT_ENUM_ROW("LEDArrayAnimationType", LED_ANIMATION_TYPE_REVERSE_SCROLL),
    QUORBIT_ENUM_ROW("LEDArrayAnimationType", LED_ANIMATION_TYPE_RANDOMIZE),
    QUORBIT_ENUM_ROW("LEDArrayAnimationType", LED_ANIMATION_TYPE_FORWARD_SCROLL_MIRROR),
    QUORBIT_ENUM_ROW("LEDArrayAnimationType", LED_ANIMATION_TYPE_REVERSE_SCROLL_MIRROR),

    QUORBIT_ENUM_ROW("DataAdapterFrequency", FREQUENCY_10KHZ),
    QUORBIT_ENUM_ROW("DataAdapterFrequency", FREQUENCY_100KHZ),
    QUORBIT_ENUM_ROW("DataAdapterFrequency", FREQUENCY_400KHZ),
    QUORBIT_ENUM_ROW("DataAdapterFrequency", FREQUENCY_1MHZ),
    QUORBIT_ENUM_ROW("DataAdapterFrequency", FREQUENCY_4MHZ),
    QUORBIT_ENUM_ROW("DataAdapterFrequency", FREQUENCY_8MHZ),

    QUORBIT_ENUM_ROW("DataAdapterSPIMode", SPI_MODE_0),
    QUORBIT_ENUM_ROW("DataAdapterSPIMode", SPI_MODE_1),
    QUORBIT_ENUM_ROW("DataAdapterSPIMode", SPI_MODE_2),
    QUORBIT_ENUM_ROW("DataAdapterSPIMode", SPI_MODE_3),

    QUORBIT_ENUM_ROW("DataAdapterSPIChipSelect", SPI_CHIP_SELECT_ACTIVE_LOW),
    QUORBIT_ENUM_ROW("DataAdapterSPIChipSelect", SPI_CHIP_SELECT_ACTIVE_HIGH),
    QUORBIT_ENUM_ROW("DataAdapterSPIChipSelect", SPI_CHIP_SELECT_FORCE_LOW),
    QUORBIT_ENUM_ROW("DataAdapterSPIChipSelect", SPI_CHIP_SELECT_FORCE_HIGH),

    QUORBIT_ENUM_ROW("DataAdapterEndianness", ENDIANNESS_MSB_FIRST),
    QUORBIT_ENUM_ROW("DataAdapterEndianness", ENDIANNESS_LSB_FIRST),

    QUORBIT_ENUM_ROW("DataAdapterVoltage", DATA_ADAPTER_VOLTAGE_EXTERN),
    QUORBIT_ENUM_ROW("DataAdapterVoltage", DATA_ADAPTER_VOLTAGE_1_8V),
    QUORBIT_ENUM_ROW("DataAdapterVoltage", DATA_ADAPTER_VOLTAGE_2_5V),
    QUORBIT_ENUM_ROW("DataAdapterVoltage", DATA_ADAPTER_VOLTAGE_3_3V),
    QUORBIT_ENUM_ROW("DataAdapterVoltage", DATA_ADAPTER_VOLTAGE_5_0V),
};

#undef QUORBIT_ENUM_ROW

// Searches by name alone, across types. That works because enumerators of plain C enumerations
// share one scope and cannot repeat. The comparison is of the whole text and case-sensitive; the
// pointer returned refers into the static table, and is null when no row matches.
const EnumRow* find_enum_row(std::string_view name) {
    for (const EnumRow& row : enum_rows)
        if (name == row.name)
            return &row;
    return nullptr;
}

} // namespace

namespace qlib {

// If two enumerators of a type shared a value, the row listed first would give the name. The
// string returned is a literal, so it stays valid for the life of the program and must not be
// freed. An unknown type and an unknown value both give nullptr, which setAnimation in
// ledarray.cpp uses as its test for a valid animation type.
const char* enum_name(std::string_view type, int32_t value) {
    for (const EnumRow& row : enum_rows)
        if (type == row.type && row.value == value)
            return row.name;
    return nullptr;
}

std::optional<int32_t> enum_value(std::string_view type, std::string_view name) {
    const EnumRow* row = find_enum_row(name);
    // The name is found first and its type compared afterwards, so a real name under the wrong
    // type is refused: "DeviceClass" with "CHANNEL_CLASS_HUB" finds a row, but that row's type is
    // "ChannelClass", and the result is empty.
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

// Takes no type, so the name alone picks the row. NULL and unknown names both give -1, which a
// caller cannot tell apart from an enumerator whose value is -1, should one be added.
QUORBIT_API int32_t Quorbit_enumFromString(const char* name) {
    const EnumRow* row = name ? find_enum_row(name) : nullptr;
    return row ? row->value : -1;
}

} // extern "C"

namespace qlib {

std::vector<std::string> enum_types() {
    std::vector<std::string> types;
    // A type is added when its first row is met, so the list follows the table and has no
    // duplicates even if a type's rows were split up. The repeated search through the list is
    // cheap for so few types.
    for (const EnumRow& row : enum_rows)
        if (std::find(types.begin(), types.end(), row.type) == types.end())
            types.emplace_back(row.type);
    return types;
}

std::vector<std::pair<std::string, int32_t>> enum_values(std::string_view type) {
    std::vector<std::pair<std::string, int32_t>> values;
    for (const EnumRow& row : enum_rows)
        if (type == row.type)
            values.emplace_back(row.name, row.value);
    // Sorted by value, not by table position. std::sort is not stable, so names that shared a
    // value could come out in either order.
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return values;
}

} // namespace qlib
