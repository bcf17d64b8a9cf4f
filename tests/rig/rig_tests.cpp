// The rig object's status when a rig file was named and could not be used,
// as when the simulated library finds a bad quorbit-rig.json at load: the
// default rig stays, and the object posts the file and the reason.
#include <gtest/gtest.h>

#include "quorbitsim.h"
#include "session.h"

namespace {

using qtest::Lines;

TEST(RigStatus, ARigFileThatCannotBeUsedIsPostedBeforeTheDefaultRig) {
    qtest::Session session;
    const std::string bad = std::string(QUORBIT_TEST_RIG_DIR) + "/bad/event_two_kinds.json";
    EXPECT_EQ(qlib::use_rig_file(bad).outcome, qlib::RigFileResult::Outcome::bad);
    EXPECT_EQ(
        session.run("new rig QuorbitRig\nrig status\nrig rig"),
        (Lines{"error rig: cannot use the rig file " + bad +
                   ": events[0]: needs exactly one of attach, detach, error and event",
               "rig[0] rig default", "rig[0] channel 0 QuorbitMotorPositionController 682145 0 0 1",
               "rig[0] channel 1 QuorbitLEDArray 682145 1 0 1",
               "rig[0] channel 2 QuorbitDataAdapter 682145 2 0 1"}));
    const std::string missing = std::string(QUORBIT_TEST_RIG_DIR) + "/no-such-rig.json";
    EXPECT_EQ(qlib::use_rig_file(missing).outcome, qlib::RigFileResult::Outcome::unreadable);
    EXPECT_EQ(session.run("rig status"),
              (Lines{"error rig: cannot use the rig file " + missing + ": cannot read it",
                     "rig[0] rig default"}));
    qlib::reset();
    EXPECT_EQ(session.run("rig status"), (Lines{"rig[0] rig default"}));
}

} // namespace
