/*
 * Checks the character of two mini-games without either game around it. Each test places a Bird on
 * the running scene, drives it by calling Fly, Flip and Fall directly, and reads back its
 * position, speed, tilt, picture and sounds. No engine frame runs between those calls, so the
 * motion checked is what Fall makes of its fixed time step. Stage boots the chooser first, because
 * a Bird is built on a running scene, and the sound tests clear the records after that so that
 * their counts start at zero.
 */
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "minigames/Bird.h"

using engine::Vec2;
using minigame_test::RestBreak;

namespace {

// A character on the running screen, as a game would place it.
struct Stage : RestBreak {
    Bird make(int mode) { return Bird(engine::Director::instance().getRunningScene(), mode); }
    size_t trailSquares() const {
        size_t n = 0;
        for (const auto& child : engine::Director::instance().getRunningScene()->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(child.get());
            // The cast gives null for children that are not sprites, and the comparison adds 0 or
            // 1. Only direct children of the scene are looked at.
            n += s && s->getFileName() == "birdclimb/square.png";
        }
        return n;
    }
};

constexpr float kDt = 1.0f / 60;

}  // namespace

TEST(Bird, BothModesCarryTheirOutlineWithTheGameLabels) {
    Stage stage;
    for (int mode : {Bird::kBee, Bird::kSquirrel}) {
        Bird bird = stage.make(mode);
        ASSERT_TRUE(bird.hasBody()) << mode;
        auto* body = dynamic_cast<engine::PhysicsBody*>(bird.getSprite()->getPhysicsBody());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getCollisionBitmask(), 1u);
        EXPECT_EQ(body->getContactTestBitmask(), 1u);
        EXPECT_TRUE(body->isDynamic());
        EXPECT_EQ(body->getShapes().size(), 2u);  // both outlines are drawn in two pieces
        EXPECT_EQ(bird.GetPosition(), (Vec2{RestBreak::visible().width / 2, RestBreak::visible().height / 2}));
        EXPECT_TRUE(bird.settled);
    }
}

TEST(Bird, TheBeeFlapsUpTiltsUpAndThenNoseDownAsItFalls) {
    Stage stage;
    Bird bee = stage.make(Bird::kBee);
    engine::Audio::instance().clearRecords();
    bee.Fly();
    EXPECT_EQ(bee.verticalSpeed, 500);
    EXPECT_EQ(RestBreak::plays("sound/sfx_wing.mp3"), 1u);
    const float y = bee.GetPosition().y;
    bee.Fall(kDt);
    // The pull is applied before the move: 500 - 980 / 60 is about 483.7, which lifts the bee by
    // about 8.06 in this step.
    EXPECT_NEAR(bee.GetPosition().y, y + (500 - 980 * kDt) * kDt, 1e-3);
    EXPECT_NEAR(bee.getSprite()->getRotation(), -180 * kDt, 1e-4);
    // One step turns the bee by 3 degrees, so these 14 calls and the one above reach the limit of
    // 45.
    for (int i = 0; i < 14; ++i) bee.Fall(kDt);
    EXPECT_EQ(bee.getSprite()->getRotation(), -45);  // the tilt stops at 45 degrees up
    // After 61 calls the speed is about 500 - 996 = -496, so the bee is falling and has begun to
    // tip forward.
    for (int i = 0; i < 46; ++i) bee.Fall(kDt);
    EXPECT_LT(bee.verticalSpeed, 0);
    EXPECT_GT(bee.getSprite()->getRotation(), -45);
    EXPECT_EQ(bee.getSprite()->getFileName(), "flappy/bee2.png");
    for (int i = 0; i < 120; ++i) bee.Fall(kDt);
    EXPECT_EQ(bee.getSprite()->getRotation(), 90);
    bee.dead = true;
    const Vec2 at = bee.GetPosition();
    bee.Fall(kDt);
    EXPECT_EQ(bee.GetPosition(), at);
    EXPECT_EQ(bee.getSprite()->getFileName(), "flappy/bee4.png");
}

TEST(Bird, TheSquirrelRunsLeftJumpsWithATrailAndTurnsAtAWall) {
    Stage stage;
    Bird squirrel = stage.make(Bird::kSquirrel);
    const float W = RestBreak::visible().width;
    EXPECT_EQ(squirrel.horizontalSpeed, -W / 2);
    engine::Audio::instance().clearRecords();
    squirrel.Fly();
    EXPECT_EQ(squirrel.verticalSpeed, 800);
    EXPECT_EQ(RestBreak::plays("sound/fly.mp3"), 1u);
    EXPECT_TRUE(squirrel.isTrailOn());
    const Vec2 at = squirrel.GetPosition();
    squirrel.Fall(kDt);
    EXPECT_NEAR(squirrel.GetPosition().x, at.x - W / 2 * kDt, 1e-3);
    EXPECT_EQ(squirrel.getSprite()->getFileName(), "birdclimb/tupai1.png");
    EXPECT_EQ(squirrel.getSprite()->getScaleX(), 1);
    // Starts at 1 because the single Fall above was call 0, which makes ten calls in all.
    for (int i = 1; i < 10; ++i) squirrel.Fall(kDt);
    EXPECT_EQ(stage.trailSquares(), 2u);  // calls 0 and 5
    for (int i = 0; i < 60; ++i) squirrel.Fall(kDt);
    EXPECT_EQ(squirrel.getSprite()->getFileName(), "birdclimb/tupai2.png");
    EXPECT_EQ(squirrel.getSprite()->getRotation(), -10);
    squirrel.Flip();
    EXPECT_EQ(squirrel.horizontalSpeed, W / 2);
    EXPECT_EQ(squirrel.getSprite()->getScaleX(), -1);
    squirrel.Fall(kDt);
    EXPECT_EQ(squirrel.getSprite()->getRotation(), 10);
    for (int i = 0; i < 120; ++i) squirrel.Fall(kDt);
    EXPECT_FALSE(squirrel.isTrailOn());
}

TEST(Bird, HoldStopsTheFallAndKeepsThePicture) {
    Stage stage;
    Bird squirrel = stage.make(Bird::kSquirrel);
    squirrel.verticalSpeed = -300;
    squirrel.hold = true;
    const Vec2 at = squirrel.GetPosition();
    squirrel.Fall(kDt);
    EXPECT_EQ(squirrel.verticalSpeed, 0);
    // Only the height is compared; hold is not checked for sideways movement here.
    EXPECT_EQ(squirrel.GetPosition().y, at.y);
    EXPECT_EQ(squirrel.getSprite()->getFileName(), "birdclimb/tupai.png");
}
