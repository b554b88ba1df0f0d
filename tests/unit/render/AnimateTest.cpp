/*
 * Plays a short frame animation on a sprite by feeding Animate chosen time steps, and reads back
 * from the sprite which picture it shows. A step adds to the time elapsed since startWithTarget,
 * and that total picks the frame, so the steps within one run build on each other. The cases cover
 * looping, reversing, frames given as textures, putting the first picture back on stop, and input
 * that can't be played, which has to end in a logged warning or a finished action.
 */
#include "engine/render/Animation.h"

#include "RenderFixture.h"
#include "engine/render/Sprite.h"

namespace engine::test {
namespace {

// The pictures differ in size as well as colour within the walk, so the sprite's content size also
// tells whether a frame change took effect.
class RenderAnimate : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writeSolid("still.png", 6, 6, Color4(9, 9, 9));
        writeSolid("walk/1.png", 4, 4, Color4(255, 0, 0));
        writeSolid("walk/2.png", 5, 5, Color4(0, 255, 0));
        writeSolid("walk/3.png", 6, 6, Color4(0, 0, 255));
        sprite_ = Sprite::create("still.png");
        ASSERT_NE(sprite_, nullptr);
    }
    // Three frames of 0.1 s make one loop 0.3 s long; a higher loop count multiplies that.
    static AnimationPtr walk(unsigned loops = 1) {
        return Animation::create(std::vector<std::string>{"walk/1.png", "walk/2.png", "walk/3.png"}, 0.1f, loops);
    }
    SpritePtr sprite_;
};

TEST_F(RenderAnimate, ShowsEachFrameForItsDelayAndEndsOnTheLast) {
    struct Case {
        unsigned loops;
        std::vector<std::pair<float, const char*>> steps;  // frame step, picture shown after it
    };
    // With one loop the totals are 0, 0.05, 0.11, 0.21 and 0.30 s, and the end stays on the third
    // picture instead of wrapping to the first. With two loops, 0.35 s is 0.05 s into the second
    // round, hence walk/1 again, and the last step overshoots 0.6 s by far.
    const Case cases[] = {
        {1, {{0.0f, "walk/1.png"}, {0.05f, "walk/1.png"}, {0.06f, "walk/2.png"}, {0.1f, "walk/3.png"}, {0.09f, "walk/3.png"}}},
        {2, {{0.0f, "walk/1.png"}, {0.25f, "walk/3.png"}, {0.1f, "walk/1.png"}, {0.1f, "walk/2.png"}, {1.0f, "walk/3.png"}}},
    };
    for (const Case& c : cases) {
        // Clears away the last frame of the case before, so a picture left over can't pass for one
        // this run has set.
        sprite_->setTexture("still.png");
        auto animate = Animate::create(walk(c.loops));
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f * static_cast<float>(c.loops));
        animate->startWithTarget(sprite_.get());
        for (const auto& [dt, picture] : c.steps) {
            animate->step(dt);
            EXPECT_EQ(sprite_->getFileName(), picture) << "loops " << c.loops << " after " << animate->getElapsed();
        }
        EXPECT_TRUE(animate->isDone());
        EXPECT_EQ(sprite_->getContentSize(), Size(6, 6));  // the frame's own size
    }
}

TEST_F(RenderAnimate, RestoresTheOriginalPictureWhenAsked) {
    auto animation = walk();
    animation->setRestoreOriginalFrame(true);
    auto animate = Animate::create(animation);
    animate->startWithTarget(sprite_.get());
    // 0.15 s falls in the second frame, whose picture is 5 by 5, so the 6 by 6 checked after the
    // stop shows that the size came back too.
    animate->step(0.15f);
    EXPECT_EQ(sprite_->getFileName(), "walk/2.png");
    animate->stop();
    EXPECT_EQ(sprite_->getFileName(), "still.png");
    EXPECT_EQ(sprite_->getContentSize(), Size(6, 6));
}

TEST_F(RenderAnimate, ReverseAndTextureFramesPlayTheirOrder) {
    auto reversed = Animate::create(walk())->reverse();
    reversed->startWithTarget(sprite_.get());
    reversed->step(0.01f);
    EXPECT_EQ(sprite_->getFileName(), "walk/3.png");

    TexturePtr a = TextureCache::instance().addImage("walk/2.png");
    TexturePtr b = TextureCache::instance().addImage("walk/1.png");
    // The textures are given against the order of their file names; 0.6 s is past the first 0.5 s
    // frame, so the second one given must show.
    auto fromTextures = Animate::create(Animation::create(std::vector<TexturePtr>{a, b}, 0.5f));
    fromTextures->startWithTarget(sprite_.get());
    fromTextures->step(0.6f);
    EXPECT_EQ(sprite_->getTexture(), b.get());
}

TEST_F(RenderAnimate, BadFramesAndTargetsAreLoggedNotFatal) {
    auto gaps = Animation::create(std::vector<std::string>{"walk/1.png", "walk/missing.png"}, 0.1f);
    auto animate = Animate::create(gaps);
    animate->startWithTarget(sprite_.get());
    animate->step(0.05f);
    animate->step(0.1f);  // the missing frame keeps the last good picture
    EXPECT_EQ(sprite_->getFileName(), "walk/1.png");
    EXPECT_EQ(warningsNaming("walk/missing.png"), 1u);

    auto plain = Node::create();
    auto onNode = Animate::create(walk());
    onNode->startWithTarget(plain.get());
    // A plain node has no picture to change, so the step may only log.
    onNode->step(0.2f);
    EXPECT_EQ(warningsNaming("frame animation needs a sprite"), 1u);

    auto empty = Animate::create(Animation::create(std::vector<std::string>{}, 0.1f));
    empty->startWithTarget(sprite_.get());
    // With no frames there is nothing to wait for: a single step finishes the action.
    empty->step(0.1f);
    EXPECT_TRUE(empty->isDone());
}

}  // namespace
}  // namespace engine::test
