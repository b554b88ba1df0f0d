// The game's own screens on phones and tablets: the main menu is drawn from the picture set
// its frame asks for, and its pictures keep their design sizes and places whichever it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "tests/scenes/GameHarness.h"

namespace {

struct Shown {
    int pixelScale = 0;
    engine::Size size;
    float fromCentre = 0;  // its x from the middle of the visible width
};

Shown mainMenuPicture(int width, int height, const std::string& picture) {
    GameHarness game(headlessOptions(width, height));
    auto& h = game.harness;
    h.wait(8.2);
    Shown shown;
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    auto* sprite = dynamic_cast<engine::Sprite*>(h.findNode(picture));
    EXPECT_TRUE(sprite && sprite->getTexture()) << picture;
    if (!sprite || !sprite->getTexture()) return shown;
    shown.pixelScale = sprite->getTexture()->pixelScale();
    shown.size = sprite->getContentSize();
    shown.fromCentre = sprite->getParent()->getPosition().x - engine::Director::instance().getVisibleSize().width / 2;
    return shown;
}

TEST(PictureSets, TheMainMenuTakesTheSetOfItsFrameAndKeepsItsLayout) {
    if (!std::filesystem::exists(std::string(NURVELO_GENERATED_DIR) + "/2x/mainmenu/btn_mulai.png"))
        GTEST_SKIP() << "the build renders no sharp picture sets";
    struct Case {
        int width, height, set;
    };
    const std::string picture = "mainmenu/btn_mulai.png";
    const Shown design = mainMenuPicture(768, 1280, picture);
    EXPECT_EQ(design.pixelScale, 1);
    EXPECT_EQ(design.size, engine::Size(440, 150));
    // a 3:4 tablet enlarges 1.6 times (fixed height), a tall phone 1.41 (fixed width)
    for (const Case& c : {Case{1536, 2048, 2}, Case{1080, 2340, 2}}) {
        const Shown big = mainMenuPicture(c.width, c.height, picture);
        EXPECT_EQ(big.pixelScale, c.set) << c.width << "x" << c.height;
        EXPECT_EQ(big.size, design.size) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(big.fromCentre, design.fromCentre) << c.width << "x" << c.height;
    }
}

}  // namespace
