// The motor's event output path as the library thread runs it: a position
// event while the object is started (one atom, the cached selector, one
// outlet call) and while it is stopped (one flag test). Each benchmark also
// reports the heap allocations of one event, which must be 0.
#include <array>

#include "../motor/motor_events.h"
#include "bench_object.h"

namespace {

constexpr std::array<devobj_message, 0> no_messages{};
const devobj_channel_type bench_type = {"BenchMotor", QuorbitMotorPositionController_create,
                                        QuorbitMotorPositionController_delete, no_messages,
                                        motor_after_open};

void BM_PositionEventStarted(benchmark::State& state) {
    BenchObject b(bench_type);
    devobj_start(b.object);
    double position = 0;
    measure(state, [&] { motor_on_position_change(b.object->handle, b.object, position += 0.5); });
}
BENCHMARK(BM_PositionEventStarted);

void BM_PositionEventStopped(benchmark::State& state) {
    BenchObject b(bench_type);
    double position = 0;
    measure(state, [&] { motor_on_position_change(b.object->handle, b.object, position += 0.5); });
}
BENCHMARK(BM_PositionEventStopped);

void BM_DutyCycleEventStarted(benchmark::State& state) {
    BenchObject b(bench_type);
    devobj_start(b.object);
    measure(state, [&] { motor_on_duty_cycle_update(b.object->handle, b.object, 0.25); });
}
BENCHMARK(BM_DutyCycleEventStarted);

} // namespace

BENCHMARK_MAIN();
