// Calls into the simulated device library alone, without the host or the
// frame: a common getter, the motor's first and last property getters, a
// text getter and a bounded setter, each on an attached channel. Each also
// reports how many heap allocations one call makes.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "quorbitlib.h"
#include "quorbitsim.h"

namespace {

// An attached channel of the type the create and delete functions make.
class Attached {
public:
    using Function = QuorbitReturnCode (*)(QuorbitHandle*);
    Attached(Function create, Function destroy) : destroy_(destroy) {
        qlib::reset();
        create(&handle_);
        Quorbit_open(handle_);
        qlib::settle();
    }
    ~Attached() { destroy_(&handle_); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
    QuorbitHandle get() const { return handle_; }

private:
    QuorbitHandle handle_ = nullptr;
    Function destroy_;
};

template <class Body> void measure(benchmark::State& state, Body body) {
    body();
    const long before = allocation_count();
    for (auto _ : state)
        benchmark::DoNotOptimize(body());
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(allocation_count() - before), benchmark::Counter::kAvgIterations);
}

Attached motor() {
    return Attached(QuorbitMotorPositionController_create, QuorbitMotorPositionController_delete);
}

void BM_LibraryGetHubPortCount(benchmark::State& state) {
    Attached ch = motor();
    int32_t count = 0;
    measure(state, [&] { return Quorbit_getHubPortCount(ch.get(), &count); });
}
BENCHMARK(BM_LibraryGetHubPortCount);

void BM_LibraryGetDataInterval(benchmark::State& state) {
    Attached ch = motor();
    uint32_t interval = 0;
    measure(state,
            [&] { return QuorbitMotorPositionController_getDataInterval(ch.get(), &interval); });
}
BENCHMARK(BM_LibraryGetDataInterval);

void BM_LibraryGetNormalizePID(benchmark::State& state) {
    Attached ch = motor();
    int32_t normalize = 0;
    measure(state,
            [&] { return QuorbitMotorPositionController_getNormalizePID(ch.get(), &normalize); });
}
BENCHMARK(BM_LibraryGetNormalizePID);

void BM_LibraryGetDeviceName(benchmark::State& state) {
    Attached ch = motor();
    const char* name = nullptr;
    measure(state, [&] { return Quorbit_getDeviceName(ch.get(), &name); });
}
BENCHMARK(BM_LibraryGetDeviceName);

void BM_LibrarySetBrightness(benchmark::State& state) {
    Attached ch(QuorbitLEDArray_create, QuorbitLEDArray_delete);
    measure(state, [&] { return QuorbitLEDArray_setBrightness(ch.get(), 0.5); });
}
BENCHMARK(BM_LibrarySetBrightness);

} // namespace

BENCHMARK_MAIN();
