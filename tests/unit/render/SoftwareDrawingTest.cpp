// The software renderer's own drawing paths: fills, faint copies, turned pictures and smooth
// shapes done on the CPU, pieces kept resampled, and what opaque pictures hide, each against
// what SDL draws or what the shapes cover.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "../effects/Pictures.h"

namespace engine::test {
namespace {

constexpr int kSide = 96;

using Pixels = std::vector<uint32_t>;

// A busy picture: every pixel a different colour, so a misplaced or misblended pixel shows.
Color4 noise(int x, int y, uint8_t alpha) {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    return Color4(static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16), alpha);
}

// Where two frames differ: how many pixels, the first one and the largest channel step.
std::string differences(const Pixels& a, const Pixels& b) {
    size_t count = 0, first = 0;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (count++ == 0) first = i;
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b[i] >> shift) & 0xFF)));
    }
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % kSide) + ", " +
           std::to_string(first / kSide) + "), by up to " + std::to_string(largest);
}

int largestStep(const Pixels& a, const Pixels& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b[i] >> shift) & 0xFF)));
    return largest;
}

double meanDifference(const Pixels& a, const Pixels& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
    return sum / (static_cast<double>(a.size()) * 3);
}

// Two hidden windows drawn by the software renderer straight into their memory (no render
// target): the engine draws into one, plain SDL calls into the other.
class SoftwareDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        for (int k = 0; k < 2; ++k) {
            windows_[k] = SDL_CreateWindow("software-drawing", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN);
            ASSERT_NE(windows_[k], nullptr) << SDL_GetError();
            sdl_[k] = SDL_CreateRenderer(windows_[k], -1, SDL_RENDERER_SOFTWARE);
            ASSERT_NE(sdl_[k], nullptr) << SDL_GetError();
        }
        renderer_ = std::make_unique<Renderer>(sdl_[0], true);
        renderer_->setMapping(kSide, kSide, 1.0f, {});
        TextureCache::instance().setRenderer(sdl_[0]);
        pictures_.emplace();
        writePicture("backdrop.png", kSide, kSide, [](int x, int y) { return noise(x, y, 255); });
    }

    void TearDown() override {
        TextureCache::instance().clear();
        TextureCache::instance().setRenderer(nullptr);
        renderer_.reset();
        for (int k = 0; k < 2; ++k) {
            for (SDL_Texture* t : plainTextures_[k]) SDL_DestroyTexture(t);
            if (sdl_[k]) Texture::releaseAll(sdl_[k]);
            if (sdl_[k]) SDL_DestroyRenderer(sdl_[k]);
            if (windows_[k]) SDL_DestroyWindow(windows_[k]);
        }
        pictures_.reset();
    }

    void writePicture(const std::string& name, int w, int h, const std::function<Color4(int, int)>& at) {
        pictures_->write(name, w, h, at);
    }

    // The same picture as a plain SDL texture of window k, filtered smoothly like the engine's:
    // in the pixel format it was decoded in, or in the one the engine holds pictures in. SDL
    // blends the two with its own roundings (a level or two apart), the first as the CPU does.
    SDL_Texture* plainTexture(int k, const std::string& name, bool asTheEngineHolds = false) {
        SDL_Surface* decoded = IMG_Load(pictures_->path(name).c_str());
        SDL_Surface* held = decoded && asTheEngineHolds ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0)
                                                        : nullptr;
        SDL_Texture* t = decoded ? SDL_CreateTextureFromSurface(sdl_[k], held ? held : decoded) : nullptr;
        if (held) SDL_FreeSurface(held);
        if (decoded) SDL_FreeSurface(decoded);
        if (t) {
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            plainTextures_[k].push_back(t);
        }
        return t;
    }

    // A frame as the director draws one: the dry pass first (which notes what opaque pictures
    // will cover), then the drawing.
    Pixels drawFrame(Node& root, bool dryPassFirst = true) {
        if (dryPassFirst) {
            renderer_->beginSignature();
            root.visit(*renderer_, Transform::identity(), DrawState{});
            renderer_->endSignature();
        }
        renderer_->beginFrame(Color4{0, 0, 0, 255});
        root.visit(*renderer_, Transform::identity(), DrawState{});
        SDL_RenderFlush(sdl_[0]);
        return read(0);
    }

    // The whole output, bars included.
    Pixels read(int k) {
        SDL_RenderSetViewport(sdl_[k], nullptr);
        Pixels out(static_cast<size_t>(kSide) * kSide);
        EXPECT_EQ(SDL_RenderReadPixels(sdl_[k], nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kSide * 4), 0);
        return out;
    }

    // The plain side's frame: the backdrop copied, then `draw`.
    Pixels plainFrame(const std::function<void(SDL_Renderer*)>& draw) {
        SDL_Renderer* sdl = sdl_[1];
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_Texture* backdrop = plainTexture(1, "backdrop.png");
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl, backdrop, nullptr, nullptr);
        draw(sdl);
        SDL_RenderFlush(sdl);
        return read(1);
    }

    std::shared_ptr<Node> withBackdrop() {
        auto root = Node::create();
        auto backdrop = Sprite::create("backdrop.png");
        backdrop->setAnchorPoint({0, 0});
        root->addChild(backdrop);
        return root;
    }

    SDL_Window* windows_[2] = {};
    SDL_Renderer* sdl_[2] = {};
    std::vector<SDL_Texture*> plainTextures_[2];
    std::unique_ptr<Renderer> renderer_;
    std::optional<effects_test::PictureFolder> pictures_;
};

