// The simulated motor channel through the library's public functions: moves
// under the velocity limit and the acceleration, what the reports carry, and
// what stops a move.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "lib_fixture.h"

namespace {

using qtest::LibraryTest;

// The reports a handle gets, with the simulated time of each.
class Reports {
public:
    struct Report {
        std::string event;
        double value;
        double at;
    };
    void listen(QuorbitHandle h) {
        ASSERT_EQ(QuorbitMotorPositionController_setOnPositionChangeHandler(h, position, this),
                  QUORBIT_OK);
        ASSERT_EQ(
            QuorbitMotorPositionController_setOnExpectedPositionChangeHandler(h, expected, this),
            QUORBIT_OK);
        ASSERT_EQ(QuorbitMotorPositionController_setOnDutyCycleUpdateHandler(h, duty, this),
                  QUORBIT_OK);
    }
    std::vector<Report> of(const std::string& event) {
        std::lock_guard lock(mutex_);
        std::vector<Report> found;
        for (const Report& r : seen_)
            if (r.event == event)
                found.push_back(r);
        return found;
    }
    std::size_t count() {
        std::lock_guard lock(mutex_);
        return seen_.size();
    }

private:
    void add(const char* event, double value) {
        std::lock_guard lock(mutex_);
        seen_.push_back({event, value, qlib::now_ms()});
    }
    static void position(QuorbitHandle, void* ctx, double v) {
        static_cast<Reports*>(ctx)->add("position", v);
    }
    static void expected(QuorbitHandle, void* ctx, double v) {
        static_cast<Reports*>(ctx)->add("expected", v);
    }
    static void duty(QuorbitHandle, void* ctx, double v) {
        static_cast<Reports*>(ctx)->add("duty", v);
    }
    std::mutex mutex_;
    std::vector<Report> seen_;
};

double read(QuorbitReturnCode (*getter)(QuorbitHandle, double*), QuorbitHandle h) {
    double v = NAN;
    EXPECT_EQ(getter(h, &v), QUORBIT_OK);
    return v;
}

class MotorModelTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        qtest::open_and_settle(motor_.get());
        reports_.listen(motor_.get());
        ASSERT_EQ(QuorbitMotorPositionController_setDataInterval(h(), 20), QUORBIT_OK);
    }
    QuorbitHandle h() const { return motor_.get(); }
    // Engages the controller, sets the target and lets the move run for ms.
    void start_move(double target, double ms) {
        ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 1), QUORBIT_OK);
        ASSERT_EQ(QuorbitMotorPositionController_setTargetPosition(h(), target), QUORBIT_OK);
        qlib::advance(ms);
    }

    qtest::Channel motor_ = qtest::motor();
    Reports reports_;
};

struct MoveCase {
    const char* name;
    double target;
    double velocity_limit;
    double acceleration;
};

// How long a move from rest to rest over the distance takes, in ms.
double move_duration(double distance, double velocity_limit, double acceleration) {
    const double seconds = distance >= velocity_limit * velocity_limit / acceleration
                               ? distance / velocity_limit + velocity_limit / acceleration
                               : 2 * std::sqrt(distance / acceleration);
    return seconds * 1000;
}

