/*
 * Draws small generated pictures through sprites and compares what lands in the frame with colours
 * worked out beforehand. A typical test writes a picture, creates a sprite by its file name, moves
 * it to the frame's corner, renders and then samples pixels. Two vertical directions meet here:
 * picture rows count down from the top, frame pixels count up from the bottom, so picture row 0 of
 * a 16-high sprite appears at frame y 15. Textures are shared through a cache that outlives a
 * single sprite, which matters where one test draws the same file twice.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "RenderFixture.h"

namespace engine::test {
namespace {

constexpr Color4 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
constexpr Color4 kClear{0, 0, 0, 0};

class RenderSprite : public RenderFixture {
protected:
    // 16 x 16: top-left red, top-right green, bottom-left blue, bottom-right white.
    void writeQuadrants(const std::string& name) {
        // y counts from the top of the picture, so y < 8 is the upper half.
        writePicture(name, 16, 16, [](int x, int y) {
            if (y < 8) return x < 8 ? kRed : kGreen;
            return x < 8 ? kBlue : kWhite;
        });
    }
    // Places a sprite with its bottom-left corner on the frame's bottom-left pixel.
    static void atOrigin(Sprite& s) {
        // The default anchor is the middle. Without this line a 16 x 16 sprite at (0, 0) would
        // have only its upper right quarter inside the frame.
        s.setAnchorPoint({0, 0});
        s.setPosition(0, 0);
    }
};

TEST_F(RenderSprite, ContentSizeFollowsPictureAndTextureRect) {
    writeQuadrants("q.png");
    auto s = Sprite::create("q.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getFileName(), "q.png");

    // A new rect also resizes the sprite, replacing the 16 x 16 taken from the picture.
    s->setTextureRect(Rect(2, 3, 5, 7));
    EXPECT_EQ(s->getContentSize(), Size(5, 7));

    auto part = Sprite::create("q.png", Rect(8, 0, 8, 4));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(8, 4));
    EXPECT_EQ(part->getTextureRect(), Rect(8, 0, 8, 4));
}

TEST_F(RenderSprite, MissingPictureGivesNullAndOneWarning) {
    EXPECT_EQ(Sprite::create("nowhere/ghost.png"), nullptr);
    // The repeat and the rect overload must fail as well, yet all three requests together may log
    // only one warning.
    EXPECT_EQ(Sprite::create("nowhere/ghost.png"), nullptr);
    EXPECT_EQ(Sprite::create("nowhere/ghost.png", Rect(0, 0, 4, 4)), nullptr);
    EXPECT_EQ(warningsNaming("nowhere/ghost.png"), 1u);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(RenderSprite, SetTextureSwapsPictureAndKeepsOldOneWhenMissing) {
    writeSolid("small.png", 4, 6, kRed);
    writeSolid("big.png", 10, 12, kGreen);
    auto s = Sprite::create("small.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->setTexture("big.png"));
    EXPECT_EQ(s->getFileName(), "big.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 12));

    // A failed swap reports false and must leave name, picture size and sprite as the last good
    // call set them.
    EXPECT_FALSE(s->setTexture("gone.png"));
    EXPECT_EQ(s->getFileName(), "big.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 12));
    EXPECT_EQ(warningsNaming("gone.png"), 1u);
}

TEST_F(RenderSprite, TextureRectSelectsPixelsTopLeftOrigin) {
    writeQuadrants("q.png");
    auto s = Sprite::create("q.png", Rect(0, 0, 8, 8));  // the red quadrant
    ASSERT_NE(s, nullptr);
    atOrigin(*s);
    render(*s);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_TRUE(near(pixel(x, y), kRed)) << x << "," << y;
    // One pixel past the right edge and one past the top must stay empty, so nothing of the
    // neighbouring quadrants leaks in.
    EXPECT_TRUE(near(pixel(8, 0), kClear));
    EXPECT_TRUE(near(pixel(0, 8), kClear));
}

TEST_F(RenderSprite, FlipsMirrorThePicture) {
    writeQuadrants("q.png");
    struct Case {
        bool flipX, flipY;
        Color4 bottomLeft, topRight;
    };
    // The expected colours follow from the quadrants: with only flipX the bottom right white moves
    // to the bottom left, and the top left red moves to the top right.
    const Case cases[] = {
        {false, false, kBlue, kGreen},
        {true, false, kWhite, kRed},
        {false, true, kRed, kWhite},
        {true, true, kGreen, kBlue},
    };
    for (const Case& c : cases) {
        auto s = Sprite::create("q.png");
        ASSERT_NE(s, nullptr);
        atOrigin(*s);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        render(*s);
        // Both samples lie well inside an 8 x 8 quadrant, away from the colour borders.
        EXPECT_TRUE(near(pixel(2, 2), c.bottomLeft)) << c.flipX << c.flipY;
        EXPECT_TRUE(near(pixel(13, 13), c.topRight)) << c.flipX << c.flipY;
    }
}

TEST_F(RenderSprite, RepeatTilesTheRectModuloThePicture) {
    // Every pixel of a 4 x 3 picture is different.
    auto colourAt = [](int x, int y) {
        // Red runs from 40 to 220 and green from 50 to 210, so nothing overflows a byte, and
        // neighbouring texels differ by at least 60 in one channel.
        return Color4(static_cast<uint8_t>(40 + 60 * x), static_cast<uint8_t>(50 + 80 * y), 200);
    };
    writePicture("tile.png", 4, 3, colourAt);
    struct Case {
        Rect rect;
    };
    const Case cases[] = {
        {Rect(0, 0, 12, 9)},     // whole tiles
        {Rect(1, 2, 13, 7)},     // starts inside a tile, ends mid-tile
        {Rect(-3, -5, 10, 10)},  // negative offsets wrap too
        {Rect(6, 4, 5, 5)},      // wholly outside the picture
        {Rect(1.4f, 2.6f, 12, 9)},  // a scrolling offset snaps to whole texels, drawn exactly
        {Rect(-2.5f, 0.49f, 7, 5)},
    };
    for (const Case& c : cases) {
        auto s = Sprite::create("tile.png");
        ASSERT_NE(s, nullptr);
        s->setRepeat(true);
        // With filtering off a pixel shows one texel, not a blend that would match no single
        // expected colour.
        s->setLinearFilter(false);
        s->setTextureRect(c.rect);
        atOrigin(*s);
        render(*s);
        const int w = static_cast<int>(c.rect.size.width), h = static_cast<int>(c.rect.size.height);
        EXPECT_EQ(s->getContentSize(), c.rect.size);
        for (int row = 0; row < h; ++row) {  // row counted from the top of the sprite
            for (int col = 0; col < w; ++col) {
                // The remainder of a negative number is negative in C++, hence the added 4 and
                // second modulo: origin -3 at column 0 gives -3, then 1. lround rounds halves away
                // from zero, so -2.5 starts at -3 and also lands on texel 1.
                const int u = ((static_cast<int>(std::lround(c.rect.origin.x)) + col) % 4 + 4) % 4;
                const int v = ((static_cast<int>(std::lround(c.rect.origin.y)) + row) % 3 + 3) % 3;
                // row counts down and pixel() counts up: with h = 9, row 0 is read at y 8.
                ASSERT_TRUE(near(pixel(col, h - 1 - row), colourAt(u, v)))
                    << "rect origin " << c.rect.origin.x << "," << c.rect.origin.y << " at " << col << "," << row;
            }
        }
        // Tiling must stop at the rect's width.
        EXPECT_TRUE(near(pixel(w, 0), kClear));
    }
}

// At a frame scale other than 1 the software renderer copies a picture resampled once at
// that scale; the pixels are those the scaled copy gave, and a sprite at any other scale (one
// growing in) still draws scaled.
TEST_F(RenderSprite, PicturesAtTheFrameScaleAreResampledOnceAndLookTheSame) {
    auto colourAt = [](int x, int y) {
        return Color4(static_cast<uint8_t>(20 * x), static_cast<uint8_t>(255 - 20 * y), 90, 255);
    };
    writePicture("ramp.png", 12, 12, colourAt);
    // Each call builds its own renderer on the shared SDL renderer, software or not, and returns
    // the frame together with the factor of the texture's scaled copy, 0 when there is none.
    auto draw = [&](bool software, float spriteScale) {
        Renderer renderer(sdl_, software);
        renderer.setMapping(kWidth, kHeight, 1.5f, {});
        auto s = Sprite::create("ramp.png");
        EXPECT_NE(s, nullptr);
        atOrigin(*s);
        s->setPosition(2, 3);
        s->setScale(spriteScale);
        renderer.beginFrame(kClear);
        s->visit(renderer, Transform::identity(), DrawState{});
        readBack();
        return std::make_pair(pixels_, s->getTexture()->scaledCopyFactor());
    };
    const auto [scaledOnce, factor] = draw(true, 1.0f);
    EXPECT_FLOAT_EQ(factor, 1.5f);
    // Drops the texture that carries the 1.5 copy, so the next draw loads the file afresh and its
    // factor can be expected to be 0.
    TextureCache::instance().clear();
    const auto [scaledEachFrame, none] = draw(false, 1.0f);
    EXPECT_EQ(none, 0.0f);
    ASSERT_EQ(scaledOnce.size(), scaledEachFrame.size());
    int worst = 0;
    // Compares the four 8-bit channels of each pixel separately. The casts to int come before the
    // subtraction, which would otherwise wrap around in unsigned arithmetic.
    for (size_t i = 0; i < scaledOnce.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            worst = std::max(worst, std::abs(static_cast<int>((scaledOnce[i] >> shift) & 255) -
                                             static_cast<int>((scaledEachFrame[i] >> shift) & 255)));
    EXPECT_LE(worst, 2) << "the resampled copy drifts from the scaled one";
    TextureCache::instance().clear();
    // The sprite's 0.8 times the frame's 1.5 gives 1.2, which is not the frame scale, so no copy
    // may be kept.
    const auto [growing, notCached] = draw(true, 0.8f);
    EXPECT_EQ(notCached, 0.0f);
}

TEST_F(RenderSprite, TintAndCascadedOpacityReachThePixels) {
    writeSolid("white.png", 8, 8, kWhite);
    struct Case {
        const char* what;
        bool cascade;
        uint8_t parentOpacity, ownOpacity;
        Color3 tint;
        Color4 expected;  // over opaque black
    };
    // Opacities multiply as fractions of 255: 128 under a cascading 128 gives 128 * 128 / 255,
    // about 64. Without cascading the parent's 64 is ignored and white stays 255.
    const Case cases[] = {
        {"tint only", false, 255, 255, {255, 0, 0}, {255, 0, 0, 255}},
        {"own opacity", false, 255, 128, {255, 255, 255}, {128, 128, 128, 255}},
        {"parent not cascading", false, 64, 255, {255, 255, 255}, {255, 255, 255, 255}},
        {"parent cascading", true, 128, 255, {0, 255, 0}, {0, 128, 0, 255}},
        {"both multiply", true, 128, 128, {255, 255, 255}, {64, 64, 64, 255}},
    };
    for (const Case& c : cases) {
        auto parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        parent->setCascadeOpacityEnabled(c.cascade);
        auto s = Sprite::create("white.png");
        ASSERT_NE(s, nullptr);
        atOrigin(*s);
        s->setOpacity(c.ownOpacity);
        s->setColor(c.tint);
        parent->addChild(s);
        // Over opaque black, opacity shows up directly as a darker colour while the frame's alpha
        // stays 255.
        render(*parent, Color4(0, 0, 0, 255));
        EXPECT_TRUE(near(pixel(4, 4), c.expected, 3)) << c.what;
    }
}

TEST_F(RenderSprite, AdditiveAddsAndClearErasesOnTheSoftwareRenderer) {
    writeSolid("dim.png", 8, 8, Color4(100, 50, 0, 255));
    // The left half is opaque and the right half fully transparent, so one stamp tests both
    // outcomes.
    writePicture("stamp.png", 8, 8, [](int x, int) { return x < 4 ? Color4(0, 0, 0, 255) : Color4(0, 0, 0, 0); });

    auto root = Node::create();
    auto base = Sprite::create("dim.png");
    auto glow = Sprite::create("dim.png");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(glow, nullptr);
    atOrigin(*base);
    atOrigin(*glow);
    glow->setBlendMode(BlendMode::Additive);
    root->addChild(base);
    root->addChild(glow);
    render(*root);
    // 100 + 100 and 50 + 50 stay below 255, so the sum is seen without clamping.
    EXPECT_TRUE(near(pixel(4, 4), Color4(200, 100, 0, 255), 3));

    // An opaque stamp clears what lies under it; its transparent half leaves the picture.
    auto erase = Sprite::create("stamp.png");
    ASSERT_NE(erase, nullptr);
    atOrigin(*erase);
    erase->setBlendMode(BlendMode::Clear);
    auto scene = Node::create();
    auto under = Sprite::create("dim.png");
    atOrigin(*under);
    scene->addChild(under);
    // Added after the picture so that it draws over it; the other way round there would be nothing
    // to erase yet.
    scene->addChild(erase);
    render(*scene);
    EXPECT_EQ(pixel(1, 4).a, 0);
    EXPECT_TRUE(near(pixel(6, 4), Color4(100, 50, 0, 255), 1));
    EXPECT_EQ(Log::warningCount(), 0u) << (Log::warnings().empty() ? "" : Log::warnings().front());
}

TEST_F(RenderSprite, NoPictureDrawsNothing) {
    auto s = Sprite::create();
    // A size set by hand shows that the missing picture, not an empty area, is why nothing is
    // drawn.
    s->setContentSize({10, 10});
    atOrigin(*s);
    render(*s);
    EXPECT_TRUE(near(pixel(5, 5), kClear, 0));
    // The untouched pixel alone would also pass if something transparent were drawn; the count
    // rules that out.
    EXPECT_EQ(renderer_->drawCallsThisFrame(), 0u);
}

}  // namespace
}  // namespace engine::test
