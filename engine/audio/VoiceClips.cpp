/*
 * Turns a spoken MP3 or WAV file into interleaved 16-bit samples and keeps recent results in a
 * least-recently-used cache. A lookup either moves its entry to the front of the use list or
 * decodes the file, adds it and drops entries from the back until the byte budget holds. The map,
 * the use list and the byte total describe the same set of clips, so each change has to touch all
 * three.
 */
#include "engine/audio/VoiceClips.h"

#include <SDL2/SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Only the characters of `s` are lowered, so `suffix` must be given in lower case: "A.MP3" matches
// ".mp3".
bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    return std::equal(s.end() - static_cast<std::ptrdiff_t>(n), s.end(), suffix,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

VoiceClipPtr decodeMp3(const std::string& path) {
    int error = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) {
        logWarning("audio: no MP3 decoder for %s: %s", path.c_str(), mpg123_plain_strerror(error));
        return nullptr;
    }
    auto clip = std::make_shared<VoiceClip>();
    long rate = 0;
    int channels = 0, encoding = 0;
    // Whatever rate and channels the file has, as 16-bit samples.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the default output formats first, so that the loop below leaves 16-bit as the only
    // encoding and the cast to int16_t holds.
    mpg123_format_none(mh);
    for (const long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(mh, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    bool ok = mpg123_open(mh, path.c_str()) == MPG123_OK && mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK;
    if (ok) {
        // The length only sizes the reservation; the read loop decides how many samples there are.
        if (const off_t length = mpg123_length(mh); length > 0)
            clip->samples.reserve(static_cast<size_t>(length) * static_cast<size_t>(channels));
        std::vector<unsigned char> block(16384);
        for (;;) {
            size_t done = 0;
            const int r = mpg123_read(mh, block.data(), block.size(), &done);
            const auto* s = reinterpret_cast<const int16_t*>(block.data());
            // Appended before the result is checked, since a call that reports the end may still
            // have delivered bytes.
            clip->samples.insert(clip->samples.end(), s, s + done / sizeof(int16_t));
            if (r == MPG123_DONE) break;
            if (r == MPG123_NEW_FORMAT) continue;
            if (r != MPG123_OK) {
                ok = false;
                break;
            }
        }
    }
    // The error text belongs to the handle, so it is read before the handle is deleted. An error
    // midway discards the whole clip.
    if (!ok) logWarning("audio: cannot decode %s: %s", path.c_str(), mpg123_strerror(mh));
    mpg123_close(mh);
    mpg123_delete(mh);
    if (!ok || clip->samples.empty()) return nullptr;
    clip->rate = static_cast<int>(rate);
    clip->channels = channels;
    clip->samples.shrink_to_fit();
    return clip;
}

VoiceClipPtr decodeWav(const std::string& path) {
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
        logWarning("audio: cannot read %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    auto clip = std::make_shared<VoiceClip>();
    clip->rate = wav.freq;
    clip->channels = wav.channels;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq);
    if (built < 0) {
        logWarning("audio: cannot convert %s: %s", path.c_str(), SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes of 8-bit sound end as 2000 bytes, or 1000 samples.
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
        logWarning("audio: cannot convert %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    // `built` is 0 when the file is already in the wanted format; no conversion runs then and
    // `len_cvt` is not used.
    const size_t bytes = built > 0 ? static_cast<size_t>(cvt.len_cvt) : length;
    clip->samples.resize(bytes / sizeof(int16_t));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(int16_t));
    if (clip->samples.empty() || clip->channels <= 0) return nullptr;
    return clip;
}

}  // namespace

VoiceClipPtr decodeVoiceClip(const std::string& path) {
    return endsWith(path, ".mp3") ? decodeMp3(path) : decodeWav(path);
}

VoiceClipPtr VoiceClipCache::get(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) {
        // Splicing moves the list node without invalidating the iterator stored in the entry.
        uses_.splice(uses_.begin(), uses_, it->second.use);
        return it->second.clip;
    }
    VoiceClipPtr clip = decodeVoiceClip(path);
    // A failure is not cached, so the next request tries the file again.
    if (!clip) return nullptr;
    ++decoded_;
    uses_.push_front(path);
    clips_.emplace(path, Entry{clip, uses_.begin()});
    bytes_ += clip->bytes();
    // The newest stays even alone over the budget: it is about to be heard.
    while (bytes_ > budget_ && clips_.size() > 1) {
        // With a 4 MiB budget, a second 3 MiB clip makes 6, and dropping the older leaves 3.
        auto oldest = clips_.find(uses_.back());
        bytes_ -= oldest->second.clip->bytes();
        clips_.erase(oldest);
        uses_.pop_back();
    }
    return clip;
}

void VoiceClipCache::erase(const std::string& path) {
    auto it = clips_.find(path);
    if (it == clips_.end()) return;
    bytes_ -= it->second.clip->bytes();
    // The list node goes first, while the entry holding its iterator still exists.
    uses_.erase(it->second.use);
    clips_.erase(it);
}

// `decoded_` is left alone, so it counts decodes across clears.
void VoiceClipCache::clear() {
    clips_.clear();
    uses_.clear();
    bytes_ = 0;
}

}  // namespace engine
