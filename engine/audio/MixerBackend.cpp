/*
 * Plays music, effects and spoken clips through SDL2_mixer. Effects are decoded once per path and
 * copied per pitch, then played as ordinary chunks; a spoken clip instead loops a silent chunk
 * whose channel effect overwrites the silence with resampled speech. Music changes go through a
 * fade: the old track waits in outgoing_, the new one in music_ with pending_ set, and update()
 * makes the switch, so it has to be called regularly. The callbacks limit() and speak() run on the
 * mixer's thread, so what they use may be freed only after they are detached.
 */
#include "engine/audio/MixerBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/PitchShift.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;

// Rounds the pitch to thousandths so that nearly equal pitches share one copy: 1.0004 gives 1000,
// the key of the unshifted sound, and plays as that.
int pitchKey(float pitch) {
    return static_cast<int>(std::lround(pitch * 1000.0f));
}

// Maps 0..1 to the mixer's whole-number scale, where MIX_MAX_VOLUME is 128: 0.5 gives 64.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open() {
    // Remembers whether the audio subsystem was started here, so that a failure below or the
    // destructor does not shut it down under other code that had it running.
    bool ownsSubsystem = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no audio device (%s)", SDL_GetError());
            return nullptr;
        }
        ownsSubsystem = true;
    }
    // MP3 support is optional to the mixer; WAV effects still work without it.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("audio: MP3 decoding unavailable (%s)", Mix_GetError());
    // Mixed in floats whatever the device takes: a sum past full scale survives until the
    // limiter, and SDL converts what leaves it.
    if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kChunkFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        log("audio: cannot open the audio device (%s)", Mix_GetError());
        Mix_Quit();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have settled on another rate or channel count than requested, so the
    // resampler, pitch shifter and limiter are set up from these values.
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
      channels_(kChannels),
      silence_(static_cast<size_t>(kChunkFrames) * SDL_AUDIO_BITSIZE(format) / 8 * static_cast<size_t>(channels)),
      limiter_(rate, channels) {
    // The chunk only points into silence_, which must keep its size and outlive it. In stereo
    // floats the buffer is 1024 * 4 * 2 = 8192 bytes.
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
    // limit() reads the stream as floats, so it is attached only when the device format is float.
    // It receives this object's address, which must stay valid until the destructor detaches it.
    if (format_ == AUDIO_F32SYS) Mix_RegisterEffect(MIX_CHANNEL_POST, &MixerBackend::limit, nullptr, this);
}