// Translucent fills and faint pictures copied pixel for pixel are drawn on the CPU: byte for
// byte what SDL's software renderer gives, also where they leave the frame.
TEST_F(SoftwareDrawing, CpuFillsAndFaintCopiesGiveTheRenderersOwnBytes) {
    // A pattern mostly transparent, with faint, half and opaque pixels in it.
    writePicture("faint.png", 40, 30, [](int x, int y) {
        const int k = (x * 7 + y * 3) % 23;
        return noise(x, y, static_cast<uint8_t>(k == 0 ? 255 : k == 1 ? 128 : k < 4 ? 9 * k : 0));
    });
    struct Case {
        const char* what;
        Color4 fill;           // a = 0: no fill
        Vec2 fillAt;           // bottom-left, design units
        Vec2 faintAt;          // bottom-left of the faint picture
    };
    const Case cases[] = {
        {"dim inside", Color4(0, 0, 0, 100), {10, 10}, {20, 20}},
        {"coloured dim leaving the frame", Color4(200, 40, 90, 201), {70, -20}, {70, 80}},
        {"nearly clear dim", Color4(255, 255, 255, 1), {0, 0}, {-10, -5}},
    };
    for (const Case& c : cases) {
        auto root = withBackdrop();
        auto faint = Sprite::create("faint.png");
        ASSERT_NE(faint, nullptr);
        faint->setAnchorPoint({0, 0});
        faint->setPosition(c.faintAt);
        root->addChild(faint);
        auto fill = ColorLayer::create(c.fill, 50, 40);
        fill->setPosition(c.fillAt);
        root->addChild(fill);
        const Pixels engine = drawFrame(*root);
        const Pixels plain = plainFrame([&](SDL_Renderer* sdl) {
            const SDL_Rect faintTo{static_cast<int>(c.faintAt.x), kSide - static_cast<int>(c.faintAt.y) - 30, 40, 30};
            SDL_RenderCopy(sdl, plainTexture(1, "faint.png"), nullptr, &faintTo);
            const SDL_Rect fillTo{static_cast<int>(c.fillAt.x), kSide - static_cast<int>(c.fillAt.y) - 40, 50, 40};
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl, c.fill.r, c.fill.g, c.fill.b, c.fill.a);
            SDL_RenderFillRect(sdl, &fillTo);
        });
        EXPECT_TRUE(engine == plain) << c.what << ": " << differences(engine, plain);
    }
}

