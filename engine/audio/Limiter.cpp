/*
 * Runs samples through a ring buffer and scales each frame that leaves it by a smoothed gain. The
 * ring position, stored needs and gain carry over between calls, so a stream can be processed in
 * blocks of differing sizes.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// At 44100 Hz the look-ahead is 88 frames, and 88 attack steps leave e^-5, under 1%, of the way
// down.
Limiter::Limiter(int rate, int channels)
    : channels_(static_cast<size_t>(std::max(1, channels))),
      look_(std::max<size_t>(1, static_cast<size_t>(kLookaheadSeconds * static_cast<float>(std::max(1, rate))))),
      attack_(1.0f - std::exp(-5.0f / static_cast<float>(look_))),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, rate))))),
      delayed_(look_ * channels_, 0.0f),
      needs_(look_, 1.0f) {}

void Limiter::process(float* samples, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels_;
        float peak = 0;
        for (size_t c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
        // A peak of 1.782 needs 0.891 / 1.782 = 0.5.
        const float need = peak > kCeiling ? kCeiling / peak : 1.0f;

        // The oldest frame leaves; the new one takes its place in the look-ahead.
        float* oldest = delayed_.data() + pos_ * channels_;
        const float outNeed = needs_[pos_];
        for (size_t c = 0; c < channels_; ++c) std::swap(oldest[c], frame[c]);
        needs_[pos_] = need;
        pos_ = (pos_ + 1) % look_;

        // The leaving frame's need was just overwritten in needs_, so outNeed has to join the
        // minimum.
        const float ahead = std::min(outNeed, *std::min_element(needs_.begin(), needs_.end()));
        if (ahead < gain_) {
            gain_ += (ahead - gain_) * attack_;
        } else {
            gain_ = std::min(ahead, gain_ + (1.0f - gain_) * release_);
        }
        // The glide has all but arrived; what remains never lets this frame pass the ceiling.
        const float g = std::min(gain_, outNeed);
        for (size_t c = 0; c < channels_; ++c) frame[c] *= g;
    }
}

}  // namespace engine
