#include "engine/base/Random.h"

#include <cstdint>
#include <utility>

namespace engine {

std::mt19937& Random::generator() {
    static std::mt19937 gen(5489u);
    return gen;
}

void Random::seed(uint32_t value) { generator().seed(value); }

int Random::intIn(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Mapped here rather than by std::uniform_int_distribution, whose draws differ from one
    // standard library to another: a seeded run gives the same numbers on every platform.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    if (span > UINT32_MAX) return static_cast<int>(static_cast<int64_t>(lo) + static_cast<uint32_t>(generator()()));
    const auto range = static_cast<uint32_t>(span);
    // Draws below 2^32 mod range would make the low values likelier; they are drawn again.
    const uint32_t below = (0u - range) % range;
    uint32_t x = 0;
    do {
        x = static_cast<uint32_t>(generator()());
    } while (x < below);
    return static_cast<int>(lo + static_cast<int64_t>(x % range));
}

double Random::real01() {
    // 53 random bits mapped onto [0, 1); never returns 1.
    uint64_t hi = generator()() >> 5, lo = generator()() >> 6;
    // hi holds 27 bits and lo 26; hi moves up by 2^26 and the sum is divided by 2^53.
    return static_cast<double>(hi * 67108864ull + lo) / 9007199254740992.0;
}

int32_t Random::draw31() { return static_cast<int32_t>(generator()() >> 1); }

}  // namespace engine
