// The design-to-pixel mapping, clipping and transformed quads of the renderer.
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include <functional>

#include "RenderFixture.h"

namespace engine::test {
namespace {

using RenderRenderer = RenderFixture;

// A design point lands at (point - origin) * scale pixels, and rows are then counted from the top
// of the 64-pixel frame. At scale 2, Rect(1, 1, 4, 2) spans x 2 to 10 and 2 to 6 pixels up from
// the bottom, so its top row is 64 - 6 = 58. The last case shrinks: y 40 to 48 becomes 20 to 24,
// top row 40.
TEST_F(RenderRenderer, MappingPlacesDesignRectsOnPixels) {
    struct Case {
        float scale;
        Vec2 origin;
        Rect design;      // a filled rectangle in design units
        SDL_Rect pixels;  // where it lands, rows counted from the top
    };
    const Case cases[] = {
        {1, {0, 0}, Rect(0, 0, 8, 4), {0, 60, 8, 4}},
        {2, {0, 0}, Rect(1, 1, 4, 2), {2, 58, 8, 4}},
        {2, {10, 5}, Rect(10, 5, 3, 3), {0, 58, 6, 6}},
        {0.5f, {0, 0}, Rect(20, 40, 16, 8), {10, 40, 8, 4}},
    };
    for (const Case& c : cases) {
        renderer_->setMapping(kWidth, kHeight, c.scale, c.origin);
        // The two conversions must undo each other for every scale and origin; the tolerance only
        // allows for float rounding.
        const Vec2 back = renderer_->toDesign(renderer_->toPixels({3.5f, 7.25f}));
        EXPECT_NEAR(back.x, 3.5f, 1e-4f);
        EXPECT_NEAR(back.y, 7.25f, 1e-4f);
        auto layer = ColorLayer::create(Color4(255, 0, 0), c.design.size.width, c.design.size.height);
        layer->setPosition(c.design.origin);
        render(*layer);
        // Both count errors: inside the wanted pixels left undrawn, outside the drawn pixels
        // nobody wanted.
        int inside = 0, outside = 0;
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x) {
                const bool want = x >= c.pixels.x && x < c.pixels.x + c.pixels.w && row >= c.pixels.y &&
                                  row < c.pixels.y + c.pixels.h;
                // The frame was cleared to alpha 0, so alpha alone tells drawn from undrawn.
                // pixel() counts y from the bottom, hence the flipped row.
                const bool red = pixel(x, kHeight - 1 - row).a == 255;
                if (want && !red) ++inside;
                if (!want && red) ++outside;
            }
        EXPECT_EQ(inside, 0) << "scale " << c.scale << " missing pixels";
        EXPECT_EQ(outside, 0) << "scale " << c.scale << " stray pixels";
    }
}

TEST_F(RenderRenderer, WhatIsFullyTransparentCostsNoDrawCall) {
    writeSolid("solid.png", 8, 8, Color4(255, 255, 255));
    auto root = Node::create();
    auto dim = ColorLayer::create(Color4(0, 0, 0, 255), kWidth, kHeight);
    dim->setOpacity(0);  // a dim layer at rest
    root->addChild(dim);
    auto faded = Sprite::create("solid.png");
    ASSERT_NE(faded, nullptr);
    faded->setOpacity(0);
    root->addChild(faded);
    render(*root, Color4(10, 20, 30, 255));
    // The frame's clear is not counted as a draw call, though its colour still reaches the pixels.
    EXPECT_EQ(renderer_->drawCallsThisFrame(), 0u);
    EXPECT_TRUE(near(pixel(1, 1), Color4(10, 20, 30, 255)));
    dim->setOpacity(128);
    render(*root, Color4(10, 20, 30, 255));
    // Only the dim layer became visible; the sprite is still at opacity 0, so exactly one call is
    // expected.
    EXPECT_EQ(renderer_->drawCallsThisFrame(), 1u);
}

// The dry pass that tells whether a frame would draw anything new: the same picture gives the
// same signature, and any change a player could see gives another.
TEST_F(RenderRenderer, TheSignatureChangesExactlyWhenThePictureWould) {
    writeSolid("tile.png", 8, 8, Color4(200, 100, 50));
    auto root = Node::create();
    auto pattern = Sprite::create("tile.png");
    ASSERT_NE(pattern, nullptr);
    pattern->setRepeat(true);
    // 32 x 32 units over an 8 x 8 picture repeat it four times each way. The fractional start
    // leaves room to scroll to 0.4 within texel 0, while 1.0 below crosses into the next one.
    pattern->setTextureRect({0.2f, 0, 32, 32});
    root->addChild(pattern);
    auto text = Label::createWithTTF("Satu", "font/po.ttf", 12);
    root->addChild(text);
    // Walks the tree with the same visit that render() uses, but between beginSignature and
    // endSignature and without beginFrame.
    auto signature = [&] {
        renderer_->beginSignature();
        root->visit(*renderer_, Transform::identity(), DrawState{});
        return renderer_->endSignature();
    };
    const uint64_t first = signature();
    EXPECT_EQ(signature(), first);
    // A scroll that stays within the same whole texel draws the same tiles.
    pattern->setTextureRect({0.4f, 0, 32, 32});
    EXPECT_EQ(signature(), first);
    // The changes pile up on one tree, so each is compared with the state its predecessor left,
    // not with the first picture.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"the pattern scrolls a texel", [&] { pattern->setTextureRect({1.0f, 0, 32, 32}); }},
        {"a label shows other text", [&] { text->setString("Dua"); }},
        {"a sprite moves", [&] { pattern->setPositionX(3); }},
        {"a sprite fades", [&] { pattern->setOpacity(100); }},
        {"a layer appears", [&] { root->addChild(ColorLayer::create(Color4(0, 0, 0, 90), 10, 10)); }},
    };
    uint64_t before = signature();
    for (const auto& c : changes) {
        c.apply();
        const uint64_t after = signature();
        EXPECT_NE(after, before) << c.change;
        // An unchanged tree must sign the same again, or the difference found above would prove
        // nothing.
        EXPECT_EQ(signature(), after) << c.change << ", looked at twice";
        before = after;
    }
    // Nothing reached the pixels while signing.
    readBack();
    // The 10 x 10 layer added last would cover this pixel had it been drawn.
    EXPECT_TRUE(near(pixel(1, 1), Color4(0, 0, 0, 0)));
}

