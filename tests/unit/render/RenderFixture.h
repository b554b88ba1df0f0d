#pragma once
// A headless software renderer drawing into a transparent target the tests read back, plus
// pictures written as real PNG files into a private asset folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/Warnings.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace engine::test {

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 64;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Keep the window's own framebuffer in memory too: presenting it through a GL
        // context would load the GL driver for nothing (and that driver leaks per window).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Video stays up for the whole run: quitting it unloads the driver's libraries, which
        // hides their own leftovers from the leak checker's suppressions.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        window_ = SDL_CreateWindow("render-test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        ASSERT_NE(target_, nullptr) << SDL_GetError();
        SDL_SetRenderTarget(sdl_, target_);
        renderer_ = std::make_unique<Renderer>(sdl_, true);
        renderer_->setMapping(kWidth, kHeight, 1.0f, {});
        TextureCache::instance().setRenderer(sdl_);

        savedPaths_ = FileUtils::instance().searchPaths();
        dir_ = std::filesystem::temp_directory_path() /
               ("render-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        FileUtils::instance().addSearchPath(dir_.string(), true);
        FileUtils::instance().resetWarnings();
        Log::clear();
    }

    void TearDown() override {
        TextureCache::instance().clear();
        TextureCache::instance().setRenderer(nullptr);
        FontCache::instance().setFallback(NURVELO_FONT_FALLBACK);  // clears the faces too
        renderer_.reset();
        if (sdl_) Texture::releaseAll(sdl_);
        if (target_) SDL_DestroyTexture(target_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        FileUtils::instance().setSearchPaths(savedPaths_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Writes a PNG asset `name` whose pixel (x, y), y counted from the top, is `at(x, y)`.
    void writePicture(const std::string& name, int w, int h, const std::function<Color4(int, int)>& at) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                const Color4 c = at(x, y);
                row[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
            }
        }
        const std::filesystem::path path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    void writeSolid(const std::string& name, int w, int h, Color4 c) {
        writePicture(name, w, h, [c](int, int) { return c; });
    }

    // Draws `root` over a cleared frame and reads the frame back.
    void render(Node& root, Color4 clear = {0, 0, 0, 0}) {
        renderer_->beginFrame(clear);
        root.visit(*renderer_, Transform::identity(), DrawState{});
        readBack();
    }

    void readBack() {
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        ASSERT_EQ(SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), kWidth * 4), 0)
            << SDL_GetError();
    }

    // The pixel covering design point (x + 0.5, y + 0.5): y counts up from the bottom row.
    Color4 pixel(int x, int y) const {
        const uint32_t p = pixels_.at(static_cast<size_t>(kHeight - 1 - y) * kWidth + x);
        return Color4(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                      static_cast<uint8_t>(p >> 24));
    }

    static size_t warningsNaming(const std::string& name) { return test_support::warningsNaming(name); }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<uint32_t> pixels_;
    std::filesystem::path dir_;
    std::vector<std::string> savedPaths_;
};

// Channel-wise closeness, for pixels that went through blending or filtering.
inline ::testing::AssertionResult near(Color4 actual, Color4 expected, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int{actual.r} << "," << int{actual.g} << "," << int{actual.b} << ","
               << int{actual.a} << ") expected (" << int{expected.r} << "," << int{expected.g} << ","
               << int{expected.b} << "," << int{expected.a} << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
