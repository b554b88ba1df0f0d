/*
 * Turns the game's requests for music and sounds into calls on a single backend and keeps the
 * state that backend does not track. File names become paths first, plays are recorded whether or
 * not they succeed, and then backend_ makes the sound. Since backend_ starts as a SilentBackend
 * and shutdown() puts a new one back, it is never null and the methods call it unchecked. The
 * music state is kept here and corrected on demand, because a track can end by itself.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Brings a volume or gain into 0..1: -0.5 gives 0 and 3 gives 1. NaN would pass through std::clamp
// unchanged, so non-finite values become 1 instead.
float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

Audio::Audio() : backend_(std::make_unique<SilentBackend>()) {}

Audio::~Audio() = default;

bool Audio::init(bool mute) {
    // The old device is closed before another is opened; the mute and failure exits below can then
    // simply return, as the silent backend is already in place.
    shutdown();
    if (mute) {
        log("audio: muted");
        return false;
    }
    std::unique_ptr<MixerBackend> mixer = MixerBackend::open();
    if (!mixer) {
        log("audio: playing silently");
        return false;
    }
    backend_ = std::move(mixer);
    // A new backend knows nothing of volumes set earlier, so the stored ones are handed over
    // again.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    return true;
}

void Audio::shutdown() {
    // Replacing the pointer destroys the previous backend, and with it whatever was playing.
    backend_ = std::make_unique<SilentBackend>();
    music_ = MusicState::Stopped;
    musicPausedByApp_ = false;
    appPaused_ = false;
}

bool Audio::hasDevice() const {
    return !backend_->silent();
}

void Audio::record(PlayRecord r) {
    std::lock_guard lock(recordsMutex_);
    records_.push_back(std::move(r));
}

std::vector<Audio::PlayRecord> Audio::records() const {
    std::lock_guard lock(recordsMutex_);
    return records_;
}

void Audio::clearRecords() {
    std::lock_guard lock(recordsMutex_);
    records_.clear();
}

// The old track stops even when the new file is missing or fails to load, which leaves the state
// at Stopped rather than on the previous track.
void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = FileUtils::instance().fullPathFor(file);
    record(PlayRecord{file, true, loop, 1, 0, 1, !path.empty(), -1});
    backend_->stopMusic();
    music_ = MusicState::Stopped;
    musicPausedByApp_ = false;
    if (path.empty() || !backend_->playMusic(path, loop)) return;
    music_ = MusicState::Playing;
    // Music started while the app is in the background waits for resumeAll().
    if (appPaused_) {
        backend_->pauseMusic();
        music_ = MusicState::Paused;
        musicPausedByApp_ = true;
    }
}

void Audio::stopBackgroundMusic() {
    backend_->stopMusic();
    music_ = MusicState::Stopped;
    musicPausedByApp_ = false;
}

void Audio::pauseBackgroundMusic() {
    // Without this a track that had already run out would be marked Paused, and a later resume
    // would report it as Playing.
    refreshMusicState();
    if (music_ != MusicState::Playing) return;
    backend_->pauseMusic();
    music_ = MusicState::Paused;
}

void Audio::resumeBackgroundMusic() {
    if (music_ != MusicState::Paused) return;
    backend_->resumeMusic();
    music_ = MusicState::Playing;
    musicPausedByApp_ = false;
}

// The backend does not announce the end of a track, so code that depends on Playing being current
// calls this first.
void Audio::refreshMusicState() {
    if (music_ == MusicState::Playing && backend_->musicEnded()) music_ = MusicState::Stopped;
}

bool Audio::isBackgroundMusicPlaying() {
    refreshMusicState();
    return music_ == MusicState::Playing;
}

void Audio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = unit(volume);
    backend_->setMusicVolume(musicVolume_);
}

float Audio::getBackgroundMusicVolume() const {
    return musicVolume_;
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string path = FileUtils::instance().fullPathFor(file);
    PlayRecord r{file, false, loop, pitch, pan, gain, !path.empty(), -1};
    if (path.empty()) {
        record(std::move(r));
        return -1;
    }
    // The clamped copies go to the backend while r keeps the caller's values: pitch 10 is recorded
    // as 10 and played at 4.
    float p = pitch;
    if (!std::isfinite(p) || p <= 0) {
        logWarning("audio: pitch %g for %s is not a positive number; playing at pitch 1",
                   static_cast<double>(pitch), file.c_str());
        p = 1;
    }
    p = std::clamp(p, kMinPitch, kMaxPitch);
    float pn = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // The id is used up only when the play succeeds, so failures leave no gaps in the numbering.
    int id = nextId_;
    if (backend_->playEffect(id, path, loop, p, pn, unit(gain))) {
        ++nextId_;
        r.id = id;
    }
    int result = r.id;
    record(std::move(r));
    return result;
}

int Audio::playVoice(const std::string& file, float gain) {
    std::string path = FileUtils::instance().fullPathFor(file);
    PlayRecord r{file, false, false, 1, 0, gain, !path.empty(), -1};
    if (!path.empty() && backend_->playVoice(nextId_, path, unit(gain))) r.id = nextId_++;
    const int id = r.id;
    record(std::move(r));
    return id;
}

void Audio::update() {
    backend_->update();
}

bool Audio::isEffectPlaying(int id) const {
    // A failed play returns -1, which callers may pass here or to stopEffect() without checking.
    return id > 0 && backend_->isEffectPlaying(id);
}

void Audio::stopEffect(int id) {
    if (id > 0) backend_->stopEffect(id);
}

void Audio::stopAllEffects() {
    backend_->stopAllEffects();
}

void Audio::preloadEffect(const std::string& file) {
    std::string path = FileUtils::instance().fullPathFor(file);
    if (!path.empty()) backend_->preloadEffect(path);
}

void Audio::unloadEffect(const std::string& file) {
    // Unloading what was never there is not worth a warning.
    if (!FileUtils::instance().isFileExist(file)) return;
    backend_->unloadEffect(FileUtils::instance().fullPathFor(file));
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = unit(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

float Audio::getEffectsVolume() const {
    return effectsVolume_;
}

void Audio::pauseAll() {
    // Repeated calls change nothing, so pauses and resumes need not be balanced.
    if (appPaused_) return;
    appPaused_ = true;
    refreshMusicState();
    if (music_ == MusicState::Playing) {
        backend_->pauseMusic();
        music_ = MusicState::Paused;
        musicPausedByApp_ = true;
    }
    backend_->pauseEffects();
}

void Audio::resumeAll() {
    if (!appPaused_) return;
    appPaused_ = false;
    // musicPausedByApp_ separates this pause from one the game made: if the game paused the track
    // before pauseAll(), the flag is false and the track stays Paused.
    if (musicPausedByApp_ && music_ == MusicState::Paused) {
        backend_->resumeMusic();
        music_ = MusicState::Playing;
    }
    musicPausedByApp_ = false;
    backend_->resumeEffects();
}

}  // namespace engine
