#pragma once
// Background music and sound effects, with the calls game code expects of its audio engine.
//
// Sound files are asset names looked up through FileUtils (a missing one is warned about once).
// Until init() opens a device, and whenever the game runs muted or no device opens, a silent
// backend stands in: every call behaves the same (ids, the music state, the record of plays)
// but nothing is heard. Use from the frame thread.
//
// Every play is recorded, so tests can check which sounds a screen made.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;

class Audio {
public:
    struct PlayRecord {
        std::string file;  // the name the game passed
        bool music = false;
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;  // effects only; as asked for, before clamping
        bool found = true;                   // false when the file is not in the assets
        int id = -1;                         // the effect id returned, -1 for music or a failure
    };

    static Audio& instance();
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the audio device through SDL2_mixer; with `mute`, or when that fails, sound goes
    // to the silent backend. Returns true when a device is in use. Calling it again reopens.
    bool init(bool mute);
    // Stops everything, closes the device and goes back to the silent backend. Volumes, the
    // record and effect ids survive.
    void shutdown();
    bool hasDevice() const;

    // Restarts when called again, even with the same file. A track still sounding fades out
    // over a few tenths of a second first, and the new one fades in after it.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();  // with the same short fade
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music plays: false when stopped, paused, or ended by itself.
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1
    float getBackgroundMusicVolume() const;

    // Returns the effect's id (>0), or -1 when it cannot be played. `pitch` 2 is an octave up
    // (kept within kMinPitch..kMaxPitch), `pan` -1 left .. 1 right, `gain` 0..1.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                   float gain = 1);
    // A spoken clip, played as an effect (its id works with isEffectPlaying and stopEffect) but
    // kept at its own rate in a small cache shared by every clip and resampled while it
    // plays, so a bank of speech never sits decoded in memory: a clip is let go once it has
    // ended, unless the cache still has room for it.
    int playVoice(const std::string& file, float gain = 1);
    bool isEffectPlaying(int id) const;  // always false on the silent backend
    void stopEffect(int id);
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);  // an effect or a spoken clip
    void setEffectsVolume(float volume);  // clamped to 0..1, applies to playing effects too
    float getEffectsVolume() const;

    // The app went to the background and back: pauses music and effects, then resumes only
    // what pauseAll() paused (music the game had paused itself stays paused).
    void pauseAll();
    void resumeAll();

    // Once a frame (the Director calls it): finishes music fades and lets go of ended clips.
    void update();

    std::vector<PlayRecord> records() const;
    void clearRecords();

    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

private:
    enum class MusicState { Stopped, Playing, Paused };

    void record(PlayRecord r);
    void refreshMusicState();

    std::unique_ptr<AudioBackend> backend_;
    MusicState music_ = MusicState::Stopped;
    bool musicPausedByApp_ = false;
    bool appPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    int nextId_ = 1;
    mutable std::mutex recordsMutex_;
    std::vector<PlayRecord> records_;
};

}  // namespace engine
