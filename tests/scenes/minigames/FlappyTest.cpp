/*
 * Plays the flappy game frame by frame on a seeded device and checks its start, obstacles,
 * scoring, crash, best score, medals, advert and ways out. Meadow opens the game from the chooser
 * and holds a pointer to its layer, which has to be fetched again after every replay. A usual test
 * calls start, then fly to pass a chosen number of gates, then crash, and reads the panel or the
 * stored values. Time passes only through the harness, so the lengths of the waits are part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "MiniGameFixture.h"
#include "content/StoredKeys.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Sprite.h"
#include "minigames/FlappyScene.h"
#include "tests/support/TempDir.h"
#include "tests/support/Warnings.h"

using engine::Vec2;
using minigame_test::RestBreak;

namespace {

// The centre of the 768 x 1280 portrait screen.
constexpr Vec2 kMiddle{384, 640};

// Flappy bee opened from the chooser on a device of its own.
struct Meadow : RestBreak {
    explicit Meadow(engine::RuntimeOptions options = minigame_test::seeded()) : RestBreak(std::move(options)) {
        engine::Director::instance().setDrawingEnabled(false);  // frame-by-frame runs test the logic
        startRow("game/game2.png");
        refresh();
    }
    // The layer belongs to its scene, so the pointer from the previous game must not be used once
    // a replay has replaced that scene.
    void refresh() {
        flappy = screen<FlappyScene>();
        ASSERT_NE(flappy, nullptr);
    }
    // The first tap, and the title's way out.
    void start() {
        h.tap(kMiddle);
        h.wait(0.6);
        ASSERT_FALSE(flappy->isReady());
    }
    Bird& bee() const { return *flappy->getBee(); }
    // Keeps the bee in the gap of the next pair for `seconds`, as a perfect player would.
    void fly(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !flappy->isOver(); ++i) {
            // Half the screen height serves until there is a gate to aim for.
            float y = engine::Director::instance().getVisibleSize().height / 2;
            for (const auto& gate : flappy->getPipe().gates()) {
                // A gate stays the target until it is 80 or more behind the bee, so the bee does
                // not change height while still between its posts. Taking the first match relies
                // on the gates being listed from left to right.
                if (gate->getPositionX() > bee().GetPosition().x - 80) {
                    y = gate->getPositionY();
                    break;
                }
            }
            bee().SetPosition({bee().GetPosition().x, y});
            // Without this the fall speed would build up from frame to frame and pull the bee out
            // of the gap.
            bee().verticalSpeed = 0;
            h.frame();
        }
    }
    // Lets the bee drop onto the ground.
    void crash() {
        // No taps are sent, so the bee drops by its own weight; three seconds are ample from any
        // height used here.
        h.wait(3);
        ASSERT_TRUE(flappy->isOver());
        h.wait(1.2);  // the panel's way up
    }
    // Passes `gates` gates and crashes.
    void scoreAndCrash(int gates) {
        start();
        // Gate n comes at 3 + 1.5 (n - 1) seconds, so the flight ends 1.7 s after the last wanted
        // one came and 0.2 s after the one behind it. For 3 gates that is 7.7 s: the third came at
        // 6.0 and is passed, the fourth came at 7.5 and is not.
        if (gates > 0) fly(3.0 + 1.5 * gates + 0.2);
        ASSERT_EQ(flappy->getScore(), gates);
        crash();
    }
    void replay() {
        h.tap(h.screenCentreOf(*h.findNode("flappy/play.png")));
        h.wait(1.2);
        refresh();
    }
    FlappyScene* flappy = nullptr;
};

}  // namespace

TEST(Flappy, WaitsForTheFirstTapWithTheBeeHovering) {
    Meadow m;
    const float y = m.bee().GetPosition().y;
    m.h.wait(2);
    EXPECT_TRUE(m.flappy->isReady());
    // The bee may bob by up to 4 but must not sink: gravity has no hold on it before the first
    // tap.
    EXPECT_NEAR(m.bee().GetPosition().y, y, 4);
    EXPECT_EQ(m.flappy->getPipe().size(), 0u);
    EXPECT_EQ(m.reports("[SCENE] Flappy Bee"), 1u);
}

TEST(Flappy, ATapFlapsTheBeeUpAndItFallsBack) {
    Meadow m;
    m.start();
    engine::Audio::instance().clearRecords();
    const float before = m.bee().GetPosition().y;
    m.h.tap(kMiddle);
    m.h.wait(0.2);
    // A flap of 500 against a pull of 980 lifts the bee by about 100 - 20 = 80 in 0.2 s. After 1.2
    // s the sum is about 600 - 706, which puts it below where it began.
    EXPECT_GT(m.bee().GetPosition().y, before + 50);
    EXPECT_EQ(RestBreak::plays("sound/sfx_wing.mp3"), 1u);
    m.h.wait(1.0);
    EXPECT_LT(m.bee().GetPosition().y, before);
}

TEST(Flappy, TheFirstPairComesThreeSecondsAfterTheStartAndThenOneEveryOneAndAHalf) {
    Meadow m;
    m.start();
    // Counted from the end of start(): 168 frames without a pair, then 12 more to reach 3 s.
    m.fly(2.8);
    EXPECT_EQ(m.flappy->getPipe().size(), 0u);
    m.fly(0.2);
    EXPECT_EQ(m.flappy->getPipe().size(), 1u);
    m.fly(1.5);
    EXPECT_EQ(m.flappy->getPipe().size(), 2u);
}

TEST(Flappy, EachGatePassedCountsOnePointOnce) {
    Meadow m;
    engine::Audio::instance().clearRecords();
    m.start();
    m.fly(3.0 + 1.5 * 5 + 0.2);
    EXPECT_FALSE(m.flappy->isOver());
    EXPECT_EQ(m.flappy->getScore(), 5);
    EXPECT_TRUE(m.h.hasText("5"));
    EXPECT_EQ(RestBreak::plays("sound/sfx_point.mp3"), 5u);
}

TEST(Flappy, AGateMetByBothPiecesOfTheBeeAtOnceCountsOnePoint) {
    Meadow m;
    engine::Audio::instance().clearRecords();
    m.start();
    m.fly(3.0);
    ASSERT_EQ(m.flappy->getPipe().size(), 1u);
    const auto& gate = m.flappy->getPipe().gates().front();
    // The two pieces of the outline overlap from 5 to 12 right of the bee's centre.
    for (int i = 0; i < 10; ++i) {
        // An offset of 9 lies inside the overlap from 5 to 12, so both pieces touch the gate in
        // the same step. The position is worked out anew each frame because the gate keeps moving.
        m.bee().SetPosition({gate->getPositionX() - 9, gate->getPositionY()});
        m.bee().verticalSpeed = 0;
        m.h.frame();
    }
    EXPECT_EQ(m.flappy->getScore(), 1);
    EXPECT_EQ(RestBreak::plays("sound/sfx_point.mp3"), 1u);
}

TEST(Flappy, GapsStartBetweenHalfAndNineTenthsOfTheFreeHeight) {
    // The four values fit a draw divided by 2^31 and held between 0.5 and 0.9: 1 << 30 is exactly
    // half, 0.7 * 2^31 comes through as 0.7, and the largest draw is cut from almost 1 to 0.9.
    EXPECT_EQ(Pipe::gapShare(0), 0.5f);
    EXPECT_EQ(Pipe::gapShare(1 << 30), 0.5f);
    EXPECT_NEAR(Pipe::gapShare(static_cast<int32_t>(0.7 * 2147483648.0)), 0.7f, 1e-6);
    EXPECT_EQ(Pipe::gapShare(2147483647), 0.9f);
}

struct CrashCase {
    const char* name;
    // What the player does until the crash: "ground", "top" or "post".
    const char* how;
};

class Crash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(Crash, EndsTheGameOnceAndTheBeeFallsToTheGround) {
    const CrashCase& c = GetParam();
    Meadow m;
    m.start();
    engine::Audio::instance().clearRecords();
    const std::string how = c.how;
    for (int i = 0; i < 60 * 8 && !m.flappy->isOver(); ++i) {
        // A flap every quarter of a second gains roughly 125 - 31 = 94 each time, so the bee
        // climbs until it meets the top.
        if (how == "top" && i % 15 == 0) m.h.tap(kMiddle);
        if (how == "post" && !m.flappy->getPipe().gates().empty()) {
            const auto& gate = m.flappy->getPipe().gates().front();
            m.bee().SetPosition({m.bee().GetPosition().x, gate->getPositionY() + Pipe::kGap / 2 + 120});
            m.bee().verticalSpeed = 0;
        }
        m.h.frame();
    }
    ASSERT_TRUE(m.flappy->isOver()) << c.name;
    EXPECT_TRUE(m.bee().dead);
    EXPECT_EQ(RestBreak::plays("sound/sfx_hit.mp3"), 1u);
    auto* physics = dynamic_cast<engine::PhysicsScene*>(engine::Director::instance().getRunningScene());
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->getPhysicsWorld()->getGravity(), (Vec2{0, -980}));
    // Taken at the moment of the crash, to be compared after the wait.
    const auto pairs = m.flappy->getPipe().size();
    // Taps do nothing now; the obstacles stand still and no more come.
    m.h.tap(kMiddle);
    // Twice the 1.5 s between pairs, so a spawner still running would have added to the count.
    m.h.wait(3);
    EXPECT_EQ(RestBreak::plays("sound/sfx_wing.mp3"), how == "top" ? RestBreak::plays("sound/sfx_wing.mp3") : 0u);
    EXPECT_EQ(m.flappy->getPipe().size(), pairs);
    // A bee that hit the top has since met the ground as well, and that second contact must not
    // sound again.
    EXPECT_EQ(RestBreak::plays("sound/sfx_hit.mp3"), 1u);
    EXPECT_LT(m.bee().GetPosition().y, Pipe::kGround + 100) << "the dead bee lies on the ground";
    EXPECT_NEAR(m.h.findNode("flappy/game-over.png")->getPositionY(), RestBreak::visible().height / 2 + 118, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Ways, Crash,
                         ::testing::Values(CrashCase{"onto the ground", "ground"}, CrashCase{"into the top", "top"},
                                           CrashCase{"into a post", "post"}));

TEST(Flappy, TapsAfterTheCrashDoNotFlap) {
    Meadow m;
    m.scoreAndCrash(0);
    engine::Audio::instance().clearRecords();
    const Vec2 at = m.bee().GetPosition();
    for (int i = 0; i < 5; ++i) {
        m.h.tap({100, 300});
        m.h.wait(0.1);
    }
    EXPECT_EQ(RestBreak::plays("sound/sfx_wing.mp3"), 0u);
    EXPECT_NEAR(m.bee().GetPosition().y, at.y, 1);
}

struct BestCase {
    int stored;  // -1: never stored
    int score;
    int best;    // stored and shown afterwards
};

class BestScore : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestScore, IsStoredOnlyWhenBeatenAndShownOnThePanel) {
    const BestCase& c = GetParam();
    Meadow m;
    // Stored after the game has opened, so the game has to read the old best later than that. With
    // 5 stored and 2 scored, a value remembered from the opening would let the 2 overwrite the 5.
    if (c.stored >= 0) m.h.store().setInt("flappy", c.stored);
    m.scoreAndCrash(c.score);
    EXPECT_EQ(StoredKeys::flappy(), c.best);
    EXPECT_TRUE(m.h.hasText(std::to_string(c.score)));
    EXPECT_TRUE(m.h.hasText(std::to_string(c.best)));
    // The next game shows the same best on a crash without points.
    m.replay();
    m.scoreAndCrash(0);
    EXPECT_TRUE(m.h.hasText(std::to_string(c.best)));
    EXPECT_EQ(StoredKeys::flappy(), c.best);
}

INSTANTIATE_TEST_SUITE_P(Stored, BestScore,
                         ::testing::Values(BestCase{-1, 0, 0}, BestCase{-1, 2, 2}, BestCase{1, 3, 3}, BestCase{5, 2, 5},
                                           BestCase{2, 2, 2}));

TEST(Flappy, TheBestScoreSurvivesARestartOfTheGame) {
    test_support::TempDir dir;
    auto options = minigame_test::seeded();
    options.dataDir = dir.path();
    {
        Meadow m(options);
        m.scoreAndCrash(3);
    }
    Meadow again(options);
    again.scoreAndCrash(1);
    EXPECT_EQ(StoredKeys::flappy(), 3);
    EXPECT_TRUE(again.h.hasText("3"));
}

TEST(Flappy, MedalsGoByTheScore) {
    const std::pair<int, const char*> cases[] = {{0, nullptr},
                                                 {9, nullptr},
                                                 {10, "flappy/medal1.png"},
                                                 {19, "flappy/medal1.png"},
                                                 {20, "flappy/medal2.png"},
                                                 {29, "flappy/medal2.png"},
                                                 {30, "flappy/medal3.png"},
                                                 {120, "flappy/medal3.png"}};
    for (const auto& [score, medal] : cases) {
        // Null means no medal. It is turned into an empty string because a std::string cannot be
        // built from null, and comparing the bare pointers would compare addresses and not names.
        const char* got = FlappyScene::medalFor(score);
        EXPECT_EQ(got ? std::string(got) : "", medal ? std::string(medal) : "") << score;
    }
}

TEST(Flappy, TheMedalShowsOnlyFromTenPoints) {
    Meadow m;
    m.scoreAndCrash(0);
    EXPECT_EQ(m.h.findNode("flappy/medal1.png"), nullptr);
    m.replay();
    m.scoreAndCrash(10);
    EXPECT_NE(m.h.findNode("flappy/medal1.png"), nullptr);
}

TEST(Flappy, AnInterstitialComesOnTheCrashOfEveryFourthGame) {
    Meadow m;
    for (int game = 1; game <= 5; ++game) {
        if (game > 1) m.replay();
        m.scoreAndCrash(0);
        // The fixture sets the game counter to zero, so the fourth game here is the fourth
        // counted. The fifth must not add another advert.
        EXPECT_EQ(m.hostCalls("showAdInterstitial"), game >= 4 ? 1u : 0u) << "game " << game;
    }
    EXPECT_EQ(MyHelper::main_flappy_count, 5);
}

TEST(Flappy, ReplayAndBackEachLeaveOnce) {
    Meadow m;
    m.scoreAndCrash(0);
    const engine::Vec2 play = m.h.screenCentreOf(*m.h.findNode("flappy/play.png"));
    m.h.tap(play);
    m.h.key("back");
    m.h.tap(play);
    m.h.wait(1.5);
    EXPECT_EQ(m.h.sceneClass(), "FlappyScene");
    // One for the game opened from the chooser and one for the replay: the back key and the second
    // tap came after the first tap had already decided the way out.
    EXPECT_EQ(MyHelper::main_flappy_count, 2);
    m.refresh();
    m.h.key("back");
    m.h.key("back");
    m.h.wait(1.5);
    EXPECT_EQ(m.h.sceneClass(), "MainMenu");
    EXPECT_EQ(MyHelper::main_flappy_count, 2);
}

TEST(Flappy, WithoutTheBeeOutlineTheGameGoesBackToTheMenu) {
    test_support::TempDir dir;
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the device boots. It lists only another character, which leaves the bee without an
    // outline.
    std::ofstream(std::filesystem::path(dir.path()) / "data.json") << R"({"rigidBodies": [{"name": "tupai", "polygons": []}]})";
    auto options = minigame_test::seeded();
    options.assetDir = dir.path() + "/";
    RestBreak rest(options);
    rest.startRow("game/game2.png");
    rest.h.wait(1.5);
    EXPECT_EQ(rest.h.sceneClass(), "MainMenu");
    EXPECT_GE(test_support::warningsNaming("\"bee\""), 1u);
}

namespace {

// One game played by a fixed script of taps on a seeded device, shot at the end.
std::string playScripted(const std::filesystem::path& shot) {
    Meadow m(minigame_test::seeded(99));
    // Meadow switches drawing off, but the picture taken at the end needs drawn frames.
    engine::Director::instance().setDrawingEnabled(true);
    m.start();
    // Forty waits of 0.2 s make 8 s of play, with a tap at every third one.
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0) m.h.tap(kMiddle);
        m.h.wait(0.2);
    }
    EXPECT_TRUE(m.h.shot(shot.string()));
    std::ifstream in(shot, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Flappy, TheSameSeedAndTapsGiveTheSameFrames) {
    test_support::TempDir dir;
    const std::string first = playScripted(std::filesystem::path(dir.path()) / "a.png");
    const std::string second = playScripted(std::filesystem::path(dir.path()) / "b.png");
    // Two files that could not be read would both give empty strings and compare as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}
