// The motion model of the simulated motor position controller: the motor's
// motion on the simulated clock, and what the setters' hooks make of new
// values.
//
// A move is planned once, when it starts or when its target or limits change:
// a list of segments of constant acceleration that brings the expected
// position from where it is to the target (braking first when the motor runs
// the wrong way or too fast, then accelerating, cruising at the velocity
// limit, braking to a stop at the target). The position trails the expected
// position by the following error velocity / Kp, and the duty cycle is the
// velocity over the maximum velocity limit. While a move runs, a report on
// the dispatcher, owned by the handle, writes the three values into the
// device's properties every data interval and fires the event of each value
// that changed (the expected position's only while EnableExpectedPosition is
// non-zero); the report after the end of the plan is the last one.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "motor_table.h"

namespace qlib {

namespace {

using enum QuorbitMotorPositionControllerProperty;

double& real(Device& d, MotorProperty property) {
    return d.value(property).real;
}
int64_t& integer(Device& d, MotorProperty property) {
    return d.value(property).i;
}

MotorState& motor_state(Device& d) {
    return state_of<MotorState>(d);
}

// Where the plan puts the expected position at a time, and how fast it moves.
struct Kinematics {
    double position;
    double velocity;
};

Kinematics planned(const MotorState& m, double now) {
    const double t = now - m.plan_start;
    for (const Segment& s : m.segments)
        if (t < s.start + s.duration) {
            const double u = std::max(t - s.start, 0.0);
            return {s.p0 + s.v0 * u / 1000 + s.acc * u * u / 2e6, s.v0 + s.acc * u / 1000};
        }
    return {m.final_position, 0};
}

double plan_end(const MotorState& m) {
    return m.segments.empty() ? m.plan_start
                              : m.plan_start + m.segments.back().start + m.segments.back().duration;
}

// The three reported values at a time, in the order of the events that
// report them: position, expected position, duty cycle.
static_assert(motor_event_count == 3);
std::array<double, 3> reported_values(Device& d, const MotorState& m, double now) {
    const Kinematics k = planned(m, now);
    const double kp = real(d, Kp);
    const double following_error = kp > 0 ? k.velocity / kp : 0;
    const double top = real(d, MaxVelocityLimit);
    const double duty = top > 0 ? std::clamp(k.velocity / top, -1.0, 1.0) : 0;
    // The motor lags the plan, but never falls back behind the point it last
    // set off from (the start of the move, or where it turned): as it starts,
    // the lag cannot exceed the way already made.
    double set_off = m.origin;
    for (const Segment& s : m.segments)
        if (s.start <= now - m.plan_start && s.v0 == 0)
            set_off = s.p0;
    const double position = std::clamp(k.position - following_error, std::min(set_off, k.position),
                                       std::max(set_off, k.position));
    return {position, k.position, duty};
}

// Builds a plan's segments one after the other.
class Planner {
public:
    Planner(MotorState& m, Kinematics from) : m_(m), p_(from.position), v_(from.velocity) {
        m_.segments.clear();
    }
    double position() const { return p_; }
    double velocity() const { return v_; }
    // duration ms at acc, ending at exactly end_velocity (the known result,
    // free of rounding).
    void add(double acc, double duration, double end_velocity) {
        if (duration > 0) {
            m_.segments.push_back({t_, duration, p_, v_, acc});
            p_ += v_ * duration / 1000 + acc * duration * duration / 2e6;
            t_ += duration;
        }
        v_ = end_velocity;
    }

private:
    MotorState& m_;
    double p_;
    double v_;
    double t_ = 0;
};

// Plans the move from `from` to target under the velocity limit and the
// acceleration. Without a positive, finite limit and acceleration, or with a
// target that is no number, the motor holds where it is.
void plan_move(MotorState& m, double now, Kinematics from, double target, double limit,
               double acceleration) {
    m.plan_start = now;
    Planner plan(m, from);
    const bool can_move = std::isfinite(target) && std::isfinite(limit) && limit > 0 &&
                          std::isfinite(acceleration) && acceleration > 0;
    if (!can_move) {
        m.segments.clear();
        m.final_position = from.position;
        return;
    }
    const double a = acceleration;
    auto braking_time = [&](double from_speed, double to_speed) {
        return (from_speed - to_speed) * 1000 / a;
    };
    double distance = target - plan.position();
    double v = plan.velocity();
    // Running away from the target, or too fast to stop before it: stop first.
    if (v != 0 &&
        (v * distance < 0 || v * v / (2 * a) > std::fabs(distance) * (1 + 1e-12) + 1e-12)) {
        plan.add(v > 0 ? -a : a, braking_time(std::fabs(v), 0), 0);
        distance = target - plan.position();
    }
    const double direction = distance < 0 ? -1 : 1;
    double speed = direction * plan.velocity();
    // Faster than the limit: brake to it.
    if (speed > limit) {
        plan.add(-direction * a, braking_time(speed, limit), direction * limit);
        speed = limit;
    }
    // Accelerate to the highest speed from which braking still stops at the
    // target, or to the limit.
    const double peak =
        std::min(std::sqrt(a * std::fabs(target - plan.position()) + speed * speed / 2), limit);
    if (peak > speed) {
        plan.add(direction * a, braking_time(peak, speed), direction * peak);
        speed = peak;
    }
    const double cruise = std::fabs(target - plan.position()) - speed * speed / (2 * a);
    if (cruise > 0 && speed > 0)
        plan.add(0, cruise / speed * 1000, direction * speed);
    plan.add(-direction * a, braking_time(speed, 0), 0);
    m.final_position = target;
}

double report_interval(Device& d) {
    return static_cast<double>(std::max<int64_t>(integer(d, DataInterval), 1));
}

void report(QuorbitChannel* h);

void schedule_report(QuorbitChannel& h, Device& d, MotorState& m) {
    if (!m.report)
        m.report = schedule(&h, report_interval(d), [h = &h] { report(h); });
}

// A new data interval takes effect at once: the pending report of a running
// move comes one new interval from now.
void reschedule_report(ChannelAccess& a) {
    MotorState& m = motor_state(*a.device);
    if (!m.report)
        return;
    cancel(m.report);
    m.report = 0;
    schedule_report(*a.handle, *a.device, m);
}

// One report of a running move: the values now into the properties, the
// event of each changed value to its handler, and the next report until the
// end of the move has been reported.
void report(QuorbitChannel* h) {
    const std::span<const EventRow> events = QuorbitMotorPositionController_events;
    std::array<std::pair<Handler<Quorbit_OnValueCallback>, double>, motor_event_count> due;
    size_t count = 0;
    {
        std::lock_guard lock(library_mutex());
        Device* d = h->attached ? h->device : nullptr;
        if (!d)
            return;
        MotorState& m = motor_state(*d);
        m.report = 0;
        const double now = clock_now();
        const std::array<double, 3> values = reported_values(*d, m, now);
        for (size_t i = 0; i < events.size(); ++i) {
            double& property = d->properties[events[i].property].value.real;
            if (property == values[i])
                continue;
            property = values[i];
            // The expected position is reported only while it is enabled.
            if (events[i].property == slot(ExpectedPosition) &&
                integer(*d, EnableExpectedPosition) == 0)
                continue;
            auto it = h->on_value.find(events[i].event);
            if (it != h->on_value.end())
                due[count++] = {it->second, values[i]};
        }
        if (now < plan_end(m))
            schedule_report(*h, *d, m);
        else
            m.moving = false;
    }
    for (size_t i = 0; i < count; ++i)
        due[i].first.fn(h, due[i].first.ctx, due[i].second);
}

// Moves toward the target from where the motor is: from the running plan, or
// from rest at its position. At rest within the dead band it stays.
void start_move(QuorbitChannel& h, Device& d) {
    MotorState& m = motor_state(d);
    const double now = clock_now();
    const Kinematics from = m.moving ? planned(m, now) : Kinematics{real(d, Position), 0};
    const double origin = m.moving ? reported_values(d, m, now)[0] : from.position;
    const double target = real(d, TargetPosition);
    if (!m.moving && std::fabs(target - from.position) <= real(d, DeadBand))
        return;
    plan_move(m, now, from, target, real(d, VelocityLimit), real(d, Acceleration));
    m.origin = origin;
    m.moving = true;
    schedule_report(h, d, m);
}

// The position the motor has now, when the drive lets go.
double position_now(Device& d, const MotorState& m) {
    return reported_values(d, m, clock_now())[0];
}

// Disengaged: the motor stops where it is; the next report tells.
void hold(Device& d) {
    MotorState& m = motor_state(d);
    if (!m.moving)
        return;
    const double position = position_now(d, m);
    m.plan_start = clock_now();
    m.segments.clear();
    m.final_position = position;
    m.origin = position;
}

} // namespace

void motor_data_interval_set(ChannelAccess& a) {
    const int64_t interval = integer(*a.device, DataInterval);
    if (interval > 0)
        real(*a.device, DataRate) = 1000.0 / static_cast<double>(interval);
    reschedule_report(a);
}

void motor_data_rate_set(ChannelAccess& a) {
    const double rate = real(*a.device, DataRate);
    if (!(rate > 0) || !std::isfinite(rate))
        return;
    const double interval = std::round(1000 / rate);
    integer(*a.device, DataInterval) = static_cast<int64_t>(
        std::clamp(interval, 1.0, double(std::numeric_limits<uint32_t>::max())));
    reschedule_report(a);
}

void motor_current_limit_set(ChannelAccess& a) {
    real(*a.device, ActiveCurrentLimit) = real(*a.device, CurrentLimit);
}

void motor_engaged_set(ChannelAccess& a) {
    if (integer(*a.device, Engaged) == 0)
        hold(*a.device);
    else
        start_move(*a.handle, *a.device);
}

void motor_limits_set(ChannelAccess& a) {
    if (motor_state(*a.device).moving && integer(*a.device, Engaged) != 0)
        start_move(*a.handle, *a.device);
}

void motor_target_set(ChannelAccess& a) {
    if (integer(*a.device, Engaged) != 0)
        start_move(*a.handle, *a.device);
}

void stop_motion(QuorbitChannel& h) {
    if (!h.device)
        return;
    Device& d = *h.device;
    if (MotorState& m = motor_state(d); m.moving) {
        const double position = position_now(d, m);
        real(d, Position) = position;
        real(d, ExpectedPosition) = position;
        real(d, DutyCycle) = 0;
        if (m.report)
            cancel(m.report);
        m = MotorState{};
    }
    integer(d, Engaged) = 0;
}

} // namespace qlib
