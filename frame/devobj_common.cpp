// The messages every channel answers, whatever its type: its channel, its
// device, its hub port and its network server; then "start" and "stop".
#include <cctype>
#include <cstddef>

#include "devobj_props.h"

namespace {

// clang-format off
constexpr devobj_message common_messages[] = {
    {"getLibraryVersion",
     property_get<Quorbit_getLibraryVersion, text_value>,
     "Replies libraryVersion with the device library's version text. Answers even before the "
     "channel attaches."},
    {"getAttached",
     property_get<Quorbit_getAttached, signed_value>,
     "Replies attached 1 while the channel is attached to its device, 0 otherwise."},
    {"getIsOpen",
     property_get<Quorbit_getIsOpen, signed_value>,
     "Replies isOpen 1 while the object holds its channel open, 0 otherwise."},
    {"getIsChannel",
     property_get<Quorbit_getIsChannel, signed_value>,
     "Replies isChannel 1 when the object's handle is attached to a device channel, 0 otherwise."},
    {"getIsLocal",
     property_get<Quorbit_getIsLocal, signed_value>,
     "Replies isLocal 1 when the channel may only be opened on a device connected to this "
     "computer, 0 otherwise."},
    {"setIsLocal",
     property_set<Quorbit_setIsLocal, long_arg>,
     "1 restricts the channel to devices connected to this computer, 0 lifts that. Changes the "
     "channel only: the attribute local keeps its value."},
    {"getIsRemote",
     property_get<Quorbit_getIsRemote, signed_value>,
     "Replies isRemote 1 when the channel may only be opened through a network server, 0 "
     "otherwise."},
    {"setIsRemote",
     property_set<Quorbit_setIsRemote, long_arg>,
     "1 restricts the channel to devices reached through a network server, 0 lifts that. Changes "
     "the channel only: the attribute remote keeps its value."},
    {"getServerName",
     property_get<Quorbit_getServerName, text_value>,
     "Replies serverName with the name of the network server the channel is opened through."},
    {"setServerName",
     property_set<Quorbit_setServerName, text_arg>,
     "Sets the name of the network server to open the channel through."},
    {"getServerPeerName",
     property_get<Quorbit_getServerPeerName, text_value>,
     "Replies serverPeerName with the address of the network server's peer."},
    {"getServerHostname",
     property_get<Quorbit_getServerHostname, text_value>,
     "Replies serverHostname with the host name of the network server."},
    {"getServerUniqueName",
     property_get<Quorbit_getServerUniqueName, text_value>,
     "Replies serverUniqueName with the network server's unique name."},
    {"getChannel",
     property_get<Quorbit_getChannel, signed_value>,
     "Replies channel with the channel's number on its device."},
    {"setChannel",
     property_set<Quorbit_setChannel, long_arg>,
     "Sets the channel number to open, -1 for any. Changes the channel only: the attribute "
     "channel keeps its value."},
    {"getChannelClass",
     property_get<Quorbit_getChannelClass, enum_value<"ChannelClass">>,
     "Replies channelClass with the class of the channel, as the name of a ChannelClass value."},
    {"getChannelClassName",
     property_get<Quorbit_getChannelClassName, text_value>,
     "Replies channelClassName with the class of the channel as readable text."},
    {"getChannelName",
     property_get<Quorbit_getChannelName, text_value>,
     "Replies channelName with the channel's readable name."},
    {"getChannelSubclass",
     property_get<Quorbit_getChannelSubclass, enum_value<"ChannelSubclass">>,
     "Replies channelSubclass with the subclass of the channel, as the name of a ChannelSubclass "
     "value."},
    {"getDeviceClass",
     property_get<Quorbit_getDeviceClass, enum_value<"DeviceClass">>,
     "Replies deviceClass with the class of the device, as the name of a DeviceClass value."},
    {"getDeviceClassName",
     property_get<Quorbit_getDeviceClassName, text_value>,
     "Replies deviceClassName with the class of the device as readable text."},
    {"getDeviceID",
     property_get<Quorbit_getDeviceID, enum_value<"DeviceID">>,
     "Replies deviceID with the device's model, as the name of a DeviceID value."},
    {"getDeviceLabel",
     property_get<Quorbit_getDeviceLabel, text_value>,
     "Replies deviceLabel with the label stored in the device."},
    {"setDeviceLabel",
     property_set<Quorbit_setDeviceLabel, text_arg>,
     "Stores a label in the device, by which a patch can tell two devices of the same model "
     "apart."},
    {"getDeviceName",
     property_get<Quorbit_getDeviceName, text_value>,
     "Replies deviceName with the device's readable name."},
    {"getDeviceSerialNumber",
     property_get<Quorbit_getDeviceSerialNumber, signed_value>,
     "Replies deviceSerialNumber with the serial number of the device."},
    {"setDeviceSerialNumber",
     property_set<Quorbit_setDeviceSerialNumber, long_arg>,
     "Sets the serial number of the device to open, -1 for any. Changes the channel only: the "
     "attribute serialnumber keeps its value."},
    {"getDeviceSKU",
     property_get<Quorbit_getDeviceSKU, text_value>,
     "Replies deviceSKU with the device's part number."},
    {"getDeviceVersion",
     property_get<Quorbit_getDeviceVersion, signed_value>,
     "Replies deviceVersion with the device's firmware version number."},
    {"getIsHubPortDevice",
     property_get<Quorbit_getIsHubPortDevice, signed_value>,
     "Replies isHubPortDevice 1 when the channel is a hub port used as a device, 0 otherwise."},
    {"setIsHubPortDevice",
     property_set<Quorbit_setIsHubPortDevice, long_arg>,
     "1 opens the hub port itself as the channel, 0 a device plugged into it. Changes the channel "
     "only: the attribute ishubport keeps its value."},
    {"getHubPort",
     property_get<Quorbit_getHubPort, signed_value>,
     "Replies hubPort with the hub port the device is plugged into."},
    {"setHubPort",
     property_set<Quorbit_setHubPort, long_arg>,
     "Sets the hub port to open the device on, -1 for any. Changes the channel only: the "
     "attribute hubport keeps its value."},
    {"getHubPortCount",
     property_get<Quorbit_getHubPortCount, signed_value>,
     "Replies hubPortCount with the number of ports of the hub the device is plugged into."},
    {"getHubPortSpeed",
     property_get<Quorbit_getHubPortSpeed, unsigned_value>,
     "Replies hubPortSpeed with the communication speed of the device's hub port, in bits per "
     "second."},
    {"setHubPortSpeed",
     property_set<Quorbit_setHubPortSpeed, unsigned_arg>,
     "Sets the communication speed of the device's hub port, in bits per second, up to the "
     "maximum that getMaxHubPortSpeed replies; refused by a port that cannot set its speed."},
    {"getHubPortSupportsSetSpeed",
     property_get<Quorbit_getHubPortSupportsSetSpeed, signed_value>,
     "Replies hubPortSupportsSetSpeed 1 when the hub port's speed can be set, 0 otherwise."},
    {"getHubPortSupportsAutoSetSpeed",
     property_get<Quorbit_getHubPortSupportsAutoSetSpeed, signed_value>,
     "Replies hubPortSupportsAutoSetSpeed 1 when the hub port chooses its speed by itself, 0 "
     "otherwise."},
    {"getMaxHubPortSpeed",
     property_get<Quorbit_getMaxHubPortSpeed, unsigned_value>,
     "Replies maxHubPortSpeed with the highest speed the hub port supports, in bits per second (0 "
     "to 4294967295)."},
    {"getWEFTDeviceSupportsSetSpeed",
     property_get<Quorbit_getWEFTDeviceSupportsSetSpeed, signed_value>,
     "Replies WEFTDeviceSupportsSetSpeed 1 when the device's link speed can be set, 0 otherwise."},
    {"getWEFTDeviceSupportsAutoSetSpeed",
     property_get<Quorbit_getWEFTDeviceSupportsAutoSetSpeed, signed_value>,
     "Replies WEFTDeviceSupportsAutoSetSpeed 1 when the device chooses its link speed by itself, "
     "0 otherwise."},
    {"getMaxWEFTDeviceSpeed",
     property_get<Quorbit_getMaxWEFTDeviceSpeed, unsigned_value>,
     "Replies maxWEFTDeviceSpeed with the highest link speed the device supports, in bits per "
     "second (0 to 4294967295)."},
    {"getChannelPersistence",
     property_get<Quorbit_getChannelPersistence, signed_value>,
     "Replies channelPersistence with the channel's persistence setting, 1 or 0, as the library "
     "keeps it for the object's handle."},
    {"setChannelPersistence",
     property_set<Quorbit_setChannelPersistence, long_arg>,
     "Sets the channel's persistence setting, 1 or 0, which the library keeps with the object's "
     "handle."},
};
// clang-format on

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
     "Starts the output of the channel's data events (the motor's position, expected position and "
     "duty cycle). Attach, detach and device errors are output whether started or not."},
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
