// The motion streak: places taken as it moves, their fading, and reset after a jump.
#include "EffectsFixture.h"
#include "Pictures.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/MotionStreak.h"

namespace effects_test {
namespace {

using namespace engine;
using MotionStreakTest = EffectsFixture;

TEST_F(MotionStreakTest, TakesAPlaceEveryMinimumSegmentAndForgetsItAfterTheFade) {
    auto streak = MotionStreak::create(0.4f, 10, 32, Color3{255, 255, 255}, "soccer/bayang.png");
    ASSERT_TRUE(streak);
    EXPECT_EQ(Log::warningCount(), 0u);
    streak->setPosition(100, 100);
    scene_->addChild(streak);
    for (int i = 1; i <= 12; ++i) {
        streak->setPosition(100 + 4.0f * i, 100);
        harness_->frame();
    }
    const auto places = streak->points();
    ASSERT_GE(places.size(), 4u);
    EXPECT_EQ(places.front(), Vec2(104, 100));
    for (size_t i = 1; i < places.size(); ++i)
        EXPECT_GE(places[i].distance(places[i - 1]), 10.0f - 1e-3f);
    EXPECT_LE(places.back().x, 148.0f);
    // Standing still, every place behind it fades out within the fade time; only where it
    // stands may remain.
    harness_->wait(0.3);
    EXPECT_GE(streak->points().size(), 2u);
    harness_->wait(0.15);
    EXPECT_EQ(streak->points(), std::vector<Vec2>{Vec2(148, 100)});
}

TEST_F(MotionStreakTest, AfterResetNoBandIsDrawnFromTheOldPlace) {
    scene_->addChild(ColorLayer::create(Color4(0, 0, 0, 255), 768, 1280), -1);
    PictureFolder folder;
    struct Case {
        bool reset;
        bool bandAcrossTheJump;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        auto streak = MotionStreak::create(0.4f, 10, 20, Color3{255, 255, 255}, "");
        streak->setPosition(100, 600);
        scene_->addChild(streak);
        for (int i = 1; i <= 10; ++i) {
            streak->setPosition(100 + 10.0f * i, 600);
            harness_->frame();
        }
        // The jump, as a ball put back on the spot.
        if (c.reset) streak->reset();
        streak->setPosition(600, 600);
        const std::string shot = folder.path("jump.png");
        ASSERT_TRUE(harness_->shot(shot));
        Pixels screen = loadPng(shot);
        EXPECT_EQ(pixelUp(screen, 400, 600).r > 128, c.bandAcrossTheJump) << "reset " << c.reset;
        EXPECT_EQ(pixelUp(screen, 150, 600).r > 128, !c.reset) << "reset " << c.reset;
        if (c.reset) {
            EXPECT_TRUE(streak->points().size() <= 1u);
            // The streak goes on from the new place.
            for (int i = 1; i <= 10; ++i) {
                streak->setPosition(600 + 10.0f * i, 600);
                harness_->frame();
            }
            ASSERT_TRUE(harness_->shot(shot));
            screen = loadPng(shot);
            EXPECT_GT(pixelUp(screen, 660, 600).r, 128);
            EXPECT_LT(pixelUp(screen, 400, 600).r, 16);
            EXPECT_LT(pixelUp(screen, 660, 630).r, 16);  // the band is 20 wide
        }
        streak->removeFromParent();
    }
}

TEST_F(MotionStreakTest, BadSettingsAreLoggedAndReplaced) {
    auto streak = MotionStreak::create(0, 10, -3, Color3{255, 0, 0}, "soccer/tidak_ada.png");
    ASSERT_TRUE(streak);
    EXPECT_FLOAT_EQ(streak->getFade(), 0.1f);
    EXPECT_FLOAT_EQ(streak->getStroke(), 1);
    EXPECT_TRUE(Log::contains("motion streak: fade"));
    EXPECT_TRUE(Log::contains("motion streak: stroke"));
    EXPECT_TRUE(Log::contains("soccer/tidak_ada.png"));
    // Without its picture it still draws, in plain colour.
    scene_->addChild(streak);
    streak->setPosition(10, 10);
    harness_->frame();
    streak->setPosition(50, 10);
    harness_->frame();
    EXPECT_EQ(streak->points().size(), 2u);
}

}  // namespace
}  // namespace effects_test