// Each move ends exactly at its target, never faster than the limit, with the
// expected position moving one way only, and the reports stop after the end.
TEST_F(MotorModelTest, MovesReachTheTargetUnderTheLimits) {
    const MoveCase cases[] = {
        {"trapezoid", 1000, 1000, 2000},
        {"triangle", 1050, 1000, 2000},
        {"backwards", -300, 600, 3000},
        {"slow and far", 20000, 10000, 100},
    };
    double start = 0;
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 0), QUORBIT_OK);
        qlib::Input position;
        position.real = start;
        ASSERT_EQ(qlib::set_property(h(), "Position", position), "");
        ASSERT_EQ(QuorbitMotorPositionController_setVelocityLimit(h(), c.velocity_limit),
                  QUORBIT_OK);
        ASSERT_EQ(QuorbitMotorPositionController_setAcceleration(h(), c.acceleration), QUORBIT_OK);
        ASSERT_EQ(QuorbitMotorPositionController_setTargetPosition(h(), c.target), QUORBIT_OK);
        const std::size_t before = reports_.of("expected").size();
        const std::size_t duties_before = reports_.of("duty").size();
        const double began = qlib::now_ms();
        ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 1), QUORBIT_OK);
        const double duration =
            move_duration(std::fabs(c.target - start), c.velocity_limit, c.acceleration);
        qlib::advance(duration + 100);

        const std::vector<Reports::Report> expected = reports_.of("expected");
        ASSERT_GT(expected.size(), before);
        const double direction = c.target > start ? 1 : -1;
        for (std::size_t i = before + 1; i < expected.size(); i++)
            EXPECT_GT(direction * (expected[i].value - expected[i - 1].value), 0);
        EXPECT_EQ(expected.back().value, c.target);
        EXPECT_NEAR(expected.back().at - began, duration, 20.0);
        EXPECT_EQ(read(QuorbitMotorPositionController_getPosition, h()), c.target);
        EXPECT_EQ(read(QuorbitMotorPositionController_getDutyCycle, h()), 0);
        double max_velocity = 0;
        ASSERT_EQ(QuorbitMotorPositionController_getMaxVelocityLimit(h(), &max_velocity),
                  QUORBIT_OK);
        const std::vector<Reports::Report> duties = reports_.of("duty");
        for (std::size_t i = duties_before; i < duties.size(); i++)
            EXPECT_LE(std::fabs(duties[i].value) * max_velocity, c.velocity_limit * (1 + 1e-12));
        const std::size_t settled = reports_.count();
        qlib::advance(1000);
        EXPECT_EQ(reports_.count(), settled);
        start = c.target;
    }
}

// The position trails the expected position by velocity / Kp while it moves.
TEST_F(MotorModelTest, PositionTrailsByTheFollowingError) {
    ASSERT_EQ(QuorbitMotorPositionController_setKp(h(), 100), QUORBIT_OK);
    ASSERT_NO_FATAL_FAILURE(start_move(1000, 700)); // cruising at 1000/s
    const double expected = read(QuorbitMotorPositionController_getExpectedPosition, h());
    EXPECT_DOUBLE_EQ(read(QuorbitMotorPositionController_getPosition, h()), expected - 10);
    EXPECT_DOUBLE_EQ(read(QuorbitMotorPositionController_getDutyCycle, h()), 0.1);
}

// The lag never puts the motor behind the point it set off from: not at the
// start of a move, and not where it turns round.
TEST_F(MotorModelTest, PositionNeverFallsBehindWhereItSetOff) {
    ASSERT_NO_FATAL_FAILURE(start_move(100, 60));
    ASSERT_EQ(QuorbitMotorPositionController_setTargetPosition(h(), -100), QUORBIT_OK);
    qlib::advance(2000);
    const std::vector<Reports::Report> positions = reports_.of("position");
    const std::vector<Reports::Report> expected = reports_.of("expected");
    ASSERT_FALSE(positions.empty());
    // Each reported position lies within the way the plan has gone so far.
    for (const Reports::Report& r : positions) {
        double low = 0;
        double high = 0;
        for (const Reports::Report& e : expected)
            if (e.at <= r.at) {
                low = std::min(low, e.value);
                high = std::max(high, e.value);
            }
        EXPECT_GE(r.value, low) << "at " << r.at;
        EXPECT_LE(r.value, high) << "at " << r.at;
    }
    EXPECT_EQ(positions.back().value, -100);
}

// Changing the limits while a move runs replans it from where the motor is.
TEST_F(MotorModelTest, ALowerVelocityLimitSlowsARunningMove) {
    ASSERT_NO_FATAL_FAILURE(start_move(1000, 600));
    ASSERT_EQ(QuorbitMotorPositionController_setVelocityLimit(h(), 100), QUORBIT_OK);
    qlib::advance(1000);
    EXPECT_DOUBLE_EQ(read(QuorbitMotorPositionController_getDutyCycle, h()), 0.01);
    qlib::advance(10000);
    EXPECT_EQ(read(QuorbitMotorPositionController_getPosition, h()), 1000);
}

