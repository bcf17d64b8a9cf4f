// A script session for tests: runs quorbit-sim lines in-process against the
// host layer and the simulated rig, and hands back what they printed.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner.h"

namespace qtest {

using Lines = std::vector<std::string>;

// Loads the three plug-in modules of the build (once per process).
void load_plugins();

class Session {
public:
    explicit Session(bool trace = false);
    ~Session();

    // Runs the lines of the script; every line must run. Returns what they
    // printed since the last call.
    Lines run(std::string_view script);
    // Runs one line that is expected to fail (return false), with its output.
    Lines run_failing(std::string_view line);

    t_object* object(const std::string& name) const { return runner_->object(name); }

private:
    Lines take_output();

    std::FILE* file_;
    std::unique_ptr<qsimtool::Runner> runner_;
    long read_ = 0;
    long line_ = 0;
};

} // namespace qtest
