#pragma once
// What Audio needs from a sound device. Audio keeps the bookkeeping (ids, the music state,
// the record of plays); a backend only makes sound, so a silent one can stand in wherever
// there is no device or the game runs muted.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // True when nothing is ever heard (muted, or no device).
    virtual bool silent() const = 0;

    // `path` is a resolved file path. Returns false (and logs why) when it cannot be played.
    // A track still sounding fades out first, and the new one fades in after it.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    // Fades out what plays.
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True once a track played without looping has run out by itself.
    virtual bool musicEnded() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1

    // `id` is chosen by Audio; `pitch` is already within the supported range.
    virtual bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    // A spoken clip, kept at its own rate in a small shared cache and resampled as it plays.
    virtual bool playVoice(int id, const std::string& path, float gain) = 0;
    virtual bool isEffectPlaying(int id) const = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseEffects() = 0;
    virtual void resumeEffects() = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1, scales every effect's gain

    // Once a frame: finishes fades and lets go of what has ended.
    virtual void update() {}
};

}  // namespace engine
