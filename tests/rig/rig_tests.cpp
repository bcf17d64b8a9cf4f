// The rig object's status when a rig file was named and could not be used,
// as when the simulated library finds a bad quorbit-rig.json at load: the
// default rig stays, and the object posts the file and the reason.
#include <gtest/gtest.h>

#include "host_control.h"
#include "quorbitsim.h"
#include "session.h"

namespace {

using qtest::Lines;

TEST(RigStatus, ARigFileThatCannotBeUsedIsPostedBeforeTheDefaultRig) {
    qtest::Session session;
    // The default rig's channels, whichever classes it holds, before any
    // rig file was named: channel N of a class on hub port N of one device,
    // attached.
    const Lines default_rig = session.run("new rig QuorbitRig\nrig rig");
    ASSERT_FALSE(default_rig.empty());
    for (std::size_t n = 0; n < default_rig.size(); ++n) {
        const std::string& line = default_rig[n];
        const std::string head = "rig[0] channel " + std::to_string(n) + " Quorbit";
        const std::string tail = " 682145 " + std::to_string(n) + " 0 1";
        EXPECT_TRUE(line.starts_with(head) && line.ends_with(tail)) << line;
    }
    const std::string bad = std::string(QUORBIT_TEST_RIG_DIR) + "/bad/event_two_kinds.json";
    EXPECT_EQ(qlib::use_rig_file(bad).outcome, qlib::RigFileResult::Outcome::bad);
    Lines expected{"error rig: cannot use the rig file " + bad +
                       ": events[0]: needs exactly one of attach, detach, error and event",
                   "rig[0] rig default"};
    expected.insert(expected.end(), default_rig.begin(), default_rig.end());
    EXPECT_EQ(session.run("rig status\nrig rig"), expected);
    const std::string missing = std::string(QUORBIT_TEST_RIG_DIR) + "/no-such-rig.json";
    EXPECT_EQ(qlib::use_rig_file(missing).outcome, qlib::RigFileResult::Outcome::unreadable);
    EXPECT_EQ(session.run("rig status"),
              (Lines{"error rig: cannot use the rig file " + missing + ": cannot read it",
                     "rig[0] rig default"}));
    qlib::reset();
    EXPECT_EQ(session.run("rig status"), (Lines{"rig[0] rig default"}));
}

// The texts the host shows for the rig object's inlet and outlet.
TEST(RigObject, AssistNamesWhatGoesInAndComesOut) {
    qtest::Session session;
    ASSERT_TRUE(session.run("new rig QuorbitRig").empty());
    t_object* rig = session.object("rig");
    ASSERT_NE(rig, nullptr);
    const std::optional<std::string> inlet = qhost::assist(rig, ASSIST_INLET, 0);
    ASSERT_TRUE(inlet);
    EXPECT_TRUE(inlet->starts_with("Messages to the simulated rig: rig, status,")) << *inlet;
    EXPECT_TRUE(inlet->ends_with(", ranges")) << *inlet;
    EXPECT_EQ(qhost::assist(rig, ASSIST_OUTLET, 0),
              "The rig's channels, its status and property values");
}

} // namespace