// A mostly opaque picture (a landscape under a ragged sky line) has its opaque rows copied
// unblended: byte for byte SDL's blended copy. A picture whose edge lies half a pixel left of
// the frame keeps its width and is copied pixel for pixel, not resampled.
TEST_F(SoftwareDrawing, OpaqueBandsAndHalfPixelEdgesCopyPixelForPixel) {
    writePicture("landscape.png", 60, 50, [](int x, int y) {
        return noise(x, y, y < 10 ? static_cast<uint8_t>((x * 37 + y * 11) % 256) : 255);
    });
    auto root = withBackdrop();
    auto landscape = Sprite::create("landscape.png");
    ASSERT_NE(landscape, nullptr);
    EXPECT_EQ(landscape->getTexture()->opaqueRows(), (std::pair<int, int>{10, 50}));
    landscape->setAnchorPoint({0, 0});
    landscape->setPosition(20, 30);
    root->addChild(landscape);
    const Pixels engine = drawFrame(*root);
    const Pixels plain = plainFrame([&](SDL_Renderer* sdl) {
        const SDL_Rect to{20, kSide - 30 - 50, 60, 50};
        SDL_RenderCopy(sdl, plainTexture(1, "landscape.png", true), nullptr, &to);
    });
    EXPECT_TRUE(engine == plain) << differences(engine, plain);

    landscape->setPosition(-0.5f, 30);
    const Pixels shifted = drawFrame(*root);
    const Pixels copied = plainFrame([&](SDL_Renderer* sdl) {
        const SDL_Rect to{0, kSide - 30 - 50, 60, 50};
        SDL_RenderCopy(sdl, plainTexture(1, "landscape.png", true), nullptr, &to);
    });
    EXPECT_TRUE(shifted == copied) << differences(shifted, copied);
}

// The opaque middle of a picture with a translucent rim (a nine-slice's centre) is copied
// unblended, giving the bytes of SDL's blended copy; the rim is still blended.
TEST_F(SoftwareDrawing, AnOpaquePieceOfATranslucentPictureIsCopiedUnblended) {
    writePicture("framed.png", 40, 40, [](int x, int y) {
        const bool rim = x < 8 || y < 8 || x >= 32 || y >= 32;
        return noise(x, y, rim ? static_cast<uint8_t>(60 + x + y) : 255);
    });
    struct Case {
        const char* what;
        Rect part;  // design units, y from the top of the picture
        bool unblended;
    };
    const Case cases[] = {{"the middle", Rect(8, 8, 24, 24), true},
                          {"a strip of the rim with it", Rect(4, 8, 28, 24), false}};
    for (const Case& c : cases) {
        auto root = withBackdrop();
        auto piece = Sprite::create("framed.png");
        ASSERT_NE(piece, nullptr);
        piece->setTextureRect(c.part);
        piece->setAnchorPoint({0, 0});
        piece->setPosition(10, 20);
        root->addChild(piece);
        engine::Renderer::CostProfile profile;
        renderer_->setCostProfile(&profile);
        const Pixels engine = drawFrame(*root);
        renderer_->setCostProfile(nullptr);
        const Pixels plain = plainFrame([&](SDL_Renderer* sdl) {
            const SDL_Rect from{static_cast<int>(c.part.origin.x), static_cast<int>(c.part.origin.y),
                                static_cast<int>(c.part.size.width), static_cast<int>(c.part.size.height)};
            const SDL_Rect to{10, kSide - 20 - from.h, from.w, from.h};
            SDL_RenderCopy(sdl, plainTexture(1, "framed.png", true), &from, &to);
        });
        EXPECT_TRUE(engine == plain) << c.what << ": " << differences(engine, plain);
        EXPECT_EQ(profile.count("copy-band framed.png"), c.unblended ? 1u : 0u) << c.what;
    }
}

