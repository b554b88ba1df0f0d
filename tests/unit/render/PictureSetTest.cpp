// The sharper picture sets: which set a frame loads, that a picture measures the same in
// design units from every set while drawing its own finer pixels, and how a picture without a
// usable sharper file falls back to its design-size file.
#include <filesystem>

#include "RenderFixture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DesignFit.h"
#include "engine/physics/PhysicsScene.h"
#include "minigames/MyBodyParser.h"

namespace engine::test {
namespace {

constexpr Color4 kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

struct FrameCase {
    int width, height;
    FitPolicy policy;
    int set;
};

TEST(PictureSet, FollowsTheFramesEnlargement) {
    const FrameCase cases[] = {
        {768, 1280, FitPolicy::FixedWidth, 1},    // the design itself
        {720, 1280, FitPolicy::FixedWidth, 1},    // a little smaller
        {800, 1333, FitPolicy::FixedWidth, 1},    // a few percent larger: not worth four times the memory
        {1080, 2340, FitPolicy::FixedWidth, 2},   // a tall phone, 1.41
        {1536, 2048, FitPolicy::FixedWidth, 2},   // a tablet, 2.0
        {2048, 1536, FitPolicy::FixedHeight, 2},  // the landscape games on it, 2.0
        {1440, 3200, FitPolicy::FixedWidth, 2},   // 1.875
        {2160, 3840, FitPolicy::FixedWidth, 3},   // 2.81
        {4320, 7680, FitPolicy::FixedWidth, 3},   // no set beyond 3x
    };
    for (const FrameCase& c : cases) {
        DesignFit fit;
        const bool portrait = c.policy == FitPolicy::FixedWidth;
        ASSERT_TRUE(fit.setDesign(portrait ? 768 : 1280, portrait ? 1280 : 768, c.policy));
        ASSERT_TRUE(fit.fit(Size(static_cast<float>(c.width), static_cast<float>(c.height))));
        EXPECT_EQ(TextureCache::pictureSetFor(fit.scale()), c.set) << c.width << "x" << c.height;
    }
    EXPECT_EQ(TextureCache::pictureSetFor(0), 1);
}

class RenderPictureSet : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        sharp_ = dir_ / "sets" / "2x";
        FileUtils::instance().setScaledFolder(dir_.string(), 2, sharp_.string());
    }
    void TearDown() override {
        TextureCache::instance().setFrameScale(1);
        FileUtils::instance().clearScaledFolders();
        restoreDefaultSets();
        RenderFixture::TearDown();
    }
    static void restoreDefaultSets() {
        for (int scale : {2, 3})
            FileUtils::instance().setScaledFolder(NURVELO_ASSET_DIR, scale,
                                                  std::string(NURVELO_GENERATED_DIR) + "/" +
                                                      std::to_string(scale) + "x/");
    }
    // The same drawing at design size and at twice it: red left half, blue right half; only
    // the sharp one has a white pixel line down the middle of the red half, finer than a
    // design unit.
    void writeBothSets(const std::string& name) {
        writePicture(name, 8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; });
        writePicture("sets/2x/" + name, 16, 8, [](int x, int) {
            if (x == 3) return kWhite;
            return x < 8 ? kRed : kBlue;
        });
    }
    // Draws at `frameScale` pixels per design unit, loading the set that scale picks.
    void useFrameScale(float frameScale) {
        TextureCache::instance().clear();
        TextureCache::instance().setFrameScale(frameScale);
        renderer_->setMapping(kWidth, kHeight, frameScale, {});
    }
    // The frame pixel at column x, row y from the bottom.
    Color4 at(int x, int y) const { return pixel(x, y); }
    std::filesystem::path sharp_;
};

TEST_F(RenderPictureSet, SharperSetMeasuresTheSameAndDrawsItsOwnPixels) {
    writeBothSets("bar.png");
    useFrameScale(1);
    auto design = Sprite::create("bar.png");
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->getTexture()->pixelScale(), 1);

    useFrameScale(2);
    auto sharp = Sprite::create("bar.png");
    ASSERT_NE(sharp, nullptr);
    EXPECT_EQ(sharp->getTexture()->pixelScale(), 2);
    EXPECT_EQ(sharp->getContentSize(), design->getContentSize());
    EXPECT_EQ(sharp->getContentSize(), Size(8, 4));
    EXPECT_TRUE(Log::warnings().empty());

    // The whole picture covers 16 x 8 frame pixels; its fine line is one frame pixel wide.
    sharp->setAnchorPoint({0, 0});
    render(*sharp);
    EXPECT_TRUE(near(at(2, 3), kRed));
    EXPECT_TRUE(near(at(3, 3), kWhite));
    EXPECT_TRUE(near(at(4, 3), kRed));
    EXPECT_TRUE(near(at(12, 3), kBlue));
    EXPECT_TRUE(near(at(16, 3), Color4(0, 0, 0, 0)));

    // A texture rectangle is in design units: the right half is 4 x 4 units from either set.
    sharp->setTextureRect(Rect(4, 0, 4, 4));
    design->setTextureRect(Rect(4, 0, 4, 4));
    EXPECT_EQ(sharp->getContentSize(), Size(4, 4));
    EXPECT_EQ(sharp->getContentSize(), design->getContentSize());
    render(*sharp);
    EXPECT_TRUE(near(at(0, 0), kBlue));
    EXPECT_TRUE(near(at(7, 7), kBlue));
    EXPECT_TRUE(near(at(8, 0), Color4(0, 0, 0, 0)));
}

