#pragma once
// The backend used when muted or when no audio device opens: every call succeeds and nothing
// is heard. Music never ends by itself, since no time passes for it.
#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
public:
    bool silent() const override { return true; }
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool musicEnded() const override { return false; }
    void setMusicVolume(float) override {}
    bool playEffect(int, const std::string&, bool, float, float, float) override { return true; }
    bool playVoice(int, const std::string&, float) override { return true; }
    bool isEffectPlaying(int) const override { return false; }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void pauseEffects() override {}
    void resumeEffects() override {}
    bool preloadEffect(const std::string&) override { return true; }
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
};

}  // namespace engine
