#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/VoiceClips.h"
#include "engine/base/Log.h"
#include "tests/support/TempDir.h"
#include "tests/unit/audio/SoundFixture.h"

namespace {

using engine::Log;
using engine::VoiceClipCache;
using test_support::TempDir;

TEST(VoiceClips, DecodeAtTheFilesOwnRateAndChannels) {
    TempDir dir;
    const std::string wav = dir.write("kata.wav", audio_test::sineWav(0.5, 22050));
    const std::string mp3 = dir / "kata.mp3";
    const bool haveMp3 = std::system(("lame --quiet '" + wav + "' '" + mp3 + "' 2>/dev/null").c_str()) == 0 &&
                         std::filesystem::exists(mp3);
    for (const std::string& path : std::vector<std::string>{wav, mp3}) {
        if (path == mp3 && !haveMp3) continue;
        SCOPED_TRACE(path);
        const auto clip = engine::decodeVoiceClip(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->rate, 22050);
        EXPECT_EQ(clip->channels, 1);
        // The MP3 decoder adds a little padding at either end.
        EXPECT_NEAR(static_cast<double>(clip->frames()), 0.5 * 22050, 0.5 * 22050 * 0.15);
        EXPECT_LE(clip->bytes(), static_cast<size_t>(0.6 * 22050 * 2));  // two bytes a sample, one channel
    }
}

TEST(VoiceClips, UnreadableFilesAreLoggedAndGiveNothing) {
    TempDir dir;
    Log::clear();
    const std::string broken = "bukan suara sama sekali";
    for (const std::string& path :
         std::vector<std::string>{dir.write("rusak.mp3", broken), dir.write("rusak.wav", broken), dir / "tidak-ada.mp3"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(engine::decodeVoiceClip(path));
    }
    EXPECT_EQ(Log::warningCount(), 3u);
    Log::clear();
}

TEST(VoiceClips, TheCacheKeepsTheLatestWithinItsBudget) {
    TempDir dir;
    std::vector<std::string> files;
    for (const char* name : {"k0.wav", "k1.wav", "k2.wav", "k3.wav", "k4.wav"})
        files.push_back(dir.write(name, audio_test::sineWav(0.25)));
    const size_t one = engine::decodeVoiceClip(files[0])->bytes();
    VoiceClipCache cache(2 * one + one / 2);  // room for two

    const auto held = cache.get(files[0]);
    for (size_t i = 1; i < files.size(); ++i) ASSERT_TRUE(cache.get(files[i]));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_LE(cache.bytes(), 2 * one + one / 2);
    EXPECT_EQ(cache.decoded(), 5u);
    // A clip still playing lives on after the cache let go of it.
    EXPECT_EQ(held->frames(), one / 2);

    // The latest two come from the cache; an older one is decoded again.
    cache.get(files[4]);
    cache.get(files[3]);
    EXPECT_EQ(cache.decoded(), 5u);
    cache.get(files[1]);
    EXPECT_EQ(cache.decoded(), 6u);
    // Used last, files[3] stayed while files[4] went.
    cache.get(files[3]);
    EXPECT_EQ(cache.decoded(), 6u);

    // One let go on purpose is decoded again; the room it took is free.
    cache.erase(files[3]);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), one);
    cache.get(files[3]);
    EXPECT_EQ(cache.decoded(), 7u);
}

}  // namespace
