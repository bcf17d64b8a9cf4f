// What the documents and the host's hover texts say of the frame's own parts
// that have no table of their own: the inlet and the two outlets every object
// has.
#include <cstdio>
#include <iterator>

#include "devobj_docs.h"

namespace {

constexpr const char* inlet_descriptions[] = {
    "Messages to the channel: its getters, setters and commands, and the addressing attributes.",
};

constexpr const char* outlet_descriptions[] = {
    "Main outlet: the property replies of the getters, attach and detach as the device comes and "
    "goes, and the class's own outputs.",
    "Error outlet: errorevent CODE DESCRIPTION for each error the device reports on its own.",
};

constexpr devobj_help_topic common_topics[] = {
    {"device", "What the device and its channel are: read each property with its getter.",
     "LibraryVersion Attached IsOpen IsChannel ChannelClass ChannelClassName ChannelName "
     "ChannelSubclass DeviceClass DeviceClassName DeviceID DeviceLabel DeviceName DeviceSKU "
     "DeviceVersion"},
    {"hub", "The hub port the device is plugged into, and the server of a remote device.",
     "HubPortCount HubPortSpeed HubPortSupportsSetSpeed HubPortSupportsAutoSetSpeed "
     "WEFTDeviceSupportsSetSpeed WEFTDeviceSupportsAutoSetSpeed MaxWEFTDeviceSpeed ServerName "
     "ServerPeerName ServerHostname ServerUniqueName"},
    {"addressing",
     "Which channel the object opens: each setter applies at the next open. The values shown are "
     "the simulated rig's, so the object keeps its channel.",
     "DeviceSerialNumber HubPort Channel IsHubPortDevice IsLocal IsRemote ChannelPersistence"},
};

constexpr devobj_help_step common_examples[] = {
    {"setChannelPersistence 1", "Turn the channel's persistence setting on."},
};

} // namespace

std::span<const devobj_help_topic> devobj_common_help_topics() {
    return common_topics;
}

std::span<const devobj_help_step> devobj_common_help_examples() {
    return common_examples;
}

const char* devobj_inlet_description(std::size_t i) {
    return i < std::size(inlet_descriptions) ? inlet_descriptions[i] : nullptr;
}

const char* devobj_outlet_description(std::size_t i) {
    return i < std::size(outlet_descriptions) ? outlet_descriptions[i] : nullptr;
}

void devobj_assist(t_devobj*, void*, long message, long index, char* text) {
    const char* description = nullptr;
    if (index >= 0 && message == ASSIST_INLET)
        description = devobj_inlet_description(static_cast<std::size_t>(index));
    else if (index >= 0 && message == ASSIST_OUTLET)
        description = devobj_outlet_description(static_cast<std::size_t>(index));
    // The text is cut to the size the host promises rather than trusted to fit.
    std::snprintf(text, HOST_ASSIST_TEXT_SIZE, "%s", description ? description : "");
}
