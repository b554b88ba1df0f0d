// Squirrel jump as a child plays it: the runs between the walls, the thorns, the gems, the
// floors with their colours, and every way out of the game.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <vector>

#include "GameFromMenu.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "minigames/Bird.h"
#include "minigames/BirdClimb.h"
#include "minigames/ObstacleFactory.h"

using namespace minigame_test;
using engine::Vec2;

namespace {

constexpr float kW = 768, kH = 1280;
constexpr double kFrame = 1.0 / 60.0;

BirdClimb* game() { return running<BirdClimb>("BirdClimb"); }

void startPlaying(engine::testing::Harness& h) {
    openGame(h, kSquirrelRow, "BirdClimb");
    engine::Node* play = h.findNode("birdclimb/play.png");
    ASSERT_TRUE(play);
    h.tap(h.screenCentreOf(*play));
    h.wait(0.3);
}

void jump(engine::testing::Harness& h) { h.tap({kW / 2, 1000}); }

std::vector<engine::Sprite*> worldSprites(const char* file) {
    std::vector<engine::Sprite*> found;
    for (const auto& child : game()->world()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->getFileName() == file) found.push_back(sprite);
    }
    return found;
}

engine::Label* label(const char* name) {
    return dynamic_cast<engine::Label*>(engine::Director::instance().getRunningScene()->getChildByName("BirdClimb")->getChildByName(name));
}

engine::Button* button(const char* file) {
    for (const auto& child : engine::Director::instance().getRunningScene()->getChildByName("BirdClimb")->getChildren()) {
        auto* b = dynamic_cast<engine::Button*>(child.get());
        if (b && b->normalFile() == file) return b;
    }
    return nullptr;
}

size_t interstitials(const GameHarness& g) {
    const auto& calls = g.host->calls();
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                             [](const HostCall& c) { return c.method == "showAdInterstitial"; }));
}

// Moves the squirrel up through the shaft on the screen's centre line, clear of the thorns,
// a frame at a time; `step` is how far each frame lifts it.
void liftTo(engine::testing::Harness& h, float y, float step = 640) {
    Bird* squirrel = game()->squirrel();
    for (float at = squirrel->GetPosition().y; at < y;) {
        at = std::min(y, at + step);
        squirrel->SetPosition({kW / 2, at});
        squirrel->verticalSpeed = 0;
        h.frame();
    }
}

// Puts the squirrel on the lowest thorn of the shaft (making some first) and lets it touch.
void throwOnThorn(engine::testing::Harness& h) {
    liftTo(h, kH);
    h.frame();
    auto thorns = worldSprites("birdclimb/duri.png");
    ASSERT_FALSE(thorns.empty());
    game()->squirrel()->SetPosition(thorns.front()->getPosition() + Vec2{40, 0});
    h.wait(0.1);
    ASSERT_TRUE(game()->squirrel()->dead);
}

}  // namespace

// A squirrel of two stacked pieces of one width: both meet a wall in the same step.
const char* const kTwoPieceSquirrel = R"([{"name": "tupai", "imagePath": "birdclimb/tupai.png", "polygons": [
    [{"x": 0.2, "y": 0.1}, {"x": 0.8, "y": 0.1}, {"x": 0.8, "y": 0.45}, {"x": 0.2, "y": 0.45}],
    [{"x": 0.2, "y": 0.45}, {"x": 0.8, "y": 0.45}, {"x": 0.8, "y": 0.8}, {"x": 0.2, "y": 0.8}]]}])";

