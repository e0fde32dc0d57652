#pragma once

#include <cstdint>

namespace gb {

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
