#include "engine/audio/PitchShift.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"

namespace engine {
namespace {

// More than SDL's resampling filter holds back at any ratio.
constexpr size_t kPaddingFrames = 4096;

bool put(SDL_AudioStream* stream, const uint8_t* data, size_t bytes) {
    // SDL takes at most INT_MAX bytes per call; sound effects are far smaller.
    for (size_t offset = 0; offset < bytes;) {
        size_t part = std::min<size_t>(bytes - offset, 1 << 20);
        if (SDL_AudioStreamPut(stream, data + offset, static_cast<int>(part)) != 0) {
            logWarning("audio: cannot change the pitch: %s", SDL_GetError());
            return false;
        }
        offset += part;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> pitchShift(const uint8_t* samples, size_t bytes, SDL_AudioFormat format,
                                int channels, int rate, float pitch) {
    if (pitch == 1.0f || bytes == 0) return std::vector<uint8_t>(samples, samples + bytes);
    // Declaring the samples to be recorded at rate * pitch and converting them to `rate`
    // squeezes (or stretches) them in time, which is exactly the pitch change.
    int sourceRate = static_cast<int>(std::lround(static_cast<double>(rate) * pitch));
    if (sourceRate <= 0 || channels <= 0 || rate <= 0) return {};
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(format, static_cast<Uint8>(channels), sourceRate, format,
                           static_cast<Uint8>(channels), rate),
        &SDL_FreeAudioStream);
    if (!stream) {
        logWarning("audio: cannot change the pitch: %s", SDL_GetError());
        return {};
    }
    // SDL's stream keeps back the last few hundred frames for its filter even when flushed, so
    // silence goes in after the sound and the result is cut to the exact length.
    const size_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<size_t>(channels);
    const size_t frames = bytes / frameBytes;
    const auto wanted = static_cast<size_t>(static_cast<double>(frames) * rate / sourceRate);
    std::vector<uint8_t> padding(kPaddingFrames * frameBytes, format == AUDIO_U8 ? 0x80 : 0);
    if (!put(stream.get(), samples, frames * frameBytes) ||
        !put(stream.get(), padding.data(), padding.size()))
        return {};
    SDL_AudioStreamFlush(stream.get());
    std::vector<uint8_t> out(wanted * frameBytes);
    int got = out.empty()
                  ? 0
                  : SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size()));
    out.resize(got > 0 ? static_cast<size_t>(got) / frameBytes * frameBytes : 0);
    return out;
}

}  // namespace engine
