// The frame's per-message and per-event paths: a property getter sent through
// the host (one library call and one reply), and the three device callbacks
// as the library's threads run them. Each benchmark also reports how many
// heap allocations one iteration makes, which must be 0 on the event paths.
#include <array>

#include "bench_object.h"

namespace {

constexpr std::array<devobj_message, 0> no_messages{};
const devobj_channel_type bench_type = {"BenchChannel", QuorbitLEDArray_create,
                                        QuorbitLEDArray_delete, no_messages, nullptr};

void BM_GetterMessage(benchmark::State& state) {
    BenchObject b(bench_type);
    measure(state, [&] { hostctl::send(&b.object->ob, "getHubPortCount", 0, nullptr); });
}
BENCHMARK(BM_GetterMessage);

void BM_SetterMessage(benchmark::State& state) {
    BenchObject b(bench_type);
    t_atom speed;
    atom_setlong(&speed, 230400);
    measure(state, [&] { hostctl::send(&b.object->ob, "setHubPortSpeed", 1, &speed); });
}
BENCHMARK(BM_SetterMessage);

void BM_AttachEvent(benchmark::State& state) {
    BenchObject b(bench_type);
    measure(state, [&] { devobj_on_attach(b.object->handle, b.object); });
}
BENCHMARK(BM_AttachEvent);

void BM_ErrorEvent(benchmark::State& state) {
    BenchObject b(bench_type);
    measure(state,
            [&] { devobj_on_error(b.object->handle, b.object, 9, "supply voltage is low"); });
}
BENCHMARK(BM_ErrorEvent);

} // namespace

BENCHMARK_MAIN();
