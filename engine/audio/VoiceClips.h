#pragma once
// Spoken clips kept as they were recorded (16-bit at the file's own rate and channels, 22.05 kHz
// mono for the read-aloud bank) instead of decoded to the device's format, which takes eight
// times the room. The mixer resamples a clip while it plays it.
//
// The cache holds the clips heard last, up to a budget in bytes; past it the least recently
// played go. A clip that is playing stays alive through its player's reference and is let go
// when it ends, unless the cache still keeps it.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct VoiceClip {
    std::vector<int16_t> samples;  // interleaved
    int rate = 0;
    int channels = 0;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    size_t bytes() const { return samples.size() * sizeof(int16_t); }
};
using VoiceClipPtr = std::shared_ptr<const VoiceClip>;

// Decodes an MP3 or WAV file at its own rate; null (logged) when it cannot be read.
VoiceClipPtr decodeVoiceClip(const std::string& path);

class VoiceClipCache {
public:
    explicit VoiceClipCache(size_t budget = kDefaultBudget) : budget_(budget) {}

    // The clip of `path`, decoded on first use or after it was let go.
    VoiceClipPtr get(const std::string& path);
    // Lets go of one clip (one still playing ends first).
    void erase(const std::string& path);
    void clear();
    size_t bytes() const { return bytes_; }
    size_t size() const { return clips_.size(); }
    size_t decoded() const { return decoded_; }

    // About a minute and a half of speech at 22.05 kHz mono: the question being read and the
    // last few, so a child who taps the speaker again hears it at once.
    static constexpr size_t kDefaultBudget = size_t{4} << 20;

private:
    struct Entry {
        VoiceClipPtr clip;
        std::list<std::string>::iterator use;
    };
    size_t budget_;
    size_t bytes_ = 0;
    size_t decoded_ = 0;
    std::list<std::string> uses_;  // most recent first
    std::unordered_map<std::string, Entry> clips_;
};

}  // namespace engine
