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

// A getter of the attached motor channel, into a value of the getter's type.
template <class Value, QuorbitReturnCode (*Get)(QuorbitHandle, Value*)>
void BM_LibraryGet(benchmark::State& state) {
    Attached ch = motor();
    Value value{};
    measure(state, [&] { return Get(ch.get(), &value); });
}
BENCHMARK(BM_LibraryGet<int32_t, Quorbit_getHubPortCount>)->Name("BM_LibraryGetHubPortCount");
BENCHMARK(BM_LibraryGet<uint32_t, QuorbitMotorPositionController_getDataInterval>)
    ->Name("BM_LibraryGetDataInterval");
BENCHMARK(BM_LibraryGet<int32_t, QuorbitMotorPositionController_getNormalizePID>)
    ->Name("BM_LibraryGetNormalizePID");
BENCHMARK(BM_LibraryGet<const char*, Quorbit_getDeviceName>)->Name("BM_LibraryGetDeviceName");

void BM_LibrarySetBrightness(benchmark::State& state) {
    Attached ch(QuorbitLEDArray_create, QuorbitLEDArray_delete);
    measure(state, [&] { return QuorbitLEDArray_setBrightness(ch.get(), 0.5); });
}
BENCHMARK(BM_LibrarySetBrightness);

} // namespace

BENCHMARK_MAIN();
