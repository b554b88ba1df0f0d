#include "engine/audio/PitchShift.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"

namespace engine {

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
    // SDL takes at most INT_MAX bytes per call; sound effects are far smaller.
    size_t offset = 0;
    while (offset < bytes) {
        size_t part = std::min<size_t>(bytes - offset, 1 << 20);
        if (SDL_AudioStreamPut(stream.get(), samples + offset, static_cast<int>(part)) != 0) {
            logWarning("audio: cannot change the pitch: %s", SDL_GetError());
            return {};
        }
        offset += part;
    }
    SDL_AudioStreamFlush(stream.get());
    std::vector<uint8_t> out(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())));
    int got = out.empty() ? 0 : SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size()));
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return out;
}

}  // namespace engine
