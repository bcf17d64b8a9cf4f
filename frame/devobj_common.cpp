// The messages every channel answers, whatever its type: its channel, its
// device, its hub port and its network server; then "start" and "stop".
#include <cctype>
#include <cstddef>

#include "devobj_props.h"

namespace {

#define DEVOBJ_PREFIX Quorbit

constexpr devobj_message common_messages[] = {
    DEVOBJ_GET(LibraryVersion, "Replies libraryVersion with the device library's version text. "
                               "Answers even before the channel attaches."),
    DEVOBJ_GET(Attached,
               "Replies attached 1 while the channel is attached to its device, 0 otherwise."),
    DEVOBJ_GET(IsOpen, "Replies isOpen 1 while the object holds its channel open, 0 otherwise."),
    DEVOBJ_GET(IsChannel, "Replies isChannel 1 when the object's handle is attached to a device "
                          "channel, 0 otherwise."),
    DEVOBJ_GET(IsLocal, "Replies isLocal 1 when the channel may only be opened on a device "
                        "connected to this computer, 0 otherwise."),
    DEVOBJ_SET(IsLocal, "1 restricts the channel to devices connected to this computer, 0 lifts "
                        "that. Changes the channel only: the attribute local keeps its value."),
    DEVOBJ_GET(IsRemote, "Replies isRemote 1 when the channel may only be opened through a network "
                         "server, 0 otherwise."),
    DEVOBJ_SET(IsRemote,
               "1 restricts the channel to devices reached through a network server, 0 lifts that. "
               "Changes the channel only: the attribute remote keeps its value."),
    DEVOBJ_GET(
        ServerName,
        "Replies serverName with the name of the network server the channel is opened through."),
    DEVOBJ_SET(ServerName, "Sets the name of the network server to open the channel through."),
    DEVOBJ_GET(ServerPeerName,
               "Replies serverPeerName with the address of the network server's peer."),
    DEVOBJ_GET(ServerHostname, "Replies serverHostname with the host name of the network server."),
    DEVOBJ_GET(ServerUniqueName, "Replies serverUniqueName with the network server's unique name."),
    DEVOBJ_GET(Channel, "Replies channel with the channel's number on its device."),
    DEVOBJ_SET(Channel, "Sets the channel number to open, -1 for any. Changes the channel only: "
                        "the attribute channel keeps its value."),
    DEVOBJ_GET_ENUM(
        ChannelClass, ChannelClass,
        "Replies channelClass with the class of the channel, as the name of a ChannelClass value."),
    DEVOBJ_GET(ChannelClassName,
               "Replies channelClassName with the class of the channel as readable text."),
    DEVOBJ_GET(ChannelName, "Replies channelName with the channel's readable name."),
    DEVOBJ_GET_ENUM(ChannelSubclass, ChannelSubclass,
                    "Replies channelSubclass with the subclass of the channel, as the name of a "
                    "ChannelSubclass value."),
    DEVOBJ_GET_ENUM(
        DeviceClass, DeviceClass,
        "Replies deviceClass with the class of the device, as the name of a DeviceClass value."),
    DEVOBJ_GET(DeviceClassName,
               "Replies deviceClassName with the class of the device as readable text."),
    DEVOBJ_GET_ENUM(DeviceID, DeviceID,
                    "Replies deviceID with the device's model, as the name of a DeviceID value."),
    DEVOBJ_GET(DeviceLabel, "Replies deviceLabel with the label stored in the device."),
    DEVOBJ_SET(DeviceLabel, "Stores a label in the device, by which a patch can tell two devices "
                            "of the same model apart."),
    DEVOBJ_GET(DeviceName, "Replies deviceName with the device's readable name."),
    DEVOBJ_GET(DeviceSerialNumber,
               "Replies deviceSerialNumber with the serial number of the device."),
    DEVOBJ_SET(DeviceSerialNumber,
               "Sets the serial number of the device to open, -1 for any. Changes the channel "
               "only: the attribute serialnumber keeps its value."),
    DEVOBJ_GET(DeviceSKU, "Replies deviceSKU with the device's part number."),
    DEVOBJ_GET(DeviceVersion, "Replies deviceVersion with the device's firmware version number."),
    DEVOBJ_GET(
        IsHubPortDevice,
        "Replies isHubPortDevice 1 when the channel is a hub port used as a device, 0 otherwise."),
    DEVOBJ_SET(IsHubPortDevice,
               "1 opens the hub port itself as the channel, 0 a device plugged into it. Changes "
               "the channel only: the attribute ishubport keeps its value."),
    DEVOBJ_GET(HubPort, "Replies hubPort with the hub port the device is plugged into."),
    DEVOBJ_SET(HubPort, "Sets the hub port to open the device on, -1 for any. Changes the channel "
                        "only: the attribute hubport keeps its value."),
    DEVOBJ_GET(
        HubPortCount,
        "Replies hubPortCount with the number of ports of the hub the device is plugged into."),
    DEVOBJ_GET(HubPortSpeed, "Replies hubPortSpeed with the communication speed of the device's "
                             "hub port, in bits per second."),
    DEVOBJ_SET(
        HubPortSpeed,
        "Sets the communication speed of the device's hub port, in bits per second, up to the "
        "maximum that getMaxHubPortSpeed replies; refused by a port that cannot set its speed."),
    DEVOBJ_GET(
        HubPortSupportsSetSpeed,
        "Replies hubPortSupportsSetSpeed 1 when the hub port's speed can be set, 0 otherwise."),
    DEVOBJ_GET(HubPortSupportsAutoSetSpeed, "Replies hubPortSupportsAutoSetSpeed 1 when the hub "
                                            "port chooses its speed by itself, 0 otherwise."),
    DEVOBJ_GET(MaxHubPortSpeed, "Replies maxHubPortSpeed with the highest speed the hub port "
                                "supports, in bits per second (0 to 4294967295)."),
    DEVOBJ_GET(WEFTDeviceSupportsSetSpeed, "Replies WEFTDeviceSupportsSetSpeed 1 when the device's "
                                           "link speed can be set, 0 otherwise."),
    DEVOBJ_GET(WEFTDeviceSupportsAutoSetSpeed,
               "Replies WEFTDeviceSupportsAutoSetSpeed 1 when the device chooses its link speed by "
               "itself, 0 otherwise."),
    DEVOBJ_GET(MaxWEFTDeviceSpeed, "Replies maxWEFTDeviceSpeed with the highest link speed the "
                                   "device supports, in bits per second (0 to 4294967295)."),
    DEVOBJ_GET(ChannelPersistence,
               "Replies channelPersistence with the channel's persistence setting, 1 or 0, as the "
               "library keeps it for the object's handle."),
    DEVOBJ_SET(ChannelPersistence, "Sets the channel's persistence setting, 1 or 0, which the "
                                   "library keeps with the object's handle."),
};

#undef DEVOBJ_PREFIX

static_assert(std::size(common_messages) == 44);
// The reply's selector is cut from a getter's name by devobj_reply_selector, which skips the first
// three characters without looking at them. A getter row named "channel" would therefore reply
// with "nnel". Checking the table at compile time stops such a row at the build rather than in a
// patch that waits for the right selector. run_messages needs no such check, as its rows are
// commands and not getters.
static_assert(devobj_getters_named_get(common_messages));

// Registered after the common messages, before the addressing attributes.
// clang-format off
constexpr devobj_message run_messages[] = {
    {"start",
     method_row<devobj_start>,
     "Starts the output of the channel's data events, the values its class reports as they "
     "change. Attach, detach and device errors are output whether started or not."},
    {"stop",
     method_row<devobj_stop>,
     "Stops the output of the channel's data events; the channel stays open."},
};
// clang-format on

} // namespace

