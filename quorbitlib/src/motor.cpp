// The simulated motor position controller channel: its properties, and the
// motor's motion on the simulated clock.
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
// that changed; the report after the end of the plan is the last one.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "sim_core.h"

namespace qlib {

// A piece of a planned move: for duration ms from start (ms after the plan's
// start), constant acceleration acc (units/s²) from position p0 at velocity
// v0 (units/s).
struct Segment {
    double start;
    double duration;
    double p0;
    double v0;
    double acc;
};

struct MotorState {
    bool moving = false;   // a move runs, or its end is still to be reported
    double plan_start = 0; // simulated ms
    std::vector<Segment> segments;
    double final_position = 0; // where the plan ends, at rest
    double origin = 0;         // the reported position when the plan began
    uint64_t report = 0;       // the pending report on the dispatcher, 0 for none
};

namespace {

// The three events and the properties they report, in the order they fire.
struct EventRow {
    const char* event;
    const char* property;
};
constexpr EventRow event_rows[] = {
    {"PositionChange", "Position"},
    {"ExpectedPositionChange", "ExpectedPosition"},
    {"DutyCycleUpdate", "DutyCycle"},
};

double& real(Device& d, std::string_view name) {
    return d.properties.find(name)->second.value.real;
}
int64_t& integer(Device& d, std::string_view name) {
    return d.properties.find(name)->second.value.i;
}

MotorState& motor_state(Device& d) {
    if (!d.motor)
        d.motor = std::make_shared<MotorState>();
    return *d.motor;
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

// The three reported values at a time: position, expected position, duty
// cycle.
std::array<double, 3> reported_values(Device& d, const MotorState& m, double now) {
    const Kinematics k = planned(m, now);
    const double kp = real(d, "Kp");
    const double following_error = kp > 0 ? k.velocity / kp : 0;
    const double top = real(d, "MaxVelocityLimit");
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
    return static_cast<double>(std::max<int64_t>(integer(d, "DataInterval"), 1));
}

void report(QuorbitChannel* h);

void schedule_report(QuorbitChannel& h, Device& d, MotorState& m) {
    if (!m.report)
        m.report = schedule(&h, report_interval(d), [h = &h] { report(h); });
}

// A new data interval takes effect at once: the pending report of a running
// move comes one new interval from now.
void reschedule_report(ChannelAccess& a) {
    MotorState* m = a.device->motor.get();
    if (!m || !m->report)
        return;
    cancel(m->report);
    m->report = 0;
    schedule_report(*a.handle, *a.device, *m);
}

// One report of a running move: the values now into the properties, the
// event of each changed value to its handler, and the next report until the
// end of the move has been reported.
void report(QuorbitChannel* h) {
    std::array<std::pair<Handler<Quorbit_OnValueCallback>, double>, std::size(event_rows)> due;
    size_t count = 0;
    {
        std::lock_guard lock(library_mutex());
        Device* d = h->attached ? h->device : nullptr;
        if (!d || !d->motor)
            return;
        MotorState& m = *d->motor;
        m.report = 0;
        const double now = clock_now();
        const std::array<double, 3> values = reported_values(*d, m, now);
        for (size_t i = 0; i < std::size(event_rows); ++i) {
            double& property = real(*d, event_rows[i].property);
            if (property == values[i])
                continue;
            property = values[i];
            auto it = h->on_value.find(event_rows[i].event);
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
    const Kinematics from = m.moving ? planned(m, now) : Kinematics{real(d, "Position"), 0};
    const double origin = m.moving ? reported_values(d, m, now)[0] : from.position;
    const double target = real(d, "TargetPosition");
    if (!m.moving && std::fabs(target - from.position) <= real(d, "DeadBand"))
        return;
    plan_move(m, now, from, target, real(d, "VelocityLimit"), real(d, "Acceleration"));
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
    if (!d.motor || !d.motor->moving)
        return;
    MotorState& m = *d.motor;
    const double position = position_now(d, m);
    m.plan_start = clock_now();
    m.segments.clear();
    m.final_position = position;
    m.origin = position;
}

// What the setters make of their new value, with the lock held.
void after_target(ChannelAccess& a) {
    if (integer(*a.device, "Engaged") != 0)
        start_move(*a.handle, *a.device);
}

void after_limits(ChannelAccess& a) {
    if (a.device->motor && a.device->motor->moving && integer(*a.device, "Engaged") != 0)
        start_move(*a.handle, *a.device);
}

QuorbitReturnCode take_target(QuorbitHandle ch, double target) {
    return store_number("QuorbitMotorPositionController_setTargetPosition", ch, target,
                        "TargetPosition", {"MinPosition", "MaxPosition"}, after_target);
}

const TypeProperties motor_properties{
    ChannelType::motor_position_controller,
    {
        {"DataInterval", uint32_property(100)},
        {"MinDataInterval", uint32_property(20)},
        {"MaxDataInterval", uint32_property(60000)},
        {"DataRate", real_property(10)},
        {"MinDataRate", real_property(1000.0 / 60000)},
        {"MaxDataRate", real_property(50)},
        {"CurrentLimit", real_property(2)},
        {"MinCurrentLimit", real_property(0.5)},
        {"MaxCurrentLimit", real_property(25)},
        {"SurgeCurrentLimit", real_property(5)},
        {"MinSurgeCurrentLimit", real_property(0.5)},
        {"MaxSurgeCurrentLimit", real_property(25)},
        {"CurrentRegulatorGain", real_property(10)},
        {"MinCurrentRegulatorGain", real_property(1)},
        {"MaxCurrentRegulatorGain", real_property(100)},
        {"ActiveCurrentLimit", real_property(2)},
        {"DutyCycle", real_property(0)},
        {"Engaged", yes_no_property(0)},
        {"VelocityLimit", real_property(1000)},
        {"MinVelocityLimit", real_property(0)},
        {"MaxVelocityLimit", real_property(10000)},
        {"Acceleration", real_property(2000)},
        {"MinAcceleration", real_property(10)},
        {"MaxAcceleration", real_property(100000)},
        {"TargetPosition", real_property(0)},
        {"Position", real_property(0)},
        {"MinPosition", real_property(-1000000)},
        {"MaxPosition", real_property(1000000)},
        {"EnableExpectedPosition", yes_no_property(0)},
        {"ExpectedPosition", real_property(0)},
        {"RescaleFactor", real_property(1)},
        {"FanMode", enum_property("FanMode", FAN_MODE_AUTO)},
        {"DeadBand", real_property(0)},
        {"Kp", real_property(50)},
        {"Kd", real_property(0.5)},
        {"Ki", real_property(5)},
        {"IOMode", enum_property("EncoderIOMode", ENCODER_IO_MODE_PUSH_PULL)},
        {"StallVelocity", real_property(100)},
        {"MinStallVelocity", real_property(0)},
        {"MaxStallVelocity", real_property(10000)},
        {"MinFailsafeTime", uint32_property(500)},
        {"MaxFailsafeTime", uint32_property(30000)},
        {"Inductance", real_property(0.0001)},
        {"MinInductance", real_property(0.00001)},
        {"MaxInductance", real_property(0.01)},
        {"PositionType", enum_property("PositionType", POSITION_TYPE_ENCODER)},
        {"FailsafeCurrentLimit", real_property(1)},
        {"FailsafeBrakingEnabled", yes_no_property(0)},
        {"NormalizePID", yes_no_property(0)},
    }};

const FunctionNames motor_functions{
    "QuorbitMotorPositionController_getDataInterval",
    "QuorbitMotorPositionController_setDataInterval",
    "QuorbitMotorPositionController_getMinDataInterval",
    "QuorbitMotorPositionController_getMaxDataInterval",
    "QuorbitMotorPositionController_getDataRate",
    "QuorbitMotorPositionController_setDataRate",
    "QuorbitMotorPositionController_getMinDataRate",
    "QuorbitMotorPositionController_getMaxDataRate",
    "QuorbitMotorPositionController_getCurrentLimit",
    "QuorbitMotorPositionController_setCurrentLimit",
    "QuorbitMotorPositionController_getMaxCurrentLimit",
    "QuorbitMotorPositionController_getMinCurrentLimit",
    "QuorbitMotorPositionController_getSurgeCurrentLimit",
    "QuorbitMotorPositionController_setSurgeCurrentLimit",
    "QuorbitMotorPositionController_getMaxSurgeCurrentLimit",
    "QuorbitMotorPositionController_getMinSurgeCurrentLimit",
    "QuorbitMotorPositionController_getCurrentRegulatorGain",
    "QuorbitMotorPositionController_setCurrentRegulatorGain",
    "QuorbitMotorPositionController_getActiveCurrentLimit",
    "QuorbitMotorPositionController_getDutyCycle",
    "QuorbitMotorPositionController_getEngaged",
    "QuorbitMotorPositionController_setEngaged",
    "QuorbitMotorPositionController_getMaxCurrentRegulatorGain",
    "QuorbitMotorPositionController_getMinCurrentRegulatorGain",
    "QuorbitMotorPositionController_getVelocityLimit",
    "QuorbitMotorPositionController_setVelocityLimit",
    "QuorbitMotorPositionController_getMinVelocityLimit",
    "QuorbitMotorPositionController_getMaxVelocityLimit",
    "QuorbitMotorPositionController_getMaxAcceleration",
    "QuorbitMotorPositionController_getMinAcceleration",
    "QuorbitMotorPositionController_getAcceleration",
    "QuorbitMotorPositionController_setAcceleration",
    "QuorbitMotorPositionController_getTargetPosition",
    "QuorbitMotorPositionController_setTargetPosition",
    "QuorbitMotorPositionController_setTargetPosition_async",
    "QuorbitMotorPositionController_getPosition",
    "QuorbitMotorPositionController_getMaxPosition",
    "QuorbitMotorPositionController_getMinPosition",
    "QuorbitMotorPositionController_getEnableExpectedPosition",
    "QuorbitMotorPositionController_setEnableExpectedPosition",
    "QuorbitMotorPositionController_getExpectedPosition",
    "QuorbitMotorPositionController_getRescaleFactor",
    "QuorbitMotorPositionController_setRescaleFactor",
    "QuorbitMotorPositionController_getFanMode",
    "QuorbitMotorPositionController_setFanMode",
    "QuorbitMotorPositionController_getDeadBand",
    "QuorbitMotorPositionController_setDeadBand",
    "QuorbitMotorPositionController_getKp",
    "QuorbitMotorPositionController_setKp",
    "QuorbitMotorPositionController_getKd",
    "QuorbitMotorPositionController_setKd",
    "QuorbitMotorPositionController_getKi",
    "QuorbitMotorPositionController_setKi",
    "QuorbitMotorPositionController_getIOMode",
    "QuorbitMotorPositionController_setIOMode",
    "QuorbitMotorPositionController_getStallVelocity",
    "QuorbitMotorPositionController_setStallVelocity",
    "QuorbitMotorPositionController_getMinStallVelocity",
    "QuorbitMotorPositionController_getMaxStallVelocity",
    "QuorbitMotorPositionController_getMaxFailsafeTime",
    "QuorbitMotorPositionController_getMinFailsafeTime",
    "QuorbitMotorPositionController_getInductance",
    "QuorbitMotorPositionController_setInductance",
    "QuorbitMotorPositionController_getMaxInductance",
    "QuorbitMotorPositionController_getMinInductance",
    "QuorbitMotorPositionController_getPositionType",
    "QuorbitMotorPositionController_setPositionType",
    "QuorbitMotorPositionController_getFailsafeCurrentLimit",
    "QuorbitMotorPositionController_setFailsafeCurrentLimit",
    "QuorbitMotorPositionController_getFailsafeBrakingEnabled",
    "QuorbitMotorPositionController_setFailsafeBrakingEnabled",
    "QuorbitMotorPositionController_getNormalizePID",
    "QuorbitMotorPositionController_setNormalizePID",
    "QuorbitMotorPositionController_setOnPositionChangeHandler",
    "QuorbitMotorPositionController_setOnExpectedPositionChangeHandler",
    "QuorbitMotorPositionController_setOnDutyCycleUpdateHandler",
};

} // namespace

void stop_motion(QuorbitChannel& h) {
    if (h.type != ChannelType::motor_position_controller || !h.device)
        return;
    Device& d = *h.device;
    if (d.motor && d.motor->moving) {
        MotorState& m = *d.motor;
        const double position = position_now(d, m);
        real(d, "Position") = position;
        real(d, "ExpectedPosition") = position;
        real(d, "DutyCycle") = 0;
        if (m.report)
            cancel(m.report);
        *d.motor = MotorState{};
    }
    integer(d, "Engaged") = 0;
}

} // namespace qlib

using qlib::Limits;

extern "C" {

// ---- Data delivery ------------------------------------------------------------

QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getDataInterval(QuorbitHandle ch,
                                                                             uint32_t* interval) {
    return qlib::get_uint32(__func__, ch, interval, "DataInterval");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setDataInterval(QuorbitHandle ch,
                                                                             uint32_t interval) {
    return qlib::set_number(__func__, ch, interval, "DataInterval",
                            {"MinDataInterval", "MaxDataInterval"}, [interval](auto& a) {
                                if (interval > 0)
                                    qlib::real(*a.device, "DataRate") = 1000.0 / interval;
                                qlib::reschedule_report(a);
                            });
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinDataInterval(QuorbitHandle ch, uint32_t* interval) {
    return qlib::get_uint32(__func__, ch, interval, "MinDataInterval");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxDataInterval(QuorbitHandle ch, uint32_t* interval) {
    return qlib::get_uint32(__func__, ch, interval, "MaxDataInterval");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getDataRate(QuorbitHandle ch,
                                                                         double* rate) {
    return qlib::get_double(__func__, ch, rate, "DataRate");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setDataRate(QuorbitHandle ch,
                                                                         double rate) {
    return qlib::set_number(
        __func__, ch, rate, "DataRate", {"MinDataRate", "MaxDataRate"}, [rate](auto& a) {
            if (!(rate > 0) || !std::isfinite(rate))
                return;
            const double interval = std::round(1000 / rate);
            qlib::integer(*a.device, "DataInterval") = static_cast<int64_t>(
                std::clamp(interval, 1.0, double(std::numeric_limits<uint32_t>::max())));
            qlib::reschedule_report(a);
        });
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinDataRate(QuorbitHandle ch,
                                                                            double* rate) {
    return qlib::get_double(__func__, ch, rate, "MinDataRate");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxDataRate(QuorbitHandle ch,
                                                                            double* rate) {
    return qlib::get_double(__func__, ch, rate, "MaxDataRate");
}

// ---- Current ------------------------------------------------------------------

QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getCurrentLimit(QuorbitHandle ch,
                                                                             double* limit) {
    return qlib::get_double(__func__, ch, limit, "CurrentLimit");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setCurrentLimit(QuorbitHandle ch,
                                                                             double limit) {
    return qlib::set_number(
        __func__, ch, limit, "CurrentLimit", {"MinCurrentLimit", "MaxCurrentLimit"},
        [limit](auto& a) { qlib::real(*a.device, "ActiveCurrentLimit") = limit; });
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxCurrentLimit(QuorbitHandle ch,
                                                                                double* limit) {
    return qlib::get_double(__func__, ch, limit, "MaxCurrentLimit");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinCurrentLimit(QuorbitHandle ch,
                                                                                double* limit) {
    return qlib::get_double(__func__, ch, limit, "MinCurrentLimit");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getSurgeCurrentLimit(QuorbitHandle ch,
                                                                                  double* limit) {
    return qlib::get_double(__func__, ch, limit, "SurgeCurrentLimit");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setSurgeCurrentLimit(QuorbitHandle ch,
                                                                                  double limit) {
    return qlib::set_double(__func__, ch, limit, "SurgeCurrentLimit",
                            {"MinSurgeCurrentLimit", "MaxSurgeCurrentLimit"});
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxSurgeCurrentLimit(QuorbitHandle ch, double* limit) {
    return qlib::get_double(__func__, ch, limit, "MaxSurgeCurrentLimit");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinSurgeCurrentLimit(QuorbitHandle ch, double* limit) {
    return qlib::get_double(__func__, ch, limit, "MinSurgeCurrentLimit");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getCurrentRegulatorGain(QuorbitHandle ch, double* gain) {
    return qlib::get_double(__func__, ch, gain, "CurrentRegulatorGain");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_setCurrentRegulatorGain(QuorbitHandle ch, double gain) {
    return qlib::set_double(__func__, ch, gain, "CurrentRegulatorGain",
                            {"MinCurrentRegulatorGain", "MaxCurrentRegulatorGain"});
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxCurrentRegulatorGain(QuorbitHandle ch, double* gain) {
    return qlib::get_double(__func__, ch, gain, "MaxCurrentRegulatorGain");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinCurrentRegulatorGain(QuorbitHandle ch, double* gain) {
    return qlib::get_double(__func__, ch, gain, "MinCurrentRegulatorGain");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getActiveCurrentLimit(QuorbitHandle ch,
                                                                                   double* limit) {
    return qlib::get_double(__func__, ch, limit, "ActiveCurrentLimit");
}

// ---- Drive and motion ---------------------------------------------------------

QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getDutyCycle(QuorbitHandle ch,
                                                                          double* duty) {
    return qlib::get_double(__func__, ch, duty, "DutyCycle");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getEngaged(QuorbitHandle ch,
                                                                        int32_t* engaged) {
    return qlib::get_int32(__func__, ch, engaged, "Engaged");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setEngaged(QuorbitHandle ch,
                                                                        int32_t engaged) {
    return qlib::set_number(__func__, ch, engaged, "Engaged", Limits{}, [engaged](auto& a) {
        if (engaged == 0)
            qlib::hold(*a.device);
        else
            qlib::start_move(*a.handle, *a.device);
    });
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getVelocityLimit(QuorbitHandle ch,
                                                                              double* limit) {
    return qlib::get_double(__func__, ch, limit, "VelocityLimit");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setVelocityLimit(QuorbitHandle ch,
                                                                              double limit) {
    return qlib::set_number(__func__, ch, limit, "VelocityLimit",
                            {"MinVelocityLimit", "MaxVelocityLimit"}, qlib::after_limits);
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinVelocityLimit(QuorbitHandle ch,
                                                                                 double* limit) {
    return qlib::get_double(__func__, ch, limit, "MinVelocityLimit");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxVelocityLimit(QuorbitHandle ch,
                                                                                 double* limit) {
    return qlib::get_double(__func__, ch, limit, "MaxVelocityLimit");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMaxAcceleration(QuorbitHandle ch, double* acceleration) {
    return qlib::get_double(__func__, ch, acceleration, "MaxAcceleration");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getMinAcceleration(QuorbitHandle ch, double* acceleration) {
    return qlib::get_double(__func__, ch, acceleration, "MinAcceleration");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getAcceleration(QuorbitHandle ch,
                                                                             double* acceleration) {
    return qlib::get_double(__func__, ch, acceleration, "Acceleration");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setAcceleration(QuorbitHandle ch,
                                                                             double acceleration) {
    return qlib::set_number(__func__, ch, acceleration, "Acceleration",
                            {"MinAcceleration", "MaxAcceleration"}, qlib::after_limits);
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getTargetPosition(QuorbitHandle ch,
                                                                               double* position) {
    return qlib::get_double(__func__, ch, position, "TargetPosition");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setTargetPosition(QuorbitHandle ch,
                                                                               double position) {
    if (auto rc = qlib::enter(__func__, ch, position))
        return rc;
    return qlib::take_target(ch, position);
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setTargetPosition_async(
    QuorbitHandle ch, double position, Quorbit_AsyncCallback fn, void* ctx) {
    std::optional<qlib::Failure> failure = qlib::enter_async(__func__, ch, position);
    qlib::ChannelAccess a = qlib::access(__func__, ch, qlib::Needs::handle);
    if (a.code)
        return a.code;
    // The controller takes the target on the library thread, as the
    // synchronous setter does, and the completion reports what it made of it.
    qlib::schedule(a.handle, 0, [ch = a.handle, position, fn, ctx, failure] {
        QuorbitReturnCode code;
        if (failure && failure->code != QUORBIT_OK) {
            qlib::set_last_error(*failure);
            code = failure->code;
        } else {
            code = qlib::take_target(ch, position);
        }
        if (fn)
            fn(ch, ctx, code);
    });
    return QUORBIT_OK;
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getPosition(QuorbitHandle ch,
                                                                         double* position) {
    return qlib::get_double(__func__, ch, position, "Position");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxPosition(QuorbitHandle ch,
                                                                            double* position) {
    return qlib::get_double(__func__, ch, position, "MaxPosition");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinPosition(QuorbitHandle ch,
                                                                            double* position) {
    return qlib::get_double(__func__, ch, position, "MinPosition");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getEnableExpectedPosition(QuorbitHandle ch, int32_t* enabled) {
    return qlib::get_int32(__func__, ch, enabled, "EnableExpectedPosition");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_setEnableExpectedPosition(QuorbitHandle ch, int32_t enabled) {
    return qlib::set_int32(__func__, ch, enabled, "EnableExpectedPosition");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getExpectedPosition(QuorbitHandle ch,
                                                                                 double* position) {
    return qlib::get_double(__func__, ch, position, "ExpectedPosition");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getRescaleFactor(QuorbitHandle ch,
                                                                              double* factor) {
    return qlib::get_double(__func__, ch, factor, "RescaleFactor");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setRescaleFactor(QuorbitHandle ch,
                                                                              double factor) {
    return qlib::set_double(__func__, ch, factor, "RescaleFactor");
}

// ---- Drive hardware and control loop -------------------------------------------

QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getFanMode(QuorbitHandle ch,
                                                                        Quorbit_FanMode* mode) {
    return qlib::get_enum(__func__, ch, mode, "FanMode");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setFanMode(QuorbitHandle ch,
                                                                        Quorbit_FanMode mode) {
    return qlib::set_enum(__func__, ch, mode, "FanMode");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getDeadBand(QuorbitHandle ch,
                                                                         double* band) {
    return qlib::get_double(__func__, ch, band, "DeadBand");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setDeadBand(QuorbitHandle ch,
                                                                         double band) {
    return qlib::set_double(__func__, ch, band, "DeadBand");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getKp(QuorbitHandle ch, double* kp) {
    return qlib::get_double(__func__, ch, kp, "Kp");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setKp(QuorbitHandle ch, double kp) {
    return qlib::set_double(__func__, ch, kp, "Kp");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getKd(QuorbitHandle ch, double* kd) {
    return qlib::get_double(__func__, ch, kd, "Kd");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setKd(QuorbitHandle ch, double kd) {
    return qlib::set_double(__func__, ch, kd, "Kd");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getKi(QuorbitHandle ch, double* ki) {
    return qlib::get_double(__func__, ch, ki, "Ki");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setKi(QuorbitHandle ch, double ki) {
    return qlib::set_double(__func__, ch, ki, "Ki");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getIOMode(QuorbitHandle ch, Quorbit_EncoderIOMode* mode) {
    return qlib::get_enum(__func__, ch, mode, "IOMode");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setIOMode(QuorbitHandle ch,
                                                                       Quorbit_EncoderIOMode mode) {
    return qlib::set_enum(__func__, ch, mode, "IOMode");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getStallVelocity(QuorbitHandle ch,
                                                                              double* velocity) {
    return qlib::get_double(__func__, ch, velocity, "StallVelocity");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setStallVelocity(QuorbitHandle ch,
                                                                              double velocity) {
    return qlib::set_double(__func__, ch, velocity, "StallVelocity",
                            {"MinStallVelocity", "MaxStallVelocity"});
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinStallVelocity(QuorbitHandle ch,
                                                                                 double* velocity) {
    return qlib::get_double(__func__, ch, velocity, "MinStallVelocity");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxStallVelocity(QuorbitHandle ch,
                                                                                 double* velocity) {
    return qlib::get_double(__func__, ch, velocity, "MaxStallVelocity");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getInductance(QuorbitHandle ch,
                                                                           double* inductance) {
    return qlib::get_double(__func__, ch, inductance, "Inductance");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setInductance(QuorbitHandle ch,
                                                                           double inductance) {
    return qlib::set_double(__func__, ch, inductance, "Inductance",
                            {"MinInductance", "MaxInductance"});
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxInductance(QuorbitHandle ch,
                                                                              double* inductance) {
    return qlib::get_double(__func__, ch, inductance, "MaxInductance");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinInductance(QuorbitHandle ch,
                                                                              double* inductance) {
    return qlib::get_double(__func__, ch, inductance, "MinInductance");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getPositionType(QuorbitHandle ch, Quorbit_PositionType* type) {
    return qlib::get_enum(__func__, ch, type, "PositionType");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_setPositionType(QuorbitHandle ch, Quorbit_PositionType type) {
    return qlib::set_enum(__func__, ch, type, "PositionType");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getNormalizePID(QuorbitHandle ch,
                                                                             int32_t* normalize) {
    return qlib::get_int32(__func__, ch, normalize, "NormalizePID");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setNormalizePID(QuorbitHandle ch,
                                                                             int32_t normalize) {
    return qlib::set_int32(__func__, ch, normalize, "NormalizePID");
}

// ---- Failsafe -----------------------------------------------------------------

QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMaxFailsafeTime(QuorbitHandle ch,
                                                                                uint32_t* time) {
    return qlib::get_uint32(__func__, ch, time, "MaxFailsafeTime");
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_getMinFailsafeTime(QuorbitHandle ch,
                                                                                uint32_t* time) {
    return qlib::get_uint32(__func__, ch, time, "MinFailsafeTime");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getFailsafeCurrentLimit(QuorbitHandle ch, double* limit) {
    return qlib::get_double(__func__, ch, limit, "FailsafeCurrentLimit");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_setFailsafeCurrentLimit(QuorbitHandle ch, double limit) {
    return qlib::set_double(__func__, ch, limit, "FailsafeCurrentLimit",
                            {"MinCurrentLimit", "MaxCurrentLimit"});
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_getFailsafeBrakingEnabled(QuorbitHandle ch, int32_t* enabled) {
    return qlib::get_int32(__func__, ch, enabled, "FailsafeBrakingEnabled");
}
QUORBIT_API QuorbitReturnCode
QuorbitMotorPositionController_setFailsafeBrakingEnabled(QuorbitHandle ch, int32_t enabled) {
    return qlib::set_int32(__func__, ch, enabled, "FailsafeBrakingEnabled");
}

// ---- Events -------------------------------------------------------------------

QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setOnPositionChangeHandler(
    QuorbitHandle ch, Quorbit_OnValueCallback fn, void* ctx) {
    return qlib::set_value_handler(__func__, ch, "PositionChange", fn, ctx);
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setOnExpectedPositionChangeHandler(
    QuorbitHandle ch, Quorbit_OnValueCallback fn, void* ctx) {
    return qlib::set_value_handler(__func__, ch, "ExpectedPositionChange", fn, ctx);
}
QUORBIT_API QuorbitReturnCode QuorbitMotorPositionController_setOnDutyCycleUpdateHandler(
    QuorbitHandle ch, Quorbit_OnValueCallback fn, void* ctx) {
    return qlib::set_value_handler(__func__, ch, "DutyCycleUpdate", fn, ctx);
}

} // extern "C"
