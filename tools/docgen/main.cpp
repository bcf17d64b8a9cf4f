// quorbit-docgen OUTDIR VERSION: writes the reference pages, help patches and
// Markdown pages of the three classes and the packages' descriptions, from the
// tables the plug-ins register from.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "model.h"

namespace {

bool write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "quorbit-docgen: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quorbit-docgen OUTDIR VERSION\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    bool ok = true;
    for (const docgen::Class& c : docgen::classes()) {
        ok = write(out / "refpages" / (c.name + ".maxref.xml"), docgen::maxref_xml(c, argv[2])) &&
             ok;
        try {
            ok = write(out / "help" / (c.name + ".maxhelp"), docgen::maxhelp_json(c)) && ok;
        } catch (const std::exception& e) {
            std::cerr << "quorbit-docgen: " << e.what() << "\n";
            ok = false;
        }
        ok = write(out / "reference" / (c.name + ".md"), docgen::markdown(c)) && ok;
    }
    for (const std::string& package : docgen::package_names())
        ok = write(out / "packages" / package / "package-info.json",
                   docgen::package_info_json(package, argv[2])) &&
             ok;
    return ok ? 0 : 1;
}