// Derives the selector of a property's reply from the name of its message, so that the table holds
// no second name to keep in step. "getIsOpen" gives "isOpen", and "getHubPort" and "setHubPort"
// both give "hubPort". A property that opens with two capitals keeps them:
// "getWEFTDeviceSupportsSetSpeed" gives "WEFTDeviceSupportsSetSpeed". The buffer is taken as a
// reference to an array of exactly DEVOBJ_SELECTOR_SIZE, so a shorter one does not compile.
// Patches match on these selectors, so a change to the rule renames replies they already depend
// on.
void devobj_reply_selector(const char* message, char (&selector)[DEVOBJ_SELECTOR_SIZE]) {
    // The name must have at least three characters, since a shorter one would put this pointer
    // past its terminator. A name of exactly three leaves an empty property, and the selector
    // comes out empty.
    const char* property = message + 3; // after "get" (or a setter's "set")
    // Declared outside the loop because the count is needed after it, to place the terminator and
    // to tell an empty property.
    std::size_t n = 0;
    // Stops at the end of the property or with one place left in the buffer, whichever comes
    // first. A property of DEVOBJ_SELECTOR_SIZE characters or more is cut without a message, so
    // two long names that differ only beyond the cut would share one selector.
    for (; property[n] && n + 1 < DEVOBJ_SELECTOR_SIZE; n++)
        selector[n] = property[n];
    // The loop leaves n at DEVOBJ_SELECTOR_SIZE - 1 at most, so this write stays inside the array
    // even when the name was cut.
    selector[n] = '\0';
    // Looks at the property itself and not at the copy. The second character is read only when the
    // first is a capital, hence not the terminator, so an empty property is never read past its
    // end. The casts matter because isupper is undefined for a negative char other than EOF. Only
    // the first two characters decide: "DeviceSKU" is no abbreviation here, for its second letter
    // is small, and it becomes "deviceSKU".
    const bool abbreviation = std::isupper(static_cast<unsigned char>(property[0])) &&
                              std::isupper(static_cast<unsigned char>(property[1]));
    // Only the first letter changes, so the capitals inside the name survive: "MaxHubPortSpeed"
    // becomes "maxHubPortSpeed". Lowering an abbreviation the same way would give
    // "wEFTDeviceSupportsSetSpeed".
    if (n > 0 && !abbreviation)
        selector[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(selector[0])));
}

// Adds the common rows to the class that devobj_class names at the time of the call, so the class
// has to exist by then. "start" and "stop" are not added here: their rows are handed out by
// devobj_run_messages.
void devobj_add_common_methods() {
    devobj_add_messages(devobj_class, common_messages);
}

// Gives other files the same rows that devobj_add_common_methods registers, in table order, so a
// new row reaches both from one place. The span copies nothing: it views a constant array of
// static storage, which callers may keep but not change or free.
std::span<const devobj_message> devobj_common_messages() {
    return common_messages;
}

// Kept apart from the common rows because these two are commands without a property. The reply
// naming does not fit them: devobj_reply_selector would turn "start" into "rt". The span views a
// static table here too, so it outlives the call.
std::span<const devobj_message> devobj_run_messages() {
    return run_messages;
}
