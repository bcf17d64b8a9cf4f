// The messages every channel answers, whatever its type: its channel, its
// device, its hub port and its network server.
#include "devobj_props.h"

namespace {

// clang-format off
constexpr devobj_message common_messages[] = {
    {"getLibraryVersion", property_get<Quorbit_getLibraryVersion, text_value, "libraryVersion", "getLibraryVersion failed">},
    {"getAttached", property_get<Quorbit_getAttached, signed_value, "attached", "getAttached failed">},
    {"getIsOpen", property_get<Quorbit_getIsOpen, signed_value, "isOpen", "getIsOpen failed">},
    {"getIsChannel", property_get<Quorbit_getIsChannel, signed_value, "isChannel", "getIsChannel failed">},
    {"getIsLocal", property_get<Quorbit_getIsLocal, signed_value, "isLocal", "getIsLocal failed">},
    {"setIsLocal", property_set<Quorbit_setIsLocal, long_arg, "setIsLocal failed">},
    {"getIsRemote", property_get<Quorbit_getIsRemote, signed_value, "isRemote", "getIsRemote failed">},
    {"setIsRemote", property_set<Quorbit_setIsRemote, long_arg, "setIsRemote failed">},
    {"getServerName", property_get<Quorbit_getServerName, text_value, "serverName", "getServerName failed">},
    {"setServerName", property_set<Quorbit_setServerName, text_arg, "setServerName failed">},
    {"getServerPeerName", property_get<Quorbit_getServerPeerName, text_value, "serverPeerName", "getServerPeerName failed">},
    {"getServerHostname", property_get<Quorbit_getServerHostname, text_value, "serverHostname", "getServerHostname failed">},
    {"getServerUniqueName", property_get<Quorbit_getServerUniqueName, text_value, "serverUniqueName", "getServerUniqueName failed">},
    {"getChannel", property_get<Quorbit_getChannel, signed_value, "channel", "getChannel failed">},
    {"setChannel", property_set<Quorbit_setChannel, long_arg, "setChannel failed">},
    {"getChannelClass", property_get<Quorbit_getChannelClass, enum_value<"ChannelClass">, "channelClass", "getChannelClass failed">},
    {"getChannelClassName", property_get<Quorbit_getChannelClassName, text_value, "channelClassName", "getChannelClassName failed">},
    {"getChannelName", property_get<Quorbit_getChannelName, text_value, "channelName", "getChannelName failed">},
    {"getChannelSubclass", property_get<Quorbit_getChannelSubclass, enum_value<"ChannelSubclass">, "channelSubclass", "getChannelSubclass failed">},
    {"getDeviceClass", property_get<Quorbit_getDeviceClass, enum_value<"DeviceClass">, "deviceClass", "getDeviceClass failed">},
    {"getDeviceClassName", property_get<Quorbit_getDeviceClassName, text_value, "deviceClassName", "getDeviceClassName failed">},
    {"getDeviceID", property_get<Quorbit_getDeviceID, enum_value<"DeviceID">, "deviceID", "getDeviceID failed">},
    {"getDeviceLabel", property_get<Quorbit_getDeviceLabel, text_value, "deviceLabel", "getDeviceLabel failed">},
    {"setDeviceLabel", property_set<Quorbit_setDeviceLabel, text_arg, "setDeviceLabel failed">},
    {"getDeviceName", property_get<Quorbit_getDeviceName, text_value, "deviceName", "getDeviceName failed">},
    {"getDeviceSerialNumber", property_get<Quorbit_getDeviceSerialNumber, signed_value, "deviceSerialNumber", "getDeviceSerialNumber failed">},
    {"setDeviceSerialNumber", property_set<Quorbit_setDeviceSerialNumber, long_arg, "setDeviceSerialNumber failed">},
    {"getDeviceSKU", property_get<Quorbit_getDeviceSKU, text_value, "deviceSKU", "getDeviceSKU failed">},
    {"getDeviceVersion", property_get<Quorbit_getDeviceVersion, signed_value, "deviceVersion", "getDeviceVersion failed">},
    {"getIsHubPortDevice", property_get<Quorbit_getIsHubPortDevice, signed_value, "isHubPortDevice", "getIsHubPortDevice failed">},
    {"setIsHubPortDevice", property_set<Quorbit_setIsHubPortDevice, long_arg, "setIsHubPortDevice failed">},
    {"getHubPort", property_get<Quorbit_getHubPort, signed_value, "hubPort", "getHubPort failed">},
    {"setHubPort", property_set<Quorbit_setHubPort, long_arg, "setHubPort failed">},
    {"getHubPortCount", property_get<Quorbit_getHubPortCount, signed_value, "hubPortCount", "getHubPortCount failed">},
    {"getHubPortSpeed", property_get<Quorbit_getHubPortSpeed, unsigned_value, "hubPortSpeed", "getHubPortSpeed failed">},
    {"setHubPortSpeed", property_set<Quorbit_setHubPortSpeed, unsigned_arg, "setHubPortSpeed failed">},
    {"getHubPortSupportsSetSpeed", property_get<Quorbit_getHubPortSupportsSetSpeed, signed_value, "hubPortSupportsSetSpeed", "getHubPortSupportsSetSpeed failed">},
    {"getHubPortSupportsAutoSetSpeed", property_get<Quorbit_getHubPortSupportsAutoSetSpeed, signed_value, "hubPortSupportsAutoSetSpeed", "getHubPortSupportsAutoSetSpeed failed">},
    {"getMaxHubPortSpeed", property_get<Quorbit_getMaxHubPortSpeed, unsigned_value, "maxHubPortSpeed", "getMaxHubPortSpeed failed">},
    {"getWEFTDeviceSupportsSetSpeed", property_get<Quorbit_getWEFTDeviceSupportsSetSpeed, signed_value, "WEFTDeviceSupportsSetSpeed", "getWEFTDeviceSupportsSetSpeed failed">},
    {"getWEFTDeviceSupportsAutoSetSpeed", property_get<Quorbit_getWEFTDeviceSupportsAutoSetSpeed, signed_value, "WEFTDeviceSupportsAutoSetSpeed", "getWEFTDeviceSupportsAutoSetSpeed failed">},
    {"getMaxWEFTDeviceSpeed", property_get<Quorbit_getMaxWEFTDeviceSpeed, unsigned_value, "maxWEFTDeviceSpeed", "getMaxWEFTDeviceSpeed failed">},
    {"getChannelPersistence", property_get<Quorbit_getChannelPersistence, signed_value, "channelPersistence", "getChannelPersistence failed">},
    {"setChannelPersistence", property_set<Quorbit_setChannelPersistence, long_arg, "setChannelPersistence failed">},
};
// clang-format on

static_assert(std::size(common_messages) == 44);

} // namespace

void devobj_add_common_methods() {
    devobj_add_messages(devobj_class, common_messages);
}
