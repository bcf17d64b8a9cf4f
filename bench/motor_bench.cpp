// The motor's event path: a position event while the object is started, on
// the library's thread (the flag test, the cached selector, one queue entry
// and the queue element set) and on the host's main thread (one atom and one
// outlet call), and while it is stopped (one flag test). Each benchmark also
// reports the heap allocations of one event, which must be 0.
#include <array>

#include "../motor/motor_events.h"
#include "bench_object.h"

namespace {

constexpr std::array<devobj_message, 0> no_messages{};
const devobj_channel_type bench_type = {"BenchMotor", QuorbitMotorPositionController_create,
                                        QuorbitMotorPositionController_delete, no_messages,
                                        motor_after_open};

void BM_PositionEventLibraryThread(benchmark::State& state) {
    BenchObject b(bench_type);
    devobj_start(b.object);
    double position = 0;
    measure_library_side(state, [&] {
        motor_on_position_change(b.object->handle, b.object->link, position += 0.5);
    });
}
BENCHMARK(BM_PositionEventLibraryThread)->UseManualTime();

void BM_PositionEventMainThread(benchmark::State& state) {
    BenchObject b(bench_type);
    devobj_start(b.object);
    double position = 0;
    measure_main_side(state, [&] {
        motor_on_position_change(b.object->handle, b.object->link, position += 0.5);
    });
}
BENCHMARK(BM_PositionEventMainThread)->UseManualTime();

void BM_PositionEventStopped(benchmark::State& state) {
    BenchObject b(bench_type);
    double position = 0;
    measure(state,
            [&] { motor_on_position_change(b.object->handle, b.object->link, position += 0.5); });
}
BENCHMARK(BM_PositionEventStopped);

void BM_DutyCycleEventLibraryThread(benchmark::State& state) {
    BenchObject b(bench_type);
    devobj_start(b.object);
    measure_library_side(
        state, [&] { motor_on_duty_cycle_update(b.object->handle, b.object->link, 0.25); });
}
BENCHMARK(BM_DutyCycleEventLibraryThread)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
