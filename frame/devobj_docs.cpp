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

} // namespace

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
