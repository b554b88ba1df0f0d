/*
 * Checks that sending the game to the background freezes the director's clock and silences the
 * music, and that the foreground resumes both.
 */
#include <gtest/gtest.h>

#include "../GameHarness.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"

namespace {

TEST(Lifecycle, TheBackgroundStopsFramesAndPausesAllAudioUntilTheForeground) {
    GameHarness game;
    auto& h = game.harness;
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    ASSERT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    const double before = engine::Director::instance().totalTime();
    h.background();
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
    // The harness lets two seconds pass, yet the total time must stay exactly equal, so not even
    // one frame may run.
    h.wait(2.0);
    EXPECT_DOUBLE_EQ(engine::Director::instance().totalTime(), before);
    h.foreground();
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    h.wait(0.5);
    EXPECT_GT(engine::Director::instance().totalTime(), before);
}

}  // namespace
