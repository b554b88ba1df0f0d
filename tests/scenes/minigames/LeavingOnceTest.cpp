// The games are left once, whatever comes at the same time: the back key again, another
// button, the back key while a button springs back or the result box grows.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "MiniGameFixture.h"
#include "minigames/BirdClimb.h"
#include "minigames/Bird.h"
#include "minigames/FlappyScene.h"
#include "minigames/Soccer.h"

using engine::Size;
using minigame_test::RestBreak;

namespace {

// How often a game's screen was built since the chooser opened.
int flappies() { return MyHelper::main_flappy_count; }
int squirrels() { return MyHelper::main_squirrel_count; }
int matches(const RestBreak& rest) {
    int n = 0;
    for (const HostCall& c : rest.game.host->calls()) {
        n += c.method == "ChangeOrientation" && !c.args.empty() && std::get<int>(c.args[0]) == 0;
    }
    return n;
}

void tapNode(RestBreak& rest, const char* picture) {
    engine::Node* node = rest.h.findNode(picture);
    ASSERT_NE(node, nullptr) << picture;
    rest.h.tap(rest.h.screenCentreOf(*node));
}

// Brings each game to the moment of the presses.
void flappyStarting(RestBreak& rest) {
    rest.h.tap({384, 640});
    rest.h.wait(0.2);  // the title is on its way out
    ASSERT_TRUE(rest.screen<FlappyScene>()->isReady());
}
void flappyOver(RestBreak& rest) {
    rest.h.tap({384, 640});
    rest.h.wait(4);  // the bee drops onto the ground
    ASSERT_TRUE(rest.screen<FlappyScene>()->isOver());
    rest.h.wait(1.2);
}
void squirrelCaught(RestBreak& rest) {
    tapNode(rest, "birdclimb/play.png");
    rest.h.wait(0.3);
    for (int i = 0; i < 400 && !rest.screen<BirdClimb>()->squirrel()->dead; ++i) {
        rest.h.tap({384, 1000});
        rest.h.wait(0.3);
    }
    ASSERT_TRUE(rest.screen<BirdClimb>()->squirrel()->dead);
    rest.h.wait(1.2);
}
void soccerPlaying(RestBreak& rest) { rest.h.wait(1.5); }
void soccerWhistle(RestBreak& rest) {
    engine::Director::instance().setDrawingEnabled(false);
    for (int i = 0; i < 121 * 60 && !rest.screen<Soccer>()->hasEnded(); ++i) rest.h.frame();
    engine::Director::instance().setDrawingEnabled(true);
    ASSERT_TRUE(rest.screen<Soccer>()->hasEnded());
    rest.h.wait(0.3);  // the result box has not grown in yet
}

struct OnceCase {
    const char* name;
    const char* row;
    void (*before)(RestBreak&);  // null: the presses come as soon as the game shows
    // "back", "frame", or the picture of a button to tap; one frame follows each.
    std::vector<std::string> presses;
    const char* lands;
    int (*built)(const RestBreak&);  // how often the game's screen was built, in the end
    int builtTimes;
};

void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }

class LeavingOnce : public ::testing::TestWithParam<OnceCase> {};

TEST_P(LeavingOnce, LeadsToOneScreenOnce) {
    const OnceCase& c = GetParam();
    RestBreak rest;
    MyHelper::main_squirrel_count = 0;
    rest.startRow(c.row);
    if (c.before) c.before(rest);
    for (const std::string& press : c.presses) {
        if (press == "back") {
            rest.h.key("back");
        } else if (press != "frame") {
            tapNode(rest, press.c_str());
        }
        rest.h.frame();
    }
    rest.h.wait(2.5);
    EXPECT_EQ(rest.h.sceneClass(), c.lands);
    EXPECT_EQ(c.built(rest), c.builtTimes);
    if (std::string(c.lands) == "MainMenu") {
        EXPECT_EQ(rest.reports("[SCENE] Main Menu"), 1u);
        EXPECT_EQ(RestBreak::visible(), (Size{768, 1280}));
    }
}

int flappiesBuilt(const RestBreak&) { return flappies(); }
int squirrelsBuilt(const RestBreak&) { return squirrels(); }

INSTANTIATE_TEST_SUITE_P(
    Games, LeavingOnce,
    ::testing::Values(
        OnceCase{"bee: back twice while the title moves away", "game/game2.png", flappyStarting, {"back", "back"},
                 "MainMenu", flappiesBuilt, 1},
        OnceCase{"bee: back, then play again under the fade", "game/game2.png", flappyOver, {"back", "flappy/play.png"},
                 "MainMenu", flappiesBuilt, 1},
        OnceCase{"bee: play again, then back", "game/game2.png", flappyOver, {"flappy/play.png", "back", "back"},
                 "FlappyScene", flappiesBuilt, 2},
        OnceCase{"squirrel: back while the play button springs back", "game/game3.png", nullptr,
                 {"birdclimb/play.png", "back"}, "MainMenu", squirrelsBuilt, 1},
        OnceCase{"squirrel: home, then back while home springs back", "game/game3.png", squirrelCaught,
                 {"birdclimb/home.png", "back", "frame", "back"}, "MainMenu", squirrelsBuilt, 1},
        OnceCase{"squirrel: back while replay springs back wins", "game/game3.png", squirrelCaught,
                 {"birdclimb/replay.png", "back"}, "MainMenu", squirrelsBuilt, 1},
        OnceCase{"squirrel: replay twice", "game/game3.png", squirrelCaught,
                 {"birdclimb/replay.png", "birdclimb/replay.png"}, "BirdClimb", squirrelsBuilt, 2},
        OnceCase{"soccer: back during the kick-off pause, twice", "game/game4.png", nullptr, {"back", "back"},
                 "MainMenu", matches, 1},
        OnceCase{"soccer: back twice in play", "game/game4.png", soccerPlaying, {"back", "frame", "back"}, "MainMenu",
                 matches, 1},
        OnceCase{"soccer: back while the result box grows", "game/game4.png", soccerWhistle, {"back", "back"},
                 "MainMenu", matches, 1}),
    [](const auto& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

}  // namespace
