#pragma once
// Keeps the sum of everything playing below full scale. Voices, bright effects and the music
// each peak near full scale, so where they meet their sum would clip; the limiter lowers the
// gain of both channels together at once where a frame would pass the ceiling, and lets it
// come back over a tenth of a second. Below the ceiling it changes nothing.
#include <cstddef>

namespace engine {

class Limiter {
public:
    explicit Limiter(int rate, int channels);

    // Interleaved float samples, in place.
    void process(float* samples, size_t frames);
    float gain() const { return gain_; }

    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.1f;

private:
    int channels_;
    float release_;  // share of the way back to unity gain taken each frame
    float gain_ = 1;
};

}  // namespace engine
