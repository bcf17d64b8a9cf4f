// quorbit-sim: a headless host that loads the plug-ins and runs message
// scripts against the simulated rig.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host_control.h"
#include "host_platform.h"
#include "runner.h"

namespace {

const char* usage = "usage: quorbit-sim [--plugins DIR] [--trace] [--realtime] [--strict] "
                    "[--host strict] [SCRIPT ...]\n"
                    "       quorbit-sim [--plugins DIR] --list CLASS\n"
                    "       quorbit-sim --version\n";

int bad_command_line(const std::string& why) {
    std::fprintf(stderr, "quorbit-sim: %s\n%s", why.c_str(), usage);
    return 2;
}

// A script must be a file that opens for reading: not missing, not
// unreadable, not a folder (which opens as an empty stream on some systems).
bool readable_file(const std::string& path) {
    std::error_code ec;
    return !std::filesystem::is_directory(path, ec) && std::ifstream(path).is_open();
}

} // namespace

int main(int argc, char** argv) {
    qplatform::stdout_binary_mode();
    qsim::Options options;
    if (const char* env = std::getenv("QUORBIT_SIM_PLUGINS"); env && *env)
        options.plugin_dir = env;
    else
        options.plugin_dir = QUORBIT_SIM_DEFAULT_PLUGINS;

    std::vector<std::string> scripts;
    std::string list; // --list CLASS: the class whose registrations are printed
    bool strict = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--plugins") {
            if (i + 1 >= argc)
                return bad_command_line("--plugins needs a folder");
            options.plugin_dir = argv[++i];
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg == "--host") {
            if (i + 1 >= argc || std::strcmp(argv[i + 1], "strict") != 0)
                return bad_command_line("--host takes strict");
            i++;
            qhost::set_host_mode(qhost::HostMode::strict);
        } else if (arg == "--list") {
            if (i + 1 >= argc)
                return bad_command_line("--list needs a class name");
            list = argv[++i];
        } else if (arg == "--version") {
            std::printf("quorbit-sim %s\n", QUORBIT_VERSION);
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return bad_command_line("unknown option " + arg);
        } else {
            scripts.push_back(arg);
        }
    }
    if (!list.empty()) {
        if (!scripts.empty())
            return bad_command_line("--list takes no script");
        qsim::Runner runner(options, stdout);
        return runner.list_class(list) ? 0 : 2;
    }
    if (scripts.empty())
        scripts.push_back("-");

    // Every script must be readable before the first one runs.
    for (const std::string& s : scripts) {
        if (s != "-" && !readable_file(s)) {
            std::fprintf(stderr, "quorbit-sim: cannot read %s\n", s.c_str());
            return 2;
        }
    }

    qsim::Runner runner(options, stdout);
    for (const std::string& s : scripts) {
        bool ran;
        if (s == "-") {
            ran = runner.run_stream(std::cin, qplatform::stdin_is_terminal());
        } else {
            std::ifstream in(s);
            ran = runner.run_stream(in, false);
        }
        if (!ran)
            return 2;
    }
    // --strict: a run that printed errors fails the build that checks it.
    return strict && runner.printed_errors() ? 1 : 0;
}
