// What the benchmark programs share: one object of a class built from the
// frame, attached to the simulated rig, and a measurement that also reports
// the heap allocations of one iteration.
#pragma once

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "devobj.h"
#include "host_control.h"
#include "quorbitsim.h"

// One object of the class that type describes (registered by the first
// object), attached, with outlets that go nowhere.
struct BenchObject {
    explicit BenchObject(const devobj_channel_type& type) {
        if (!hostctl::find_class(type.class_name))
            devobj_main(&type);
        qsim::reset();
        hostctl::set_outlet_hook({});
        hostctl::set_console_hook({});
        object = reinterpret_cast<t_devobj*>(
            hostctl::new_object(hostctl::find_class(type.class_name), "bench", 0, nullptr));
        qsim::settle();
    }
    ~BenchObject() { object_free(object); }
    BenchObject(const BenchObject&) = delete;
    BenchObject& operator=(const BenchObject&) = delete;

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
