// Patcher files: any text is loaded or refused with a reason; a loaded patch
// has each of its message boxes, buttons and toggles clicked and its clock
// run for a while, and when it is released nothing is left allocated.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_host.h"
#include "patch.h"
#include "runner.h"

namespace {

qsim::Runner& runner() {
    static qsim::Runner* r = [] {
        qsim::Options options;
        options.plugin_dir = QUORBIT_FUZZ_PLUGIN_DIR;
        return new qsim::Runner(options, std::fopen("/dev/null", "w"), nullptr);
    }();
    return *r;
}

// Clicks enough for every box of a help patch, few enough for a quick run.
constexpr std::size_t max_clicks = 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    qsim::Runner& r = runner();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string refusal = r.patches().load(text, "fuzz.maxpat");
    if (refusal.empty()) {
        r.run_line("wait 0", 1);
        const std::vector<std::string> names = r.patches().clickable();
        for (std::size_t i = 0; i < names.size() && i < max_clicks; i++)
            if (!r.patches().click(names[i]).empty())
                __builtin_trap(); // every name it lists takes a click
        r.run_line("wait 20", 2);
    } else if (refusal.rfind("patch fuzz.maxpat: ", 0) != 0) {
        __builtin_trap(); // a refusal names the file and says why
    }
    r.release_all();
    qtest::check_nothing_left();
    return 0;
}
