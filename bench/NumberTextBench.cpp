// Float and double text: the library's to_chars/from_chars against the printf/strtod form the
// web build uses, on numbers as a dump holds them (positions, scales, angles) and on random
// bit patterns, which need the most digits.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/NumberText.h"

namespace {

// Hundredths from -960 to 960, with a third added at indexes 0, 3, 6 and so on. A draw of 12345
// gives 123.45, or about 123.7833 with the third, so short and long texts are mixed.
template <class T>
std::vector<T> dumpLikeValues() {
    // The fixed seed gives the library and portable runs the same numbers, so their times compare.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> hundredths(-96000, 96000);
    std::vector<T> v;
    for (int i = 0; i < 1024; ++i) v.push_back(T(hundredths(random)) / T(100) + (i % 3 ? T(0) : T(1) / T(3)));
    return v;
}

template <class T>
std::vector<T> randomPatterns() {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    std::mt19937_64 random(7);
    std::vector<T> v;
    while (v.size() < 1024) {
        const T x = gb::bitCast<T>(Bits(random()));
        // Only a NaN differs from itself. It is dropped, and the loop draws on until 1024 values
        // are kept.
        if (x == x) v.push_back(x);
    }
    return v;
}

// Portable picks the converter at compile time, but both calls are compiled in either case, so
// their results must convert to one type.
template <class T, bool Portable>
void write(benchmark::State& state, const std::vector<T>& values) {
    // Ample room: the shortest form of a double takes at most 24 characters.
    char buf[64];
    std::size_t i = 0;
    for (auto _ : state) {
        const T v = values[i++ % values.size()];
        const auto r = Portable ? gb::portable::toChars(buf, buf + sizeof buf, v)
                                : std::to_chars(buf, buf + sizeof buf, v);
        // Without a use of the result the compiler could drop the conversion being timed.
        benchmark::DoNotOptimize(r.ptr);
    }
}

template <class T, bool Portable>
void read(benchmark::State& state, const std::vector<T>& values) {
    std::vector<std::string> texts;
    // Texts are made before the timed loop, and by one function for both readers, so each parses
    // identical input.
    for (const T v : values) texts.push_back(gb::shortestText(v));
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps, so pass 1024 reads text 0 again.
        const std::string& t = texts[i++ % texts.size()];
        T v = 0;
        const auto r = Portable ? gb::portable::fromChars(t.data(), t.data() + t.size(), v)
                                : std::from_chars(t.data(), t.data() + t.size(), v);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::DoNotOptimize(v);
    }
}

// The values are built as an argument, before the timed loop starts, so generating them costs no
// measured time.
void BM_WriteFloatDump_Library(benchmark::State& s) { write<float, false>(s, dumpLikeValues<float>()); }
void BM_WriteFloatDump_Portable(benchmark::State& s) { write<float, true>(s, dumpLikeValues<float>()); }
void BM_WriteDoubleRandom_Library(benchmark::State& s) { write<double, false>(s, randomPatterns<double>()); }
void BM_WriteDoubleRandom_Portable(benchmark::State& s) { write<double, true>(s, randomPatterns<double>()); }
void BM_ReadFloatDump_Library(benchmark::State& s) { read<float, false>(s, dumpLikeValues<float>()); }
void BM_ReadFloatDump_Portable(benchmark::State& s) { read<float, true>(s, dumpLikeValues<float>()); }
void BM_ReadDoubleRandom_Library(benchmark::State& s) { read<double, false>(s, randomPatterns<double>()); }
void BM_ReadDoubleRandom_Portable(benchmark::State& s) { read<double, true>(s, randomPatterns<double>()); }

BENCHMARK(BM_WriteFloatDump_Library);
BENCHMARK(BM_WriteFloatDump_Portable);
BENCHMARK(BM_WriteDoubleRandom_Library);
BENCHMARK(BM_WriteDoubleRandom_Portable);
BENCHMARK(BM_ReadFloatDump_Library);
BENCHMARK(BM_ReadFloatDump_Portable);
BENCHMARK(BM_ReadDoubleRandom_Library);
BENCHMARK(BM_ReadDoubleRandom_Portable);

}  // namespace

BENCHMARK_MAIN();
