// The main of every test program: runs the tests, then fails the run when any
// outlet call or console post was made off the host's main thread, or, in
// strict mode, when a strict note was made. QUORBIT_HOST=strict in the
// environment runs the program with the host in strict mode.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "host_control.h"
#include "test_main.h"

namespace {

std::atomic<long> allowed_strict_notes{0};

class MainThreadOutputOnly : public ::testing::Environment {
public:
    void TearDown() override {
        EXPECT_EQ(qhost::off_main_thread_outputs(), 0)
            << "outlet calls or console posts were made off the host's main thread";
        EXPECT_EQ(qhost::strict_notes(), allowed_strict_notes.load())
            << "calls relied on what the real host leaves open";
    }
};

} // namespace

void qtest::allow_strict_notes(long n) {
    allowed_strict_notes.fetch_add(n);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* mode = std::getenv("QUORBIT_HOST"); mode && std::strcmp(mode, "strict") == 0)
        qhost::set_host_mode(qhost::HostMode::strict);
    ::testing::AddGlobalTestEnvironment(new MainThreadOutputOnly);
    return RUN_ALL_TESTS();
}
