// Escape is the desktop's back key on every screen: opened on its own, each registered screen
// answers it (it leaves, asks whether to leave, or closes what is open), as the phone's back
// button would make it do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenRegistry.h"
#include "tests/scenes/GameHarness.h"

namespace {

// What a player sees of the game at a moment.
struct Seen {
    std::string screen;
    std::vector<std::string> texts;
    bool ended = false;
    bool operator==(const Seen&) const = default;
};

Seen look(engine::testing::Harness& h) { return {h.sceneClass(), h.visibleTexts(), h.hasEnded()}; }

TEST(BackKey, EscapeIsAnsweredOnEveryScreen) {
    for (const screen::ScreenEntry& entry : screen::registeredScreens()) {
        // The splash only waits for its loading to finish; back is the menu's from then on.
        if (entry.name == "Splash") continue;
        // The exam ignores back until its intro panel has been taken (its own tests show both).
        if (entry.name == "Bermain2") continue;
        SCOPED_TRACE(entry.name);
        GameHarness game(headlessOptions(), entry.name);
        auto& h = game.harness;
        ASSERT_TRUE(h.boot());
        h.wait(3);  // entrances are over
        ASSERT_EQ(h.sceneClass(), entry.name);
        const Seen before = look(h);
        h.wait(1);
        ASSERT_EQ(look(h), before) << "the screen does not hold still, so a change would prove nothing";
        ASSERT_TRUE(h.key("escape"));
        h.wait(3);
        EXPECT_FALSE(look(h) == before) << "Escape changed nothing";
    }
}

}  // namespace
