#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/unit/audio/SoundFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Audio;
using engine::FileUtils;
using engine::Log;
using test_support::ScopedEnv;
using test_support::TempDir;

// The mixer's own pace as the tests' clock: SDL_mixer calls back after mixing each buffer,
// so "0.4 s later" means 0.4 s of sound mixed, however fast or slow the machine runs.
class MixClock {
public:
    // After every device open: the mixer forgets its callback when it closes.
    void attach() {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        {
            std::lock_guard lock(mutex_);
            rate_ = rate;
            frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        }
        // Not under our lock: the mixer calls `mixed` holding the device's lock, which
        // Mix_SetPostMix takes too, so holding ours here would take the two in the other order.
        Mix_SetPostMix(&MixClock::mixed, this);
    }
    void detach() { Mix_SetPostMix(nullptr, nullptr); }

    // Until `done` holds, looking after each mixed buffer; false once `seconds` of sound
    // went by without it.
    template <class F>
    bool until(F done, double seconds) {
        const uint64_t end = mixedFrames() + static_cast<uint64_t>(seconds * rate_);
        while (!done()) {
            if (mixedFrames() >= end || !nextBuffer()) return false;
        }
        return true;
    }
    // Lets `seconds` of sound be mixed.
    bool advance(double seconds) {
        const uint64_t end = mixedFrames() + static_cast<uint64_t>(seconds * rate_);
        while (mixedFrames() < end)
            if (!nextBuffer()) return false;
        return true;
    }
    // Lets `n` more buffers be mixed (and the device have taken the ones before).
    bool buffers(int n) {
        for (int i = 0; i < n; ++i)
            if (!nextBuffer()) return false;
        return true;
    }

private:
    static void mixed(void* self, Uint8*, int bytes) {
        auto* clock = static_cast<MixClock*>(self);
        {
            std::lock_guard lock(clock->mutex_);
            clock->frames_ += static_cast<uint64_t>(bytes / clock->frameBytes_);
            ++clock->calls_;
        }
        clock->mixedOne_.notify_all();
    }
    uint64_t mixedFrames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // False when the device stopped calling back: a fault, not a pace.
    bool nextBuffer() {
        std::unique_lock lock(mutex_);
        const uint64_t seen = calls_;
        return mixedOne_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_ > seen; });
    }

    std::mutex mutex_;
    std::condition_variable mixedOne_;
    uint64_t frames_ = 0, calls_ = 0;
    int rate_ = 44100, frameBytes_ = 4;
};

// A sound folder as the only search path, for the length of one test.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a real sound card: the dummy device mixes at the pace of one without it.
        if (!std::getenv("SDL_AUDIODRIVER"))
            driver_ = std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "dummy");
        saved_ = FileUtils::instance().searchPaths();
        FileUtils::instance().setSearchPaths({sounds.path()});
        FileUtils::instance().resetWarnings();
        sounds.write("sfx/pop.wav", audio_test::sineWav(0.2));
        sounds.write("sfx/long.wav", audio_test::sineWav(2.0));
        sounds.write("music/short.wav", audio_test::sineWav(0.15));
        sounds.write("music/theme.wav", audio_test::sineWav(1.0));
        Log::clear();
    }
    void TearDown() override {
        clock.detach();
        audio.shutdown();
        FileUtils::instance().setSearchPaths(saved_);
    }

    // Opens the device and starts the clock on it.
    bool openDevice() {
        if (!audio.init(false)) return false;
        clock.attach();
        return true;
    }

    TempDir sounds;
    Audio audio;
    MixClock clock;
    std::vector<std::string> saved_;
    std::unique_ptr<ScopedEnv> driver_;
};

