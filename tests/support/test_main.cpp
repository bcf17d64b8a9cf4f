// The main of every test program: runs the tests, then fails the run when any
// outlet call or console post was made off the host's main thread.
#include <gtest/gtest.h>

#include "host_control.h"

namespace {

class MainThreadOutputOnly : public ::testing::Environment {
public:
    void TearDown() override {
        EXPECT_EQ(qhost::off_main_thread_outputs(), 0)
            << "outlet calls or console posts were made off the host's main thread";
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new MainThreadOutputOnly);
    return RUN_ALL_TESTS();
}
