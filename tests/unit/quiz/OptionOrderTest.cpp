#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/base/Random.h"
#include "quiz/OptionOrder.h"

namespace {

// Over many seeds every order of 2 and of 4 options comes up about equally often: Pearson's
// chi-square stays under its 0.1 % critical value (1 and 23 degrees of freedom). The seeds are
// fixed, so the outcome is too.
TEST(OptionOrder, EveryOrderIsEquallyLikely) {
    struct Case {
        int options;
        int orders;
        double critical;
    };
    for (const Case c : {Case{2, 2, 10.83}, Case{4, 24, 49.73}}) {
        constexpr int kSeeds = 12000;
        std::map<std::vector<int>, int> seen;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            engine::Random::seed(seed);
            std::vector<int> order = quiz::shuffleOptions(c.options);
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            for (int k = 0; k < c.options; ++k)
                ASSERT_EQ(sorted[static_cast<size_t>(k)], k) << "not a permutation";
            ++seen[order];
        }
        ASSERT_EQ(static_cast<int>(seen.size()), c.orders);
        const double expected = static_cast<double>(kSeeds) / c.orders;
        double chi = 0;
        for (const auto& [order, n] : seen) chi += (n - expected) * (n - expected) / expected;
        EXPECT_LT(chi, c.critical) << c.options << " options";
    }
}

TEST(OptionOrder, OneOptionAndNoneAreTrivial) {
    EXPECT_EQ(quiz::shuffleOptions(1), std::vector<int>{0});
    EXPECT_TRUE(quiz::shuffleOptions(0).empty());
}

}  // namespace