// The blended fill's sums, on frames with and without alpha, against SDL's own fill.
TEST_F(SoftwareDrawing, TheCpuFillMatchesTheRenderersFillOnEveryFrameFormat) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, 37, 5, 32, format);
        ASSERT_NE(reference, nullptr);
        std::mt19937 random(7);
        auto* px = static_cast<uint32_t*>(reference->pixels);
        for (int i = 0; i < 37 * 5; ++i) px[i] = static_cast<uint32_t>(random());
        std::vector<uint32_t> ours(px, px + 37 * 5);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(reference);
        ASSERT_NE(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 250, 3, 128, 77);
        const SDL_Rect all{0, 0, 37, 5};
        SDL_RenderFillRect(sdl, &all);
        SDL_RenderFlush(sdl);
        const soft::Frame frame{ours.data(), 37, 37, 5, format == SDL_PIXELFORMAT_ARGB8888, PixelRect{0, 0, 37, 5}};
        soft::fillBlended(frame, PixelRect{0, 0, 37, 5}, 250, 3, 128, 77);
        // A frame without alpha keeps no meaning in its top byte.
        const uint32_t mask = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        for (int i = 0; i < 37 * 5; ++i) EXPECT_EQ(ours[i] & mask, px[i] & mask) << "pixel " << i << " format " << format;
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(reference);
    }
}

// Turned pictures are sampled on the CPU: close to SDL's own turned copy (its edges fall a
// fraction of a pixel apart), tint and opacity included, and nothing drawn outside them.
TEST_F(SoftwareDrawing, TurnedPicturesLookAsTheRendererTurnsThem) {
    writePicture("card.png", 40, 24, [](int x, int y) {
        return Color4(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 10), 200, x < 20 ? 255 : 140);
    });
    struct Case {
        float degrees;
        Color3 tint;
        uint8_t opacity;
    };
    const Case cases[] = {{30, {255, 255, 255}, 255}, {-125, {255, 255, 255}, 255}, {200, {255, 120, 40}, 160}};
    for (const Case& c : cases) {
        auto root = withBackdrop();
        auto card = Sprite::create("card.png");
        ASSERT_NE(card, nullptr);
        card->setPosition(48, 48);
        card->setRotation(c.degrees);
        card->setColor(c.tint);
        card->setOpacity(c.opacity);
        root->addChild(card);
        const Pixels engine = drawFrame(*root);
        const Pixels plain = plainFrame([&](SDL_Renderer* sdl) {
            SDL_Texture* t = plainTexture(1, "card.png");
            SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(t, c.opacity);
            const SDL_FRect to{28, 36, 40, 24};
            SDL_RenderCopyExF(sdl, t, nullptr, &to, c.degrees, nullptr, SDL_FLIP_NONE);
        });
        const Pixels bare = plainFrame([](SDL_Renderer*) {});
        EXPECT_LT(meanDifference(engine, plain), 1.5) << c.degrees;
        // Far from the card (its turned box), the backdrop is untouched.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (std::hypot(x + 0.5 - 48, y + 0.5 - 48) > 25) {
                    ASSERT_EQ(engine[static_cast<size_t>(y) * kSide + x], bare[static_cast<size_t>(y) * kSide + x])
                        << c.degrees << " at " << x << "," << y;
                }
    }
}

