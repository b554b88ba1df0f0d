#pragma once
// Tiny sounds written by the tests themselves: a sine tone as 16-bit PCM WAV.
#include <cmath>
#include <cstdint>
#include <string>

namespace audio_test {

inline void putLE(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A mono tone of `frequency` Hz lasting `seconds`, starting and ending at a zero crossing.
inline std::string sineWav(double seconds, int rate = 22050, double frequency = 441.0,
                           double amplitude = 0.6) {
    auto frames = static_cast<uint32_t>(seconds * rate);
    std::string pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        double s = amplitude * std::sin(2 * M_PI * frequency * i / rate);
        putLE(pcm, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))), 2);
    }
    std::string wav = "RIFF";
    putLE(wav, static_cast<uint32_t>(36 + pcm.size()), 4);
    wav += "WAVEfmt ";
    putLE(wav, 16, 4);
    putLE(wav, 1, 2);  // PCM
    putLE(wav, 1, 2);  // mono
    putLE(wav, static_cast<uint32_t>(rate), 4);
    putLE(wav, static_cast<uint32_t>(rate * 2), 4);
    putLE(wav, 2, 2);
    putLE(wav, 16, 2);
    wav += "data";
    putLE(wav, static_cast<uint32_t>(pcm.size()), 4);
    return wav + pcm;
}

}  // namespace audio_test
