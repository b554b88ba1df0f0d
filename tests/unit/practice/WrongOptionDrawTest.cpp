#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/base/Random.h"
#include "practice/Helps.h"

namespace {

// Whatever is asked, the draw ends, gives distinct positions among the candidates only, and
// gives fewer when there are fewer to give.
TEST(WrongOptionDraw, DrawsDistinctCandidatesAndNeverMoreThanThereAre) {
    struct Case {
        std::vector<int> candidates;
        int count;
        size_t drawn;
    };
    const Case cases[] = {
        {{1, 2, 3}, 2, 2}, {{1, 2, 3}, 1, 1}, {{2}, 2, 1},
        {{}, 1, 0},        {{0, 3}, 0, 0},    {{4, 5}, -1, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            engine::Random::seed(seed);
            std::vector<int> drawn = practice::drawWrongOptions(c.candidates, c.count);
            ASSERT_EQ(drawn.size(), c.drawn) << c.count << " of " << c.candidates.size();
            for (int p : drawn)
                EXPECT_NE(std::find(c.candidates.begin(), c.candidates.end(), p),
                          c.candidates.end());
            std::sort(drawn.begin(), drawn.end());
            EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
        }
    }
}

// Each wrong option is as likely to go as any other.
TEST(WrongOptionDraw, EveryCandidateComesUp) {
    std::map<int, int> seen;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        engine::Random::seed(seed);
        ++seen[practice::drawWrongOptions({0, 2, 3}, 1).at(0)];
    }
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [position, n] : seen) EXPECT_NEAR(n, 1000, 120) << position;
}

}  // namespace
