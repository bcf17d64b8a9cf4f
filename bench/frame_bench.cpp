// The frame's per-message and per-event paths: a property getter sent through
// the host (one library call and one reply), and the device callbacks as the
// library's threads run them and as the host's main thread outputs what they
// queued. Each benchmark also reports how many heap allocations one message
// or event makes, which must be 0 on the event paths.
#include <array>

#include "bench_object.h"

namespace {

constexpr std::array<devobj_message, 0> no_messages{};
const devobj_channel_type bench_type = {"BenchChannel", QuorbitLEDArray_create,
                                        QuorbitLEDArray_delete, no_messages, nullptr};

void BM_GetterMessage(benchmark::State& state) {
    BenchObject b(bench_type);
    measure(state, [&] { qhost::send(&b.object->ob, "getHubPortCount", 0, nullptr); });
}
BENCHMARK(BM_GetterMessage);

void BM_SetterMessage(benchmark::State& state) {
    BenchObject b(bench_type);
    t_atom speed;
    atom_setlong(&speed, 230400);
    measure(state, [&] { qhost::send(&b.object->ob, "setHubPortSpeed", 1, &speed); });
}
BENCHMARK(BM_SetterMessage);

void BM_AttachEventLibraryThread(benchmark::State& state) {
    BenchObject b(bench_type);
    measure_library_side(state, [&] { devobj_on_attach(b.object->handle, b.object->link); });
}
BENCHMARK(BM_AttachEventLibraryThread)->UseManualTime();

void BM_AttachEventMainThread(benchmark::State& state) {
    BenchObject b(bench_type);
    measure_main_side(state, [&] { devobj_on_attach(b.object->handle, b.object->link); });
}
BENCHMARK(BM_AttachEventMainThread)->UseManualTime();

void BM_ErrorEventLibraryThread(benchmark::State& state) {
    BenchObject b(bench_type);
    measure_library_side(state, [&] {
        devobj_on_error(b.object->handle, b.object->link, 9, "supply voltage is low");
    });
}
BENCHMARK(BM_ErrorEventLibraryThread)->UseManualTime();

void BM_ErrorEventMainThread(benchmark::State& state) {
    BenchObject b(bench_type);
    measure_main_side(state, [&] {
        devobj_on_error(b.object->handle, b.object->link, 9, "supply voltage is low");
    });
}
BENCHMARK(BM_ErrorEventMainThread)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