// Shown smaller than its set (a 2x picture on a frame of 1.5), a picture is held resampled to
// the frame: a little over half its pixels, read once, measuring and drawing as the full set
// would. Its texture rectangles still count whole texels of the set as read.
TEST_F(RenderPictureSet, APictureShownSmallerThanItsSetIsHeldFittedToTheFrame) {
    writePicture("halves.png", 20, 8, [](int x, int) { return x < 10 ? kRed : kBlue; });
    writePicture("sets/2x/halves.png", 40, 16, [](int x, int) { return x < 20 ? kRed : kBlue; });
    useFrameScale(1.5f);
    const size_t decoded = Texture::filesDecoded();
    auto sprite = Sprite::create("halves.png");
    ASSERT_NE(sprite, nullptr);
    const Texture& texture = *sprite->getTexture();
    EXPECT_EQ(texture.pixelScale(), 2);
    EXPECT_EQ(texture.pixelsWide(), 30);
    EXPECT_EQ(texture.pixelsHigh(), 12);
    EXPECT_EQ(texture.size(), Size(20, 8));
    EXPECT_EQ(texture.decodedBytes(), 30u * 12u * 4u) << "nothing but the fitted pixels is held";

    sprite->setAnchorPoint({0, 0});
    render(*sprite);
    EXPECT_TRUE(near(at(0, 0), kRed));
    EXPECT_TRUE(near(at(13, 11), kRed));
    EXPECT_TRUE(near(at(16, 0), kBlue));
    EXPECT_TRUE(near(at(29, 11), kBlue));
    EXPECT_TRUE(near(at(30, 0), Color4(0, 0, 0, 0)));
    EXPECT_TRUE(near(at(0, 12), Color4(0, 0, 0, 0)));

    sprite->setTextureRect(Rect(10, 0, 10, 8));  // the blue half, 15 x 12 frame pixels
    render(*sprite);
    EXPECT_TRUE(near(at(0, 0), kBlue));
    EXPECT_TRUE(near(at(14, 11), kBlue));
    EXPECT_TRUE(near(at(15, 0), Color4(0, 0, 0, 0)));
    EXPECT_EQ(Texture::filesDecoded() - decoded, 1u);

    // Another frame scale reads it again, fitted to that one.
    useFrameScale(1.25f);
    auto again = Sprite::create("halves.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTexture()->pixelsWide(), 25);
}

TEST_F(RenderPictureSet, NineSliceInsetsAndTilesStayInDesignUnits) {
    // A 12 x 12 frame of black 3-unit corners around a white centre, and the same at 24 x 24.
    auto framed = [](int side, int corner) {
        return [side, corner](int x, int y) {
            const bool edge = x < corner || y < corner || x >= side - corner || y >= side - corner;
            return edge ? kBlack : kWhite;
        };
    };
    writePicture("panel.png", 12, 12, framed(12, 3));
    writePicture("sets/2x/panel.png", 24, 24, framed(24, 6));
    useFrameScale(2);

    auto panel = Scale9Sprite::create("panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTexture()->pixelScale(), 2);
    EXPECT_EQ(panel->getOriginalSize(), Size(12, 12));
    panel->setCapInsets(Rect(3, 3, 6, 6));
    EXPECT_EQ(panel->getCapInsets(), Rect(3, 3, 6, 6));
    panel->setContentSize(Size(30, 20));
    panel->setAnchorPoint({0, 0});
    render(*panel);
    // 30 x 20 units are 60 x 40 pixels with 3-unit (6-pixel) borders on every side.
    EXPECT_TRUE(near(at(5, 20), kBlack));
    EXPECT_TRUE(near(at(6, 20), kWhite));
    EXPECT_TRUE(near(at(53, 20), kWhite));
    EXPECT_TRUE(near(at(54, 20), kBlack));
    EXPECT_TRUE(near(at(30, 33), kWhite));
    EXPECT_TRUE(near(at(30, 34), kBlack));
    EXPECT_TRUE(near(at(30, 40), Color4(0, 0, 0, 0)));

    // Repeat tiles: a texture rectangle of 24 units over the 12-unit picture shows it twice.
    auto tiled = Sprite::create("panel.png");
    ASSERT_NE(tiled, nullptr);
    tiled->setRepeat(true);
    tiled->setTextureRect(Rect(0, 0, 24, 12));
    EXPECT_EQ(tiled->getContentSize(), Size(24, 12));
    tiled->setAnchorPoint({0, 0});
    render(*tiled);
    // 48 x 24 pixels: two copies of 24, each with 6-pixel borders.
    for (int x : {6, 17, 30, 41}) EXPECT_TRUE(near(at(x, 12), kWhite)) << x;
    for (int x : {5, 18, 23, 24, 29, 42, 47}) EXPECT_TRUE(near(at(x, 12), kBlack)) << x;
    EXPECT_TRUE(near(at(48, 12), Color4(0, 0, 0, 0)));
}

TEST_F(RenderPictureSet, PicturesWithoutAUsableSharpFileComeAtDesignSize) {
    writeSolid("only1x.png", 6, 6, kRed);
    writeSolid("wrong.png", 6, 6, kRed);
    writeSolid("sets/2x/wrong.png", 10, 12, kBlue);  // not twice 6 x 6
    writeSolid("broken.png", 6, 6, kRed);
    std::filesystem::create_directories(sharp_);
    {
        std::FILE* f = std::fopen((sharp_ / "broken.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    useFrameScale(2);

    auto plain = Sprite::create("only1x.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture()->pixelScale(), 1);
    EXPECT_EQ(plain->getContentSize(), Size(6, 6));
    EXPECT_TRUE(Log::warnings().empty());  // a missing sharp file is the normal case

    for (const char* name : {"wrong.png", "broken.png"}) {
        auto s = Sprite::create(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->getTexture()->pixelScale(), 1) << name;
        EXPECT_EQ(s->getContentSize(), Size(6, 6)) << name;
        EXPECT_EQ(warningsNaming(name), 1u) << name;
        s->setAnchorPoint({0, 0});
        render(*s);
        EXPECT_TRUE(near(at(6, 6), kRed)) << name;  // drawn from the design-size file, enlarged
    }
    // Neither file at all: the usual missing picture.
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    EXPECT_EQ(warningsNaming("nothing.png"), 1u);
}

TEST_F(RenderPictureSet, ABankOfItsOwnPicturesShadowsTheSharpSetsBehindIt) {
    // The build's tree (here: dir_) has both sets; a bank searched first has its own 1x picture.
    writeBothSets("bermain/bar.png");
    const std::filesystem::path bank = dir_ / "bank";
    writeSolid("bank/bermain/bar.png", 8, 4, kBlue);
    FileUtils::instance().addSearchPath(bank.string(), true);
    useFrameScale(2);
    auto s = Sprite::create("bermain/bar.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture()->pixelScale(), 1);
    s->setAnchorPoint({0, 0});
    render(*s);
    EXPECT_TRUE(near(at(3, 3), kBlue));
    EXPECT_TRUE(Log::warnings().empty());
}

// Each set's picture is kept: a frame that turns passes through another scale for a moment
// (the old design on the turned frame), and coming back reads nothing again.
TEST_F(RenderPictureSet, APictureIsReadOncePerSetAndFrameScaleItIsShownAt) {
    writeBothSets("bar.png");
    auto& cache = TextureCache::instance();
    const size_t decoded = Texture::filesDecoded();
    struct Step {
        float frameScale;
        int set;
        size_t decodedSoFar;
    };
    const Step steps[] = {{1, 1, 1}, {1.5f, 2, 2}, {1, 1, 2}, {1.5f, 2, 2}, {2, 2, 3}, {1.5f, 2, 3}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frameScale);
        cache.setFrameScale(step.frameScale);
        TexturePtr bar = cache.addImage("bar.png");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->pixelScale(), step.set);
        EXPECT_EQ(cache.getTextureForKey("bar.png"), bar);
        EXPECT_EQ(Texture::filesDecoded() - decoded, step.decodedSoFar);
    }
    cache.removeTexture("bar.png");
    EXPECT_EQ(cache.stats().entries, 0u);
}

// The shipped thorn: drawn from the build's 2x set on a tablet, sized and outlined as at
// design size.
TEST_F(RenderPictureSet, AShippedPictureAndItsOutlineKeepTheirDesignSizeInTheSharpSet) {
    FileUtils::instance().clearScaledFolders();
    restoreDefaultSets();
    const std::string name = "birdclimb/duri.png";
    if (!std::filesystem::exists(std::string(NURVELO_GENERATED_DIR) + "/2x/" + name))
        GTEST_SKIP() << "the build renders no sharp picture sets";
    MyBodyParser* parser = MyBodyParser::getInstance();
    ASSERT_TRUE(parser->parseJsonFile("data.json"));

    std::vector<Vec2> outline[2];
    Size size[2];
    for (int i = 0; i < 2; ++i) {
        useFrameScale(i == 0 ? 1.0f : 2.0f);
        auto thorn = Sprite::create(name);
        ASSERT_NE(thorn, nullptr);
        EXPECT_EQ(thorn->getTexture()->pixelScale(), i + 1);
        size[i] = thorn->getContentSize();
        auto body = parser->bodyFromImageFile(thorn.get(), name, PhysicsMaterial{1, 0, 0});
        ASSERT_TRUE(body);
        ASSERT_FALSE(body->getShapes().empty());
        outline[i] = body->getShapes()[0]->getPoints();
    }
    parser->clearCache();
    EXPECT_EQ(size[1], size[0]);
    EXPECT_EQ(outline[1], outline[0]);
    EXPECT_TRUE(Log::warnings().empty());
}

}  // namespace
}  // namespace engine::test
