#include "devobj_memory.h"

#include <array>
#include <cstddef>

// On x86-64 the run is read sixteen atoms at a time with AVX2 when the
// processor has it. Not on Windows: gcc cannot align the stack there for the
// 32-byte values it may spill.
#if defined(__x86_64__) && !defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#define DEVOBJ_AVX2_READER 1
#include <immintrin.h>
#else
#define DEVOBJ_AVX2_READER 0
#endif

namespace {

// One atom of a byte list: the low 8 bits of what atom_getlong gives for it.
// A long atom's own value and any atom that is neither long nor float (0)
// are read here; only a float, whose truncation saturates, asks the host.
uint8_t devobj_byte(const t_atom* a) {
    if (a->a_type == A_LONG)
        return static_cast<uint8_t>(a->a_w.w_long);
    if (a->a_type == A_FLOAT)
        return static_cast<uint8_t>(atom_getlong(a));
    return 0;
}

// The types and values of a run, gathered as the readers go: every type is
// A_LONG exactly when their OR and their AND both are (and so is a run of
// none).
struct devobj_run_bits {
    uint64_t types_or = A_LONG;
    uint64_t types_and = A_LONG;
    uint64_t values_or = 0;

    devobj_long_run result() const {
        return {types_or == A_LONG && types_and == A_LONG, values_or};
    }
};

// The plain reading, atom by atom, of what the wide reading leaves.
inline devobj_run_bits devobj_low_bytes_plain(const t_atom* atoms, std::size_t count, uint8_t* out,
                                              devobj_run_bits run) {
    for (std::size_t i = 0; i < count; i++) {
        const auto type = static_cast<uint16_t>(atoms[i].a_type);
        const auto value = static_cast<uint64_t>(atoms[i].a_w.w_long);
        out[i] = static_cast<uint8_t>(value);
        run.types_or |= type;
        run.types_and &= type;
        run.values_or |= value;
    }
    return run;
}

#if DEVOBJ_AVX2_READER
static_assert(sizeof(t_atom) == 16 && offsetof(t_atom, a_type) == 0 &&
                  sizeof(t_atom::a_type) == 2 && offsetof(t_atom, a_w) == 8,
              "the wide reader takes an atom as its type word and its value word");

// The byte shuffle that moves the low bytes of the two values in each 128-bit
// half (bytes 0 and 8) to bytes 2k and 2k + 1 of that half; 0x80 clears a
// byte.
constexpr std::array<uint8_t, 32> devobj_pick(int k) {
    std::array<uint8_t, 32> pick{};
    pick.fill(0x80);
    for (int half = 0; half < 32; half += 16) {
        pick[static_cast<std::size_t>(half + 2 * k)] = 0;
        pick[static_cast<std::size_t>(half + 2 * k + 1)] = 8;
    }
    return pick;
}
alignas(32) constexpr std::array<uint8_t, 32> devobj_picks[4] = {devobj_pick(0), devobj_pick(1),
                                                                 devobj_pick(2), devobj_pick(3)};

__attribute__((target("avx2"))) inline __m256i devobj_load_pick(int k) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(devobj_picks[k].data()));
}

