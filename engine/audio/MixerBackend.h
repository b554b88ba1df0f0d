#pragma once
// Sound through SDL2_mixer: one music stream and a fixed set of effect channels. Decoded
// effects are cached per file and per pitch, so replaying a pitched effect costs nothing.
#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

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
    bool isEffectPlaying(int id) const override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseEffects() override;
    void resumeEffects() override;
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

    static constexpr int kChannels = 32;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> samples;  // owns the samples of a pitched copy
    };
    struct Channel {
        int id = 0;
        const std::string* path = nullptr;  // key in sounds_, stable while the sound is cached
        float gain = 1;
    };

    MixerBackend(bool ownsSubsystem, int rate, SDL_AudioFormat format, int channels);
    // The decoded effect at this pitch, loading and resampling it on first use.
    Mix_Chunk* sound(const std::string& path, float pitch);
    int channelOf(int id) const;
    void applyVolume(int channel);
    void freeSounds(std::map<int, Sound>& byPitch);

    bool ownsSubsystem_;
    int rate_;
    SDL_AudioFormat format_;
    int deviceChannels_;
    Mix_Music* music_ = nullptr;
    float effectsVolume_ = 1;
    // file -> pitch in thousandths -> sound
    std::map<std::string, std::map<int, Sound>> sounds_;
    std::vector<Channel> channels_;
};

}  // namespace engine
