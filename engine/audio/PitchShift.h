#pragma once
// Changes the pitch of a block of interleaved samples by playing it back faster or slower:
// pitch 2 gives half as many frames, an octave up; pitch 0.5 twice as many, an octave down.
#include <SDL2/SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// `format`, `channels` and `rate` describe both the input and the output. Returns the input
// unchanged for pitch 1, and an empty block when the format cannot be converted.
std::vector<uint8_t> pitchShift(const uint8_t* samples, size_t bytes, SDL_AudioFormat format,
                                int channels, int rate, float pitch);

}  // namespace engine
