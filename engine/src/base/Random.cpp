/*
 * Draws from one shared 64-bit Mersenne Twister, randomly seeded until seed is called.
 */
#include "engine/base/Random.h"

#include <random>

namespace gb {

namespace {
std::uint64_t lastSeed_ = 0;

std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
}  // namespace

void Random::seed(std::uint64_t s) {
    lastSeed_ = s;
    engine().seed(s);
}

std::uint64_t Random::lastSeed() { return lastSeed_; }

int Random::next() { return int(engine()() >> 33); }  // top 31 bits

int Random::range(int lo, int hi) { return uniformInt(engine(), lo, hi); }

// 53 bits are what a double holds exactly, so 1.0 is never reached.
double Random::unit() { return double(engine()() >> 11) * 0x1.0p-53; }

}  // namespace gb
