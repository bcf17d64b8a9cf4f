// The motor's event output path as the library thread runs it: a position
// event while the object is started (one atom, the cached selector, one
// outlet call) and while it is stopped (one flag test). Each benchmark also
// reports the heap allocations of one event, which must be 0.
#include <benchmark/benchmark.h>

#include <array>

#include "../motor/motor_events.h"
#include "allocation_count.h"
#include "devobj.h"
#include "host_control.h"
#include "quorbitsim.h"

namespace {

constexpr std::array<devobj_message, 0> no_messages{};
const devobj_channel_type bench_type = {"BenchMotor", QuorbitMotorPositionController_create,
                                        QuorbitMotorPositionController_delete, no_messages,
                                        motor_after_open};

// One motor object, attached, with outlets that go nowhere.
struct BenchMotor {
    BenchMotor() {
        if (!hostctl::find_class("BenchMotor"))
            devobj_main(&bench_type);
        qsim::reset();
        hostctl::set_outlet_hook({});
        hostctl::set_console_hook({});
        object = reinterpret_cast<t_devobj*>(
            hostctl::new_object(hostctl::find_class("BenchMotor"), "bench", 0, nullptr));
        qsim::settle();
    }
    ~BenchMotor() { object_free(object); }
    t_devobj* object;
};

// Runs the body once outside the measurement (first-use lookups), then
// measures it and reports allocations per iteration.
template <class Body> void measure(benchmark::State& state, Body body) {
    body();
    const long before = allocation_count();
    for (auto _ : state)
        body();
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(allocation_count() - before), benchmark::Counter::kAvgIterations);
}

void BM_PositionEventStarted(benchmark::State& state) {
    BenchMotor b;
    devobj_start(b.object);
    double position = 0;
    measure(state, [&] { motor_on_position_change(b.object->handle, b.object, position += 0.5); });
}
BENCHMARK(BM_PositionEventStarted);

void BM_PositionEventStopped(benchmark::State& state) {
    BenchMotor b;
    double position = 0;
    measure(state, [&] { motor_on_position_change(b.object->handle, b.object, position += 0.5); });
}
BENCHMARK(BM_PositionEventStopped);

void BM_DutyCycleEventStarted(benchmark::State& state) {
    BenchMotor b;
    devobj_start(b.object);
    measure(state, [&] { motor_on_duty_cycle_update(b.object->handle, b.object, 0.25); });
}
BENCHMARK(BM_DutyCycleEventStarted);

} // namespace

BENCHMARK_MAIN();
