// The LED array's paths, each beside its baseline: "setLEDs" with 1,000 and
// 10,000 colours, its handler called as the host calls it, against a plain
// loop that converts the same atoms and tests each level as the handler must,
// then calls the library once, over 10 to 10,000 colours for the growth;
// getters of the first and the last row of the table against the library
// getter and the outlet called directly.
#include <vector>

#include "bench_object.h"
#include "ledarray.h"

namespace {

// "setLEDs 0 1023 r g b w ...": n colours over the whole array.
std::vector<t_atom> set_leds_atoms(long n) {
    std::vector<t_atom> atoms = {long_atom(0), long_atom(1023)};
    for (long i = 0; i < 4 * n; i++)
        atoms.push_back(long_atom(i % 256));
    return atoms;
}

void BM_SetLEDs(benchmark::State& state) {
    measure_list_message(state, ledarray_channel_type(), "setLEDs", set_leds_atoms);
}
BENCHMARK(BM_SetLEDs)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SetLEDs)
    ->Name("BM_SetLEDsGrowth")
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity();

// The baseline: each iteration converts the levels, testing each (an integer
// from 0 to 255), and sets the colours with one library call when all were
// good.
void BM_SetLEDsCheckedLoop(benchmark::State& state) {
    std::vector<QuorbitLEDArray_Color> colors(static_cast<std::size_t>(state.range(0)));
    measure_list_baseline(
        state, ledarray_channel_type(), set_leds_atoms,
        [&](QuorbitHandle handle, const std::vector<t_atom>& atoms) {
            const t_atom* levels = atoms.data() + 2;
            auto* out = reinterpret_cast<uint8_t*>(colors.data());
            for (std::size_t i = 0; i < 4 * colors.size(); i++) {
                if (levels[i].a_type != A_LONG || static_cast<uint64_t>(levels[i].a_w.w_long) > 255)
                    return;
                out[i] = static_cast<uint8_t>(levels[i].a_w.w_long);
            }
            QuorbitLEDArray_setLEDs(handle, 0, 1023, colors.data(), colors.size(), 0);
        });
}
BENCHMARK(BM_SetLEDsCheckedLoop)->Arg(1000)->Arg(10000);

[[maybe_unused]] const bool getter_rows = register_getter_rows(
    ledarray_channel_type,
    GetterRow<QuorbitLEDArray_getPowerEnabled, signed_value>{"getPowerEnabled", "powerEnabled"},
    // The last getter row; the rows after it are list messages.
    GetterRow<QuorbitLEDArray_getMinBrightness, float_value>{"getMinBrightness", "minBrightness"});

} // namespace

BENCHMARK_MAIN();
