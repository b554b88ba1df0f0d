// The picture cache's budget: pictures nothing holds go past it, least recently used first.
#include <fstream>

#include "RenderFixture.h"
#include "engine/platform/Window.h"
#include "engine/render/TextureCache.h"

namespace engine::test {
namespace {

class RenderTextureCache : public RenderFixture {
protected:
    void TearDown() override {
        TextureCache::instance().setBudget(TextureCache::kDefaultBudget);
        RenderFixture::TearDown();
    }
};

TEST_F(RenderTextureCache, PastTheBudgetUnheldPicturesGoLeastRecentlyUsedFirst) {
    auto& cache = TextureCache::instance();
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) writeSolid(name, 16, 16, Color4(9, 9, 9));
    const size_t one = 16 * 16 * 4;
    cache.setBudget(2 * one);
    TexturePtr held = cache.addImage("a.png");  // a node shows it
    ASSERT_NE(cache.addImage("b.png"), nullptr);
    ASSERT_NE(cache.addImage("c.png"), nullptr);  // over: b goes, a is held
    EXPECT_NE(cache.getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("c.png"), nullptr);
    EXPECT_LE(cache.bytes(), 2 * one);

    cache.addImage("c.png");  // c is now newer than nothing else unheld
    held.reset();
    cache.addImage("a.png");  // a is the newest
    ASSERT_NE(cache.addImage("d.png"), nullptr);  // over: c is the oldest unheld
    EXPECT_EQ(cache.getTextureForKey("c.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("a.png"), nullptr);

    // What went is read again on the next request, without a warning.
    const size_t decoded = Texture::filesDecoded();
    EXPECT_NE(cache.addImage("b.png"), nullptr);
    EXPECT_EQ(Texture::filesDecoded(), decoded + 1);
    EXPECT_EQ(warningsNaming("b.png"), 0u);
}

TEST_F(RenderTextureCache, PicturesStillShownAreKeptWhateverTheBudget) {
    auto& cache = TextureCache::instance();
    writeSolid("big.png", 32, 32, Color4(1, 2, 3));
    cache.setBudget(0);
    TexturePtr shown = cache.addImage("big.png");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cache.getTextureForKey("big.png"), shown);
    EXPECT_EQ(cache.addImage("big.png"), shown);  // no second decode of what is on screen
    shown.reset();
    cache.setBudget(0);
    EXPECT_EQ(cache.getTextureForKey("big.png"), nullptr);
}

TEST_F(RenderTextureCache, PicturesLargerThanTheRendererHoldsAreRefusedAndLogged) {
    auto& cache = TextureCache::instance();
    const int over = kSoftwareLargestSide + 1;
    writeSolid("wide.png", over, 2, Color4(9, 9, 9));  // decodes small, but cannot be drawn
    writeSolid("tall.png", 2, over, Color4(9, 9, 9));
    // Only the header of a 20000 x 20000 picture: decoding it would take 1.6 GB.
    {
        const unsigned char header[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,
                                        0,    13,  'I',  'H',  'D',  'R',  0,    0,    0x4E, 0x20,
                                        0,    0,   0x4E, 0x20, 8,    6,    0,    0,    0};
        std::ofstream(dir_ / "huge.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(header), sizeof header);
    }
    for (const char* name : {"wide.png", "tall.png", "huge.png"}) {
        SCOPED_TRACE(name);
        const size_t decoded = Texture::filesDecoded();
        EXPECT_EQ(cache.addImage(name), nullptr);
        EXPECT_EQ(Texture::filesDecoded(), decoded);  // refused from the header, before decoding
        EXPECT_EQ(warningsNaming("larger than the renderer can hold"), 1u);
        Log::clear();
    }
    writeSolid("edge.png", kSoftwareLargestSide, 1, Color4(9, 9, 9));
    EXPECT_NE(cache.addImage("edge.png"), nullptr);
    EXPECT_TRUE(Log::warnings().empty());
}

}  // namespace
}  // namespace engine::test
