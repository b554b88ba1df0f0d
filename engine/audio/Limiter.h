#pragma once
// Keeps the sum of everything playing below full scale. Voices, bright effects and the music
// each peak near full scale, so where they meet their sum would clip. The limiter looks a
// couple of milliseconds ahead: when a frame ahead would pass the ceiling, the gain of both
// channels glides down to what that frame needs before it is heard, and comes back over a
// tenth of a second afterwards. Sound that stays below the ceiling passes unchanged, only
// later by the look-ahead.
#include <cstddef>
#include <vector>

namespace engine {

class Limiter {
public:
    Limiter(int rate, int channels);

    // Interleaved float samples, in place; what comes out lags what goes in by lookahead().
    void process(float* samples, size_t frames);
    size_t lookahead() const { return look_; }
    float gain() const { return gain_; }

    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr float kLookaheadSeconds = 0.002f;
    static constexpr float kReleaseSeconds = 0.1f;

private:
    size_t channels_;
    size_t look_;
    float attack_;   // share of the way down taken each frame: most of it within the look-ahead
    float release_;  // share of the way back to unity taken each frame
    float gain_ = 1;
    std::vector<float> delayed_;  // the last look_ frames, oldest at pos_
    std::vector<float> needs_;    // the gain each of them needs to stay under the ceiling
    size_t pos_ = 0;
};

}  // namespace engine