// What an opaque picture drawn later covers is skipped, pixels and all: the frame is the same,
// byte for byte, as one drawn without the dry pass that finds the covers.
TEST_F(SoftwareDrawing, SkippingWhatIsCoveredChangesNoPixel) {
    writePicture("faint.png", 96, 96, [](int x, int y) { return noise(x, y, (x + y) % 5 == 0 ? 90 : 0); });
    writePicture("turning.png", 70, 70, [](int x, int y) { return noise(x, y, static_cast<uint8_t>(60 + x)); });
    writePicture("panel.png", 30, 30, [](int x, int y) {
        const bool rim = x < 6 || y < 6 || x >= 24 || y >= 24;
        return noise(x, y, rim ? 120 : 255);  // a nine-slice with an opaque middle
    });
    writePicture("card.png", 50, 44, [](int x, int y) { return noise(x, y, 255); });
    for (bool panelOnTop : {true, false}) {
        auto root = withBackdrop();
        auto faint = Sprite::create("faint.png");
        faint->setAnchorPoint({0, 0});
        root->addChild(faint);
        root->addChild(ColorLayer::create(Color4(0, 0, 0, 110), kSide, kSide));
        auto turning = Sprite::create("turning.png");
        turning->setPosition(40, 52);
        turning->setRotation(33);
        root->addChild(turning);
        auto rays = DrawNode::create();  // smooth shapes reaching under the panel
        rays->setSmooth(true);
        rays->drawTriangle({48, 46}, {-20, 60}, {-20, 20}, Color4F(1.0f, 0.9f, 0.4f, 0.45f));
        rays->drawTriangle({48, 46}, {110, 20}, {90, 110}, Color4F(1.0f, 0.9f, 0.4f, 0.45f));
        rays->drawSolidCircle({50, 40}, 23, 40, Color4F(1.0f, 1.0f, 0.8f, 0.35f));
        root->addChild(rays);
        auto panel = Scale9Sprite::create("panel.png", Rect(6, 6, 18, 18));
        ASSERT_NE(panel, nullptr);
        panel->setContentSize({90, 86});  // its middle is large enough to count as a cover
        panel->setPosition(50, 44);
        root->addChild(panel, panelOnTop ? 1 : -1);
        auto card = Sprite::create("card.png");
        card->setPosition(60, 30);
        root->addChild(card, panelOnTop ? 2 : -2);
        drawFrame(*root);  // the stretched pieces are kept from the second frame on
        drawFrame(*root);
        const Pixels seen = drawFrame(*root);
        const Pixels all = drawFrame(*root, false);
        EXPECT_TRUE(seen == all) << (panelOnTop ? "covers on top: " : "covers underneath: ") << differences(seen, all);
    }
}

// A frame an opaque backdrop covers whole is not cleared first; one it covers only in part is,
// so nothing of the frame before shows through, letterboxed or not.
TEST_F(SoftwareDrawing, AFrameIsClearedUnlessItsBackdropCoversItWhole) {
    writePicture("card.png", 40, 40, [](int x, int y) { return noise(x, y, 255); });
    const auto blackOutside = [](const Pixels& frame, PixelRect keep) {
        size_t wrong = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if ((x < keep.x || x >= keep.x + keep.w || y < keep.y || y >= keep.y + keep.h) &&
                    frame[static_cast<size_t>(y) * kSide + x] != 0xFF000000u)
                    ++wrong;
        return wrong;
    };
    for (bool letterboxed : {false, true}) {
        renderer_->setViewport(letterboxed ? PixelRect{8, 0, 80, kSide} : PixelRect{});
        auto whole = withBackdrop();
        drawFrame(*whole);
        auto part = Node::create();
        auto card = Sprite::create("card.png");
        card->setAnchorPoint({0, 0});
        part->addChild(card);
        const Pixels after = drawFrame(*part);
        const int x0 = letterboxed ? 8 : 0;
        EXPECT_EQ(blackOutside(after, PixelRect{x0, kSide - 40, 40, 40}), 0u) << (letterboxed ? "letterboxed" : "whole");
        if (letterboxed) {
            // The backdrop covers the letterboxed frame whole, but the bars are still painted
            // over what a frame without them left there.
            renderer_->setViewport(PixelRect{});
            drawFrame(*whole);
            renderer_->setViewport(PixelRect{8, 0, 80, kSide});
            const Pixels boxed = drawFrame(*whole);
            EXPECT_EQ(blackOutside(boxed, PixelRect{8, 0, 80, kSide}), 0u);
        }
    }
    renderer_->setViewport(PixelRect{});
}