// No move: disengaged, a target within the dead band, no velocity allowed.
TEST_F(MotorModelTest, TargetsThatDoNotMoveTheMotor) {
    ASSERT_EQ(QuorbitMotorPositionController_setTargetPosition(h(), 500), QUORBIT_OK);
    qlib::advance(1000);
    ASSERT_EQ(QuorbitMotorPositionController_setDeadBand(h(), 5), QUORBIT_OK);
    ASSERT_EQ(QuorbitMotorPositionController_setTargetPosition(h(), 4), QUORBIT_OK);
    ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 1), QUORBIT_OK);
    qlib::advance(1000);
    ASSERT_EQ(QuorbitMotorPositionController_setVelocityLimit(h(), 0), QUORBIT_OK);
    ASSERT_EQ(QuorbitMotorPositionController_setTargetPosition(h(), 500), QUORBIT_OK);
    qlib::advance(1000);
    EXPECT_EQ(reports_.count(), 0u);
    EXPECT_EQ(read(QuorbitMotorPositionController_getPosition, h()), 0);
}

// Disengaging, closing and deleting stop a running move; the latter two also
// disengage the controller, and nothing is reported once the channel is gone.
TEST_F(MotorModelTest, DisengageCloseAndDeleteStopTheMove) {
    ASSERT_NO_FATAL_FAILURE(start_move(1000, 300));
    ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 0), QUORBIT_OK);
    qlib::advance(1000);
    const double held = read(QuorbitMotorPositionController_getPosition, h());
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 1000);
    EXPECT_EQ(read(QuorbitMotorPositionController_getExpectedPosition, h()), held);
    EXPECT_EQ(read(QuorbitMotorPositionController_getDutyCycle, h()), 0);

    ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 1), QUORBIT_OK);
    qlib::advance(300);
    ASSERT_EQ(Quorbit_close(h()), QUORBIT_OK);
    const std::size_t closed = reports_.count();
    qlib::advance(2000);
    EXPECT_EQ(reports_.count(), closed);
    qtest::open_and_settle(h());
    int32_t engaged = -1;
    ASSERT_EQ(QuorbitMotorPositionController_getEngaged(h(), &engaged), QUORBIT_OK);
    EXPECT_EQ(engaged, 0);
    const double stopped = read(QuorbitMotorPositionController_getPosition, h());
    EXPECT_GT(stopped, held);
    EXPECT_LT(stopped, 1000);

    ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 1), QUORBIT_OK);
    qlib::advance(100);
    const std::size_t deleted = reports_.count();
    ASSERT_EQ(motor_.destroy(), QUORBIT_OK);
    qlib::advance(2000);
    EXPECT_EQ(reports_.count(), deleted);
    // The device let go by the deleted handle is disengaged for the next one.
    qtest::Channel next = qtest::motor();
    qtest::open_and_settle(next.get());
    ASSERT_EQ(QuorbitMotorPositionController_getEngaged(next.get(), &engaged), QUORBIT_OK);
    EXPECT_EQ(engaged, 0);
}

// Engaged again before the report of the stop, the motor resumes its move.
TEST_F(MotorModelTest, ReengagingResumesTheMove) {
    ASSERT_NO_FATAL_FAILURE(start_move(1000, 410));
    ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 0), QUORBIT_OK);
    ASSERT_EQ(QuorbitMotorPositionController_setEngaged(h(), 1), QUORBIT_OK);
    qlib::advance(3000);
    EXPECT_EQ(read(QuorbitMotorPositionController_getPosition, h()), 1000);
}

