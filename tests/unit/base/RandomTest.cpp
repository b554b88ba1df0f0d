// The seeded generator's integers are the same on every platform (the desktop and the page):
// the Mersenne Twister's stream is fixed by the C++ standard, and the mapping onto a range is
// the engine's own, where a standard library's distribution is free to differ.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/base/Random.h"

TEST(Random, SeededIntegersAreTheSameOnEveryPlatform) {
    struct Case {
        unsigned seed;
        int lo, hi;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {7, 0, 3, {3, 0, 1, 2, 3, 3, 3, 3}},
        {7, 1, 6, {4, 5, 2, 3, 2, 4, 6, 6}},
        {42, -5, 5, {1, 2, 4, -2, -3, 5, -2, -5}},
        {1, 0, 40, {21, 26, 37, 2, 1, 39, 33, 33}},
        // The whole int range, where the span does not fit 32 bits.
        {3, INT_MIN, INT_MAX, {218175338, -1843722600, 893988089, 1460070019, -898057288, -1626381368, 46504192, 297689877}},
        {9, 1000000, 1000000, {1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000}},
        // Bounds given the wrong way round are the same range.
        {7, 6, 1, {4, 5, 2, 3, 2, 4, 6, 6}},
    };
    for (const Case& c : cases) {
        engine::Random::seed(c.seed);
        std::vector<int> drawn;
        for (size_t i = 0; i < c.draws.size(); ++i) drawn.push_back(engine::Random::intIn(c.lo, c.hi));
        EXPECT_EQ(drawn, c.draws) << "seed " << c.seed << ", " << c.lo << " to " << c.hi;
    }
}

TEST(Random, EveryValueOfASmallRangeComesEquallyOften) {
    engine::Random::seed(11);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 70000; ++i) ++seen.at(static_cast<size_t>(engine::Random::intIn(0, 6)));
    for (int count : seen) EXPECT_NEAR(count, 10000, 400);
}
