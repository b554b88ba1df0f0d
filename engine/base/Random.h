#pragma once
// The one random generator of the engine; every draw the game makes goes through it so a
// seeded run (--seed) replays exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void seed(uint32_t value);
    // Uniform integer in [lo, hi] (both included); lo > hi swaps them.
    static int intIn(int lo, int hi);
    // Uniform real in [0, 1).
    static double real01();
    // Uniform integer in [0, 2^31 - 1], the classic rand() range.
    static int32_t draw31();
    static std::mt19937& generator();
};

}  // namespace engine
