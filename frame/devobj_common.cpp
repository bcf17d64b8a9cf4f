// The messages every channel answers, whatever its type: its channel, its
// device, its hub port and its network server; then "start" and "stop".
#include "devobj_props.h"

namespace {

// clang-format off
constexpr devobj_message common_messages[] = {
    DEVOBJ_GET(Quorbit, LibraryVersion, text_value, "Replies libraryVersion with the device library's version text. Answers even before the channel attaches."),
    DEVOBJ_GET(Quorbit, Attached, signed_value, "Replies attached 1 while the channel is attached to its device, 0 otherwise."),
    DEVOBJ_GET(Quorbit, IsOpen, signed_value, "Replies isOpen 1 while the object holds its channel open, 0 otherwise."),
    DEVOBJ_GET(Quorbit, IsChannel, signed_value, "Replies isChannel 1 when the object's handle is attached to a device channel, 0 otherwise."),
    DEVOBJ_GET_SET(Quorbit, IsLocal, signed_value, long_arg, "Replies isLocal 1 when the channel may only be opened on a device connected to this computer, 0 otherwise.", "1 restricts the channel to devices connected to this computer, 0 lifts that. Changes the channel only: the attribute local keeps its value."),
    DEVOBJ_GET_SET(Quorbit, IsRemote, signed_value, long_arg, "Replies isRemote 1 when the channel may only be opened through a network server, 0 otherwise.", "1 restricts the channel to devices reached through a network server, 0 lifts that. Changes the channel only: the attribute remote keeps its value."),
    DEVOBJ_GET_SET(Quorbit, ServerName, text_value, text_arg, "Replies serverName with the name of the network server the channel is opened through.", "Sets the name of the network server to open the channel through."),
    DEVOBJ_GET(Quorbit, ServerPeerName, text_value, "Replies serverPeerName with the address of the network server's peer."),
    DEVOBJ_GET(Quorbit, ServerHostname, text_value, "Replies serverHostname with the host name of the network server."),
    DEVOBJ_GET(Quorbit, ServerUniqueName, text_value, "Replies serverUniqueName with the network server's unique name."),
    DEVOBJ_GET_SET(Quorbit, Channel, signed_value, long_arg, "Replies channel with the channel's number on its device.", "Sets the channel number to open, -1 for any. Changes the channel only: the attribute channel keeps its value."),
    DEVOBJ_GET(Quorbit, ChannelClass, enum_value<"ChannelClass">, "Replies channelClass with the class of the channel, as the name of a ChannelClass value."),
    DEVOBJ_GET(Quorbit, ChannelClassName, text_value, "Replies channelClassName with the class of the channel as readable text."),
    DEVOBJ_GET(Quorbit, ChannelName, text_value, "Replies channelName with the channel's readable name."),
    DEVOBJ_GET(Quorbit, ChannelSubclass, enum_value<"ChannelSubclass">, "Replies channelSubclass with the subclass of the channel, as the name of a ChannelSubclass value."),
    DEVOBJ_GET(Quorbit, DeviceClass, enum_value<"DeviceClass">, "Replies deviceClass with the class of the device, as the name of a DeviceClass value."),
    DEVOBJ_GET(Quorbit, DeviceClassName, text_value, "Replies deviceClassName with the class of the device as readable text."),
    DEVOBJ_GET(Quorbit, DeviceID, enum_value<"DeviceID">, "Replies deviceID with the device's model, as the name of a DeviceID value."),
    DEVOBJ_GET_SET(Quorbit, DeviceLabel, text_value, text_arg, "Replies deviceLabel with the label stored in the device.", "Stores a label in the device, by which a patch can tell two devices of the same model apart."),
    DEVOBJ_GET(Quorbit, DeviceName, text_value, "Replies deviceName with the device's readable name."),
    DEVOBJ_GET_SET(Quorbit, DeviceSerialNumber, signed_value, long_arg, "Replies deviceSerialNumber with the serial number of the device.", "Sets the serial number of the device to open, -1 for any. Changes the channel only: the attribute serialnumber keeps its value."),
    DEVOBJ_GET(Quorbit, DeviceSKU, text_value, "Replies deviceSKU with the device's part number."),
    DEVOBJ_GET(Quorbit, DeviceVersion, signed_value, "Replies deviceVersion with the device's firmware version number."),
    DEVOBJ_GET_SET(Quorbit, IsHubPortDevice, signed_value, long_arg, "Replies isHubPortDevice 1 when the channel is a hub port used as a device, 0 otherwise.", "1 opens the hub port itself as the channel, 0 a device plugged into it. Changes the channel only: the attribute ishubport keeps its value."),
    DEVOBJ_GET_SET(Quorbit, HubPort, signed_value, long_arg, "Replies hubPort with the hub port the device is plugged into.", "Sets the hub port to open the device on, -1 for any. Changes the channel only: the attribute hubport keeps its value."),
    DEVOBJ_GET(Quorbit, HubPortCount, signed_value, "Replies hubPortCount with the number of ports of the hub the device is plugged into."),
    DEVOBJ_GET_SET(Quorbit, HubPortSpeed, unsigned_value, unsigned_arg, "Replies hubPortSpeed with the communication speed of the device's hub port, in bits per second.", "Sets the communication speed of the device's hub port, in bits per second, up to the maximum that getMaxHubPortSpeed replies; refused by a port that cannot set its speed."),
    DEVOBJ_GET(Quorbit, HubPortSupportsSetSpeed, signed_value, "Replies hubPortSupportsSetSpeed 1 when the hub port's speed can be set, 0 otherwise."),
    DEVOBJ_GET(Quorbit, HubPortSupportsAutoSetSpeed, signed_value, "Replies hubPortSupportsAutoSetSpeed 1 when the hub port chooses its speed by itself, 0 otherwise."),
    DEVOBJ_GET(Quorbit, MaxHubPortSpeed, unsigned_value, "Replies maxHubPortSpeed with the highest speed the hub port supports, in bits per second (0 to 4294967295)."),
    DEVOBJ_GET(Quorbit, WEFTDeviceSupportsSetSpeed, signed_value, "Replies WEFTDeviceSupportsSetSpeed 1 when the device's link speed can be set, 0 otherwise."),
    DEVOBJ_GET(Quorbit, WEFTDeviceSupportsAutoSetSpeed, signed_value, "Replies WEFTDeviceSupportsAutoSetSpeed 1 when the device chooses its link speed by itself, 0 otherwise."),
    DEVOBJ_GET(Quorbit, MaxWEFTDeviceSpeed, unsigned_value, "Replies maxWEFTDeviceSpeed with the highest link speed the device supports, in bits per second (0 to 4294967295)."),
    DEVOBJ_GET_SET(Quorbit, ChannelPersistence, signed_value, long_arg, "Replies channelPersistence with the channel's persistence setting, 1 or 0, as the library keeps it for the object's handle.", "Sets the channel's persistence setting, 1 or 0, which the library keeps with the object's handle."),
};
// clang-format on

static_assert(std::size(common_messages) == 44);

// Registered after the common messages, before the addressing attributes.
// clang-format off
constexpr devobj_message run_messages[] = {
    {"start", method_row<devobj_start>, "Starts the output of the channel's data events (the motor's position, expected position and duty cycle). Attach, detach and device errors are output whether started or not."},
    {"stop", method_row<devobj_stop>, "Stops the output of the channel's data events; the channel stays open."},
};
// clang-format on

} // namespace

void devobj_add_common_methods() {
    devobj_add_messages(devobj_class, common_messages);
}

std::span<const devobj_message> devobj_common_messages() {
    return common_messages;
}

std::span<const devobj_message> devobj_run_messages() {
    return run_messages;
}
