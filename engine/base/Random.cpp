/*
 * Draws all numbers from one Mersenne Twister with a fixed starting seed, so even an unseeded run
 * repeats.
 */
#include "engine/base/Random.h"

#include <utility>

namespace engine {

std::mt19937& Random::generator() {
    static std::mt19937 gen(5489u);
    return gen;
}

void Random::seed(uint32_t value) { generator().seed(value); }

int Random::intIn(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(generator());
}

double Random::real01() {
    // 53 random bits mapped onto [0, 1); never returns 1.
    uint64_t hi = generator()() >> 5, lo = generator()() >> 6;
    // hi holds 27 bits and lo 26; hi moves up by 2^26 and the sum is divided by 2^53.
    return static_cast<double>(hi * 67108864ull + lo) / 9007199254740992.0;
}

int32_t Random::draw31() { return static_cast<int32_t>(generator()() >> 1); }

}  // namespace engine
