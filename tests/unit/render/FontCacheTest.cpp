#include <cmath>
#include <fstream>

#include "RenderFixture.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"

namespace engine::test {
namespace {

class RenderFontCache : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        FontCache::instance().resetStats();
    }
    void TearDown() override {
        FontCache::instance().setMaxFaces(FontCache::kMaxFaces);
        RenderFixture::TearDown();
    }
    // The pixels of `text` in a label with an outline, drawn over a cleared frame.
    std::vector<uint32_t> drawn(const std::string& text) {
        auto label = Label::createWithTTF(text, "font/po.ttf", 16);
        label->enableOutline(Color4(255, 0, 0), 2);
        label->setAnchorPoint({0, 0});
        render(*label);
        return pixels_;
    }
};

TEST_F(RenderFontCache, EachOutlineHasItsOwnFaceThatKeepsIt) {
    auto& cache = FontCache::instance();
    TTF_Font* plain = cache.font("font/po.ttf", 20);
    ASSERT_NE(plain, nullptr);
    TTF_Font* ringed = cache.font("font/po.ttf", 20, 3);
    ASSERT_NE(ringed, nullptr);
    EXPECT_NE(plain, ringed);
    // Asking for the outlined face must not change the plain one (its glyphs would be thrown
    // away and drawn with a ring).
    EXPECT_EQ(TTF_GetFontOutline(plain), 0);
    EXPECT_EQ(TTF_GetFontOutline(ringed), 3);
    EXPECT_EQ(cache.font("font/po.ttf", 20, 3), ringed);
    EXPECT_EQ(cache.font("font/po.ttf", 20, 0), plain);
    EXPECT_EQ(cache.font("font/po.ttf", 20, -2), plain);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(RenderFontCache, AMissingOrBrokenFontWarnsOnceAndDrawsInTheFallback) {
    auto& cache = FontCache::instance();
    std::filesystem::create_directories(dir_ / "font");
    std::ofstream(dir_ / "font/broken.ttf") << "not a font at all";
    for (const char* file : {"font/absent.ttf", "font/broken.ttf"}) {
        SCOPED_TRACE(file);
        for (int outline : {0, 2, 0, 4}) {
            TTF_Font* face = cache.font(file, 24, outline);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(TTF_GetFontOutline(face), outline);
            int width = 0;
            EXPECT_EQ(TTF_SizeUTF8(face, "Ya", &width, nullptr), 0);
            EXPECT_GT(width, 0);
        }
        EXPECT_EQ(warningsNaming(file), 1u);
        EXPECT_TRUE(Log::contains(std::string("font ") + file + ": its texts are drawn in " +
                                  cache.fallback()));
    }
    // Without a fallback a broken font draws nothing, and says so once.
    cache.setFallback("");
    EXPECT_EQ(cache.font("font/broken.ttf", 24), nullptr);
    EXPECT_EQ(warningsNaming("font/broken.ttf"), 2u);
}

TEST_F(RenderFontCache, AtMostSoManyFacesStayOpenTheLeastRecentlyUsedGoingFirst) {
    auto& cache = FontCache::instance();
    TTF_Font* kept = cache.font("font/po.ttf", 10);
    ASSERT_NE(kept, nullptr);
    for (int size = 11; size < 11 + static_cast<int>(FontCache::kMaxFaces) + 5; ++size) {
        ASSERT_NE(cache.font("font/po.ttf", size), nullptr);
        EXPECT_EQ(cache.font("font/po.ttf", 10), kept) << "a face in steady use stays open";
    }
    EXPECT_EQ(cache.size(), FontCache::kMaxFaces);
    // A face that went is opened again when asked for, and measures as before.
    TTF_Font* again = cache.font("font/po.ttf", 11);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TTF_FontHeight(again), TTF_FontHeight(cache.font("font/po.ttf", 11)));
    EXPECT_EQ(cache.size(), FontCache::kMaxFaces);
}

