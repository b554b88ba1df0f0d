// The pictures a screen has decoded ahead, while the screen before it leaves, are ones its build
// asks for: a name it no longer shows would be decoded in vain (or warn, gone from the assets).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenRegistry.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "tests/scenes/GameHarness.h"

namespace {

TEST(ReadAhead, EveryPictureAScreenDecodesAheadIsOneItsBuildShows) {
    size_t screens = 0;
    for (const screen::ScreenEntry& entry : screen::registeredScreens()) {
        if (!entry.pictures) continue;
        SCOPED_TRACE(entry.name);
        ++screens;
        GameHarness game(headlessOptions(), entry.name);
        auto& h = game.harness;
        ASSERT_TRUE(h.boot());
        h.wait(1);
        ASSERT_EQ(h.sceneClass(), entry.name);

        // Built again from nothing cached, as on first entry, with its pictures decoded ahead.
        auto& cache = engine::TextureCache::instance();
        cache.clear();
        const std::vector<std::string> pictures = entry.pictures();
        ASSERT_FALSE(pictures.empty());
        cache.readAhead(pictures);
        EXPECT_EQ(cache.readingAhead(), pictures.size());
        engine::TaskPool::instance().waitUntilIdle();
        const size_t before = engine::Texture::filesDecoded();
        engine::Director::instance().replaceScene(entry.create());
        h.wait(0.1);
        ASSERT_EQ(h.sceneClass(), entry.name);
        for (const std::string& name : pictures)
            EXPECT_NE(cache.getTextureForKey(name), nullptr) << name << " is decoded ahead but not shown";
        EXPECT_EQ(cache.readingAhead(), 0u);
        // Whatever else the build decoded is what it does not name (a question's own picture).
        EXPECT_LT(engine::Texture::filesDecoded() - before, pictures.size());
    }
    EXPECT_GE(screens, 7u);
}

}  // namespace
