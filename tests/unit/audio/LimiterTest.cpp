#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Limiter.h"

namespace {

using engine::Limiter;

constexpr int kRate = 44100;

// Interleaved stereo: a tone of `amplitude` on the left and `right` times it on the right.
std::vector<float> tone(float amplitude, double seconds, float right = 1) {
    std::vector<float> s;
    const auto frames = static_cast<size_t>(seconds * kRate);
    for (size_t f = 0; f < frames; ++f) {
        const auto v = static_cast<float>(amplitude * std::sin(2 * M_PI * 440.0 * static_cast<double>(f) / kRate));
        s.push_back(v);
        s.push_back(v * right);
    }
    return s;
}

float peakOf(const std::vector<float>& s, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Limiter, LeavesQuietSoundAloneAndHoldsLoudSumsUnderTheCeiling) {
    struct Case {
        float amplitude;
        float expectedPeak;
    };
    const Case cases[] = {
        {0.5f, 0.5f},                  // well below: untouched
        {0.88f, 0.88f},                // just below the ceiling
        {1.6f, Limiter::kCeiling},     // two loud sounds summed
        {4.0f, Limiter::kCeiling},     // many
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        Limiter limiter(kRate, 2);
        std::vector<float> s = tone(c.amplitude, 0.2);
        const std::vector<float> in = s;
        limiter.process(s.data(), s.size() / 2);
        EXPECT_NEAR(peakOf(s), c.expectedPeak, 0.005f);
        EXPECT_LE(peakOf(s), Limiter::kCeiling + 1e-6f);
        if (c.amplitude < Limiter::kCeiling) {
            // The same samples, later by the look-ahead.
            const size_t lag = limiter.lookahead() * 2;
            ASSERT_GT(lag, 0u);
            EXPECT_TRUE(std::equal(in.begin(), in.end() - static_cast<long>(lag), s.begin() + static_cast<long>(lag)));
        }
    }
}

// A sudden loud sound: the gain is already gliding down over the quieter frames just before
// it, instead of dropping in one step on the loud one.
TEST(Limiter, TheGainGlidesDownBeforeALoudOnset) {
    Limiter limiter(kRate, 1);
    std::vector<float> s(400, 0.5f);
    std::fill(s.begin() + 200, s.end(), 2.0f);
    limiter.process(s.data(), s.size());
    const size_t lag = limiter.lookahead();
    const size_t onset = 200 + lag;  // where the loud part comes out
    EXPECT_FLOAT_EQ(s[onset - lag - 1], 0.5f);  // before the look-ahead reached it: untouched
    EXPECT_LT(s[onset - 1], 0.3f);               // just before: mostly lowered already
    float largestStep = 0;
    for (size_t i = onset - lag; i < onset; ++i) largestStep = std::max(largestStep, s[i - 1] - s[i]);
    EXPECT_LT(largestStep, 0.1f);                // in small steps
    for (size_t i = onset; i < s.size(); ++i) EXPECT_LE(s[i], Limiter::kCeiling + 1e-6f) << i;
}

TEST(Limiter, BothChannelsDuckTogetherAndTheGainComesBack) {
    Limiter limiter(kRate, 2);
    std::vector<float> loud = tone(2.0f, 0.1, 0.25f);  // loud left, quiet right
    limiter.process(loud.data(), loud.size() / 2);
    // The right side is lowered by the same gain: the image does not shift.
    const size_t last = loud.size() - 2;
    for (size_t i = last - 2000; i < last; i += 2)
        if (std::fabs(loud[i]) > 0.1f) {
            EXPECT_NEAR(loud[i + 1] / loud[i], 0.25f, 1e-4f);
        }
    EXPECT_LT(limiter.gain(), 0.5f);

    std::vector<float> quiet = tone(0.5f, 1.0);
    limiter.process(quiet.data(), quiet.size() / 2);
    EXPECT_GT(limiter.gain(), 0.999f);  // ten release times later
    EXPECT_NEAR(peakOf(quiet, quiet.size() / 2), 0.5f, 0.002f);
}

}  // namespace
