/*
 * Drives the game chooser, the result screen and the score-to-stars rule through a simulated
 * player, and checks what is on screen, what was played and what the host was told. A RestBreak
 * opens the chooser and supplies the harness, so the scene tests build one first and then tap,
 * press keys or swap the scene. The audio records and MyHelper::prevScene are shared state outside
 * that fixture, so tests that depend on them reset them at the point from which they count. The
 * two helpers search the running scene's whole node tree, so their results hold only for the
 * moment of the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "MiniGameFixture.h"
#include "app/MyHelper.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "minigames/MiniGame.h"
#include "minigames/Result.h"

using engine::Director;
using engine::Node;
using engine::Size;
using minigame_test::RestBreak;

namespace {

// Visits a node before its children, depth first. The loop runs over the live child list, so a
// visitor must not add or remove children.
void walk(Node& node, const std::function<void(Node&)>& visit) {
    visit(node);
    for (const auto& child : node.getChildren()) walk(*child, visit);
}

// Matches the exact file name at any depth. The pointers don't own the sprites, so use them before
// the scene changes.
std::vector<engine::Sprite*> spritesOf(const std::string& file) {
    std::vector<engine::Sprite*> found;
    walk(*Director::instance().getRunningScene(), [&](Node& n) {
        if (auto* s = dynamic_cast<engine::Sprite*>(&n); s && s->getFileName() == file) found.push_back(s);
    });
    return found;
}

size_t particles() {
    size_t n = 0;
    // The comparison adds 1 for a particle system and 0 for any other node.
    walk(*Director::instance().getRunningScene(), [&](Node& node) { n += dynamic_cast<engine::ParticleSystem*>(&node) != nullptr; });
    return n;
}

}  // namespace

TEST(Chooser, ListsTheFourGamesAndNamesItself) {
    // Cleared before the chooser opens, because its spoken title starts during the opening and
    // must be counted.
    engine::Audio::instance().clearRecords();
    RestBreak rest;
    EXPECT_EQ(rest.h.sceneClass(), "PilihBermain");
    for (const char* name : {"Pilih Bermain", "BASKET BALL", "FLAPPY BEE", "SQUIRREL JUMP", "CRAZY SOCCER"})
        EXPECT_TRUE(rest.h.hasText(name)) << name;
    EXPECT_EQ(RestBreak::plays("sound/pilih_bermain.mp3"), 1u);
}

struct RowCase {
    const char* picture;
    const char* name;   // the game's name beside the picture
    const char* scene;  // where the tap leads
    const char* voice;  // null: none
    // Width before height: {1280, 768} is landscape, {768, 1280} portrait.
    Size frame;
};

class ChooserRows : public ::testing::TestWithParam<RowCase> {};

// The game's screen stops every effect while it is built; its voice is still heard after that.
TEST_P(ChooserRows, StartTheirGameWithTheirVoiceInTheirOrientation) {
    const RowCase& c = GetParam();
    RestBreak rest;
    auto& audio = engine::Audio::instance();
    // Cleared after the chooser has opened; otherwise its own voice would be the first effect
    // found below.
    audio.clearRecords();
    rest.startRow(c.picture);
    EXPECT_EQ(rest.h.sceneClass(), c.scene);
    const auto records = audio.records();
    // The first record that is not music must be the row's voice, so an effect played ahead of it
    // fails the test too. Its id then shows whether that very playback is still running.
    const auto effect = std::find_if(records.begin(), records.end(), [](const auto& r) { return !r.music; });
    if (c.voice) {
        ASSERT_NE(effect, records.end());
        EXPECT_EQ(effect->file, c.voice);
        EXPECT_EQ(RestBreak::plays(c.voice), 1u);
        ASSERT_TRUE(audio.hasDevice());
        EXPECT_TRUE(audio.isEffectPlaying(effect->id));
    } else {
        // A row without a voice must not borrow one from the other three games.
        for (const char* voice : {"sound/basket.mp3", "sound/flappybee.mp3", "sound/squirrel_jump.mp3"})
            EXPECT_EQ(RestBreak::plays(voice), 0u) << voice;
    }
    EXPECT_EQ(RestBreak::frame(), c.frame);
}

// The name beside the picture starts the same game, once, however fast it is tapped.
TEST_P(ChooserRows, TheirNameStartsTheirGameOnce) {
    const RowCase& c = GetParam();
    RestBreak rest;
    auto& h = rest.h;
    engine::Label* name = h.findLabel(c.name);
    ASSERT_TRUE(name);
    // Taken once, up front, so both fingers land on the same spot whatever the first tap sets
    // moving.
    const engine::Vec2 at = h.screenCentreOf(*name);
    h.fingerDown(1, at);
    h.fingerUp(1, at);
    h.fingerDown(2, at);
    h.fingerUp(2, at);
    h.wait(1.2);
    EXPECT_EQ(h.sceneClass(), c.scene);
    if (c.voice) {
        EXPECT_EQ(RestBreak::plays(c.voice), 1u) << "the game started twice";
    }
    EXPECT_EQ(RestBreak::frame(), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    EachRow, ChooserRows,
    ::testing::Values(RowCase{"game/game1.png", "BASKET BALL", "Basket", "sound/basket.mp3", {1280, 768}},
                      RowCase{"game/game2.png", "FLAPPY BEE", "FlappyScene", "sound/flappybee.mp3", {768, 1280}},
                      RowCase{"game/game3.png", "SQUIRREL JUMP", "BirdClimb", "sound/squirrel_jump.mp3", {768, 1280}},
                      RowCase{"game/game4.png", "CRAZY SOCCER", "Soccer", nullptr, {1280, 768}}));

// The second finger taps before any time is waited. One scene report shows that a single game
// started, and the frame and visible sizes show that the extra tap did not upset the turn to
// landscape.
TEST(Chooser, TwoTapsOnALandscapeRowInOneFrameStartOneGameStillInLandscape) {
    RestBreak rest;
    auto& h = rest.h;
    const engine::Vec2 row = h.screenCentreOf(*h.findNode("game/game1.png"));
    h.fingerDown(1, row);
    h.fingerUp(1, row);
    h.fingerDown(2, row);
    h.fingerUp(2, row);
    h.wait(1.2);
    EXPECT_EQ(h.sceneClass(), "Basket");
    EXPECT_EQ(rest.reports("[SCENE] Basket"), 1u);
    EXPECT_EQ(RestBreak::frame(), (Size{1280, 768}));
    EXPECT_EQ(RestBreak::visible(), (Size{1280, 768}));
}

TEST(Chooser, BackAndHomeLeaveOnceForTheMainMenuMarkedAsComingFromTheChooser) {
    RestBreak rest;
    auto& h = rest.h;
    // Set to a different value first, so the 2 expected below can only come from leaving the
    // chooser.
    MyHelper::prevScene = 0;
    EXPECT_EQ(rest.reports("[SCENE] Pilih Bermain"), 1u);
    // Looked up while the chooser is at rest; the later tap uses this stored point while the
    // header is moving out.
    const engine::Vec2 home = h.screenCentreOf(*h.findNode("stage/btn_home.png"));
    h.key("back");
    h.wait(0.3);
    h.key("back");
    h.tap(home);
    h.wait(0.3);
    EXPECT_EQ(h.sceneClass(), "PilihBermain");  // the header is still on its way out
    h.wait(0.3);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_EQ(MyHelper::prevScene, 2);
    // Leaves time for a late second scene change, which would show up as another main menu report.
    h.wait(2);
    EXPECT_EQ(rest.reports("[SCENE] Main Menu"), 1u);
}

struct ResultCase {
    int score;
    // May exceed what can be shown: 7 handed over still reveals 3.
    int stars;  // handed over
    size_t shown;
};

class ResultStars : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultStars, RevealAsManyStarsAsEarnedWithSparksAndASoundEach) {
    const ResultCase& c = GetParam();
    RestBreak rest;
    // The result is opened directly here, with no landscape game before it to turn the screen.
    minigame::toLandscape();
    engine::Audio::instance().clearRecords();
    Director::instance().replaceScene(Result::createScene(c.score, c.stars, 1));
    rest.h.wait(0.1);
    ASSERT_EQ(rest.h.sceneClass(), "Result");
    EXPECT_NE(rest.h.findNode("basket/bg2.png"), nullptr);
    rest.h.wait(5);
    EXPECT_TRUE(rest.h.hasText(MyHelper::ToString(c.score)));
    size_t full = 0;
    // Only stars at exactly full scale count, so a star2 sprite left at another size is not taken
    // for an earned one.
    for (auto* star : spritesOf("result/star2.png")) full += star->getScale() == 1.0f;
    EXPECT_EQ(full, c.shown);
    EXPECT_EQ(spritesOf("result/star1.png").size(), 3u);
    EXPECT_EQ(particles(), c.shown);
    EXPECT_EQ(RestBreak::plays("sound/star.mp3"), c.shown);
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(Counts, ResultStars,
                         ::testing::Values(ResultCase{0, 0, 0}, ResultCase{50, 2, 2}, ResultCase{120, 3, 3},
                                           ResultCase{120, 7, 3}));

// How the result is left: the key or the button, once or with more presses after it.
class ResultLeaving : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ResultLeaving, ReturnsToThePortraitMainMenuOnceWithOneInterstitial) {
    RestBreak rest;
    auto& h = rest.h;
    // Goes through a landscape game first, so the return to portrait at the end is a real change.
    h.tap(h.screenCentreOf(*h.findNode("game/game1.png")));
    h.wait(1.2);
    ASSERT_EQ(RestBreak::frame(), (Size{1280, 768}));
    Director::instance().replaceScene(Result::createScene(30, 1, 0));
    h.wait(1.5);
    ASSERT_EQ(h.sceneClass(), "Result");
    for (const std::string& press : GetParam()) {
        if (press == "menu") h.tap(h.screenCentreOf(*h.findNode("result/b_menu.png")));
        else h.key(press);
        // One frame per press: later presses arrive while the first is still being acted on, and
        // must not bring a second interstitial.
        h.frame();
    }
    h.wait(1.5);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_EQ(RestBreak::frame(), (Size{768, 1280}));
    EXPECT_EQ(RestBreak::visible(), (Size{768, 1280}));
    EXPECT_EQ(rest.hostCalls("showAdInterstitial"), 1u);
    // Checks again later, so a delayed turn back to landscape is caught.
    h.wait(2);
    EXPECT_EQ(RestBreak::frame(), (Size{768, 1280}));
}

INSTANTIATE_TEST_SUITE_P(Presses, ResultLeaving,
                         ::testing::Values(std::vector<std::string>{"back"}, std::vector<std::string>{"backspace"},
                                           std::vector<std::string>{"menu", "back", "backspace"},
                                           std::vector<std::string>{"back", "back", "menu"}));

// Pins both sides of the upper edges: 39 gives one star and 40 two, 80 still two and 81 three.
// Negative scores give none, and 500 stays at three.
TEST(StarRule, FollowsTheScoreBands) {
    const std::pair<int, int> cases[] = {{0, 0}, {-10, 0}, {10, 1}, {30, 1}, {39, 1}, {40, 2},
                                         {80, 2}, {81, 3}, {90, 3}, {500, 3}};
    for (const auto& [score, stars] : cases) EXPECT_EQ(minigame::starsFor(score), stars) << score;
}
