// The effects sample driven through the real input path: drawing on the pad with the pen,
// erasing the stroke again, clearing; and the particles and the trail on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../unit/effects/Pictures.h"
#include "engine/base/Log.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "examples/effects/EffectsSample.h"

namespace {

using namespace engine;
using effects_test::loadPng;
using effects_test::near;
using effects_test::pixelUp;

class EffectsSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        RuntimeOptions o;
        o.headless = true;
        o.width = 768;
        o.height = 1280;
        harness_ = std::make_unique<engine::testing::Harness>(o, [] {
            auto& d = Director::instance();
            d.setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
            d.runWithScene(examples::makeEffectsSample());
        });
        ASSERT_TRUE(harness_->boot());
        pad_ = dynamic_cast<RenderTarget*>(harness_->findNode(examples::kEffectsPad));
        ASSERT_NE(pad_, nullptr);
    }

    // Screenshots are kept in $NURVELO_SHOT_DIR when it is set, for a person to look at.
    std::string shotPath(const std::string& name) const {
        const char* keep = std::getenv("NURVELO_SHOT_DIR");
        const std::string dir = keep ? keep : harness_->dataDir();
        std::filesystem::create_directories(dir);
        return dir + "/" + name;
    }

    // A point on the pad (its own coordinates) in the harness's top-left design coordinates.
    static Vec2 onPad(float x, float y) {
        return {examples::kPadLeft + x, 1280 - (examples::kPadBottom + y)};
    }

    void tapNode(const char* name) {
        Node* node = harness_->findNode(name);
        ASSERT_NE(node, nullptr) << name;
        harness_->tap(harness_->screenCentreOf(*node));
    }

    std::unique_ptr<engine::testing::Harness> harness_;
    RenderTarget* pad_ = nullptr;
};

TEST_F(EffectsSampleTest, PenDrawsEraserClearsTheSameStrokeAndClearEmptiesThePad) {
    const float y = 30;
    auto alongStroke = [&](const Pixels& px, auto check) {
        int bad = 0;
        for (int x = 110; x <= 340; x += 10) bad += !check(pixelUp(px, x, static_cast<int>(y)));
        return bad;
    };
    Pixels px = pad_->readPixels();
    EXPECT_EQ(alongStroke(px, [](Color4 c) { return c.a == 0; }), 0)
        << "the stroke's place starts empty";

    harness_->drag(onPad(100, y), onPad(350, y), 0.5);
    px = pad_->readPixels();
    EXPECT_EQ(alongStroke(px, [](Color4 c) { return c == Color4(0, 0, 0, 255); }), 0)
        << "pen stroke";

    tapNode(examples::kEffectsEraser);
    EXPECT_TRUE(Log::contains("effects sample: eraser"));
    harness_->drag(onPad(100, y), onPad(350, y), 0.5);
    px = pad_->readPixels();
    EXPECT_EQ(
        alongStroke(px, [](Color4 c) { return c.a <= 2 && c.r <= 2 && c.g <= 2 && c.b <= 2; }), 0)
        << "colour left behind by the eraser";
    // On screen the white sheet behind the pad shows through again.
    const std::string shot = shotPath("effects-erased.png");
    ASSERT_TRUE(harness_->shot(shot));
    const Pixels screen = loadPng(shot);
    EXPECT_TRUE(near(pixelUp(screen, static_cast<int>(examples::kPadLeft) + 200,
                             static_cast<int>(examples::kPadBottom + y)),
                     Color4(255, 255, 255, 255)));

    // The strokes drawn at start-up are still there until "clear".
    px = pad_->readPixels();
    int inked = 0;
    for (uint32_t p : px.argb) inked += (p >> 24) > 0;
    EXPECT_GT(inked, 1000);
    tapNode(examples::kEffectsClear);
    px = pad_->readPixels();
    for (uint32_t p : px.argb) ASSERT_EQ(p, 0u);
}

TEST_F(EffectsSampleTest, BurstsComeAndGoWhileSparklesAndTheTrailKeepRunning) {
    harness_->wait(0.5);
    ASSERT_TRUE(harness_->shot(shotPath("effects-0.5s.png")));
    auto* sparkles = dynamic_cast<ParticleSystem*>(harness_->findNode(examples::kEffectsSparkles));
    auto* trail = dynamic_cast<MotionStreak*>(harness_->findNode(examples::kEffectsTrail));
    ASSERT_TRUE(sparkles && trail);
    EXPECT_GT(sparkles->getParticleCount(), 10u);
    EXPECT_GE(trail->points().size(), 3u);

    // A burst every 2 s, each gone about a second later: never more than one at a time.
    auto bursts = [&] {
        int n = 0;
        for (const NodePtr& child : harness_->findNode(examples::kEffectsLayer)->getChildren())
            n += child->getName() == examples::kEffectsBurst;
        return n;
    };
    EXPECT_EQ(bursts(), 1);
    harness_->wait(1.0);  // 1.5 s: the first burst has ended and removed itself
    EXPECT_EQ(bursts(), 0);
    harness_->wait(0.6);  // 2.1 s: the second has started
    EXPECT_EQ(bursts(), 1);
    ASSERT_TRUE(harness_->shot(shotPath("effects-2.1s.png")));
    harness_->wait(8);
    EXPECT_LE(bursts(), 1);
    EXPECT_GT(sparkles->getParticleCount(), 10u);
    EXPECT_EQ(Log::warningCount(), 0u) << Log::warnings().front();
}

}  // namespace