// A picture shown at one size other than its own is resampled once it stays: the kept piece
// draws what the renderer's own resampling gave (its scaled blend rounds up to two levels
// apart), the same from then on, and a size that changes every frame is drawn as it comes.
TEST_F(SoftwareDrawing, PiecesKeptResampledDrawWhatTheRendererResampled) {
    writePicture("stretch.png", 20, 12, [](int x, int y) { return noise(x, y, static_cast<uint8_t>(100 + x * 7)); });
    auto root = withBackdrop();
    auto sprite = Sprite::create("stretch.png");
    sprite->setPosition(45, 50);
    sprite->setScale(2.35f, 1.5f);
    root->addChild(sprite);
    const Pixels first = drawFrame(*root);
    const Pixels kept = drawFrame(*root);
    EXPECT_LE(largestStep(kept, first), 2) << differences(kept, first);
    EXPECT_LT(meanDifference(kept, first), 0.1);
    for (int frame = 0; frame < 3; ++frame) {
        const Pixels later = drawFrame(*root);
        EXPECT_TRUE(later == kept) << "frame " << frame + 3 << ": " << differences(later, kept);
    }
    auto growing = Sprite::create("stretch.png");
    growing->setPosition(30, 30);
    root->addChild(growing);
    for (int frame = 0; frame < 4; ++frame) {
        growing->setScale(1.1f + 0.37f * static_cast<float>(frame));
        const Pixels now = drawFrame(*root);
        sprite->setVisible(false);
        growing->setVisible(false);
        const Pixels without = drawFrame(*root);
        sprite->setVisible(true);
        growing->setVisible(true);
        EXPECT_NE(now, without);
    }
}

// Solid rectangles drawn as triangles are filled: exactly the pixels a colour layer fills.
TEST_F(SoftwareDrawing, DrawnSolidRectanglesFillWhatAColourLayerFills) {
    for (Color4F colour : {Color4F(0.2f, 0.6f, 0.9f, 1.0f), Color4F(1.0f, 0.3f, 0.1f, 0.5f)}) {
        auto drawn = withBackdrop();
        auto shape = DrawNode::create();
        shape->drawSolidRect({7, 9}, {61, 50}, colour);
        shape->drawSolidRect({70, 70}, {120, 80}, colour);  // leaves the frame
        drawn->addChild(shape);
        const Pixels byTriangles = drawFrame(*drawn);
        auto filled = withBackdrop();
        const auto channel = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
        const Color4 c(channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a));
        auto a = ColorLayer::create(c, 54, 41);
        a->setPosition(7, 9);
        filled->addChild(a);
        auto b = ColorLayer::create(c, 50, 10);
        b->setPosition(70, 70);
        filled->addChild(b);
        const Pixels byLayers = drawFrame(*filled);
        EXPECT_TRUE(byTriangles == byLayers) << "opacity " << colour.a << ": " << differences(byTriangles, byLayers);
    }
}

