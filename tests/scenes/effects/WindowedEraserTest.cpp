// The eraser's clearing stamp on the window's own (accelerated) renderer. Only meaningful in
// a window: the end-to-end tests run it under Xvfb; elsewhere it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../unit/effects/Pictures.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

TEST(WindowedEraser, ClearsWhatLiesUnderTheStampOnTheAcceleratedRenderer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // std::getenv gives null for an unset variable, so driver is tested before a std::string is
    // built from it.
    if (!std::getenv("DISPLAY") || !driver || std::string(driver) != "x11") {
        GTEST_SKIP() << "needs a window (the end-to-end tests run this under Xvfb)";
    }
    RuntimeOptions options;
    options.headless = false;
    options.width = 320;
    options.height = 320;
    options.mute = true;
    auto scene = Scene::create();
    // The lambda captures scene by reference, so scene is declared before the harness and outlives
    // it.
    engine::testing::Harness h(options, [&] {
        Director::instance().setDesignResolutionSize(320, 320, FitPolicy::FixedWidth);
        Director::instance().runWithScene(scene);
    });
    ASSERT_TRUE(h.boot());
    ASSERT_FALSE(Director::instance().renderer().isSoftware()) << "the window fell back to the software renderer";

    effects_test::PictureFolder pictures;
    // The eraser is opaque black: painted normally it would leave 0xFF000000 at the centre, which
    // the check below tells apart from cleared.
    pictures.writeSolid("eraser.png", 8, 8, Color4(0, 0, 0, 255));
    auto pad = RenderTarget::create(32, 32);
    ASSERT_TRUE(pad);
    pad->clear(Color4(255, 0, 0, 255));
    auto eraser = Sprite::create("eraser.png");
    ASSERT_TRUE(eraser);
    eraser->setBlendMode(BlendMode::Clear);
    // The 8 by 8 picture lands on the middle of the 32 by 32 pad and reaches about 4 pixels each
    // way, from 12 to 20, so (2, 2) stays outside it.
    pad->stamp(*eraser, {16, 16});
    const Pixels pixels = pad->readPixels();
    ASSERT_EQ(pixels.width, 32);
    EXPECT_EQ(pixels.at(16, 16), 0x00000000u) << std::hex << pixels.at(16, 16);  // cleared, not painted black
    // The value reads as alpha, red, green, blue: full alpha and full red, as the pad was filled.
    EXPECT_EQ(pixels.at(2, 2), 0xFFFF0000u) << std::hex << pixels.at(2, 2);      // untouched around it
}

}  // namespace
