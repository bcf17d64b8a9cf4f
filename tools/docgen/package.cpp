// The packages' descriptions (package-info.json), with the keys the host's
// own packages carry.
#include <nlohmann/json.hpp>

#include "model.h"

namespace docgen {

namespace {

// The host version the packages need at least, and none they need at most.
constexpr const char* host_version_min = "8.0";
constexpr const char* host_version_max = "none";

struct PackageRow {
    const char* name;
    const char* description;
    std::vector<std::string> tags;
    const char* reverse_domain;
};

const std::vector<PackageRow>& package_rows() {
    static const std::vector<PackageRow> rows = {
        {QUORBIT_PACKAGE_NAME,
         "Three objects that give a patch one channel each of a Quorbit device: a motor position "
         "controller, an addressable RGBW LED array and an SPI and I2C data adapter.",
         {"Quorbit", "hardware", "motor", "LED", "SPI", "I2C"},
         "org.quorbit.plugins"},
        {QUORBIT_PACKAGE_NAME "Simulator",
         "A simulated Quorbit rig in place of the device maker's library, for trying the Quorbit "
         "objects' patches with no device attached, and the quorbit-sim tutorials.",
         {"Quorbit", "simulator"},
         "org.quorbit.simulator"},
    };
    return rows;
}

} // namespace

std::vector<std::string> package_names() {
    std::vector<std::string> names;
    for (const PackageRow& row : package_rows())
        names.emplace_back(row.name);
    return names;
}

std::string package_info_json(const std::string& package, const std::string& version) {
    for (const PackageRow& row : package_rows()) {
        if (row.name != package)
            continue;
        nlohmann::ordered_json info = {
            {"name", row.name},
            {"displayname", row.name},
            {"version", version},
            {"author", QUORBIT_AUTHOR},
            {"authors", {QUORBIT_AUTHOR}},
            {"description", row.description},
            {"tags", row.tags},
            {"website", ""},
            {"extends", ""},
            {"extensible", 0},
            {"homepatcher", ""},
            {"max_version_min", host_version_min},
            {"max_version_max", host_version_max},
            // The packages hold the 64-bit Windows build alone.
            {"os", {{"windows", {{"platform", {"x64"}}, {"min_version", "none"}}}}},
            {"package_extra",
             {{"reverse_domain", row.reverse_domain}, {"copyright", QUORBIT_COPYRIGHT}}}};
        return info.dump(1, '\t') + "\n";
    }
    return {};
}

} // namespace docgen
