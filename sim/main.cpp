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
#include "picture.h"
#include "quorbitsim.h"
#include "runner.h"

namespace {

const char* usage = "usage: quorbit-sim [--plugins DIR] [--rig FILE] [--trace] [--realtime]\n"
                    "                   [--strict] [--host strict] [--svg PATH] [SCRIPT ...]\n"
                    "       quorbit-sim [--plugins DIR] --list CLASS\n"
                    "       quorbit-sim --version | --help\n";

// What --help adds to the usage: every option, then the script commands.
const char* options_help =
    "Runs the SCRIPT files in order (none, or -: standard input, with a \"> \"\n"
    "prompt at a terminal) against the plug-ins and the simulated device rig.\n"
    "\n"
    "Options:\n"
    "  --plugins DIR  the plug-in folder (else QUORBIT_SIM_PLUGINS, else the\n"
    "                 folder plugins beside the folder of quorbit-sim)\n"
    "  --rig FILE     the simulated rig that FILE describes (else QUORBIT_SIM_RIG)\n"
    "  --trace        start with the library call trace on\n"
    "  --realtime     the simulated clock follows the wall clock\n"
    "  --strict       exit status 1 when the run printed an error\n"
    "  --host strict  the host gives the plug-ins only what its SDK promises\n"
    "  --svg PATH     write a picture of the run to PATH, an SVG file\n"
    "  --list CLASS   print the messages and attributes CLASS registers\n"
    "                 (--list alone lists the classes of the plug-in folder)\n"
    "  --version      print the version\n"
    "  --help, -h     print this text\n"
    "\n";

const char* more_help = "At the prompt, help lists the commands. Exit status: 0; 1 with --strict\n"
                        "after an error; 2 for a bad command line or script line.\n"
                        "README.md says more (\"quorbit-sim for patch authors\").\n";

int bad_command_line(const std::string& why) {
    std::fprintf(stderr, "quorbit-sim: %s\n%s(quorbit-sim --help lists every option and command)\n",
                 why.c_str(), usage);
    return 2;
}

// A script must be a file that opens for reading: not missing, not
// unreadable, not a folder (which opens as an empty stream on some systems).
bool readable_file(const std::string& path) {
    std::error_code ec;
    return !std::filesystem::is_directory(path, ec) && std::ifstream(path).is_open();
}

// The plug-in folder where the build and an install both put it, beside the
// executable's folder (bin/ and plugins/), so that an installed quorbit-sim
// runs the installed plug-ins.
std::string default_plugin_dir() {
    const std::string folder = qplatform::executable_folder();
    if (folder.empty())
        return QUORBIT_SIM_PLUGINS_FROM_BIN;
    return (std::filesystem::path(folder) / QUORBIT_SIM_PLUGINS_FROM_BIN)
        .lexically_normal()
        .string();
}

// The simulated rig of the run: the rig file given, else the default rig, or
// the rig file the simulated library finds beside itself when it is the
// simulator package's, as in a host. False, with the reason printed, when
// the file given cannot be used.
bool use_rig(const std::string& file) {
    if (file.empty()) {
        qlib::reset();
        if (const std::string beside = qlib::rig_file_beside_library(); !beside.empty())
            qlib::use_rig_file(beside);
        return true;
    }
    const qlib::RigFileResult r = qlib::use_rig_file(file);
    if (r.outcome == qlib::RigFileResult::Outcome::unreadable)
        std::fprintf(stderr, "quorbit-sim: cannot read %s\n", file.c_str());
    else if (r.outcome == qlib::RigFileResult::Outcome::bad)
        std::fprintf(stderr, "quorbit-sim: bad rig %s: %s\n", file.c_str(),
                     qtext::escape_controls(r.reason).c_str());
    return r.outcome == qlib::RigFileResult::Outcome::used;
}

} // namespace

int main(int argc, char** argv) {
    qplatform::stdout_binary_mode();
    qsim::Options options;
    if (const char* env = std::getenv("QUORBIT_SIM_PLUGINS"); env && *env)
        options.plugin_dir = env;
    else
        options.plugin_dir = default_plugin_dir();

    std::vector<std::string> scripts;
    std::string list;          // --list CLASS: the class whose registrations are printed
    bool list_classes = false; // --list alone: which classes there are
    bool strict = false;
    std::string svg; // --svg PATH: where the picture of the run goes
    std::string rig; // --rig FILE, else QUORBIT_SIM_RIG: the rig file
    if (const char* env = std::getenv("QUORBIT_SIM_RIG"); env && *env)
        rig = env;
    bool plugins_given = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--plugins") {
            if (i + 1 >= argc)
                return bad_command_line("--plugins needs a folder");
            // Given again, it adds a folder searched after the first, as a
            // host searches every package's externals.
            if (plugins_given)
                options.more_plugin_dirs.push_back(argv[++i]);
            else
                options.plugin_dir = argv[++i];
            plugins_given = true;
        } else if (arg == "--rig") {
            if (i + 1 >= argc)
                return bad_command_line("--rig needs a file");
            rig = argv[++i];
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg == "--svg") {
            if (i + 1 >= argc)
                return bad_command_line("--svg needs a file");
            svg = argv[++i];
            options.picture = true;
        } else if (arg == "--host") {
            if (i + 1 >= argc || std::strcmp(argv[i + 1], "strict") != 0)
                return bad_command_line("--host takes strict");
            i++;
            qhost::set_host_mode(qhost::HostMode::strict);
        } else if (arg == "--list") {
            // Alone, or before another option, it asks which classes there are.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                list = argv[++i];
            else
                list_classes = true;
        } else if (arg == "--version") {
            std::printf("quorbit-sim %s\n", QUORBIT_VERSION);
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            std::fputs(options_help, stdout);
            std::fputs(qsim::Runner::command_help().c_str(), stdout);
            std::fputs(more_help, stdout);
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return bad_command_line("unknown option " + arg);
        } else {
            scripts.push_back(arg);
        }
    }
    if (!use_rig(list.empty() ? rig : std::string()))
        return 2;
    if (list_classes) {
        std::fputs("quorbit-sim: --list needs a class name\n", stderr);
        qsim::Runner runner(options, stdout);
        runner.list_classes();
        return 2;
    }
    if (!list.empty()) {
        if (!scripts.empty())
            return bad_command_line("--list takes no script");
        if (options.picture)
            return bad_command_line("--list draws no picture");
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

    // The picture's file is tried as well, so that a long run does not end
    // without its picture, and a script named there by mistake is kept.
    if (options.picture && !qsim::picture_file_usable(svg)) {
        std::fprintf(stderr, "quorbit-sim: cannot write %s\n", svg.c_str());
        return 2;
    }

    qsim::Runner runner(options, stdout);
    bool all_ran = true;
    for (const std::string& s : scripts) {
        runner.set_script_path(s);
        if (s == "-") {
            all_ran = runner.run_stream(std::cin, qplatform::stdin_is_terminal());
        } else {
            std::ifstream in(s);
            all_ran = runner.run_stream(in, false);
        }
        if (!all_ran)
            break;
    }
    // The picture shows the run as far as it went, also when a line ended it.
    if (options.picture && !qsim::write_picture_file(svg, runner.picture_svg())) {
        runner.flush();
        std::fprintf(stderr, "quorbit-sim: cannot write %s\n", svg.c_str());
        return 2;
    }
    if (!all_ran)
        return 2;
    // --strict: a run that printed errors fails the build that checks it.
    return strict && runner.printed_errors() ? 1 : 0;
}
