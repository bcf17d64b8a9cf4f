// What the documents say of the frame's own parts that have no table of
// their own: the two outlets every object creates.
#include <iterator>

#include "devobj_docs.h"

namespace {

constexpr const char* outlet_descriptions[] = {
    "Main outlet: the property replies of the getters, attach and detach as the device comes and "
    "goes, and the class's own outputs.",
    "Error outlet: errorevent CODE DESCRIPTION for each error the device reports on its own.",
};

} // namespace

const char* devobj_outlet_description(std::size_t i) {
    return i < std::size(outlet_descriptions) ? outlet_descriptions[i] : nullptr;
}