MixerBackend::~MixerBackend() {
    // Nothing may still be mixing a chunk or the music when they are freed.
    Mix_HaltChannel(-1);
    // Voices can go only after the halt above, since speak() reads them through raw pointers.
    for (Channel& c : channels_) c.voice.reset();
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    if (outgoing_) Mix_FreeMusic(outgoing_);
    for (auto& entry : sounds_) freeSounds(entry.second);
    if (silentChunk_) Mix_FreeChunk(silentChunk_);
    // Detaches limit() before the members it uses are destroyed.
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Also covers the early returns in playVoice(), where the unique_ptr drops a voice that never
// started.
MixerBackend::Voice::~Voice() {
    if (stream) SDL_FreeAudioStream(stream);
}

void MixerBackend::limit(int, void* stream, int bytes, void* self) {
    auto* backend = static_cast<MixerBackend*>(self);
    // The size arrives in bytes, and a frame holds one float per channel: 8192 bytes in stereo are
    // 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(backend->deviceChannels_));
    backend->limiter_.process(static_cast<float*>(stream), frames);
}

// Takes over the track: on failure it is freed and music_ cleared, which is how playMusic() learns
// of it. Call it only once outgoing_ is empty.
void MixerBackend::startMusic(Mix_Music* music, bool loop, int fadeMs) {
    const int loops = loop ? -1 : 1;
    const int failed = fadeMs > 0 ? Mix_FadeInMusic(music, loops, fadeMs) : Mix_PlayMusic(music, loops);
    if (failed != 0) {
        logWarning("audio: cannot play music: %s", Mix_GetError());
        Mix_FreeMusic(music);
        music_ = nullptr;
        return;
    }
    // A pause may have been requested while this track was still waiting for its turn.
    if (musicPaused_) Mix_PauseMusic();
}

bool MixerBackend::playMusic(const std::string& path, bool loop) {
    // Afterwards music_ is empty and pending_ is false, so the pointer can be replaced without
    // losing a track.
    if (music_ || pending_) stopMusic();
    Mix_Music* next = Mix_LoadMUS(path.c_str());
    if (!next) {
        logWarning("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    music_ = next;
    // A paused fade makes no sound and would never end: it goes at once.
    if (outgoing_ && musicPaused_) {
        Mix_HaltMusic();
        Mix_FreeMusic(outgoing_);
        outgoing_ = nullptr;
        musicPaused_ = false;
    }
    // Starting a track waits for the last one to fade out, so it must not happen here.
    if (outgoing_) {
        // True here means loaded and queued; update() starts the track once the fade is over.
        pending_ = true;
        pendingLoop_ = loop;
        return true;
    }
    startMusic(next, loop, 0);
    return music_ != nullptr;
}

void MixerBackend::stopMusic() {
    // The waiting track was never started, so it can be freed at once, while the one in outgoing_
    // carries on fading.
    if (pending_) {
        pending_ = false;
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return;
    }
    if (!music_) return;
    // Paused or ended music makes no sound to cut.
    if (!musicPaused_ && Mix_PlayingMusic() && Mix_FadeOutMusic(kFadeMs) == 1) {
        // Freeing a fading track would block until the fade ends, so update() does it later.
        // outgoing_ is empty at this point, because a track is started only after the previous one
        // has been freed.
        outgoing_ = music_;
    } else {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        musicPaused_ = false;
    }
    music_ = nullptr;
}

void MixerBackend::pauseMusic() {
    Mix_PauseMusic();
    musicPaused_ = true;
}
void MixerBackend::resumeMusic() {
    Mix_ResumeMusic();
    musicPaused_ = false;
}

bool MixerBackend::musicEnded() const {
    // A waiting track has not started, so it must not count as ended. Paused music still counts as
    // playing to the mixer, so a pause is not mistaken for the end either.
    return music_ && !pending_ && !Mix_PlayingMusic();
}

void MixerBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

void MixerBackend::update() {
    // A track that faded out is silent now: freeing it no longer waits on the device.
    if (outgoing_ && !Mix_PlayingMusic()) {
        Mix_FreeMusic(outgoing_);
        outgoing_ = nullptr;
        if (pending_) {
            pending_ = false;
            startMusic(music_, pendingLoop_, kFadeMs);
        }
    }
    // A voice's silent chunk loops forever, so its channel would stay occupied if it were not
    // halted here once speak() reports the end.
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].voice && channels_[ch].voice->ended) halt(ch);
}

// Returns the chunk for a path and pitch, loading the file on first use and deriving other pitches
// from the unshifted chunk. Null means the file could not be loaded; if only the pitch shift
// fails, the plain chunk is returned so the effect is still heard. The chunks remain owned by
// sounds_.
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
            // The lookup at the top created an empty entry for this path; a failed load should not
            // leave it behind.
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
    // The mixer picks a free channel, and its loop argument counts repeats: 0 plays once, -1
    // repeats without end.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) {
        if (ch >= 0) Mix_HaltChannel(ch);
        log("audio: no free channel for %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    // The path is kept as the address of the key inside sounds_, which unloadEffect() compares by
    // pointer.
    channels_[ch] = Channel{id, &sounds_.find(path)->first, gain, nullptr};
    applyVolume(ch);
    // Equal gain on both sides for a centred sound; the far side fades out towards a hard pan.
    float p = std::clamp(pan, -1.0f, 1.0f);
    // A pan of 0.5 gives left 128 and right 255.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(ch, left, right);
    return true;
}

bool MixerBackend::playVoice(int id, const std::string& path, float gain) {
    VoiceClipPtr clip = voiceCache_.get(path);
    if (!clip || !silentChunk_) return false;
    // The channel is chosen by hand because the effect has to be registered on it before it
    // starts.
    int ch = 0;
    while (ch < kChannels && Mix_Playing(ch)) ++ch;
    if (ch == kChannels) {
        log("audio: no free channel for %s", path.c_str());
        return false;
    }
    auto voice = std::make_unique<Voice>();
    voice->clip = clip;
    voice->stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->rate, format_,
                                       static_cast<Uint8>(deviceChannels_), rate_);
    if (!voice->stream) {
        logWarning("audio: cannot resample %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // The channel is idle, so nothing mixes it before the effect is in place.
    if (Mix_RegisterEffect(ch, &MixerBackend::speak, nullptr, voice.get()) == 0) {
        log("audio: cannot stream %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    // The silence repeats until halted, so the length of the clip does not matter to the channel.
    if (Mix_PlayChannel(ch, silentChunk_, -1) != ch) {
        // The effect holds a raw pointer to the voice, which is destroyed on return, so it has to
        // come off first.
        Mix_UnregisterAllEffects(ch);
        log("audio: no free channel for %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    // Moving the unique_ptr leaves the Voice at the same address, so the pointer given to the
    // effect stays valid. The null path marks the channel as speech, which unloadEffect() does not
    // halt.
    channels_[ch] = Channel{id, nullptr, gain, std::move(voice)};
    applyVolume(ch);
    return true;
}

// On the mixer's thread: writes the next stretch of the clip over the channel's silence.
void MixerBackend::speak(int, void* stream, int bytes, void* data) {
    auto& voice = *static_cast<Voice*>(data);
    auto* out = static_cast<uint8_t*>(stream);
    const VoiceClip& clip = *voice.clip;
    const size_t frames = clip.frames();
    constexpr size_t kFeedFrames = 1024;
    int left = bytes;
    while (left > 0) {
        // Takes what is already resampled; 0 means the stream needs more input, which the rest of
        // the loop feeds in steps. A clip of 2500 frames goes in as 1024, 1024 and 452.
        const int got = SDL_AudioStreamGet(voice.stream, out, left);
        if (got > 0) {
            out += got;
            left -= got;
            continue;
        }
        // With the whole clip fed, an empty stream means it has been played out. A read error ends
        // the voice the same way.
        if (got < 0 || voice.fed >= frames) break;
        const size_t n = std::min(kFeedFrames, frames - voice.fed);
        const int16_t* from = clip.samples.data() + voice.fed * static_cast<size_t>(clip.channels);
        if (SDL_AudioStreamPut(voice.stream, from, static_cast<int>(n * sizeof(int16_t) * static_cast<size_t>(clip.channels))) != 0) break;
        voice.fed += n;
        if (voice.fed >= frames) {
            // The resampler holds back the last few frames until more follow: silence does.
            static const int16_t kTail[4096] = {};
            SDL_AudioStreamPut(voice.stream, kTail, static_cast<int>(sizeof kTail));
            SDL_AudioStreamFlush(voice.stream);
        }
    }
    // The channel cannot be halted from inside the mixer's callback, so the voice is only flagged
    // and update() halts it. A clip that ends exactly at the end of a buffer is flagged on the
    // next call.
    if (left > 0) {
        std::memset(out, 0, static_cast<size_t>(left));
        voice.ended = true;
    }
}

// A channel keeps its id after its sound has ended, until another play replaces it, so a match
// alone does not prove that something is playing.
int MixerBackend::channelOf(int id) const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].id == id) return ch;
    return -1;
}

bool MixerBackend::isEffectPlaying(int id) const {
    int ch = channelOf(id);
    if (ch < 0 || !Mix_Playing(ch)) return false;
    // The looping silence keeps a voice's channel busy after the speech is over, so its own flag
    // decides.
    return !channels_[ch].voice || !channels_[ch].voice->ended;
}

void MixerBackend::halt(int channel) {
    Mix_HaltChannel(channel);
    // Halting took the channel's effects off under the device's lock: nothing reads the voice now.
    channels_[channel].voice.reset();
}

void MixerBackend::stopEffect(int id) {
    if (int ch = channelOf(id); ch >= 0) halt(ch);
}

void MixerBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    // As in halt(), voices are released only after their channels have stopped.
    for (Channel& c : channels_) c.voice.reset();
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
    // Pitched chunks point into sample buffers owned by the map, so they are freed before clear()
    // releases those buffers.
    for (auto& [key, s] : byPitch) Mix_FreeChunk(s.chunk);
    byPitch.clear();
}

void MixerBackend::unloadEffect(const std::string& path) {
    // The path may name speech, an effect or both, so the voice cache is cleared before the early
    // return for paths with no effect.
    voiceCache_.erase(path);
    auto it = sounds_.find(path);
    if (it == sounds_.end()) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channels_[ch].path == &it->first) {
            halt(ch);
            // Finished channels match too; clearing them leaves no pointer to the key erased
            // below.
            channels_[ch] = Channel{};
        }
    }
    freeSounds(it->second);
    sounds_.erase(it);
}

void MixerBackend::applyVolume(int channel) {
    // Gain 0.5 at effects volume 0.5 gives 0.25, which is 32 on the mixer's scale.
    Mix_Volume(channel, mixerVolume(channels_[channel].gain * effectsVolume_));
}

void MixerBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Stored gains are untouched, so lowering the volume and raising it again restores each
    // channel's level.
    for (int ch = 0; ch < kChannels; ++ch) applyVolume(ch);
}

}  // namespace engine