// Which parts of a picture are opaque, and where its rows are not transparent.
TEST_F(SoftwareDrawing, PicturesKnowTheirOpaquePartsAndVisibleRuns) {
    writePicture("parts.png", 10, 4, [](int x, int y) {
        const uint8_t a = y == 0 ? 0 : x < 2 ? 0 : x < 8 ? 255 : 40;  // top row clear
        return Color4(1, 2, 3, a);
    });
    auto texture = TextureCache::instance().addImage("parts.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isOpaque());
    struct Case {
        PixelRect part;
        bool opaque;
    };
    const Case cases[] = {{{2, 1, 6, 3}, true}, {{2, 0, 6, 3}, false}, {{1, 1, 3, 3}, false},
                          {{7, 1, 2, 1}, false}, {{2, 1, 6, 4}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(texture->opaqueWithin(c.part), c.opaque) << c.part.x << "," << c.part.y << " " << c.part.w << "x" << c.part.h;
    const Texture::VisibleRuns& runs = texture->visibleRuns();
    ASSERT_EQ(runs.rowStart.size(), 5u);
    EXPECT_EQ(runs.rowStart[1] - runs.rowStart[0], 0u);  // nothing to draw in the top row
    ASSERT_EQ(runs.rowStart[2] - runs.rowStart[1], 1u);
    EXPECT_EQ(runs.runs[runs.rowStart[1]], (std::pair<uint16_t, uint16_t>{2, 10}));
    EXPECT_EQ(runs.visibleIn(0, 4), 24u);
    EXPECT_EQ(runs.visibleIn(0, 1), 0u);
    EXPECT_EQ(runs.visibleIn(1, 3), 16u);
}

// Smooth shapes straight into a frame in memory: each pixel must take the share of it the
// triangles cover, measured here by sampling every pixel on a fine grid.
class SmoothShapes : public ::testing::Test {
protected:
    static constexpr int kW = 40, kH = 32;
    static constexpr int kGrid = 64;  // samples per pixel side: the share is right to about 1/64

    Pixels blankFrame(uint32_t colour = 0xFF000000u) const { return Pixels(static_cast<size_t>(kW) * kH, colour); }

    static soft::Frame frameOf(Pixels& pixels, PixelRect clip = {0, 0, kW, kH}) {
        return soft::Frame{pixels.data(), kW, kW, kH, false, clip};
    }

    // The share of pixel (x, y) inside any of the triangles.
    static double sampledShare(const std::vector<Vec2>& corners, int x, int y) {
        const auto inside = [&](double px, double py) {
            for (size_t i = 0; i + 3 <= corners.size(); i += 3) {
                const Vec2 a = corners[i], b = corners[i + 1], c = corners[i + 2];
                const auto side = [&](Vec2 p, Vec2 q) { return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x); };
                const double d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
                if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
            }
            return false;
        };
        int in = 0;
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) in += inside(x + (i + 0.5) / kGrid, y + (j + 0.5) / kGrid);
        return static_cast<double>(in) / (kGrid * kGrid);
    }
};

TEST_F(SmoothShapes, EachPixelTakesTheShareOfItTheShapeCovers) {
    struct Case {
        const char* what;
        std::vector<Vec2> corners;
    };
    const auto fan = [](Vec2 centre, float radius, int pieces, float turn) {
        std::vector<Vec2> out;
        for (int k = 0; k < pieces; ++k) {
            const float a0 = turn + 6.2831853f * static_cast<float>(k) / static_cast<float>(pieces);
            const float a1 = turn + 6.2831853f * static_cast<float>(k + 1) / static_cast<float>(pieces);
            out.insert(out.end(), {centre, centre + Vec2{std::cos(a0), std::sin(a0)} * radius,
                                   centre + Vec2{std::cos(a1), std::sin(a1)} * radius});
        }
        return out;
    };
    const Case cases[] = {
        {"a triangle at odd angles", {{3.3f, 2.7f}, {35.1f, 9.4f}, {12.6f, 29.2f}}},
        {"wound the other way", {{3.3f, 2.7f}, {12.6f, 29.2f}, {35.1f, 9.4f}}},
        {"a sliver thinner than a pixel", {{2.2f, 4.1f}, {37.8f, 6.3f}, {37.8f, 6.9f}}},
        {"nearly flat edges", {{1.0f, 10.2f}, {39.0f, 11.1f}, {20.0f, 21.7f}}},
        {"a polygon in two triangles",
         {{5.5f, 5.25f}, {30.75f, 3.5f}, {33.2f, 25.6f}, {5.5f, 5.25f}, {33.2f, 25.6f}, {8.1f, 27.9f}}},
        {"leaving the frame on every side", {{-12.5f, 16.2f}, {20.3f, -9.7f}, {55.2f, 40.6f}}},
        {"a disc of twenty pieces", fan({19.6f, 15.3f}, 11.7f, 20, 0.2f)},
    };
    for (const Case& c : cases) {
        Pixels pixels = blankFrame(0);
        soft::fillTriangles(frameOf(pixels), c.corners, Color4(255, 255, 255, 255));
        int worst = 0;
        double sum = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int drawn = static_cast<int>(pixels[static_cast<size_t>(y * kW + x)] & 0xFF);
                const int expected = static_cast<int>(std::lround(sampledShare(c.corners, x, y) * 255));
                worst = std::max(worst, std::abs(drawn - expected));
                sum += std::abs(drawn - expected);
                EXPECT_EQ(pixels[static_cast<size_t>(y * kW + x)] >> 24, 0u) << "a frame without alpha keeps it clear";
            }
        }
        EXPECT_LE(worst, 6) << c.what;
        EXPECT_LT(sum / (kW * kH), 0.5) << c.what;
    }
}

