// The properties every device channel has, whatever its type: one row each
// (property_rows.h says what the columns are). Defaults read `device`, the
// rig's row of the device channel.
#pragma once

#include "property_rows.h"

// clang-format off
#define QLIB_COMMON_ROWS(row, P)                                                                   \
    row(P, ChannelClass, Quorbit_ChannelClass, channel_type_info(device.type).channel_class, get,  \
        unbounded, no_hook)                                                                        \
    row(P, ChannelClassName, text, device.channel_class_name, get, unbounded, no_hook)             \
    row(P, ChannelName, text, device.channel_name, get, unbounded, no_hook)                        \
    row(P, ChannelSubclass, Quorbit_ChannelSubclass, device.subclass, get, unbounded, no_hook)     \
    row(P, DeviceClass, Quorbit_DeviceClass, device.device_class, get, unbounded, no_hook)         \
    row(P, DeviceClassName, text, device.device_class_name, get, unbounded, no_hook)               \
    row(P, DeviceID, Quorbit_DeviceID, device.device_id, get, unbounded, no_hook)                  \
    row(P, DeviceLabel, text, "", get_set, unbounded, no_hook)                                     \
    row(P, DeviceName, text, device.device_name, get, unbounded, no_hook)                          \
    row(P, DeviceSKU, text, device.sku, get, unbounded, no_hook)                                   \
    row(P, DeviceVersion, int32_t, device.version, get, unbounded, no_hook)                        \
    row(P, DeviceSerialNumber, int32_t, 682145, addressing, unbounded, serial_number)              \
    row(P, HubPort, int32_t, device.hub_port, addressing, unbounded, hub_port)                     \
    row(P, Channel, int32_t, 0, addressing, unbounded, channel)                                    \
    row(P, IsHubPortDevice, yes_no, 0, addressing, unbounded, is_hub_port_device)                  \
    row(P, IsLocal, yes_no, 1, addressing, unbounded, is_local)                                    \
    row(P, IsRemote, yes_no, 0, addressing, unbounded, is_remote)                                  \
    row(P, HubPortCount, int32_t, 6, get, unbounded, no_hook)                                      \
    row(P, HubPortSpeed, uint32_t, 115200, get, unbounded, no_hook)                                \
    row(P, MaxHubPortSpeed, uint32_t, 460800, get, unbounded, no_hook)                             \
    row(P, HubPortSupportsSetSpeed, int32_t, 1, get, unbounded, no_hook)                           \
    row(P, HubPortSupportsAutoSetSpeed, int32_t, 1, get, unbounded, no_hook)                       \
    row(P, WEFTDeviceSupportsSetSpeed, int32_t, 1, get, unbounded, no_hook)                        \
    row(P, WEFTDeviceSupportsAutoSetSpeed, int32_t, 0, get, unbounded, no_hook)                    \
    row(P, MaxWEFTDeviceSpeed, uint32_t, 460800, get, unbounded, no_hook)                          \
    row(P, ServerName, text, "quorbit-bench", get, unbounded, no_hook)                             \
    row(P, ServerPeerName, text, "127.0.0.1:5661", get, unbounded, no_hook)                        \
    row(P, ServerHostname, text, "bench.local", get, unbounded, no_hook)                           \
    row(P, ServerUniqueName, text, "quorbit-bench-682145", get, unbounded, no_hook)
// clang-format on

QLIB_PROPERTY_SLOTS(Quorbit, QLIB_COMMON_ROWS, 0)

namespace qlib {
inline constexpr Slot common_property_count = slot_count<QuorbitProperty>;
}
