// The properties every device channel has, whatever its type: one row each
// (property_rows.h says what the columns are). Defaults read `device`, the
// rig's row of the device channel.
#pragma once

#include "property_rows.h"

// clang-format off
#define QLIB_COMMON_ROWS(row, P)                                                                   \
    row(P, ChannelClass, ChannelClass, device.channel_class(), get, none, none)                    \
    row(P, ChannelClassName, text, device.channel_class_name, get, none, none)                     \
    row(P, ChannelName, text, device.channel_name, get, none, none)                                \
    row(P, ChannelSubclass, ChannelSubclass, device.subclass, get, none, none)                     \
    row(P, DeviceClass, DeviceClass, device.device_class, get, none, none)                         \
    row(P, DeviceClassName, text, device.device_class_name, get, none, none)                       \
    row(P, DeviceID, DeviceID, device.device_id, get, none, none)                                  \
    row(P, DeviceLabel, text, "", get_set, none, none)                                             \
    row(P, DeviceName, text, device.device_name, get, none, none)                                  \
    row(P, DeviceSKU, text, device.sku, get, none, none)                                           \
    row(P, DeviceVersion, int32_t, device.version, get, none, none)                                \
    row(P, DeviceSerialNumber, int32_t, 682145, addressing, none, serial_number)                   \
    row(P, HubPort, int32_t, device.hub_port, addressing, none, hub_port)                          \
    row(P, Channel, int32_t, 0, addressing, none, channel)                                         \
    row(P, IsHubPortDevice, yes_no, 0, addressing, none, is_hub_port_device)                       \
    row(P, IsLocal, yes_no, 1, addressing, none, is_local)                                         \
    row(P, IsRemote, yes_no, 0, addressing, none, is_remote)                                       \
    row(P, HubPortCount, int32_t, 6, get, none, none)                                              \
    row(P, HubPortSpeed, uint32_t, 115200, get, none, none)                                        \
    row(P, MaxHubPortSpeed, uint32_t, 460800, get, none, none)                                     \
    row(P, HubPortSupportsSetSpeed, int32_t, 1, get, none, none)                                   \
    row(P, HubPortSupportsAutoSetSpeed, int32_t, 1, get, none, none)                               \
    row(P, WEFTDeviceSupportsSetSpeed, int32_t, 1, get, none, none)                                \
    row(P, WEFTDeviceSupportsAutoSetSpeed, int32_t, 0, get, none, none)                            \
    row(P, MaxWEFTDeviceSpeed, uint32_t, 460800, get, none, none)                                  \
    row(P, ServerName, text, "quorbit-bench", get, none, none)                                     \
    row(P, ServerPeerName, text, "127.0.0.1:5661", get, none, none)                                \
    row(P, ServerHostname, text, "bench.local", get, none, none)                                   \
    row(P, ServerUniqueName, text, "quorbit-bench-682145", get, none, none)
// clang-format on

QLIB_PROPERTY_SLOTS(Quorbit, QLIB_COMMON_ROWS, 0)

namespace qlib {
// Lists the shared properties once as a macro that takes another macro, so that each expansion
// sees the same names in the same order. QLIB_PROPERTY_SLOTS is given the rows for
// QuorbitProperty, and the count here is derived from that type instead of being written by hand,
// so it follows when a row is added or removed. A default that reads `device` is an expression,
// not a stored value: the code that expands it needs that name in scope. The rows marked
// addressing end in a field name, such as serial_number or hub_port, which a handle's addressing
// has too.
inline constexpr Slot common_property_count = slot_count<QuorbitProperty>;
}
