// quorbit-sim's script path beside its baseline: a script of N getter lines,
// trace off, run by the script runner, against the same messages sent from
// C++ through the host with the same output printed (the runner's own outlet
// hook), 1,000 to 100,000 lines for the growth; a dict line of 1,000 to
// 100,000 keys; and a patch's click on a message box whose message goes into
// an object, its reply through route into a print, against the same message
// to that object as a script line. Output goes to the null device.
#include <cstdio>
#include <sstream>
#include <string>

#include "bench_object.h"
#include "patch.h"
#include "runner.h"

namespace {

struct Session {
    Session() : out(std::fopen("/dev/null", "w")) {
        qsim::Options options;
        options.plugin_dir = QUORBIT_BENCH_PLUGINS;
        runner = new qsim::Runner(options, out, nullptr);
        runner->run_line("new m QuorbitMotorPositionController serialnumber=682145 @hubport 0", 1);
        object = runner->object("m");
    }
    // Loads, on first use, a patch of a message box "ask" wired to the LED
    // array "leds", whose replies go through a route into a print; the
    // script benchmarks of G6 run without it.
    void load_patch() {
        if (patch_loaded)
            return;
        patch_loaded = true;
        runner->patches().load(R"({"patcher": {"boxes": [
            {"box": {"id": "ask", "maxclass": "message", "text": "getMaxLEDCount"}},
            {"box": {"id": "leds", "maxclass": "newobj", "text": "QuorbitLEDArray"}},
            {"box": {"id": "replies", "maxclass": "newobj", "text": "route maxLEDCount"}},
            {"box": {"id": "count", "maxclass": "newobj", "text": "print count"}}],
          "lines": [
            {"patchline": {"source": ["ask", 0], "destination": ["leds", 0]}},
            {"patchline": {"source": ["leds", 0], "destination": ["replies", 0]}},
            {"patchline": {"source": ["replies", 0], "destination": ["count", 0]}}]}})",
                               "bench.maxpat");
        runner->run_line("wait 0", 2);
    }
    std::FILE* out;
    bool patch_loaded = false;
    qsim::Runner* runner;
    t_object* object;
};

// One session for the program: one runner may live at a time.
Session& session() {
    static Session& s = *new Session;
    return s;
}

std::string script(long lines, const char* line = "m getPosition\n") {
    std::string text;
    for (long i = 0; i < lines; i++)
        text += line;
    return text;
}

void run_script(benchmark::State& state, const std::string& text) {
    Session& s = session();
    for (auto _ : state) {
        state.PauseTiming();
        std::istringstream in(text);
        state.ResumeTiming();
        s.runner->run_stream(in, false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScriptLines(benchmark::State& state) {
    run_script(state, script(state.range(0)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScriptLines)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ScriptLinesFromCpp(benchmark::State& state) {
    Session& s = session();
    t_symbol* selector = gensym("getPosition");
    for (auto _ : state) {
        for (long i = 0; i < state.range(0); i++)
            qhost::send(s.object, selector, 0, nullptr);
        s.runner->flush();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptLinesFromCpp)->Arg(100000)->Unit(benchmark::kMillisecond);

// A dict line of N keys, read into a host dictionary and registered (the one
// it replaces freed): the time per key stays the same as N grows.
void BM_DictLine(benchmark::State& state) {
    Session& s = session();
    std::string line = "dict big {";
    for (long i = 0; i < state.range(0); i++)
        line += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    line += "}";
    for (auto _ : state)
        s.runner->run_line(line, 1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DictLine)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// N clicks on the message box, each a message into the object whose reply
// goes through the route into the print, against the same message to the
// object as N script lines (its reply taking the same way).
void BM_PatchClickLines(benchmark::State& state) {
    session().load_patch();
    run_script(state, script(state.range(0), "click ask\n"));
}
BENCHMARK(BM_PatchClickLines)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PatchScriptLines(benchmark::State& state) {
    session().load_patch();
    run_script(state, script(state.range(0), "leds getMaxLEDCount\n"));
}
BENCHMARK(BM_PatchScriptLines)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
