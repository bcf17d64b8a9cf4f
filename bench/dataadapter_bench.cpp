// The data adapter's paths, each beside its baseline: "sendPacket" with 512
// bytes, its handler called as the host calls it, against a plain loop that
// converts the same atoms and the library call, over 1 to 512 bytes for the
// growth; getters of the first and the last row of the table against the
// library getter and the outlet called directly.
#include <vector>

#include "bench_object.h"
#include "dataadapter.h"

namespace {

std::vector<t_atom> packet_atoms(long n) {
    std::vector<t_atom> atoms;
    for (long i = 0; i < n; i++)
        atoms.push_back(long_atom(i % 256));
    return atoms;
}

// The baseline: each iteration converts the atoms in a plain loop, each one
// the low byte of what the host's atom_getlong gives for it, as a list of
// bytes is read, and sends the bytes with one library call.
void BM_SendPacketPlainLoopAndLibrary(benchmark::State& state) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(state.range(0)));
    measure_list_baseline(state, dataadapter_channel_type(), packet_atoms,
                          [&](QuorbitHandle handle, const std::vector<t_atom>& atoms) {
                              for (std::size_t i = 0; i < atoms.size(); i++)
                                  bytes[i] = static_cast<uint8_t>(atom_getlong(&atoms[i]));
                              QuorbitDataAdapter_sendPacket(handle, bytes.data(), bytes.size());
                          });
}
BENCHMARK(BM_SendPacketPlainLoopAndLibrary)->Arg(512);

void BM_SendPacket(benchmark::State& state) {
    measure_list_message(state, dataadapter_channel_type(), "sendPacket", packet_atoms);
}
BENCHMARK(BM_SendPacket)->Arg(512);
BENCHMARK(BM_SendPacket)
    ->Name("BM_SendPacketGrowth")
    ->RangeMultiplier(8)
    ->Range(1, 512)
    ->Complexity();

[[maybe_unused]] const bool getter_rows = register_getter_rows(
    dataadapter_channel_type,
    GetterRow<QuorbitDataAdapter_getMaxSendPacketLength, unsigned_value>{"getMaxSendPacketLength",
                                                                         "maxSendPacketLength"},
    // The last getter row, an enumeration replied as its name; the rows after
    // it are list messages.
    GetterRow<QuorbitDataAdapter_getDataAdapterVoltage, enum_value<"DataAdapterVoltage">>{
        "getDataAdapterVoltage", "dataAdapterVoltage"});

} // namespace

BENCHMARK_MAIN();
