// The control that reads a channel type's property table with its bounds
// (quorbitsim.h), for a host that documents what each setter takes.
#include "sim_core.h"

namespace qlib {

std::vector<PropertyInfo> channel_properties(std::string_view prefix) {
    std::vector<PropertyInfo> out;
    const ChannelTypeInfo* type = channel_type_of_function(std::string(prefix) + "_");
    if (!type)
        return out;
    std::lock_guard lock(library_mutex());
    for (const Device& d : rig().devices) {
        if (d.type != type)
            continue;
        for (const PropertyRow* row : layout(d.type)) {
            PropertyInfo p;
            p.name = row->name;
            p.value = d.properties[row->slot].value;
            if (row->bounds.min != no_slot)
                p.min = d.properties[row->bounds.min].value;
            if (row->bounds.max != no_slot)
                p.max = d.properties[row->bounds.max].value;
            p.yes_no = row->yes_no;
            p.addressing = row->setting != nullptr;
            out.push_back(std::move(p));
        }
        break;
    }
    return out;
}

} // namespace qlib
