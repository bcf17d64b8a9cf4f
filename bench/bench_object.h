// What the benchmark programs share: one object of a class built from the
// frame, attached to the simulated rig, and a measurement that also reports
// the heap allocations of one iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "devobj.h"
#include "devobj_props.h"
#include "host_control.h"
#include "quorbitsim.h"

// One object of the class that type describes (registered by the first
// object), attached, with outlets that go nowhere.
struct BenchObject {
    explicit BenchObject(const devobj_channel_type& type) {
        if (!qhost::find_class(type.class_name))
            devobj_main(&type);
        qlib::reset();
        qhost::set_outlet_hook({});
        qhost::set_console_hook({});
        object = reinterpret_cast<t_devobj*>(
            qhost::new_object(qhost::find_class(type.class_name), "bench", 0, nullptr));
        qlib::settle();
    }
    ~BenchObject() {
        qhost::run_queue();
        object_free(object);
    }
    BenchObject(const BenchObject&) = delete;
    BenchObject& operator=(const BenchObject&) = delete;

    t_devobj* object;
};

// A float atom filled in place, as a reply is.
inline t_atom float_atom(double v) {
    t_atom a;
    a.a_type = A_FLOAT;
    a.a_w.w_float = v;
    return a;
}
inline t_atom long_atom(t_atom_long v) {
    t_atom a;
    a.a_type = A_LONG;
    a.a_w.w_long = v;
    return a;
}

// A getter row's work without the host's dispatch: the library getter, the
// reply atom and the outlet, called directly (the baseline of a getter
// message).
template <auto Fn, class Kind> void direct_getter(t_devobj* x, t_symbol* reply) {
    typename devobj_detail::getter_of<decltype(Fn)>::value value{};
    if (Fn(x->handle, &value) != 0)
        return;
    t_atom a;
    devobj_detail::set_reply(&a, Kind{}, value);
    outlet_anything(x->main_outlet, reply, 1, &a);
}

// The handler the class registered for the selector, as the host calls it
// once its own dispatch has found it: what is timed through it is the
// plug-in's work alone.
inline t_method registered_handler(const devobj_channel_type& type, const char* selector) {
    for (const qhost::MethodInfo& m : qhost::class_methods(qhost::find_class(type.class_name)))
        if (m.name == selector)
            return m.fn;
    return nullptr;
}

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

// A device event costs twice: on the library's thread, where its callback
// queues it and sets the object's queue element, and on the host's main
// thread, where the element's function outputs it. Each is timed over a
// batch of events (fewer than the queue holds before stream values
// coalesce), the other part run outside the timing; the counter
// "per_event" is the time of one event, "allocations" those of one event.
inline constexpr int event_batch = 64;