TEST_F(AudioTest, EveryPlayIsRecordedAndMissingFilesAreFlagged) {
    ASSERT_FALSE(audio.init(/*mute=*/true));
    audio.playBackgroundMusic("music/theme.wav", true);
    int a = audio.playEffect("sfx/pop.wav");
    int b = audio.playEffect("sfx/pop.wav", true, 1.5f, -0.5f, 0.25f);
    int missing = audio.playEffect("sfx/absent.wav");
    audio.playEffect("sfx/absent.wav", false, 2.0f);
    audio.playBackgroundMusic("music/absent.mp3", false);

    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    EXPECT_EQ(missing, -1);
    auto r = audio.records();
    ASSERT_EQ(r.size(), 6u);
    auto same = [](const Audio::PlayRecord& x, const Audio::PlayRecord& y) {
        return x.file == y.file && x.music == y.music && x.loop == y.loop && x.pitch == y.pitch &&
               x.pan == y.pan && x.gain == y.gain && x.found == y.found && x.id == y.id;
    };
    EXPECT_TRUE(same(r[0], {"music/theme.wav", true, true, 1, 0, 1, true, -1}));
    EXPECT_TRUE(same(r[1], {"sfx/pop.wav", false, false, 1, 0, 1, true, a}));
    EXPECT_TRUE(same(r[2], {"sfx/pop.wav", false, true, 1.5f, -0.5f, 0.25f, true, b}));
    EXPECT_TRUE(same(r[3], {"sfx/absent.wav", false, false, 1, 0, 1, false, -1}));
    EXPECT_TRUE(same(r[4], {"sfx/absent.wav", false, false, 2, 0, 1, false, -1}));
    EXPECT_TRUE(same(r[5], {"music/absent.mp3", true, false, 1, 0, 1, false, -1}));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // the missing track replaced the theme

    // Each missing file is warned about once, however often it is played.
    ASSERT_EQ(Log::warningCount(), 2u);
    EXPECT_NE(Log::warnings()[0].find("sfx/absent.wav"), std::string::npos);
    EXPECT_NE(Log::warnings()[1].find("music/absent.mp3"), std::string::npos);

    audio.clearRecords();
    EXPECT_TRUE(audio.records().empty());
}

TEST_F(AudioTest, OddArgumentsAreKeptInRangeWithoutFailing) {
    ASSERT_FALSE(audio.init(true));
    struct Case {
        float asked, expected;
    };
    for (Case c : {Case{0.4f, 0.4f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}}) {
        audio.setBackgroundMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.expected);
    }
    EXPECT_GT(audio.playEffect("sfx/pop.wav", false, 0.0f), 0);  // logged, played at pitch 1
    EXPECT_GT(audio.playEffect("sfx/pop.wav", false, 100.0f, 7.0f, -1.0f), 0);
    EXPECT_EQ(Log::warningCount(), 1u);
    audio.stopEffect(-1);
    audio.stopEffect(0);
    audio.stopEffect(12345);
    audio.unloadEffect("sfx/never-there.wav");
    EXPECT_EQ(Log::warningCount(), 1u);
}

// The music state as the game sees it, the same with and without a device.
class MusicStateTest : public AudioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MusicStateTest, FollowsPlayPauseResumeStopAndTheAppGoingAway) {
    bool mute = GetParam();
    EXPECT_EQ(audio.init(mute), !mute);
    EXPECT_EQ(audio.hasDevice(), !mute);
    enum Op { Play, Pause, Resume, Stop, PauseAll, ResumeAll, PlayMissing };
    struct Step {
        Op op;
        bool playing;
    };
    const Step steps[] = {
        {Resume, false},  // nothing to resume
        {Pause, false},   // nothing to pause
        {Play, true},      {Pause, false},    {Resume, true},       {PauseAll, false},
        {ResumeAll, true},  // the app went away and came back
        {Pause, false},    {PauseAll, false}, {ResumeAll, false},  // the game's pause holds
        {Resume, true},    {Play, true},                           // playing again restarts
        {PauseAll, false}, {Resume, true},    {ResumeAll, true},    {Stop, false},
        {Resume, false},   {Play, true},      {PlayMissing, false},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        switch (s.op) {
            case Play:
                audio.playBackgroundMusic("music/theme.wav", true);
                break;
            case Pause:
                audio.pauseBackgroundMusic();
                break;
            case Resume:
                audio.resumeBackgroundMusic();
                break;
            case Stop:
                audio.stopBackgroundMusic();
                break;
            case PauseAll:
                audio.pauseAll();
                break;
            case ResumeAll:
                audio.resumeAll();
                break;
            case PlayMissing:
                audio.playBackgroundMusic("music/none.mp3");
                break;
        }
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), s.playing);
        if (!mute && s.playing) {
            EXPECT_TRUE(Mix_PlayingMusic());
            EXPECT_FALSE(Mix_PausedMusic());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, MusicStateTest, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "Muted" : "Device"; });

