/*
 * Keeps a locked set of live host objects, loads the plug-ins, sends typed messages, and runs
 * script lines while capturing what they print. A Session gives a qsim::Runner two scratch files,
 * one for output and one for hints. Its run methods feed the runner lines, numbered on from call
 * to call, and return the output written since the last read; hints wait for their own call.
 */
#include "session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <system_error>
#include <type_traits>
#include <utility>

#include "build_plugins.h"
#include "host_control.h"
#include "quorbitsim.h"

namespace qtest {

t_object* LiveObjects::create(const char* class_name, const char* name) {
    std::lock_guard lock(mutex_);
    // The lock is held until the object is in the set, so another thread that takes the mutex on
    // the object's first output finds it there.
    t_object* obj = qhost::new_object(qhost::find_class(class_name), name, 0, nullptr);
    objects_.insert(obj);
    return obj;
}

void LiveObjects::free(t_object* obj) {
    // Freed before the lock is taken: the object stays in the set during its own free, and an
    // output hook can take the mutex meanwhile.
    object_free(obj);
    std::lock_guard lock(mutex_);
    objects_.erase(obj);
}

void load_plugins() {
    // A failed ASSERT leaves only this function, so the caller goes on.
    ASSERT_EQ(load_build_plugins(QUORBIT_TEST_PLUGIN_DIR), "");
}

Lines creation_trace(const std::string& class_name, int hubport, int channel) {
    return {
        "lib " + class_name + "_create",
        "lib Quorbit_setDeviceSerialNumber a -1",
        "lib Quorbit_setHubPort a " + std::to_string(hubport),
        "lib Quorbit_setChannel a " + std::to_string(channel),
        "lib Quorbit_setIsHubPortDevice a 0",
        "lib Quorbit_setIsLocal a 0",
        "lib Quorbit_setIsRemote a 0",
        "lib Quorbit_setOnErrorHandler a",
        "lib Quorbit_setOnAttachHandler a",
        "lib Quorbit_setOnDetachHandler a",
        "lib Quorbit_open a",
    };
}

void PluginFixture::SetUp() {
    load_plugins();
    qlib::reset();
}

void PluginFixture::TearDown() {
    qhost::sysmem_fail_at(0);
    EXPECT_EQ(qhost::sysmem_live(), 0);
}

namespace {

// The element type settles the atom type: a long 1 goes out as an integer atom, a double 1.0 as a
// float atom.
template <class T>
qhost::SendResult send_list(t_object* obj, const char* selector, std::initializer_list<T> values) {
    std::vector<t_atom> atoms;
    for (T v : values) {
        t_atom a;
        if constexpr (std::is_integral_v<T>)
            atom_setlong(&a, v);
        else
            atom_setfloat(&a, v);
        atoms.push_back(a);
    }
    return qhost::send(obj, selector, static_cast<long>(atoms.size()), atoms.data());
}

} // namespace

qhost::SendResult send_values(t_object* obj, const char* selector,
                              std::initializer_list<long> values) {
    return send_list(obj, selector, values);
}

qhost::SendResult send_values(t_object* obj, const char* selector,
                              std::initializer_list<double> values) {
    return send_list(obj, selector, values);
}

namespace {

// A scratch file of its own for what a session prints, removed when the
// session ends. Named files rather than std::tmpfile: the Windows C runtime's
// tmpfile fails now and then when test programs run side by side, and a
// session without its file would crash on its first line of output.
std::FILE* open_scratch_file(std::filesystem::path& path) {
    static std::atomic<unsigned> count{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; attempt++) {
        path = std::filesystem::temp_directory_path() /
               ("qtest-" + std::to_string(random()) + "-" + std::to_string(count++) + ".txt");
        // Opening with w+b would empty a file that already has this name, so a taken name is
        // passed over.
        if (std::filesystem::exists(path))
            continue;
        if (std::FILE* f = std::fopen(path.string().c_str(), "w+b"))
            return f;
    }
    ADD_FAILURE() << "no scratch file could be opened in "
                  << std::filesystem::temp_directory_path();
    return nullptr;
}

} // namespace

// Opening each file also fills in its path, so the path members must be declared ahead of the file
// members.
Session::Session(bool trace, std::string plugin_dir)
    : file_(open_scratch_file(file_path_)), hints_file_(open_scratch_file(hints_path_)) {
    qsim::Options options;
    options.plugin_dir = plugin_dir.empty() ? QUORBIT_TEST_PLUGIN_DIR : std::move(plugin_dir);
    options.trace = trace;
    runner_ = std::make_unique<qsim::Runner>(options, file_, hints_file_);
}

Session::~Session() {
    // The runner was given both file pointers, so it goes before they are closed.
    runner_.reset();
    for (auto [file, path] :
         {std::pair{file_, &file_path_}, std::pair{hints_file_, &hints_path_}}) {
        if (!file)
            continue;
        std::fclose(file);
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
    }
}

namespace {

// The lines written to the file since offset `read`, which moves past them.
Lines lines_since(std::FILE* file, long& read) {
    std::fflush(file);
    std::fseek(file, read, SEEK_SET);
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0)
        text.append(buf, n);
    read = std::ftell(file);
    // Later writes must append, and C requires a reposition between reading and writing the same
    // stream.
    std::fseek(file, 0, SEEK_END);
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Text without a final newline still makes a line: "a\n\nb" gives a, an empty line and b,
        // while "a\n" gives only a.
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

Lines Session::take_output() {
    return lines_since(file_, read_);
}

Lines Session::take_hints() {
    return lines_since(hints_file_, hints_read_);
}

Lines Session::run(std::string_view script) {
    std::size_t start = 0;
    // With <=, an empty script runs as one empty line, and "x\n" runs x and then an empty line,
    // which also takes a line number.
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view line = script.substr(start, end - start);
        EXPECT_TRUE(runner_->run_line(line, ++line_)) << "line did not run: " << line;
        start = end + 1;
    }
    return take_output();
}

Lines Session::run_failing(std::string_view line) {
    EXPECT_FALSE(runner_->run_line(line, ++line_)) << "line ran: " << line;
    return take_output();
}

Lines Session::run_either(std::string_view line, bool* ran) {
    *ran = runner_->run_line(line, ++line_);
    return take_output();
}

} // namespace qtest
