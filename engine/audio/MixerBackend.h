#pragma once
// Sound through SDL2_mixer: one music stream and a fixed set of effect channels, mixed in
// floating point so that sounds that meet may sum past full scale and a limiter on the output
// brings them back under it. Decoded effects are cached per file and per pitch, so replaying a
// pitched effect costs nothing; spoken clips stay at their own rate in a small cache of their
// own and are resampled while they play. Music stops and changes with a short fade.
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/VoiceClips.h"

namespace engine {

class MixerBackend final : public AudioBackend {
public:
    // Opens the audio device, or returns null (logged) when there is none.
    static std::unique_ptr<MixerBackend> open();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    bool silent() const override { return false; }
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool musicEnded() const override;
    void setMusicVolume(float volume) override;

    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    bool playVoice(int id, const std::string& path, float gain) override;
    bool isEffectPlaying(int id) const override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseEffects() override;
    void resumeEffects() override;
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void update() override;

    const VoiceClipCache& voices() const { return voiceCache_; }

    static constexpr int kChannels = 32;
    static constexpr int kFadeMs = 300;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> samples;  // owns the samples of a pitched copy
    };
    // A spoken clip on its way through the mixer: the channel loops a short silence, and an
    // effect on the channel writes the clip, resampled, over it.
    struct Voice {
        VoiceClipPtr clip;
        SDL_AudioStream* stream = nullptr;  // the clip's format to the device's
        size_t fed = 0;                     // frames handed to the stream
        std::atomic<bool> ended{false};
        ~Voice();
    };
    struct Channel {
        int id = 0;
        const std::string* path = nullptr;  // key in sounds_, stable while the sound is cached
        float gain = 1;
        std::unique_ptr<Voice> voice;
    };

    MixerBackend(bool ownsSubsystem, int rate, SDL_AudioFormat format, int channels);
    // The decoded effect at this pitch, loading and resampling it on first use.
    Mix_Chunk* sound(const std::string& path, float pitch);
    int channelOf(int id) const;
    void applyVolume(int channel);
    void freeSounds(std::map<int, Sound>& byPitch);
    void halt(int channel);
    void startMusic(Mix_Music* music, bool loop, int fadeMs);
    static void limit(int channel, void* stream, int bytes, void* self);
    static void speak(int channel, void* stream, int bytes, void* voice);

    bool ownsSubsystem_;
    int rate_;
    SDL_AudioFormat format_;
    int deviceChannels_;
    // The track the game plays; while `pending_` it waits for `outgoing_` to fade out.
    Mix_Music* music_ = nullptr;
    Mix_Music* outgoing_ = nullptr;
    bool pending_ = false, pendingLoop_ = false, musicPaused_ = false;
    float effectsVolume_ = 1;
    // file -> pitch in thousandths -> sound
    std::map<std::string, std::map<int, Sound>> sounds_;
    std::vector<Channel> channels_;
    VoiceClipCache voiceCache_;
    std::vector<uint8_t> silence_;
    Mix_Chunk* silentChunk_ = nullptr;
    Limiter limiter_;
};

}  // namespace engine
