#pragma once

#include <cstdint>
#include <random>

namespace gb {

// The high and low words of a * b, without a 128-bit type (32-bit phones have none).
inline void multiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
    const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    low = (middle << 32) | (ll & 0xffffffffu);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

// Uniform in [lo, hi] from a 64-bit generator, the same numbers with every standard library:
// std::uniform_int_distribution's algorithm is the library's own, so the same seed would play
// another game in the browser or on a phone than on the desktop. This is the method the
// desktop's library uses (the high word of a 128-bit product, drawn again below a threshold),
// so the desktop's seeded runs are unchanged.
inline int uniformInt(std::mt19937_64& generator, int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t range = std::uint64_t(std::int64_t(hi) - std::int64_t(lo)) + 1;
    std::uint64_t high = 0, low = 0;
    multiplyWide(generator(), range, high, low);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) multiplyWide(generator(), range, high, low);
    }
    return int(std::int64_t(lo) + std::int64_t(high));
}

// Process-wide uniform random integers, seedable so that runs repeat exactly.
class Random {
public:
    static constexpr int kMax = 0x7fffffff;

    static void seed(std::uint64_t s);
    // The seed given last, so that other sources of the run (a player of the game's own) can
    // follow it without drawing from this one.
    static std::uint64_t lastSeed();
    // Uniform in [0, kMax].
    static int next();
    // Uniform in [lo, hi], both included.
    static int range(int lo, int hi);
    // Uniform in [0, 1).
    static double unit();
};

}  // namespace gb
