// A script session for tests: runs quorbit-sim lines in-process against the
// host layer and the simulated rig, and hands back what they printed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host_control.h"
#include "runner.h"

namespace qtest {

using Lines = std::vector<std::string>;

// A copy of a value that hooks on other threads change, read under their lock.
template <class Mutex, class T> T read_locked(Mutex& mutex, const T& value) {
    std::lock_guard lock(mutex);
    return value;
}

// The objects a test has created and not yet freed, for output hooks (which
// may run while the library's thread races the test) to tell an output of a
// live object from a stray one. The hooks hold mutex() to check and count.
class LiveObjects {
public:
    // Creates an object of the class, under the lock: an output during its
    // creation waits until it counts as live.
    t_object* create(const char* class_name, const char* name);
    // Frees the object; once this returns, it no longer counts as live.
    void free(t_object* obj);
    // With mutex() held.
    bool live(t_object* obj) const { return objects_.count(obj) != 0; }
    std::recursive_mutex& mutex() { return mutex_; }

private:
    std::recursive_mutex mutex_;
    std::set<t_object*> objects_;
};

// Loads the three plug-in modules of the build (once per process).
void load_plugins();

// The library calls that creating the object "a" of a plug-in class traces,
// up to and including its open: with no arguments, or with the hub port and
// channel given.
Lines creation_trace(const std::string& class_name, int hubport = -1, int channel = -1);

// A test of the loaded plug-ins: the rig fresh before it, and after it no
// allocation fault left armed and no host memory block left allocated.
class PluginFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Sends the message to the object with the values as its arguments: long
// atoms or float atoms, as the values are. Returns what the host answered.
qhost::SendResult send_values(t_object* obj, const char* selector,
                              std::initializer_list<long> values);
qhost::SendResult send_values(t_object* obj, const char* selector,
                              std::initializer_list<double> values);

class Session {
public:
    // A session whose plug-ins come from the build's plug-in folder, or from
    // plugin_dir when given.
    explicit Session(bool trace = false, std::string plugin_dir = {});
    ~Session();

    // Runs the lines of the script; every line must run. Returns what they
    // printed since the last call.
    Lines run(std::string_view script);
    // Runs one line that is expected to fail (return false), with its output.
    Lines run_failing(std::string_view line);
    // The hints for a person (standard error in quorbit-sim) printed since
    // the last call.
    Lines take_hints();
    bool printed_errors() const { return runner_->printed_errors(); }
    // Runs one line that may run or fail; *ran tells which.
    Lines run_either(std::string_view line, bool* ran);

    t_object* object(const std::string& name) const { return runner_->object(name); }
    QuorbitHandle handle(const std::string& name) const { return runner_->handle(name); }

private:
    Lines take_output();

    std::filesystem::path file_path_;
    std::filesystem::path hints_path_;
    std::FILE* file_;
    std::FILE* hints_file_;
    std::unique_ptr<qsim::Runner> runner_;
    long read_ = 0;
    long hints_read_ = 0;
    long line_ = 0;
};

} // namespace qtest
