// The motor's paths, each beside its baseline. Events: a position event while
// the object is started, on the library's thread (the flag test, the cached
// selector, one queue entry and the queue element set) against a bare outlet
// call with a prebuilt atom; the same event on the main thread (the frame's
// delivery of the entry and its outlet call) against the same; a stopped
// event (one flag test) against an empty indirect call. Messages: a getter of
// the first and of the last row of the table, its handler called as the host
// calls it, against the library getter and the outlet called directly. Each
// benchmark also reports the heap allocations of one event or message.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "bench_object.h"
#include "motor.h"
#include "motor_events.h"

namespace {

// ---- Events -------------------------------------------------------------------

void BM_BareOutlet(benchmark::State& state) {
    BenchObject b(motor_channel_type());
    void* outlet = b.object->main_outlet;
    t_symbol* selector = gensym("positionChange");
    t_atom a = float_atom(0.5);
    measure_batch(state, [&] { outlet_anything(outlet, selector, 1, &a); });
}
BENCHMARK(BM_BareOutlet)->UseManualTime();

// A position event of a started object, half a unit on from the last. It
// holds the handle and the link, as the library has them at hand when it
// calls back (the baseline likewise holds its outlet); being a named type,
// it lets the benchmarks below pick their measurement from a table.
struct PositionEvent {
    QuorbitHandle handle;
    devobj_link* link;
    double position;
    void operator()() { motor_on_position_change(handle, link, position += 0.5); }
};

using MeasureEvents = void (*)(benchmark::State&, PositionEvent);

void position_event(benchmark::State& state, MeasureEvents measure_events) {
    BenchObject b(motor_channel_type());
    devobj_start(b.object);
    measure_events(state, PositionEvent{b.object->handle, b.object->link, 0});
}

// The position event on the library's thread and on the main thread.
[[maybe_unused]] const bool position_events = [] {
    const std::pair<const char*, MeasureEvents> parts[] = {
        {"BM_PositionEventLibraryThread", measure_library_side<PositionEvent>},
        {"BM_PositionEventMainThread", measure_main_side<PositionEvent>},
    };
    for (const auto& [name, measure_events] : parts)
        benchmark::RegisterBenchmark(name, position_event, measure_events)->UseManualTime();
    return true;
}();

// The stopped event's baseline: a call through a pointer the compiler cannot
// see through, to a function that does nothing, with the handler's arguments.
__attribute__((noinline)) void empty_handler(QuorbitHandle, void*, double) {
    benchmark::ClobberMemory();
}
void (*volatile empty_handler_pointer)(QuorbitHandle, void*, double) = empty_handler;

void BM_EmptyIndirectCall(benchmark::State& state) {
    BenchObject b(motor_channel_type());
    double position = 0;
    measure(state,
            [&] { empty_handler_pointer(b.object->handle, b.object->link, position += 0.5); });
}
BENCHMARK(BM_EmptyIndirectCall);

void BM_PositionEventStopped(benchmark::State& state) {
    BenchObject b(motor_channel_type());
    double position = 0;
    void (*volatile handler)(QuorbitHandle, void*, double) = motor_on_position_change;
    measure(state, [&] { handler(b.object->handle, b.object->link, position += 0.5); });
}
BENCHMARK(BM_PositionEventStopped);

void BM_DutyCycleEventLibraryThread(benchmark::State& state) {
    BenchObject b(motor_channel_type());
    devobj_start(b.object);
    measure_library_side(
        state, [&] { motor_on_duty_cycle_update(b.object->handle, b.object->link, 0.25); });
}
BENCHMARK(BM_DutyCycleEventLibraryThread)->UseManualTime();

// Growth: one event for each of N started objects, then the main thread's run
// that outputs them all; the time should grow linearly with N.
void BM_EventsToObjects(benchmark::State& state) {
    BenchObject first(motor_channel_type());
    std::vector<std::unique_ptr<BenchObject>> more;
    for (long i = 1; i < state.range(0); i++)
        more.push_back(std::make_unique<BenchObject>(motor_channel_type()));
    std::vector<t_devobj*> objects = {first.object};
    for (const auto& o : more)
        objects.push_back(o->object);
    for (t_devobj* x : objects)
        devobj_start(x);
    double position = 0;
    measure(state, [&] {
        position += 0.5;
        for (t_devobj* x : objects)
            motor_on_position_change(x->handle, x->link, position);
        qhost::run_queue();
    });
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EventsToObjects)->RangeMultiplier(10)->Range(1, 100)->Arg(50)->Complexity();

// ---- Getter messages, first and last row of the table ----------------------------

[[maybe_unused]] const bool getter_rows =
    register_getter_rows(motor_channel_type,
                         GetterRow<QuorbitMotorPositionController_getDataInterval, unsigned_value>{
                             "getDataInterval", "dataInterval"},
                         GetterRow<QuorbitMotorPositionController_getNormalizePID, signed_value>{
                             "getNormalizePID", "normalizePID"});

} // namespace

BENCHMARK_MAIN();
