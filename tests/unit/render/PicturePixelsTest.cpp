// A picture read from a file is decoded once and its pixels held once: everything the
// software renderer makes from them (the scaled copy, stretched pieces, visible runs, the
// clearing stamp's alpha) reads the pixels the texture draws from, never the file again.
#include "RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine::test {
namespace {

class RenderPicturePixels : public RenderFixture {
protected:
    // Translucent left half, opaque right half, a gradient across: what a resampled copy of
    // it shows depends on every pixel.
    void writeHalves(const std::string& name, int w, int h) {
        writePicture(name, w, h, [w](int x, int y) {
            return Color4(static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 20), 90,
                          x < w / 2 ? 0 : 255);
        });
    }
};

TEST_F(RenderPicturePixels, PixelsAreTheDecodedFileItself) {
    writePicture("p.png", 3, 2, [](int x, int y) { return Color4(10 * x, 100 + y, 200, x == 0 ? 0 : 128 + y); });
    TexturePtr t = TextureCache::instance().addImage("p.png");
    ASSERT_NE(t, nullptr);
    const uint32_t* px = t->pixels();
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[1], 0x800A64C8u);  // (1, 0): alpha 128, red 10, green 100, blue 200
    EXPECT_EQ(px[3 + 2], 0x811465C8u);  // (2, 1)
    EXPECT_EQ(t->decodedBytes(), 3u * 2u * 4u) << "the pixels are counted once";
    EXPECT_FALSE(t->isOpaque());
    EXPECT_EQ(t->visibleRuns().visibleIn(0, 2), 4u);  // the left column is transparent
}

TEST_F(RenderPicturePixels, CopiesAndStampsMadeFromAPictureDecodeNothingMore) {
    writeHalves("halves.png", 16, 16);
    const size_t before = Texture::filesDecoded();
    auto sprite = Sprite::create("halves.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    Texture& texture = *sprite->getTexture();

    // At the frame's scale of 1.5, the copy resampled once.
    renderer_->setMapping(kWidth, kHeight, 1.5f, {});
    render(*sprite);
    ASSERT_EQ(texture.scaledCopyFactor(), 1.5f);
    const Color4 opaqueSide = pixel(20, 10);
    EXPECT_EQ(opaqueSide.a, 255);
    EXPECT_EQ(pixel(2, 10).a, 0);

    // Shown steadily at another size: a stretched piece, from the same pixels.
    renderer_->setMapping(kWidth, kHeight, 1.0f, {});
    sprite->setScale(3.5f);
    for (int frame = 0; frame < 3; ++frame) render(*sprite);
    EXPECT_EQ(pixel(50, 10).a, 255);

    // The clearing stamp's alpha, and the visible runs.
    ASSERT_EQ(texture.alphaMask().size(), 16u * 16u);
    EXPECT_EQ(texture.alphaMask()[0], 0);
    EXPECT_EQ(texture.alphaMask()[15], 255);
    EXPECT_EQ(texture.visibleRuns().visibleIn(0, 16), 16u * 8u);

    EXPECT_EQ(Texture::filesDecoded() - before, 1u);
}

}  // namespace
}  // namespace engine::test
