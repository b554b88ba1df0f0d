#pragma once
// Listening to what the game played, as a sound card would have got it.
//
// MixClock uses the mixer's own pace as a test's clock: SDL_mixer calls back after mixing each
// buffer, so "0.4 s later" means 0.4 s of sound mixed, however fast or slow the machine runs.
// DiskRecording sends the mix to SDL's disk audio driver, which writes every buffer to a file,
// and reads that file back as samples from -1 to 1.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace test_support {

class MixClock {
public:
    // After every device open: the mixer forgets its callback when it closes.
    void attach() {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        {
            std::lock_guard lock(mutex_);
            rate_ = rate;
            frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        }
        // Not under our lock: the callback takes it while the mixer holds the device's.
        Mix_SetPostMix(&MixClock::mixed, this);
    }
    void detach() { Mix_SetPostMix(nullptr, nullptr); }

    // Until `done` holds, looking after each mixed buffer; false once `seconds` of sound
    // went by without it.
    template <class F>
    bool until(F done, double seconds) {
        const uint64_t end = mixedFrames() + static_cast<uint64_t>(seconds * rate());
        while (!done()) {
            if (mixedFrames() >= end || !nextBuffer()) return false;
        }
        return true;
    }
    // Lets `seconds` of sound be mixed.
    bool advance(double seconds) {
        const uint64_t end = mixedFrames() + static_cast<uint64_t>(seconds * rate());
        while (mixedFrames() < end)
            if (!nextBuffer()) return false;
        return true;
    }
    // Lets `n` more buffers be mixed (and the device have taken the ones before).
    bool buffers(int n) {
        for (int i = 0; i < n; ++i)
            if (!nextBuffer()) return false;
        return true;
    }

private:
    static void mixed(void* self, Uint8*, int bytes) {
        auto* clock = static_cast<MixClock*>(self);
        {
            std::lock_guard lock(clock->mutex_);
            clock->frames_ += static_cast<uint64_t>(bytes / clock->frameBytes_);
            ++clock->calls_;
        }
        clock->mixedOne_.notify_all();
    }
    uint64_t mixedFrames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    int rate() {
        std::lock_guard lock(mutex_);
        return rate_;
    }
    // False when the device stopped calling back: a fault, not a pace.
    bool nextBuffer() {
        std::unique_lock lock(mutex_);
        const uint64_t seen = calls_;
        return mixedOne_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_ > seen; });
    }

    std::mutex mutex_;
    std::condition_variable mixedOne_;
    uint64_t frames_ = 0, calls_ = 0;
    int rate_ = 44100, frameBytes_ = 4;
};

// Made before the audio device opens (the driver is chosen then); the file fills while it is
// open.
class DiskRecording {
public:
    DiskRecording()
        : file_(dir_ / "mix.raw"), driver_("SDL_AUDIODRIVER", "disk"), output_("SDL_DISKAUDIOFILE", file_.c_str()) {}

    // True when the open device is the disk driver (false when audio was opened elsewhere).
    static bool active() {
        const char* driver = SDL_GetCurrentAudioDriver();
        return driver && std::string(driver) == "disk";
    }
    // Bytes written so far: where a later stretch of the recording begins.
    size_t bytes() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_, ec);
        return ec ? 0 : static_cast<size_t>(size);
    }
    // The samples written from byte `from` on (every channel interleaved), in the format the
    // mixer was opened with.
    std::vector<float> samples(size_t from = 0) const {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        const std::string raw = readFile(file_);
        std::vector<float> out;
        const size_t width = SDL_AUDIO_BITSIZE(format) / 8;
        if (width == 0) return out;
        for (size_t at = from - from % width; at + width <= raw.size(); at += width) {
            if (format == AUDIO_F32SYS) {
                float v = 0;
                std::memcpy(&v, raw.data() + at, sizeof v);
                out.push_back(v);
            } else if (format == AUDIO_S16SYS) {
                int16_t v = 0;
                std::memcpy(&v, raw.data() + at, sizeof v);
                out.push_back(static_cast<float>(v) / 32768.0f);
            }
        }
        return out;
    }

    static float peak(const std::vector<float>& s) {
        float p = 0;
        for (float v : s) p = std::max(p, std::fabs(v));
        return p;
    }
    // Samples at or past full scale: those a sound card plays clipped.
    static size_t clipped(const std::vector<float>& s) {
        return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](float v) { return std::fabs(v) >= 32767.0f / 32768.0f; }));
    }

private:
    TempDir dir_;
    std::string file_;
    ScopedEnv driver_, output_;
};

}  // namespace test_support
