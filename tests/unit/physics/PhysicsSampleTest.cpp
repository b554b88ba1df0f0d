// The physics sample booted headless: after a few seconds the red balls lie on the shelf,
// the blue ones have passed through it, and the yellow 1.5 ball bounces above its start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "examples/physics/PhysicsSample.h"

namespace {

TEST(PhysicsSample, BallsLandPassThroughAndBounce) {
    engine::RuntimeOptions options;
    options.headless = true;
    engine::testing::Harness harness(options, [] { engine::Director::instance().runWithScene(makePhysicsSample()); });
    ASSERT_TRUE(harness.boot());
    auto* scene = engine::Director::instance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    const float h = engine::Director::instance().getWinSize().height;
    const float shelfTop = h * 0.45f + 12;
    auto y = [&](const char* name) { return scene->getChildByName(name)->getPositionY(); };

    float bouncerPeak = 0;
    for (int i = 0; i < 240; ++i) {
        harness.frame();
        if (i > 120) bouncerPeak = std::max(bouncerPeak, y("bouncer"));
    }
    EXPECT_NEAR(y("solid1"), shelfTop + 30, 2);
    EXPECT_NEAR(y("solid2"), shelfTop + 34, 2);
    EXPECT_LT(y("ghost1"), shelfTop - 26);
    EXPECT_LT(y("ghost2"), shelfTop - 22);
    EXPECT_GT(bouncerPeak, h * 0.70f);

    // A picture to look at: NURVELO_PHYSICS_SHOT names the file.
    if (const char* shot = std::getenv("NURVELO_PHYSICS_SHOT")) {
        EXPECT_TRUE(harness.shot(shot));
    }
    EXPECT_EQ(engine::Log::warningCount(), 0u) << (engine::Log::warnings().empty() ? "" : engine::Log::warnings()[0]);
}

}  // namespace