// Room for three faces: asking for a fourth closes the one asked for longest ago, one asked
// for again is opened again and measures as before, and a smaller limit closes what is over.
TEST_F(RenderFontCache, WithRoomForThreeTheFaceAskedForLongestAgoCloses) {
    auto& cache = FontCache::instance();
    cache.setMaxFaces(3);
    const int height11 = TTF_FontHeight(cache.font("font/po.ttf", 11));
    TTF_Font* ten = cache.font("font/po.ttf", 10);
    ASSERT_NE(cache.font("font/po.ttf", 12), nullptr);
    EXPECT_EQ(cache.font("font/po.ttf", 10), ten);  // asked again: 11 is the oldest now
    ASSERT_NE(cache.font("font/po.ttf", 13), nullptr);
    EXPECT_EQ(cache.stats().open, 3u);
    EXPECT_EQ(cache.stats().evictions, 1u);
    EXPECT_EQ(cache.stats().opened, 4u);
    EXPECT_EQ(cache.font("font/po.ttf", 10), ten);
    EXPECT_EQ(cache.stats().opened, 4u);
    EXPECT_EQ(TTF_FontHeight(cache.font("font/po.ttf", 11)), height11);  // opened again, in place of 12
    EXPECT_EQ(cache.stats().opened, 5u);
    EXPECT_EQ(cache.stats().evictions, 2u);
    EXPECT_EQ(cache.font("font/po.ttf", 10), ten);
    EXPECT_EQ(cache.stats().peakOpen, 3u);

    cache.setMaxFaces(1);  // two is the least: a run's metrics and its ring are used together
    EXPECT_EQ(cache.maxFaces(), 2u);
    EXPECT_EQ(cache.stats().open, 2u);
    EXPECT_EQ(cache.stats().evictions, 3u);
    size_t lines = 0;
    for (const std::string& line : Log::lines()) lines += line.find("fonts: closed") != std::string::npos;
    EXPECT_EQ(lines, 1u) << "evictions are logged once a while, not each";
}

// Labels ask for their faces each time they lay out or draw, at most two at once: with room
// for only two, a ringed label mixing scripts (its own face and a letter face, each with and
// without the ring) closes and reopens faces as it goes and still draws exactly the same.
TEST_F(RenderFontCache, ALabelDrawsTheSameWhenOnlyTwoFacesMayStayOpen) {
    auto& cache = FontCache::instance();
    const std::string text = "Baca \u0628\u0633\u0645 ok";
    const std::vector<uint32_t> roomy = drawn(text);
    ASSERT_NE(std::count(roomy.begin(), roomy.end(), 0u), static_cast<std::ptrdiff_t>(roomy.size()));
    EXPECT_EQ(cache.stats().evictions, 0u);
    EXPECT_EQ(cache.stats().peakOpen, 4u) << "both faces, with and without the ring";
    cache.clear();
    cache.setMaxFaces(2);
    cache.resetStats();
    EXPECT_EQ(drawn(text), roomy);
    EXPECT_GT(cache.stats().evictions, 0u);
    EXPECT_EQ(cache.stats().peakOpen, 2u);
    EXPECT_TRUE(Log::warnings().empty());
}

// Rasterised runs are kept up to a budget of pixels, the least recently used going first; one
// too large for it is not taken, and clearing the faces forgets them all.
TEST_F(RenderFontCache, KeptRunsStayWithinTheirBudgetTheLeastRecentlyUsedGoingFirst) {
    auto& cache = FontCache::instance();
    // Four of these fill the budget exactly.
    const int side = static_cast<int>(std::sqrt(FontCache::kRunBytes / 16));
    auto surface = [&](int w) { return SDL_CreateRGBSurfaceWithFormat(0, w, side, 32, SDL_PIXELFORMAT_ARGB8888); };
    SDL_Surface* kept[4];
    for (int i = 0; i < 4; ++i) {
        kept[i] = surface(side);
        ASSERT_TRUE(cache.rememberRun("run" + std::to_string(i), kept[i]));
    }
    EXPECT_EQ(cache.runBytes(), FontCache::kRunBytes);
    EXPECT_EQ(cache.knownRun("run0"), kept[0]);  // now the most recent
    ASSERT_TRUE(cache.rememberRun("run4", surface(side)));
    EXPECT_EQ(cache.knownRun("run1"), nullptr);
    for (int i : {0, 2, 3}) EXPECT_EQ(cache.knownRun("run" + std::to_string(i)), kept[i]) << i;
    EXPECT_LE(cache.runBytes(), FontCache::kRunBytes);

    // The same key again replaces the run.
    SDL_Surface* replacement = surface(8);
    ASSERT_TRUE(cache.rememberRun("run2", replacement));
    EXPECT_EQ(cache.knownRun("run2"), replacement);

    SDL_Surface* huge = surface(side + 1);
    EXPECT_FALSE(cache.rememberRun("huge", huge));
    EXPECT_EQ(cache.knownRun("huge"), nullptr);
    SDL_FreeSurface(huge);

    cache.rememberWidth("width", 17);
    ASSERT_NE(cache.knownWidth("width"), nullptr);
    EXPECT_EQ(*cache.knownWidth("width"), 17);
    cache.clear();
    EXPECT_EQ(cache.knownRun("run0"), nullptr);
    EXPECT_EQ(cache.knownWidth("width"), nullptr);
    EXPECT_EQ(cache.runBytes(), 0u);
}

}  // namespace
}  // namespace engine::test
