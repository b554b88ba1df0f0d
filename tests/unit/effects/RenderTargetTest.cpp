// The render target on the headless (software) renderer: clearing, stamps with tint and
// scale, the clearing stamp of the eraser, saving and showing the picture.
#include <filesystem>

#include "EffectsFixture.h"
#include "Pictures.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"

namespace effects_test {
namespace {

using namespace engine;

class RenderTargetTest : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        pictures_ = std::make_unique<PictureFolder>();
        pictures_->writeSolid("pen.png", 8, 8, Color4(255, 255, 255, 255));
        // An eraser with a hard core (rows and columns 2..5) and a half-transparent rim.
        pictures_->write("ring.png", 8, 8, [](int x, int y) {
            const bool core = x >= 2 && x < 6 && y >= 2 && y < 6;
            return Color4(0, 0, 0, core ? 255 : 128);
        });
    }
    void TearDown() override {
        pictures_.reset();
        EffectsFixture::TearDown();
    }
    std::unique_ptr<PictureFolder> pictures_;
};

TEST_F(RenderTargetTest, ClearReplacesEveryPixelWithTheColour) {
    auto pad = RenderTarget::create(16, 12);
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->getContentSize(), Size(16, 12));
    // A new picture is transparent.
    for (uint32_t p : pad->readPixels().argb) ASSERT_EQ(p, 0u);
    pad->clear(1, 0, 0, 0.5f);
    for (uint32_t p : pad->readPixels().argb) ASSERT_EQ(p, 0x80FF0000u);
    // Clearing to transparent replaces, it does not blend over.
    pad->clear(0, 0, 0, 0);
    for (uint32_t p : pad->readPixels().argb) ASSERT_EQ(p, 0u);
}

TEST_F(RenderTargetTest, StampsLandAtTheirPointWithTintAndScale) {
    struct Case {
        Vec2 at;
        float scale;
        Color3 tint;
        SDL_Rect covered;  // x, y (up from the bottom), w, h
    };
    const Case cases[] = {
        {{10, 20}, 2, {255, 0, 0}, {2, 12, 16, 16}},
        {{4, 4}, 1, {0, 0, 255}, {0, 0, 8, 8}},
        {{60, 30}, 0.5f, {255, 127, 0}, {58, 28, 4, 4}},
        {{64, 64}, 1, {0, 255, 0}, {60, 60, 4, 4}},  // partly outside: clipped
    };
    auto pen = Sprite::create("pen.png");
    ASSERT_TRUE(pen);
    for (const Case& c : cases) {
        auto pad = RenderTarget::create(64, 64);
        pen->setScale(c.scale);
        pen->setColor(c.tint);
        pad->stamp(*pen, c.at);
        const Pixels px = pad->readPixels();
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool in = x >= c.covered.x && x < c.covered.x + c.covered.w &&
                                y >= c.covered.y && y < c.covered.y + c.covered.h;
                const Color4 want = in ? Color4(c.tint, 255) : Color4(0, 0, 0, 0);
                wrong += !near(pixelUp(px, x, y), want, 1);
            }
        EXPECT_EQ(wrong, 0) << "stamp at " << c.at.x << "," << c.at.y << " scale " << c.scale;
    }
}

TEST_F(RenderTargetTest, TheClearingStampLeavesNoColourUnderIt) {
    struct Case {
        Vec2 at;
        float scale;
        uint8_t opacity;
    };
    const Case cases[] = {
        {{20, 20}, 1, 255}, {{40, 30}, 2, 255}, {{10.25f, 50.25f}, 0.5f, 255}, {{32, 32}, 3, 128}};
    auto pen = Sprite::create("pen.png");
    auto eraser = Sprite::create("ring.png");
    ASSERT_TRUE(pen && eraser);
    eraser->setBlendMode(BlendMode::Clear);
    for (const Case& c : cases) {
        auto pad = RenderTarget::create(64, 64);
        // A green sheet of pen strokes, then one eraser stamp.
        pen->setColor({0, 255, 0});
        pen->setScale(8);
        pad->stamp(*pen, {32, 32});
        eraser->setScale(c.scale);
        eraser->setOpacity(c.opacity);
        pad->stamp(*eraser, c.at);
        const Pixels px = pad->readPixels();
        int wrong = 0, cleared = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Which texel of the eraser covers this pixel's centre, if any.
                const float u = (x + 0.5f - c.at.x) / c.scale + 4,
                            v = 4 - (y + 0.5f - c.at.y) / c.scale;
                float keep = 1;
                if (u >= 0 && u < 8 && v >= 0 && v < 8) {
                    const bool core = u >= 2 && u < 6 && v >= 2 && v < 6;
                    keep = 1 - (core ? 1.0f : 128 / 255.0f) * (c.opacity / 255.0f);
                }
                const auto g = static_cast<uint8_t>(std::lround(255 * keep));
                const Color4 want(0, g, 0, g);
                const Color4 got = pixelUp(px, x, y);
                // Where the eraser is opaque nothing at all may stay behind.
                if (keep == 0) {
                    ++cleared;
                    wrong += got != Color4(0, 0, 0, 0);
                } else {
                    wrong += !near(got, want, 1);
                }
            }
        EXPECT_EQ(wrong, 0) << "eraser at " << c.at.x << "," << c.at.y << " scale " << c.scale;
        if (c.opacity == 255) {
            EXPECT_GT(cleared, 0);
        }
    }
}