TEST_F(AudioTest, OnADeviceMusicEndsByItselfUnlessItLoops) {
    ASSERT_TRUE(openDevice());
    audio.playBackgroundMusic("music/short.wav", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(clock.until([&] { return !audio.isBackgroundMusicPlaying(); }, 1.0));
    audio.resumeBackgroundMusic();  // an ended track does not come back
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("music/short.wav", true);
    ASSERT_TRUE(clock.advance(0.4));  // more than twice its length
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(Log::warningCount(), 0u);
}

TEST_F(AudioTest, OnADeviceEffectsCanBeStoppedOneOrAll) {
    ASSERT_TRUE(openDevice());
    audio.preloadEffect("sfx/long.wav");
    int a = audio.playEffect("sfx/long.wav");
    int b = audio.playEffect("sfx/long.wav", false, 2.0f);
    int c = audio.playEffect("sfx/pop.wav", true);
    EXPECT_TRUE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    audio.stopEffect(a);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));

    audio.pauseAll();
    ASSERT_TRUE(clock.advance(0.4));  // longer than pop.wav: a paused loop must still be there
    audio.resumeAll();
    EXPECT_TRUE(audio.isEffectPlaying(c));

    audio.unloadEffect("sfx/pop.wav");  // stops what plays it before freeing it
    EXPECT_FALSE(audio.isEffectPlaying(c));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(b));
    // Unloaded effects load again on demand.
    EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect("sfx/pop.wav")));
    EXPECT_EQ(Log::warningCount(), 0u);
}

TEST_F(AudioTest, OnADeviceMp3MusicPlays) {
    std::string wav = sounds / "music/theme.wav", mp3 = sounds / "music/theme.mp3";
    std::string command = "lame --quiet '" + wav + "' '" + mp3 + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(mp3))
        GTEST_SKIP() << "lame is not installed, so there is no MP3 to play";
    ASSERT_TRUE(audio.init(false));
    audio.playBackgroundMusic("music/theme.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    int id = audio.playEffect("music/theme.mp3");  // effects may be MP3 too
    EXPECT_TRUE(audio.isEffectPlaying(id));
    EXPECT_EQ(Log::warningCount(), 0u);
}

// Frames from the first to the last non-silent one in what the disk driver wrote.
size_t soundingFrames(const std::string& raw, Uint16 format, int channels) {
    size_t sampleBytes = SDL_AUDIO_BITSIZE(format) / 8, frameBytes = sampleBytes * channels;
    size_t first = 0, last = 0;
    bool any = false;
    for (size_t f = 0; f < raw.size() / frameBytes; ++f) {
        bool sounding = false;
        for (size_t b = 0; b < frameBytes; ++b) sounding = sounding || raw[f * frameBytes + b] != 0;
        if (!sounding) continue;
        if (!any) first = f;
        last = f;
        any = true;
    }
    return any ? last - first + 1 : 0;
}

TEST_F(AudioTest, DiskDeviceReceivesTheSamplesAndPitchTwoHalvesTheirLength) {
    size_t lengths[2] = {};
    const float pitches[2] = {1.0f, 2.0f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(pitches[i]);
        std::string out = sounds / ("out-" + std::to_string(i) + ".raw");
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
        ASSERT_TRUE(openDevice());
        if (std::string(SDL_GetCurrentAudioDriver()) != "disk")
            GTEST_SKIP() << "audio was opened elsewhere in this process with another driver";
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_TRUE(format == AUDIO_S16SYS || format == AUDIO_F32SYS) << format;

        int id = audio.playEffect("sfx/pop.wav", false, pitches[i]);
        ASSERT_GT(id, 0);
        EXPECT_TRUE(clock.until([&] { return !audio.isEffectPlaying(id); }, 1.0));
        ASSERT_TRUE(clock.buffers(2));  // the last sounding buffer has reached the file
        clock.detach();
        audio.shutdown();  // closes the file

        lengths[i] = soundingFrames(test_support::readFile(out), format, channels);
        double expected = 0.2 * rate / pitches[i];
        EXPECT_NEAR(static_cast<double>(lengths[i]), expected, expected * 0.03);
    }
    EXPECT_NEAR(static_cast<double>(lengths[1]) / static_cast<double>(lengths[0]), 0.5, 0.02);
    EXPECT_EQ(Log::warningCount(), 0u);
}

}  // namespace
