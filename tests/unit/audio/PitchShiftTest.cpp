/*
 * Feeds generated sine tones to engine::pitchShift and measures the bytes that come back. tone()
 * builds one second of interleaved samples, and cycles() reads the shifted buffer through
 * sampleAt() to count its waves. Dividing the length by the pitch while keeping the cycle count is
 * what tells a real shift from a truncated one, so both are checked on the same output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/PitchShift.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTone = 441.0;  // 441 whole cycles in one second

// One second of a sine tone in the given sample format, every channel alike.
std::vector<uint8_t> tone(SDL_AudioFormat format, int channels) {
    std::vector<uint8_t> out;
    size_t bytes = SDL_AUDIO_BITSIZE(format) / 8;
    for (int i = 0; i < kRate; ++i) {
        // Half amplitude keeps the peaks well inside the range: near 16384 for 16-bit, and about
        // 64 either side of the midpoint 128 for 8-bit.
        double s = 0.5 * std::sin(2 * M_PI * kTone * i / kRate);
        for (int c = 0; c < channels; ++c) {
            uint8_t sample[4] = {};
            if (format == AUDIO_F32SYS) {
                float f = static_cast<float>(s);
                std::memcpy(sample, &f, 4);
            } else if (format == AUDIO_S16SYS) {
                auto v = static_cast<int16_t>(std::lround(s * 32767));
                std::memcpy(sample, &v, 2);
            } else {  // AUDIO_U8
                sample[0] = static_cast<uint8_t>(std::lround(128 + s * 127));
            }
            // Only the bytes the format uses are appended: 4, 2 or 1 of the scratch array.
            out.insert(out.end(), sample, sample + bytes);
        }
    }
    return out;
}

double sampleAt(const std::vector<uint8_t>& data, SDL_AudioFormat format, size_t index) {
    if (format == AUDIO_F32SYS) {
        float f;
        std::memcpy(&f, &data[index * 4], 4);
        return f;
    }
    if (format == AUDIO_S16SYS) {
        int16_t v;
        std::memcpy(&v, &data[index * 2], 2);
        return v / 32767.0;
    }
    // Undoes the scaling in tone(): 128 is silence and gives 0.0, 255 gives 1.0.
    return (data[index] - 128) / 127.0;
}

// Upward zero crossings of the first channel: the number of cycles heard.
int cycles(const std::vector<uint8_t>& data, SDL_AudioFormat format, int channels) {
    size_t frames = data.size() / (SDL_AUDIO_BITSIZE(format) / 8) / channels;
    int n = 0;
    // Starts at 1 because a crossing needs the frame before it. The rise at the very start of a
    // tone is therefore not counted, so 441 whole cycles give 440, within the tolerance of 2 used
    // below.
    for (size_t i = 1; i < frames; ++i)
        if (sampleAt(data, format, (i - 1) * channels) < 0 &&
            sampleAt(data, format, i * channels) >= 0)
            ++n;
    return n;
}

TEST(PitchShiftTest, HigherPitchIsShorterWithTheSameCyclesPacked) {
    struct Case {
        const char* name;
        SDL_AudioFormat format;
        int channels;
        float pitch;
    };
    const Case cases[] = {
        {"s16 stereo octave up", AUDIO_S16SYS, 2, 2.0f},
        {"s16 stereo octave down", AUDIO_S16SYS, 2, 0.5f},
        {"s16 stereo a little up", AUDIO_S16SYS, 2, 1.25f},
        {"f32 mono octave up", AUDIO_F32SYS, 1, 2.0f},
        {"u8 mono octave down", AUDIO_U8, 1, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = tone(c.format, c.channels);
        auto output =
            engine::pitchShift(input.data(), input.size(), c.format, c.channels, kRate, c.pitch);
        size_t frameBytes = SDL_AUDIO_BITSIZE(c.format) / 8 * c.channels;
        ASSERT_EQ(output.size() % frameBytes, 0u);
        double frames = static_cast<double>(output.size() / frameBytes);
        // Pitch 2.0 expects 22050 frames, 0.5 expects 88200 and 1.25 expects 35280.
        EXPECT_NEAR(frames, kRate / c.pitch, 2);  // to the frame: no tail goes missing
        // Every cycle is still there, so the tone is faster rather than cut off.
        EXPECT_NEAR(cycles(output, c.format, c.channels), kTone, 2);
    }
}

TEST(PitchShiftTest, PitchOneAndEmptyInputComeBackUnchanged) {
    auto input = tone(AUDIO_S16SYS, 2);
    // At pitch 1 the result must match byte for byte, not just in length.
    EXPECT_EQ(engine::pitchShift(input.data(), input.size(), AUDIO_S16SYS, 2, kRate, 1.0f), input);
    EXPECT_TRUE(engine::pitchShift(input.data(), 0, AUDIO_S16SYS, 2, kRate, 2.0f).empty());
}

}  // namespace