TEST_F(RenderTargetTest, ShownInTheSceneTheClearedPartShowsWhatIsBehind) {
    scene_->addChild(ColorLayer::create(Color4(0, 0, 255, 255), 768, 1280), -1);
    auto pad = RenderTarget::create(100, 100);
    ASSERT_TRUE(pad);
    pad->setPosition(200, 300);  // centre: covers x 150..250, y 250..350
    scene_->addChild(pad);
    ASSERT_NE(pad->getSprite(), nullptr);
    pad->clear(1, 1, 1, 1);
    auto eraser = Sprite::create("ring.png");
    eraser->setBlendMode(BlendMode::Clear);
    eraser->setScale(4);  // core: 16 x 16 around the stamp point
    pad->stamp(*eraser, {30, 70});

    const std::string shot = pictures_->path("shot.png");
    ASSERT_TRUE(harness_->shot(shot));
    const Pixels screen = loadPng(shot);
    ASSERT_EQ(screen.width, 768);
    EXPECT_TRUE(near(pixelUp(screen, 230, 270), Color4(255, 255, 255, 255)));  // the sheet
    EXPECT_TRUE(
        near(pixelUp(screen, 180, 320), Color4(0, 0, 255, 255)));  // erased: the blue behind
    EXPECT_TRUE(near(pixelUp(screen, 100, 300), Color4(0, 0, 255, 255)));  // beside the pad
}

TEST_F(RenderTargetTest, SavesThePictureWithItsAlpha) {
    auto pad = RenderTarget::create(32, 16);
    auto pen = Sprite::create("pen.png");
    pen->setColor({255, 0, 0});
    pad->stamp(*pen, {4, 12});  // top-left corner of the picture
    pen->setColor({0, 0, 255});
    pen->setOpacity(128);
    pad->stamp(*pen, {28, 4});  // bottom-right, half transparent

    const std::string file = pictures_->path("picture.png");
    ASSERT_TRUE(pad->saveToFile(file));
    const Pixels saved = loadPng(file);
    const Pixels shown = pad->readPixels();
    ASSERT_EQ(saved.width, 32);
    ASSERT_EQ(saved.height, 16);
    EXPECT_EQ(saved.argb, shown.argb);
    EXPECT_EQ(unpack(saved.at(0, 0)), Color4(255, 0, 0, 255));  // PNG rows run from the top
    EXPECT_TRUE(near(unpack(saved.at(31, 15)), Color4(0, 0, 128, 128)));
    EXPECT_EQ(unpack(saved.at(16, 8)).a, 0);

    // A relative name lands in the writable folder.
    ASSERT_TRUE(pad->saveToFile("rt-saved.png"));
    const std::string inWritable = FileUtils::instance().getWritablePath() + "rt-saved.png";
    EXPECT_TRUE(std::filesystem::exists(inWritable));
    std::filesystem::remove(inWritable);
}

TEST_F(RenderTargetTest, BadSizesAndPathsAreLoggedNotFatal) {
    EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
    EXPECT_EQ(RenderTarget::create(10, -1), nullptr);
    EXPECT_TRUE(Log::contains("render target: size 0 x 10 is empty"));
    auto pad = RenderTarget::create(8, 8);
    EXPECT_FALSE(pad->saveToFile("/nonexistent-folder/x/picture.png"));
    EXPECT_TRUE(Log::contains("cannot save /nonexistent-folder/x/picture.png"));
    // An end() without begin() is only a warning.
    pad->end();
    EXPECT_TRUE(Log::contains("end() without begin()"));
}

}  // namespace
}  // namespace effects_test