TEST(BirdClimb, TheSquirrelTurnsAwayFromEachWallOverAThousandJumps) {
    OutlinesWithout noThorns({"duri", "tupai"}, kTwoPieceSquirrel);
    GameHarness g(noThorns.options());
    auto& h = g.harness;
    startPlaying(h);
    Bird* squirrel = game()->squirrel();
    std::vector<char> turns;  // 'L' turned at the left wall, 'R' at the right one
    engine::Director::instance().setDrawingEnabled(false);  // the logic is under test, not the picture
    float speed = squirrel->horizontalSpeed;
    for (int j = 0; j < 1000; ++j) {
        jump(h);
        for (int f = 0; f < 18; ++f) {
            h.frame();
            const float x = squirrel->GetPosition().x;
            ASSERT_GT(x, 0) << "pressed into the left wall at jump " << j;
            ASSERT_LT(x, kW) << "pressed into the right wall at jump " << j;
            if ((speed < 0) != (squirrel->horizontalSpeed < 0)) {
                ASSERT_EQ(squirrel->horizontalSpeed < 0, x > kW / 2) << "turned in the middle at jump " << j;
                turns.push_back(x < kW / 2 ? 'L' : 'R');
            }
            speed = squirrel->horizontalSpeed;
        }
    }
    engine::Director::instance().setDrawingEnabled(true);
    // It crosses the shaft in about two seconds: some 150 turns, never twice at one wall.
    EXPECT_GT(turns.size(), 100u);
    for (size_t i = 1; i < turns.size(); ++i) ASSERT_NE(turns[i], turns[i - 1]) << "turn " << i;
    EXPECT_FALSE(squirrel->dead);
}

TEST(BirdClimb, AThornKillsOnceAndTheGameStandsStill) {
    MyHelper::main_squirrel_count = 3;  // this game is the fourth: its death asks for an ad
    GameHarness g;
    auto& h = g.harness;
    startPlaying(h);
    // Jumping on and on until a thorn ends it.
    for (int i = 0; i < 400 && !game()->squirrel()->dead; ++i) {
        jump(h);
        h.wait(0.3);
    }
    ASSERT_TRUE(game()->squirrel()->dead);
    h.wait(1.5);
    EXPECT_EQ(interstitials(g), 1u);
    const Vec2 at = game()->squirrel()->GetPosition();
    const std::string hud = label("birdclimb-gems")->getString();
    for (int i = 0; i < 10; ++i) {
        jump(h);
        h.wait(0.2);
    }
    EXPECT_EQ(game()->squirrel()->GetPosition(), at);
    EXPECT_EQ(label("birdclimb-gems")->getString(), hud);
    EXPECT_EQ(interstitials(g), 1u);
    // The group stands shown with the last floor reached, and home and replay work.
    engine::Label* over = label("birdclimb-over-floor");
    EXPECT_FLOAT_EQ(over->getScale(), 1.0f);
    EXPECT_EQ(over->getString().rfind("Floor ", 0), 0u);
    EXPECT_TRUE(h.hasText(over->getString()));
}

// Behind the shaft stands a backdrop in a pale shade of the floors' colour, not white: it
// changes with them, keeps still while the shaft scrolls, and what is drawn in the colour
// stands out on it.
TEST(BirdClimb, TheBackdropIsAPaleShadeOfTheFloorsColour) {
    GameHarness g;
    auto& h = g.harness;
    startPlaying(h);
    engine::Node* backdrop = engine::Director::instance().getRunningScene()->getChildByName("BirdClimb")->getChildByName("birdclimb-latar");
    ASSERT_TRUE(backdrop);
    engine::Color3 before{255, 255, 255};
    for (const int floor : {1, 10, 20, 30}) {
        SCOPED_TRACE(floor);
        const float y = kH + 100 + BirdClimb::kFloorHeight * static_cast<float>(floor - 1) + 1;
        liftTo(h, y);
        for (int frame = 0; frame < 60; ++frame) liftTo(h, y + static_cast<float>(frame) + 1, 1);  // a second there
        const engine::Color3 colour = BirdClimb::current_color, shade = backdrop->getColor();
        EXPECT_NE(shade, (engine::Color3{255, 255, 255})) << "the shaft is white";
        EXPECT_NE(shade, before) << "the backdrop keeps the last floors' shade";
        const auto channels = [](engine::Color3 c) { return std::array<int, 3>{c.r, c.g, c.b}; };
        const auto c = channels(colour), d = channels(shade);
        EXPECT_GE(d[0] + d[1] + d[2] - (c[0] + c[1] + c[2]), 150)
            << "the floors' colour does not stand out on the backdrop";
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(d[i], c[i]);
            for (int j = 0; j < 3; ++j) {
                if (c[i] > c[j] + 20) {
                    EXPECT_GT(d[i], d[j]) << "the shade is not the floors' colour";
                }
            }
        }
        EXPECT_EQ(backdrop->getPosition(), (engine::Vec2{0, 0})) << "the backdrop scrolls with the shaft";
        before = shade;
    }
}