TEST_F(RenderRenderer, NestedClipsIntersectAndEmptyClipsDrawNothing) {
    auto layer = ColorLayer::create(Color4(0, 255, 0), kWidth, kHeight);
    // Visits the layer directly instead of through render(), because the clips have to be pushed
    // after beginFrame and before the visit.
    auto drawClipped = [&](std::vector<Rect> clips) {
        renderer_->beginFrame(Color4(0, 0, 0, 0));
        for (const Rect& r : clips) renderer_->pushClip(r);
        layer->visit(*renderer_, Transform::identity(), DrawState{});
        // One pop for each push, so the next call starts without clips.
        for (size_t i = 0; i < clips.size(); ++i) renderer_->popClip();
        readBack();
    };
    auto count = [&] {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += pixel(x, y).a == 255;
        return n;
    };
    drawClipped({Rect(10, 10, 20, 20)});
    EXPECT_EQ(count(), 400);
    // The clip covers pixels 10 to 29: its lower edge is included and its upper edge, 30, is not.
    EXPECT_EQ(pixel(10, 10).a, 255);
    EXPECT_EQ(pixel(9, 10).a, 0);
    EXPECT_EQ(pixel(29, 29).a, 255);
    EXPECT_EQ(pixel(30, 29).a, 0);

    drawClipped({Rect(10, 10, 20, 20), Rect(20, 0, 40, 15)});
    // The overlap runs from x 20 to 30 and y 10 to 15.
    EXPECT_EQ(count(), 10 * 5);
    EXPECT_EQ(pixel(20, 10).a, 255);

    drawClipped({Rect(0, 0, 10, 10), Rect(30, 30, 10, 10)});
    // Clips that don't meet must leave an empty area, not be mistaken for no clip at all.
    EXPECT_EQ(count(), 0);

    // Popping every clip draws everywhere again.
    drawClipped({});
    EXPECT_EQ(count(), kWidth * kHeight);
}

TEST_F(RenderRenderer, RotatedSpriteGoesClockwise) {
    // Here y counts from the top, so red and green form the upper half.
    writePicture("q.png", 32, 32, [](int x, int y) {
        if (y < 16) return x < 16 ? Color4(255, 0, 0) : Color4(0, 255, 0);
        return x < 16 ? Color4(0, 0, 255) : Color4(255, 255, 255);
    });
    struct Case {
        float degrees;
        Color4 topLeft, topRight, bottomLeft, bottomRight;
    };
    const Color4 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const Case cases[] = {
        {0, red, green, blue, white},
        {90, blue, red, white, green},
        {180, white, blue, green, red},
        {-90, green, white, red, blue},
    };
    for (const Case& c : cases) {
        auto s = Sprite::create("q.png");
        ASSERT_NE(s, nullptr);
        s->setPosition(32, 32);
        s->setRotation(c.degrees);
        render(*s);
        // The upright picture spans 16 to 48 both ways, so 24 and 40 sit mid-quadrant, well away
        // from the colour seams. At 90 degrees clockwise the bottom left blue moves to the top
        // left.
        EXPECT_TRUE(near(pixel(24, 40), c.topLeft, 8)) << c.degrees;
        EXPECT_TRUE(near(pixel(40, 40), c.topRight, 8)) << c.degrees;
        EXPECT_TRUE(near(pixel(24, 24), c.bottomLeft, 8)) << c.degrees;
        EXPECT_TRUE(near(pixel(40, 24), c.bottomRight, 8)) << c.degrees;
        EXPECT_EQ(pixel(10, 10).a, 0) << c.degrees;
    }
    // Turned by 45 degrees the picture covers the frame's centre but not its corners' band.
    auto s = Sprite::create("q.png");
    s->setPosition(32, 32);
    s->setRotation(45);
    render(*s);
    EXPECT_EQ(pixel(32, 32).a, 255);
    // About 20 units above the centre, beyond the 16 that the upright picture reaches.
    EXPECT_EQ(pixel(32, 52).a, 255);  // within the diagonal reach of 22.6
    // The turned square holds points whose x and y distances from the centre add up to at most
    // 22.6; here they are 14.5 each, 29 together.
    EXPECT_EQ(pixel(17, 17).a, 0);    // the old corner is now empty
}

}  // namespace
}  // namespace engine::test