// Sixteen atoms a round, two to a 32-byte vector: the vectors ORed and ANDed
// together gather types and values; the values' low bytes are picked out by
// byte shuffles. Reads a multiple of sixteen atoms and leaves the rest to the
// plain reading.
__attribute__((target("avx2"))) devobj_run_bits
devobj_low_bytes_avx2(const t_atom* atoms, std::size_t count, uint8_t* out) {
    const __m256i pick0 = devobj_load_pick(0);
    const __m256i pick1 = devobj_load_pick(1);
    const __m256i pick2 = devobj_load_pick(2);
    const __m256i pick3 = devobj_load_pick(3);
    __m256i any = _mm256_setzero_si256();
    __m256i all = _mm256_set1_epi64x(-1);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const auto* p = reinterpret_cast<const __m256i*>(atoms + i);
        // Half 0 of vector j holds atom 2j, half 1 atom 2j + 1.
        const __m256i y0 = _mm256_loadu_si256(p);
        const __m256i y1 = _mm256_loadu_si256(p + 1);
        const __m256i y2 = _mm256_loadu_si256(p + 2);
        const __m256i y3 = _mm256_loadu_si256(p + 3);
        const __m256i y4 = _mm256_loadu_si256(p + 4);
        const __m256i y5 = _mm256_loadu_si256(p + 5);
        const __m256i y6 = _mm256_loadu_si256(p + 6);
        const __m256i y7 = _mm256_loadu_si256(p + 7);
        any = _mm256_or_si256(
            any,
            _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(y0, y1), _mm256_or_si256(y2, y3)),
                            _mm256_or_si256(_mm256_or_si256(y4, y5), _mm256_or_si256(y6, y7))));
        all = _mm256_and_si256(
            all,
            _mm256_and_si256(_mm256_and_si256(_mm256_and_si256(y0, y1), _mm256_and_si256(y2, y3)),
                             _mm256_and_si256(_mm256_and_si256(y4, y5), _mm256_and_si256(y6, y7))));
        // The values of vectors 2k and 2k + 1 side by side: half 0 holds
        // atoms 4k and 4k + 2, half 1 atoms 4k + 1 and 4k + 3.
        const __m256i v0 = _mm256_shuffle_epi8(_mm256_unpackhi_epi64(y0, y1), pick0);
        const __m256i v1 = _mm256_shuffle_epi8(_mm256_unpackhi_epi64(y2, y3), pick1);
        const __m256i v2 = _mm256_shuffle_epi8(_mm256_unpackhi_epi64(y4, y5), pick2);
        const __m256i v3 = _mm256_shuffle_epi8(_mm256_unpackhi_epi64(y6, y7), pick3);
        // Half 0 now holds the even atoms' bytes in order, half 1 the odd.
        const __m256i bytes = _mm256_or_si256(_mm256_or_si256(v0, v1), _mm256_or_si256(v2, v3));
        const __m128i even = _mm256_castsi256_si128(bytes);
        const __m128i odd = _mm256_extracti128_si256(bytes, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(even, odd));
    }
    // Word 0 of each half is an atom's type word, word 1 its value.
    alignas(32) uint64_t any_words[4];
    alignas(32) uint64_t all_words[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(any_words), any);
    _mm256_store_si256(reinterpret_cast<__m256i*>(all_words), all);
    devobj_run_bits run;
    if (i > 0) {
        run.types_or |= static_cast<uint16_t>(any_words[0] | any_words[2]);
        run.types_and &= static_cast<uint16_t>(all_words[0] & all_words[2]);
        run.values_or |= any_words[1] | any_words[3];
    }
    return devobj_low_bytes_plain(atoms + i, count - i, out + i, run);
}
#endif

} // namespace

devobj_long_run devobj_low_bytes(const t_atom* atoms, std::size_t count, uint8_t* out) {
#if DEVOBJ_AVX2_READER
    if (__builtin_cpu_supports("avx2"))
        return devobj_low_bytes_avx2(atoms, count, out).result();
#endif
    return devobj_low_bytes_plain(atoms, count, out, {}).result();
}

devobj_buffer<uint8_t> devobj_byte_list(long argc, const t_atom* argv) {
    devobj_buffer<uint8_t> bytes(static_cast<std::size_t>(argc));
    if (!bytes)
        return bytes;
    // A list of longs is read in one pass; otherwise the atoms that are not
    // longs are read again one by one.
    if (!devobj_low_bytes(argv, static_cast<std::size_t>(argc), bytes.get()).longs)
        for (long i = 0; i < argc; i++)
            if (argv[i].a_type != A_LONG)
                bytes[i] = devobj_byte(&argv[i]);
    return bytes;
}