template <class Part> double timed_seconds(Part part) {
    const auto start = std::chrono::steady_clock::now();
    part();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void report_events(benchmark::State& state, long allocations) {
    const double events = static_cast<double>(state.iterations()) * event_batch;
    state.counters["per_event"] =
        benchmark::Counter(events, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = static_cast<double>(allocations) / events;
}

// The loop of the batch benchmarks: each iteration runs `before`, times
// `timed` and counts its allocations, then runs `after`; the other thread's
// part goes before or after, outside the timing.
inline constexpr auto no_part = [] {};
template <class Before, class Timed, class After>
void measure_batches(benchmark::State& state, Before before, Timed timed, After after) {
    long allocations = 0;
    for (auto _ : state) {
        before();
        const long allocated = allocation_count();
        state.SetIterationTime(timed_seconds(timed));
        allocations += allocation_count() - allocated;
        after();
    }
    report_events(state, allocations);
}

template <class Call> void batch_of(Call& call) {
    for (int i = 0; i < event_batch; i++)
        call();
}

// The library thread's part: the callback.
template <class Event> void measure_library_side(benchmark::State& state, Event event) {
    event();
    qhost::run_queue();
    measure_batches(
        state, no_part, [&] { batch_of(event); }, [] { qhost::run_queue(); });
}

// A baseline timed as the event benchmarks are: a batch of calls.
template <class Call> void measure_batch(benchmark::State& state, Call call) {
    call();
    measure_batches(
        state, no_part, [&] { batch_of(call); }, no_part);
}

// The main thread's part: the host running the object's queue element, whose
// function, the frame's delivery, outputs the batch; the host's own share is
// one run of its queue for the 64 events.
template <class Event> void measure_main_side(benchmark::State& state, Event event) {
    event();
    qhost::run_queue();
    measure_batches(
        state, [&] { batch_of(event); }, [] { qhost::run_queue(); }, no_part);
}

// A message with a list of atoms, those atoms_of(N) makes for the
// benchmark's argument N, handed to the handler of an object of the class as
// the host hands it; N is also the complexity the growth benchmarks fit.
inline void measure_list_message(benchmark::State& state, const devobj_channel_type& type,
                                 const char* selector, std::vector<t_atom> (*atoms_of)(long)) {
    BenchObject b(type);
    std::vector<t_atom> atoms = atoms_of(state.range(0));
    t_symbol* s = gensym(selector);
    auto handler = reinterpret_cast<void (*)(t_devobj*, t_symbol*, long, t_atom*)>(
        registered_handler(type, selector));
    measure(state, [&] { handler(b.object, s, static_cast<long>(atoms.size()), atoms.data()); });
    state.SetComplexityN(state.range(0));
}

// A list message's baseline: an object of the class and the atoms that
// atoms_of(N) makes for the benchmark's argument N; each iteration does the
// handler's work by hand, work(handle, atoms).
template <class Work>
void measure_list_baseline(benchmark::State& state, const devobj_channel_type& type,
                           std::vector<t_atom> (*atoms_of)(long), Work work) {
    BenchObject b(type);
    const std::vector<t_atom> atoms = atoms_of(state.range(0));
    measure(state, [&] { work(b.object->handle, atoms); });
}

// A getter message of an object of the class, its handler called as the host
// calls it, and the same getter's work called directly, its baseline.
inline void measure_getter_message(benchmark::State& state, const devobj_channel_type& type,
                                   const char* selector) {
    BenchObject b(type);
    auto handler = reinterpret_cast<void (*)(t_devobj*)>(registered_handler(type, selector));
    measure(state, [&] { handler(b.object); });
}
template <auto Fn, class Kind>
void measure_direct_getter(benchmark::State& state, const devobj_channel_type& type,
                           const char* reply) {
    BenchObject b(type);
    t_symbol* r = gensym(reply);
    measure(state, [&] { direct_getter<Fn, Kind>(b.object, r); });
}

// A getter row of a class's table: the library getter and its reply kind,
// the message's selector and the reply's.
template <auto Fn, class Kind> struct GetterRow {
    const char* selector;
    const char* reply;
};

// A getter row's two benchmarks: the message's handler, named name, and its baseline, named name
// with "Direct" appended.
template <auto Fn, class Kind>
void register_getter_row(const std::string& name, const devobj_channel_type& (*type)(),
                         GetterRow<Fn, Kind> row) {
    benchmark::RegisterBenchmark(name.c_str(), [type, row](benchmark::State& state) {
        measure_getter_message(state, type(), row.selector);
    });
    benchmark::RegisterBenchmark((name + "Direct").c_str(), [type, row](benchmark::State& state) {
        measure_direct_getter<Fn, Kind>(state, type(), row.reply);
    });
}

// The getter benchmarks every class has, named alike in each program: those
// of the first and of the last getter row of its table. Called to initialise
// a namespace-scope variable, so that the four are registered where the call
// stands among the program's other benchmarks.
template <class First, class Last>
bool register_getter_rows(const devobj_channel_type& (*type)(), First first, Last last) {
    register_getter_row("BM_GetterFirstRow", type, first);
    register_getter_row("BM_GetterLastRow", type, last);
    return true;
}