TEST(BirdClimb, FloorsAreNumberedAndTheColourChangesAtTenTwentyAndThirty) {
    GameHarness g;
    auto& h = g.harness;
    startPlaying(h);
    engine::Label* floor = label("birdclimb-floor");
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->getString(), "");
    struct Step {
        int floor;
        int colour;
    };
    const Step steps[] = {{1, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {30, 3}, {40, 3}, {41, 3}};
    for (const Step& s : steps) {
        // Line k stands at H + 100 + 1280 (k - 1).
        liftTo(h, kH + 100 + BirdClimb::kFloorHeight * static_cast<float>(s.floor - 1) + 1);
        h.frame();
        ASSERT_EQ(floor->getString(), "Floor " + std::to_string(s.floor));
        const engine::Color3 want = BirdClimb::colors[s.colour];
        EXPECT_EQ(floor->getTextColor().rgb(), want) << "floor " << s.floor;
        EXPECT_EQ(label("birdclimb-gems")->getTextColor().rgb(), want) << "floor " << s.floor;
        EXPECT_EQ(label("birdclimb-over-floor")->getTextColor().rgb(), want) << "floor " << s.floor;
        EXPECT_EQ(button("birdclimb/home.png")->getColor(), want) << "floor " << s.floor;
        auto thorns = worldSprites("birdclimb/duri.png");
        ASSERT_FALSE(thorns.empty());
        for (engine::Sprite* thorn : thorns) ASSERT_EQ(thorn->getColor(), want) << "floor " << s.floor;
    }
    EXPECT_FALSE(game()->squirrel()->dead);
    // Thorns far below the camera are gone; those around it stay.
    for (engine::Sprite* thorn : worldSprites("birdclimb/duri.png")) {
        EXPECT_GT(thorn->getPositionY(), game()->squirrel()->GetPosition().y - 2.5f * kH);
    }
}

// A long climb keeps a few floor lines, not one for every floor passed: those a screen below
// the camera go, and with nothing else holding them, while the lines around the squirrel stay.
TEST(BirdClimb, FloorLinesBelowTheCameraGoAsTheSquirrelClimbs) {
    GameHarness g;
    auto& h = g.harness;
    startPlaying(h);
    auto lines = [] {
        std::vector<std::string> texts;
        for (const auto& child : game()->world()->getChildren()) {
            if (auto* line = dynamic_cast<engine::Label*>(child.get())) texts.push_back(line->getString());
        }
        return texts;
    };
    ASSERT_EQ(lines(), std::vector<std::string>{"Floor 1"});
    std::weak_ptr<engine::Node> first;
    for (const auto& child : game()->world()->getChildren()) {
        if (dynamic_cast<engine::Label*>(child.get())) first = child;
    }
    for (int floor : {1, 5, 30, 120}) {
        liftTo(h, kH + 100 + BirdClimb::kFloorHeight * static_cast<float>(floor - 1) + 1);
        h.frame();
        const std::vector<std::string> live = lines();
        EXPECT_LE(live.size(), 3u) << "at floor " << floor;
        for (int near : {floor, floor + 1}) {
            EXPECT_NE(std::find(live.begin(), live.end(), "Floor " + std::to_string(near)), live.end())
                << "line " << near << " at floor " << floor;
        }
    }
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(label("birdclimb-floor")->getString(), "Floor 120");
}

