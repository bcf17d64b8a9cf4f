// The rule that makes a getter's reply selector from its message name.
#include <gtest/gtest.h>

#include <string>

#include "devobj.h"

namespace {

TEST(ReplySelector, LowersTheFirstLetterUnlessTheNameBeginsWithAnAbbreviation) {
    const struct {
        const char* message;
        const char* reply;
    } cases[] = {
        {"getAcceleration", "acceleration"},
        {"getKp", "kp"},
        {"getDeviceID", "deviceID"},
        {"getIOMode", "IOMode"},
        {"getSPIChipSelect", "SPIChipSelect"},
        {"getWEFTDeviceSupportsSetSpeed", "WEFTDeviceSupportsSetSpeed"},
        {"getX", "x"},
        {"getIsOpen", "isOpen"},
    };
    for (const auto& c : cases) {
        char reply[DEVOBJ_SELECTOR_SIZE];
        devobj_reply_selector(c.message, reply);
        EXPECT_EQ(std::string(reply), c.reply) << c.message;
    }
}

// "get" is dropped before the cut, so the buffer holds only a's, with its last place left for the
// terminating null.
TEST(ReplySelector, CutsANameTooLongToFit) {
    const std::string message = "get" + std::string(100, 'a');
    char reply[DEVOBJ_SELECTOR_SIZE];
    devobj_reply_selector(message.c_str(), reply);
    EXPECT_EQ(std::string(reply), std::string(DEVOBJ_SELECTOR_SIZE - 1, 'a'));
}

} // namespace
