#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/unit/audio/SoundFixture.h"
#include "tests/support/SoundRecording.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Audio;
using engine::FileUtils;
using engine::Log;
using test_support::MixClock;
using test_support::ScopedEnv;
using test_support::TempDir;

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
    if (!mute) clock.attach();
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
        {Resume, false},   {Play, true},
        {Pause, false},    {Stop, false},     {Play, true},         // a paused track stopped: the next plays
        {PlayMissing, false},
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
        if (mute) continue;
        // A stop or a change fades over a few tenths of a second; once it has, the mixer
        // plays what the game was told, unpaused.
        if (s.op == Play || s.op == Stop || s.op == PlayMissing) {
            ASSERT_TRUE(clock.until([&] {
                audio.update();
                return Mix_PlayingMusic() == (s.playing ? 1 : 0) && !Mix_FadingMusic();
            }, 1.0));
        }
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), s.playing);
        if (s.playing) {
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

// What reached the disk driver, from a device opened for one test.
class RecordedAudioTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        sounds.write("sfx/loud.wav", audio_test::sineWav(0.5, 22050, 441.0, 0.95));
        sounds.write("voice/kalimat.wav", audio_test::sineWav(0.4, 22050, 300.0, 0.5));
        recording = std::make_unique<test_support::DiskRecording>();
        ASSERT_TRUE(openDevice());
        if (!test_support::DiskRecording::active()) GTEST_SKIP() << "audio was opened with another driver";
    }
    // Lets `seconds` be mixed with a frame's update every buffer, as the game's frames do.
    void play(double seconds) {
        const int buffers = static_cast<int>(seconds * 44100 / 1024) + 1;
        for (int i = 0; i < buffers; ++i) {
            audio.update();
            ASSERT_TRUE(clock.buffers(1));
        }
    }
    std::vector<float> since(size_t from) const { return recording->samples(from); }
    // The loudest sample of each stretch of `seconds` (frames of two channels).
    static std::vector<float> peaks(const std::vector<float>& s, double seconds) {
        std::vector<float> out;
        const size_t step = static_cast<size_t>(seconds * 44100) * 2;
        for (size_t at = 0; at + step <= s.size(); at += step)
            out.push_back(test_support::DiskRecording::peak({s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + step)}));
        return out;
    }
    std::unique_ptr<test_support::DiskRecording> recording;
};

TEST_F(RecordedAudioTest, SoundsThatMeetNeverClip) {
    // Three loud tones in step sum to nearly three times full scale.
    for (int i = 0; i < 3; ++i) ASSERT_GT(audio.playEffect("sfx/loud.wav"), 0);
    play(0.6);
    const std::vector<float> mix = since(0);
    EXPECT_GT(test_support::DiskRecording::peak(mix), 0.8f);  // loud, but
    EXPECT_EQ(test_support::DiskRecording::clipped(mix), 0u);  // never at full scale
}

TEST_F(RecordedAudioTest, MusicStopsAndChangesWithAShortFade) {
    audio.playBackgroundMusic("music/theme.wav", true);
    play(0.3);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"stop", [&] { audio.stopBackgroundMusic(); }},
        {"change", [&] { audio.playBackgroundMusic("sfx/long.wav", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio.playBackgroundMusic("music/theme.wav", true);
        play(0.5);
        ASSERT_TRUE(clock.buffers(2));
        const size_t from = recording->bytes();
        c.act();
        play(0.9);
        const std::vector<float> p = peaks(since(from), 0.02);  // 20 ms each
        ASSERT_GE(p.size(), 40u);
        // Still sounding just after, lower a little later, and silent before a third of a
        // second is out; a change brings the next track in after that.
        EXPECT_GT(p[2], 0.1f);
        EXPECT_LT(p[10], p[2] * 0.7f);
        EXPECT_LT(*std::min_element(p.begin() + 12, p.begin() + 22), 0.02f);
        if (std::string(c.what) == "change") {
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
            EXPECT_GT(p.back(), 0.1f);
        } else {
            EXPECT_LT(p.back(), 1e-4f);
        }
    }
}

TEST_F(RecordedAudioTest, AVoiceIsResampledAndLetGoWhenItEnds) {
    const int id = audio.playVoice("voice/kalimat.wav");
    ASSERT_GT(id, 0);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    EXPECT_TRUE(clock.until([&] { return !audio.isEffectPlaying(id); }, 1.0));
    play(0.1);
    const std::vector<float> mix = since(0);
    size_t first = mix.size(), last = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        if (std::fabs(mix[i]) < 1e-4f) continue;
        first = std::min(first, i);
        last = i;
    }
    ASSERT_LT(first, last);
    // 0.4 s at 22.05 kHz mono comes out as 0.4 s of 44.1 kHz stereo.
    EXPECT_NEAR(static_cast<double>(last - first) / 2, 0.4 * 44100, 0.4 * 44100 * 0.03);
    EXPECT_NEAR(test_support::DiskRecording::peak(mix), 0.5f, 0.05f);
    // Its channel is free again: a full set of effects still finds room.
    for (int i = 0; i < engine::MixerBackend::kChannels; ++i) EXPECT_GT(audio.playEffect("sfx/pop.wav"), 0) << i;
    EXPECT_EQ(Log::warningCount(), 0u);
}

}  // namespace