// The data interval and the data rate are one setting.
TEST_F(MotorModelTest, DataIntervalAndDataRateFollowEachOther) {
    ASSERT_EQ(QuorbitMotorPositionController_setDataRate(h(), 3), QUORBIT_OK);
    uint32_t interval = 0;
    ASSERT_EQ(QuorbitMotorPositionController_getDataInterval(h(), &interval), QUORBIT_OK);
    EXPECT_EQ(interval, 333u);
    ASSERT_EQ(QuorbitMotorPositionController_setDataInterval(h(), 40), QUORBIT_OK);
    EXPECT_EQ(read(QuorbitMotorPositionController_getDataRate, h()), 25);

    // Reports come at the interval.
    ASSERT_NO_FATAL_FAILURE(start_move(1000, 400));
    const std::vector<Reports::Report> expected = reports_.of("expected");
    ASSERT_EQ(expected.size(), 10u);
    for (std::size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(expected[i].at, 40.0 * (i + 1));
}

// A new data interval takes effect while a move runs, not only after the
// report that was already due at the old interval.
TEST_F(MotorModelTest, ANewDataIntervalTakesEffectDuringAMove) {
    ASSERT_EQ(QuorbitMotorPositionController_setDataInterval(h(), 60000), QUORBIT_OK);
    ASSERT_NO_FATAL_FAILURE(start_move(1000, 100));
    ASSERT_EQ(QuorbitMotorPositionController_setDataRate(h(), 50), QUORBIT_OK);
    qlib::advance(100);
    const std::vector<Reports::Report> expected = reports_.of("expected");
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(expected.front().at, 120.0);
}

// With ranges on, a bounded setter refuses a value that is not a number,
// which no bound would catch by comparison; with ranges off it is taken.
TEST_F(MotorModelTest, BoundedSettersRefuseNotANumber) {
    ASSERT_EQ(QuorbitMotorPositionController_setCurrentLimit(h(), NAN), QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(read(QuorbitMotorPositionController_getCurrentLimit, h()), 2);
    ASSERT_EQ(QuorbitMotorPositionController_setDataRate(h(), NAN), QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(read(QuorbitMotorPositionController_getDataRate, h()), 50);
    qlib::set_ranges(false);
    ASSERT_EQ(QuorbitMotorPositionController_setCurrentLimit(h(), NAN), QUORBIT_OK);
    EXPECT_TRUE(std::isnan(read(QuorbitMotorPositionController_getCurrentLimit, h())));
}

// The asynchronous target: the completion comes once, on the library thread,
// with the controller's result and its detail as that thread's last error.
TEST_F(MotorModelTest, AsyncTargetCompletesWithTheResult) {
    struct Completion {
        std::vector<int32_t> codes;
        std::vector<std::string> details;
        static void done(QuorbitHandle, void* ctx, int32_t code) {
            auto* c = static_cast<Completion*>(ctx);
            c->codes.push_back(code);
            c->details.push_back(qtest::last_error().detail);
        }
    } c;
    ASSERT_EQ(
        QuorbitMotorPositionController_setTargetPosition_async(h(), 250, Completion::done, &c),
        QUORBIT_OK);
    ASSERT_EQ(
        QuorbitMotorPositionController_setTargetPosition_async(h(), -1e7, Completion::done, &c),
        QUORBIT_OK);
    EXPECT_TRUE(c.codes.empty()); // not before the library thread runs
    qlib::settle();
    EXPECT_EQ(c.codes, (std::vector<int32_t>{QUORBIT_OK, QUORBIT_EOUTOFRANGE}));
    EXPECT_EQ(c.details[1], "TargetPosition -10000000 is below the minimum -1000000 (MinPosition)");
    EXPECT_EQ(read(QuorbitMotorPositionController_getTargetPosition, h()), 250);

    // Only a handle that is no handle is refused at once, without completion.
    EXPECT_EQ(
        QuorbitMotorPositionController_setTargetPosition_async(nullptr, 1, Completion::done, &c),
        QUORBIT_EINVALID);
    qlib::settle();
    EXPECT_EQ(c.codes.size(), 2u);
}

} // namespace
