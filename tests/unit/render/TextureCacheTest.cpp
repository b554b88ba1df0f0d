// The picture cache's budget: pictures nothing holds go past it, least recently used first.
#include <fstream>

#include "RenderFixture.h"
#include "engine/platform/Window.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine::test {
namespace {

class RenderTextureCache : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        TextureCache::instance().resetStats();
    }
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

// A picture shown until a moment ago was in use all along: once let go it outlasts pictures
// asked for after it was loaded but not shown since.
TEST_F(RenderTextureCache, APictureShownUntilLetGoCountsAsRecentlyUsed) {
    auto& cache = TextureCache::instance();
    for (const char* name : {"shown.png", "b.png", "c.png", "d.png"}) writeSolid(name, 16, 16, Color4(9, 9, 9));
    cache.setBudget(3 * 16 * 16 * 4);
    TexturePtr shown = cache.addImage("shown.png");
    ASSERT_NE(cache.addImage("b.png"), nullptr);
    ASSERT_NE(cache.addImage("c.png"), nullptr);
    shown.reset();
    ASSERT_NE(cache.addImage("d.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("shown.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("c.png"), nullptr);
}

// Game pictures: a sprite keeps showing its own while every other picture is pushed out past
// it, and once let go it is read again from its file and draws the same.
TEST_F(RenderTextureCache, ASpriteKeepsItsPictureThroughEvictionsAndItComesBackTheSame) {
    auto& cache = TextureCache::instance();
    auto shown = Sprite::create("birdclimb/gem.png");
    ASSERT_NE(shown, nullptr);
    shown->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    render(*shown);
    const std::vector<uint32_t> before = pixels_;
    ASSERT_NE(std::count(before.begin(), before.end(), 0u), static_cast<std::ptrdiff_t>(before.size()));

    cache.setBudget(0);
    const char* others[] = {"birdclimb/duri.png", "birdclimb/home.png", "birdclimb/play.png", "birdclimb/replay.png"};
    for (const char* other : others) ASSERT_NE(cache.addImage(other), nullptr);
    // Each was let go when the next came; the last stays until something else is loaded.
    const TextureCache::Stats stats = cache.stats();
    EXPECT_EQ(stats.evictions, std::size(others) - 1);
    EXPECT_EQ(stats.entries, 2u);
    EXPECT_EQ(stats.bytes, shown->getTexture()->decodedBytes() + cache.getTextureForKey(others[3])->decodedBytes());
    EXPECT_EQ(cache.getTextureForKey("birdclimb/gem.png"), shown->texturePtr());
    render(*shown);
    EXPECT_EQ(pixels_, before);
    // One line for the lot, not one per picture.
    size_t lines = 0;
    for (const std::string& line : Log::lines()) lines += line.find("pictures: let go of") != std::string::npos;
    EXPECT_EQ(lines, 1u);

    shown.reset();
    cache.setBudget(0);
    EXPECT_EQ(cache.stats().entries, 0u);
    const size_t decoded = Texture::filesDecoded();
    auto again = Sprite::create("birdclimb/gem.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Texture::filesDecoded(), decoded + 1);
    again->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    render(*again);
    EXPECT_EQ(pixels_, before);
    EXPECT_TRUE(Log::warnings().empty());
}

// At a frame scale other than the picture's, the software renderer keeps a resampled copy,
// 2.25 times the picture here. The budget counts it: it pushes out an unheld picture that the
// picture alone would leave. The copy of a picture on screen stays.
TEST_F(RenderTextureCache, ScaledCopiesCountInTheBudgetAndStayWithAShownPicture) {
    auto& cache = TextureCache::instance();
    for (const char* name : {"shown.png", "b.png", "c.png"}) writeSolid(name, 8, 8, Color4(200, 30, 30));
    const size_t one = 8 * 8 * 4, copy = 12 * 12 * 4;
    auto shown = Sprite::create("shown.png");
    ASSERT_NE(shown, nullptr);
    shown->setAnchorPoint({0, 0});
    renderer_->setMapping(kWidth, kHeight, 1.5f, {});
    render(*shown);
    ASSERT_EQ(shown->getTexture()->scaledCopyFactor(), 1.5f);
    EXPECT_EQ(cache.bytes(), one + copy);

    cache.setBudget(3 * one + copy - 1);  // room for the shown picture, its copy and one more
    ASSERT_NE(cache.addImage("b.png"), nullptr);
    ASSERT_NE(cache.addImage("c.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("c.png"), nullptr);
    EXPECT_EQ(cache.stats().evictions, 1u);
    EXPECT_EQ(cache.stats().evictedBytes, one);

    // Over budget with only what is shown: it all stays, copy too, and draws as before.
    const std::vector<uint32_t> before = pixels_;
    cache.setBudget(0);
    EXPECT_EQ(cache.bytes(), one + copy);
    EXPECT_EQ(cache.stats().peakHeldBytes, 2 * one + copy);  // c was held by its caller too
    EXPECT_EQ(cache.stats().peakBytes, 3 * one + copy);
    const size_t decoded = Texture::filesDecoded();
    render(*shown);
    EXPECT_EQ(pixels_, before);
    EXPECT_EQ(Texture::filesDecoded(), decoded) << "the copy was made again";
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
