/*
 * Turns effect ids and file paths into sound through SDL2_mixer. open() starts SDL audio, the
 * decoders and the device in that order, and the destructor halts playback, frees the sounds and
 * closes them again. An effect goes from its file through a cache of chunks, resampled if a pitch
 * is asked for, onto a free channel. channels_ then ties that channel to the caller's id, which is
 * how later calls find it. A channel reads straight from a cached chunk, so it has to be halted
 * before the chunk is freed.
 */
#include "engine/audio/MixerBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/PitchShift.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;

int pitchKey(float pitch) {
    return static_cast<int>(std::lround(pitch * 1000.0f));
}

// The clamp matters at the low end too: the mixer takes a negative volume as a query and changes
// nothing. Its maximum is 128, so 0.5 becomes 64.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open() {
    bool ownsSubsystem = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no audio device (%s)", SDL_GetError());
            return nullptr;
        }
        // Remembered so that SDL audio is shut down only by whoever started it.
        ownsSubsystem = true;
    }
    // MP3 support is optional to the mixer; WAV effects still work without it.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("audio: MP3 decoding unavailable (%s)", Mix_GetError());
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        log("audio: cannot open the audio device (%s)", Mix_GetError());
        Mix_Quit();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with other values than those requested. Mix_LoadWAV converts effects to
    // the real ones, so pitchShift has to be given these.
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    log("audio: device \"%s\" open at %d Hz, %d channel(s)", SDL_GetCurrentAudioDriver(), rate,
        channels);
    return std::unique_ptr<MixerBackend>(new MixerBackend(ownsSubsystem, rate, format, channels));
}

MixerBackend::MixerBackend(bool ownsSubsystem, int rate, SDL_AudioFormat format, int channels)
    : ownsSubsystem_(ownsSubsystem),
      rate_(rate),
      format_(format),
      deviceChannels_(channels),
      channels_(kChannels) {}

MixerBackend::~MixerBackend() {
    // Nothing may still be mixing a chunk or the music when they are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& entry : sounds_) freeSounds(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerBackend::playMusic(const std::string& path, bool loop) {
    // The old track is gone from here on, even when the new one fails to load.
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logWarning("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logWarning("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerBackend::stopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // Cleared so that neither a second stop nor the destructor frees the track again, and so that
    // musicEnded() does not take a stop for an end.
    music_ = nullptr;
}

void MixerBackend::pauseMusic() {
    Mix_PauseMusic();
}
void MixerBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool MixerBackend::musicEnded() const {
    // The mixer still counts paused music as playing, so a pause does not look like an end.
    return music_ && !Mix_PlayingMusic();
}

void MixerBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* MixerBackend::sound(const std::string& path, float pitch) {
    auto& byPitch = sounds_[path];
    int key = pitchKey(pitch);
    if (auto it = byPitch.find(key); it != byPitch.end()) return it->second.chunk;

    const int plain = pitchKey(1.0f);
    auto base = byPitch.find(plain);
    if (base == byPitch.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            logWarning("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
            // The lookup by operator[] created an entry for this path; a failed load must not
            // leave it behind empty.
            if (byPitch.empty()) sounds_.erase(path);
            return nullptr;
        }
        base = byPitch.emplace(plain, Sound{chunk, {}}).first;
    }
    if (key == plain) return base->second.chunk;

    // The pitched copy owns its samples; the chunk only points at them.
    Sound pitched;
    pitched.samples = pitchShift(base->second.chunk->abuf, base->second.chunk->alen, format_,
                                 deviceChannels_, rate_, pitch);
    // The effect is then heard at its normal pitch. Nothing is stored under the pitched key, so
    // the next play tries again.
    if (pitched.samples.empty()) return base->second.chunk;
    pitched.chunk =
        Mix_QuickLoad_RAW(pitched.samples.data(), static_cast<Uint32>(pitched.samples.size()));
    if (!pitched.chunk) return base->second.chunk;
    // std::map nodes never move, so the sample buffer stays where the chunk points.
    return byPitch.emplace(key, std::move(pitched)).first->second.chunk;
}

bool MixerBackend::playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
    Mix_Chunk* chunk = sound(path, pitch);
    if (!chunk) return false;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // channels_ has no slot beyond kChannels, so a sound that landed there is halted and reported
    // as not played.
    if (ch < 0 || ch >= kChannels) {
        if (ch >= 0) Mix_HaltChannel(ch);
        log("audio: no free channel for %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    channels_[ch] = Channel{id, &sounds_.find(path)->first, gain};
    // The mixer keeps a channel's volume from one sound to the next, so it has to be set for each
    // play.
    applyVolume(ch);
    // Equal gain on both sides for a centred sound; the far side fades out towards a hard pan.
    float p = std::clamp(pan, -1.0f, 1.0f);
    // With pan 0.5 the left side gets 255 * 0.5, rounded to 128, and the right side stays at 255.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(ch, left, right);
    return true;
}

int MixerBackend::channelOf(int id) const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].id == id) return ch;
    return -1;
}

bool MixerBackend::isEffectPlaying(int id) const {
    int ch = channelOf(id);
    // A slot keeps its id after the sound ends, until another effect takes the channel, so the
    // mixer has the last word. A paused effect still counts as playing.
    return ch >= 0 && Mix_Playing(ch);
}

void MixerBackend::stopEffect(int id) {
    if (int ch = channelOf(id); ch >= 0) Mix_HaltChannel(ch);
}

void MixerBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}
void MixerBackend::pauseEffects() {
    Mix_Pause(-1);
}
void MixerBackend::resumeEffects() {
    Mix_Resume(-1);
}

bool MixerBackend::preloadEffect(const std::string& path) {
    return sound(path, 1.0f) != nullptr;
}

void MixerBackend::freeSounds(std::map<int, Sound>& byPitch) {
    // For a pitched copy this frees only the chunk header; its samples go with the vector when the
    // map is cleared, which therefore comes second.
    for (auto& [key, s] : byPitch) Mix_FreeChunk(s.chunk);
    byPitch.clear();
}

void MixerBackend::unloadEffect(const std::string& path) {
    auto it = sounds_.find(path);
    if (it == sounds_.end()) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        // Comparing addresses is enough, since playEffect stored a pointer to this very key. The
        // slot is reset because erasing the entry would leave that pointer dangling.
        if (channels_[ch].path == &it->first) {
            Mix_HaltChannel(ch);
            channels_[ch] = Channel{};
        }
    }
    freeSounds(it->second);
    sounds_.erase(it);
}

void MixerBackend::applyVolume(int channel) {
    // Gain 0.5 under an effects volume of 0.5 gives 0.25, which is 32 of 128.
    Mix_Volume(channel, mixerVolume(channels_[channel].gain * effectsVolume_));
}

void MixerBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 0; ch < kChannels; ++ch) applyVolume(ch);
}

}  // namespace engine