TEST(BirdClimb, AGemCountsOnceAndDoesNotBumpTheSquirrel) {
    GameHarness g;
    auto& h = g.harness;
    startPlaying(h);
    liftTo(h, kH + 101);  // floor 1: its gem lies between lines 2 and 3
    h.frame();
    auto gems = worldSprites("birdclimb/gem.png");
    ASSERT_EQ(gems.size(), 1u);
    const std::weak_ptr<engine::Node> taken = gems.front()->shared_from_this();
    Bird* squirrel = game()->squirrel();
    squirrel->SetPosition(gems.front()->getPosition());
    squirrel->verticalSpeed = 0;
    squirrel->hold = false;
    const Vec2 placed = squirrel->GetPosition();
    const float speed = squirrel->horizontalSpeed;
    h.frame();
    // Where its own motion alone takes it in one frame.
    const float dt = static_cast<float>(kFrame);
    EXPECT_NEAR(squirrel->GetPosition().x, placed.x + speed * dt, 0.01f);
    EXPECT_NEAR(squirrel->GetPosition().y, placed.y - 980 * dt * dt, 0.01f);
    for (int i = 0; i < 6; ++i) {
        squirrel->SetPosition(placed);
        h.frame();
    }
    EXPECT_EQ(label("birdclimb-gems")->getString(), "1");
    h.wait(0.3);
    EXPECT_TRUE(taken.expired());
}

TEST(BirdClimb, EveryWayOutTakesTheThornsAlongAndANewGameStartsClean) {
    GameHarness g;
    auto& h = g.harness;
    ObstacleFactory* factory = ObstacleFactory::getInstance();

    // Dead, then home.
    startPlaying(h);
    throwOnThorn(h);
    h.wait(1.2);
    engine::Node* home = h.findNode("birdclimb/home.png");
    ASSERT_TRUE(home);
    h.tap(h.screenCentreOf(*home));
    h.tap(h.screenCentreOf(*home));
    h.wait(1.5);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_EQ(factory->size(), 0u);

    // Again from the chooser: dead, then replay twice over.
    h.wait(2);
    engine::Node* rest = h.findNode("mainmenu/b_mainGame.png");
    h.tap(h.screenCentreOf(*rest));
    h.wait(2);
    h.tap(h.screenCentreOf(*h.findNode(kSquirrelRow)));
    h.wait(1.2);
    ASSERT_EQ(h.sceneClass(), "BirdClimb");
    engine::Node* play = h.findNode("birdclimb/play.png");
    h.tap(h.screenCentreOf(*play));
    h.wait(0.3);
    throwOnThorn(h);
    h.wait(1.2);
    BirdClimb* before = game();
    engine::Node* replay = h.findNode("birdclimb/replay.png");
    h.tap(h.screenCentreOf(*replay));
    h.tap(h.screenCentreOf(*replay));
    h.wait(1.5);
    ASSERT_EQ(h.sceneClass(), "BirdClimb");
    ASSERT_NE(game(), before);
    EXPECT_EQ(factory->size(), 0u);
    EXPECT_TRUE(worldSprites("birdclimb/duri.png").empty());

    // The new game climbs past a colour change: only its own thorns are recoloured.
    play = h.findNode("birdclimb/play.png");
    h.tap(h.screenCentreOf(*play));
    h.wait(0.3);
    liftTo(h, kH + 100 + BirdClimb::kFloorHeight * 9 + 1);
    h.frame();
    EXPECT_EQ(BirdClimb::current_color, BirdClimb::colors[1]);
    EXPECT_EQ(factory->size(), worldSprites("birdclimb/duri.png").size());

    // The back key in the middle of a climb.
    h.key("back");
    h.wait(1.5);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_EQ(factory->size(), 0u);
}