// A pixel wholly inside is blended exactly as the renderer's fill blends it, also where
// triangles meet inside the shape (a fan's spokes, a square's diagonal) or overlap: no seam.
TEST_F(SmoothShapes, InsideThereIsNoSeamAndTheFillsOwnBlend) {
    Pixels backdrop = blankFrame();
    for (size_t i = 0; i < backdrop.size(); ++i) {
        const Color4 c = noise(static_cast<int>(i) % kW, static_cast<int>(i) / kW, 255);
        backdrop[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    const Color4 colour(250, 200, 40, 140);
    // A square on whole pixels, as two triangles, as four around its middle, and overlapping.
    const Vec2 a{6, 5}, b{30, 5}, c{30, 27}, d{6, 27}, m{17.3f, 15.9f};
    const std::vector<std::vector<Vec2>> squares = {
        {a, b, c, a, c, d},
        {m, a, b, m, b, c, m, c, d, m, d, a},
        {a, b, c, a, c, d, a, b, d},
    };
    Pixels filled = backdrop;
    soft::fillBlended(frameOf(filled), PixelRect{6, 5, 24, 22}, colour.r, colour.g, colour.b, colour.a);
    for (const auto& corners : squares) {
        Pixels drawn = backdrop;
        soft::fillTriangles(frameOf(drawn), corners, colour);
        EXPECT_TRUE(drawn == filled) << corners.size() / 3 << " triangles: " << differences(drawn, filled);
    }
}

// What is hidden (to be covered later) is left alone, and everything else drawn as if nothing
// were hidden: edges lying in a hidden part still count for what lies right of it. The clip
// bounds what is drawn the same way.
TEST_F(SmoothShapes, HiddenPartsAndTheClipAreLeftAloneAndTheRestIsUnchanged) {
    std::vector<Vec2> wedges;
    for (int k = 0; k < 7; ++k) {
        const float a0 = 0.9f * static_cast<float>(k), a1 = a0 + 0.45f;
        const Vec2 centre{21.3f, 15.8f};
        wedges.insert(wedges.end(),
                      {centre, centre + Vec2{std::cos(a0), std::sin(a0)} * 26.0f, centre + Vec2{std::cos(a1), std::sin(a1)} * 26.0f});
    }
    const Color4 colour(90, 220, 255, 200);
    Pixels whole = blankFrame(0xFF102030u);
    soft::fillTriangles(frameOf(whole), wedges, colour);
    struct Case {
        const char* what;
        soft::Hidden hidden;
        PixelRect clip;
    };
    const PixelRect all{0, 0, kW, kH};
    const Case cases[] = {
        {"the middle hidden", {{12, 8, 17, 15}}, all},
        {"two hidden parts overlapping, one past the right side", {{3, 2, 20, 9}, {15, 6, 40, 12}}, all},
        {"a hidden column the width of a pixel", {{21, 0, 1, kH}}, all},
        {"clipped", {}, {5, 4, 27, 21}},
        {"clipped with a part hidden", {{0, 10, 18, 6}}, {9, 0, 31, 30}},
    };
    for (const Case& c : cases) {
        Pixels drawn = blankFrame(0xFF102030u);
        soft::fillTriangles(frameOf(drawn, c.clip), wedges, colour, c.hidden);
        size_t wrong = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                bool left = x < c.clip.x || y < c.clip.y || x >= c.clip.x + c.clip.w || y >= c.clip.y + c.clip.h;
                for (const PixelRect& h : c.hidden) left = left || (x >= h.x && x < h.x + h.w && y >= h.y && y < h.y + h.h);
                const size_t i = static_cast<size_t>(y * kW + x);
                wrong += drawn[i] != (left ? 0xFF102030u : whole[i]);
            }
        }
        EXPECT_EQ(wrong, 0u) << c.what;
    }
}

}  // namespace
}  // namespace engine::test
