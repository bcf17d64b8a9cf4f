// The frame's per-message and per-event paths: a property getter sent through
// the host (one library call and one reply), and the three device callbacks
// as the library's threads run them. Each benchmark also reports how many
// heap allocations one iteration makes, which must be 0 on the event paths.
#include <benchmark/benchmark.h>

#include <array>

#include "allocation_count.h"
#include "devobj.h"
#include "host_control.h"
#include "quorbitsim.h"

namespace {

constexpr std::array<devobj_message, 0> no_messages{};
const devobj_channel_type bench_type = {"BenchChannel", QuorbitLEDArray_create,
                                        QuorbitLEDArray_delete, no_messages, nullptr};

// One object of the bench class, attached, with outlets that go nowhere.
struct BenchObject {
    BenchObject() {
        if (!hostctl::find_class("BenchChannel"))
            devobj_main(&bench_type);
        qsim::reset();
        hostctl::set_outlet_hook({});
        hostctl::set_console_hook({});
        object = reinterpret_cast<t_devobj*>(
            hostctl::new_object(hostctl::find_class("BenchChannel"), "bench", 0, nullptr));
        qsim::settle();
    }
    ~BenchObject() { object_free(object); }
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

void BM_GetterMessage(benchmark::State& state) {
    BenchObject b;
    measure(state, [&] { hostctl::send(&b.object->ob, "getHubPortCount", 0, nullptr); });
}
BENCHMARK(BM_GetterMessage);

void BM_SetterMessage(benchmark::State& state) {
    BenchObject b;
    t_atom speed;
    atom_setlong(&speed, 230400);
    measure(state, [&] { hostctl::send(&b.object->ob, "setHubPortSpeed", 1, &speed); });
}
BENCHMARK(BM_SetterMessage);

void BM_AttachEvent(benchmark::State& state) {
    BenchObject b;
    measure(state, [&] { devobj_on_attach(b.object->handle, b.object); });
}
BENCHMARK(BM_AttachEvent);

void BM_ErrorEvent(benchmark::State& state) {
    BenchObject b;
    measure(state,
            [&] { devobj_on_error(b.object->handle, b.object, 9, "supply voltage is low"); });
}
BENCHMARK(BM_ErrorEvent);

} // namespace

BENCHMARK_MAIN();
