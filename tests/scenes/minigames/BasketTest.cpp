#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "MiniGameFixture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "minigames/Basket.h"
#include "minigames/Result.h"
#include "tests/support/SoundRecording.h"

using engine::Size;
using engine::Vec2;
using minigame_test::RestBreak;

namespace {

// Basketball opened from the chooser, its clock running.
struct Court : RestBreak {
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor doesn't
    // allow.
    Court() {
        engine::Director::instance().setDrawingEnabled(false);  // frame-by-frame runs test the logic
        startRow("game/game1.png");
        basket = screen<Basket>();
        EXPECT_NE(basket, nullptr);
        // This half second puts later whole-second waits midway between clock ticks: one more
        // second makes 1.5, and the clock reads 01:29 with no tick close by.
        h.wait(0.5);
    }
    engine::Sprite& ball() const { return *basket->getBall(); }
    engine::PhysicsBody& body() const { return *dynamic_cast<engine::PhysicsBody*>(ball().getPhysicsBody()); }
    // Sends the ball off from `at` (scene coordinates) with `velocity`, as a throw would.
    void launch(Vec2 at, Vec2 velocity) {
        ball().setPosition(at);
        // A hanging ball has its body disabled, so it has to be enabled before a velocity can
        // carry it.
        body().setEnabled(true);
        body().setVelocity(velocity);
    }
    // Scene point -> the top-down point the harness taps.
    Vec2 screenPoint(Vec2 scene) const { return {scene.x, visible().height - scene.y}; }
    // Frames until `done` or `seconds` pass; false on the timeout.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        // Counts 60 frames to the second, so 8 seconds are at most 480 frames. The condition is
        // tested before each frame, and a condition that already holds costs none.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            h.frame();
        }
        // Tested once more, so that what the last frame brought about still counts.
        return done();
    }
    // Not owned; it is good only while the Basket screen exists, so tests that leave the screen
    // must read what they need from it first.
    Basket* basket = nullptr;
};

// The hoop's x in scene coordinates of the 1280 x 768 court.
constexpr float kHoopX = 142;

// Shortest distance from a point to a line drawn through the path's points. A path of fewer than
// two points gives infinity, which fails an upper limit.
float distanceToPath(Vec2 p, const std::vector<Vec2>& path) {
    float best = INFINITY;
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec2 a = path[i - 1], b = path[i];
        const Vec2 ab = b - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        // Share of the segment at which p projects: for a (0,0), b (10,0) and p (4,3) it is 40 /
        // 100 = 0.4, so q is (4,0) and the distance 3. A segment of no length, from a ball that
        // stood still, uses its start and avoids dividing by zero.
        float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
        // Keeps q on the segment: p (13,4) would give 1.3, is held at 1, and is measured from the
        // end (10,0) as 5.
        t = std::fmax(0, std::fmin(1, t));
        const Vec2 q{a.x + ab.x * t, a.y + ab.y * t};
        best = std::fmin(best, std::hypot(p.x - q.x, p.y - q.y));
    }
    return best;
}

}  // namespace

TEST(Basket, StartsWithTheFullClockAndAHangingBallOnALandscapeCourt) {
    Court court;
    EXPECT_EQ(RestBreak::frame(), (Size{1280, 768}));
    EXPECT_EQ(RestBreak::visible(), (Size{1280, 768}));
    EXPECT_TRUE(court.h.hasText("01:30"));
    EXPECT_TRUE(court.h.hasText("0"));
    EXPECT_TRUE(court.basket->isHanging());
    // Half the width, and 200 below the top edge: 768 - 200 = 568.
    EXPECT_EQ(court.ball().getPosition(), (Vec2{640, 568}));
    EXPECT_EQ(court.reports("[SCENE] Basket"), 1u);
}

// Drags (top-down screen units) whose throws fly clear of the hoop for the dots' second.
class AimDots : public ::testing::TestWithParam<Vec2> {};

TEST_P(AimDots, TraceThePathTheBallThenFlies) {
    Court court;
    auto& h = court.h;
    const Vec2 from{700, 400};
    const Vec2 to = from + GetParam();
    h.touchDown(from);
    // A frame after each touch event lets the game act on it before the next one comes.
    h.frame();
    h.touchMove(to);
    h.frame();
    EXPECT_TRUE(court.basket->getDot(0)->isVisible());
    // Read while the finger is still down, because the dots are hidden once the ball is thrown.
    const Vec2 last = court.basket->getDot(Basket::kDots - 1)->getPosition();
    std::vector<Vec2> path{court.ball().getPosition()};
    h.touchUp(to);
    // 66 frames are 1.1 seconds, a little more than the dots cover, so the path reaches past the
    // last dot.
    for (int i = 0; i < 66; ++i) {
        h.frame();
        path.push_back(court.ball().getPosition());
    }
    EXPECT_FALSE(court.basket->getDot(0)->isVisible());
    EXPECT_FALSE(court.basket->isHanging());
    // Measures distance to the path alone, not the moment at which the ball passes the dot.
    EXPECT_LT(distanceToPath(last, path), 4.0f) << "last dot " << last.x << "," << last.y;
}

// From (700, 400) these end at (600, 650), (650, 700) and (760, 680), all still on the 768 high
// court.
INSTANTIATE_TEST_SUITE_P(Drags, AimDots, ::testing::Values(Vec2{-100, 250}, Vec2{-50, 300}, Vec2{60, 280}));

struct HoopCase {
    const char* name;
    Vec2 at, velocity;
    int score;
};

class Hoop : public ::testing::TestWithParam<HoopCase> {};

TEST_P(Hoop, ScoresOnlyABallDroppingThroughFromAbove) {
    const HoopCase& c = GetParam();
    Court court;
    // Drops the sounds of opening the game, so the swish count belongs to this one throw.
    engine::Audio::instance().clearRecords();
    court.launch(c.at, c.velocity);
    // Until the ball has rested on the ground and hangs again.
    court.h.wait(0.2);
    ASSERT_TRUE(court.runUntil([&] { return court.basket->isHanging(); }, 8)) << c.name;
    EXPECT_EQ(court.basket->getScore(), c.score) << c.name;
    EXPECT_TRUE(court.h.hasText(std::to_string(c.score))) << c.name;
    EXPECT_EQ(RestBreak::plays("basket/sfx_swish.mp3"), c.score > 0 ? 1u : 0u) << c.name;
}

// The last ball crosses both sensors twice, rising and then falling, and must still earn 10 points
// and one swish, not two.
INSTANTIATE_TEST_SUITE_P(
    Paths, Hoop,
    ::testing::Values(HoopCase{"from above", {kHoopX, 700}, {0, -100}, 10},
                      HoopCase{"up through the lower sensor only, and back", {kHoopX, 440}, {0, 350}, 0},
                      HoopCase{"sideways through the net", {420, 535}, {-1200, 60}, 0},
                      HoopCase{"up through both and down through both", {kHoopX, 430}, {0, 720}, 10}));

TEST(Basket, ABallThatTouchedTheUpperSensorAndLeftSidewaysLeavesNoEntryForTheNextBall) {
    Court court;
    // Resting in the upper sensor between the rims, then gone off the left edge.
    court.launch({kHoopX, 610}, {0, 0});
    // One frame in place lets the physics notice the contact with the upper sensor before the ball
    // is moved away.
    court.h.frame();
    // Set directly beyond the edge, so the ball never crosses the lower sensor on its way out.
    court.ball().setPosition(-200, 610);
    court.h.frame();
    ASSERT_TRUE(court.basket->isHanging());
    // The next ball rises into the lower sensor only and falls back out of it.
    court.launch({kHoopX, 440}, {0, 350});
    ASSERT_TRUE(court.runUntil([&] { return court.basket->isHanging(); }, 8));
    // An entry kept from the first ball would turn this ball's fall through the lower sensor into
    // a basket.
    EXPECT_EQ(court.basket->getScore(), 0);
}

// The first ball shows how to throw it: a finger draws a drag from the ball, again and again,
// that scores when the child makes it; it steps aside while the child drags and is gone after
// the first throw, for every later ball too.
TEST(Basket, AFingerShowsTheFirstThrowAndGoesAfterIt) {
    Court court;
    auto& h = court.h;
    engine::Node* hint = h.findNode("basket-petunjuk");
    ASSERT_TRUE(hint) << "the first ball shows no way to throw it";
    EXPECT_EQ(hint->getPosition(), court.ball().getPosition());
    ASSERT_EQ(hint->getChildren().size(), 2u);
    engine::Node& finger = *hint->getChildren().back();
    Vec2 drag{0, 0};  // the farthest the finger goes from the ball, in scene units
    for (int frame = 0; frame < 120; ++frame) {
        const Vec2 p = finger.getPosition();
        if (std::hypot(p.x, p.y) > std::hypot(drag.x, drag.y)) drag = p;
        h.frame();
    }
    ASSERT_GT(std::hypot(drag.x, drag.y), 100) << "the finger does not draw a drag";

    const Vec2 from = court.screenPoint(court.ball().getPosition());
    h.touchDown(from);
    h.frame();
    EXPECT_FALSE(hint->isVisible()) << "the finger stays over the child's own drag";
    h.touchMove(from + Vec2{drag.x, -drag.y});
    h.frame();
    h.touchUp(from + Vec2{drag.x, -drag.y});
    h.frame();
    EXPECT_FALSE(h.findNode("basket-petunjuk"));
    ASSERT_TRUE(court.runUntil([&] { return court.basket->getScore() > 0; }, 3)) << "the drag shown does not score";
    ASSERT_TRUE(court.runUntil([&] { return court.basket->isHanging(); }, 4));
    h.wait(1.0);
    EXPECT_FALSE(h.findNode("basket-petunjuk")) << "the next ball shows the finger again";
}

TEST(Basket, ABallRestingOnTheGroundHalfASecondComesBackInTheHangingRange) {
    Court court;
    auto& h = court.h;
    const Size v = RestBreak::visible();
    // The spot differs from one return to the next, so several are sampled, each throw starting
    // from where the last one left the ball.
    for (int throwNo = 0; throwNo < 6; ++throwNo) {
        const Vec2 hang = court.ball().getPosition();
        h.tap(court.screenPoint(hang));  // no drag: the ball drops where it hangs
        h.wait(0.1);
        // Without this the wait below could end at once on the ball that hasn't left yet.
        ASSERT_FALSE(court.basket->isHanging());
        bool copySeen = false;
        ASSERT_TRUE(court.runUntil(
            [&] {
                copySeen = copySeen || court.h.findNode("basket/bola2.png") != &court.ball();
                return court.basket->isHanging();
            },
            10));
        const Vec2 at = court.ball().getPosition();
        // On this court x must stay below 1080 and y run from 375 to below 568. The opening spot
        // at y 568 lies just outside, so only returned balls are measured.
        EXPECT_GE(at.x, MyHelper::AddX + 258);
        EXPECT_LT(at.x, v.width - 200);
        EXPECT_GE(at.y, v.height / 2 - 9);
        EXPECT_LT(at.y, v.height - 200);
        EXPECT_EQ(court.ball().getRotation(), 0);
        EXPECT_EQ(court.body().isEnabled(), false);
    }
}

TEST(Basket, ABallAtRestOnTheBackboardComesBackAfterASecond) {
    Court court;
    // The sum is 782, just above the court's visible height of 768.
    court.launch({39, 768 - 118 + 100 + 32}, {0, 0});
    // Still out after 0.8 seconds and back within one more, which brackets the one-second rest.
    court.h.wait(0.8);
    EXPECT_FALSE(court.basket->isHanging());
    EXPECT_TRUE(court.runUntil([&] { return court.basket->isHanging(); }, 1.0));
}

TEST(Basket, AThrowOffTheSideComesBackAtOnceWithoutACopy) {
    Court court;
    // At 2000 units a second the 80 to the right edge take 0.04 seconds, so there is no rest to
    // wait for.
    court.launch({1200, 500}, {2000, 0});
    ASSERT_TRUE(court.runUntil([&] { return court.basket->isHanging(); }, 1));
    EXPECT_EQ(court.h.findNode("basket/bola2.png"), &court.ball());
}

TEST(Basket, TouchesDuringAFlightDoNothingEvenWhenLiftedAfterTheRespawn) {
    Court court;
    auto& h = court.h;
    // Slower here: the edge is about 0.27 seconds away, which leaves time for the touch to begin
    // and move in flight.
    court.launch({1200, 500}, {300, 0});
    h.frame();
    h.touchDown({300, 300});
    h.frame();
    h.touchMove({200, 500});
    h.frame();
    EXPECT_FALSE(court.basket->getDot(0)->isVisible());
    ASSERT_TRUE(court.runUntil([&] { return court.basket->isHanging(); }, 2));
    // The finger went down before the ball came back, so lifting it must not throw the new ball.
    h.touchUp({200, 500});
    h.frame();
    EXPECT_TRUE(court.basket->isHanging());
    EXPECT_EQ(RestBreak::plays("basket/sfx_shot.mp3"), 0u);
}

TEST(Basket, TheClockRunsFrom0130To0000BeepingTheLastElevenTicksThenHandsOverToTheResult) {
    Court court;
    auto& h = court.h;
    engine::Audio::instance().clearRecords();
    court.launch({kHoopX, 700}, {0, -100});  // one basket: 10 points, one star
    h.wait(1.0);
    EXPECT_TRUE(h.hasText("01:29"));
    h.wait(78.0);  // 79.5 s in
    EXPECT_TRUE(h.hasText("00:11"));
    EXPECT_EQ(RestBreak::plays("basket/beep.mp3"), 0u);
    h.wait(1.0);
    EXPECT_TRUE(h.hasText("00:10"));
    EXPECT_EQ(RestBreak::plays("basket/beep.mp3"), 1u);
    h.wait(10.0);
    EXPECT_TRUE(h.hasText("00:00"));
    // One beep for each reading from 00:10 down to 00:00, which makes eleven.
    EXPECT_EQ(RestBreak::plays("basket/beep.mp3"), 11u);
    EXPECT_EQ(h.sceneClass(), "Basket");
    // Taken before the handover, since the Basket screen is gone once the result shows.
    const int background = court.basket->getBackground();
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Result");
    EXPECT_EQ(Result::score_result, 10);
    EXPECT_EQ(Result::bintang_result, 1);
    EXPECT_EQ(Result::bg_result, background);
    EXPECT_NE(h.findNode(background == 1 ? "basket/bg2.png" : "basket/bg.png"), nullptr);
    EXPECT_EQ(RestBreak::plays("basket/beep.mp3"), 11u);
}

// However the player leaves (and whatever comes during the exit), the main menu comes once,
// in portrait.
class BasketLeaving : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BasketLeaving, ReturnsToThePortraitMainMenuOnce) {
    Court court;
    auto& h = court.h;
    for (const std::string& step : GetParam()) {
        if (step == "home") h.tap(h.screenCentreOf(*h.findNode("basket/home_setting.png")));
        else if (step == "late") h.wait(90.3);  // the clock's last tick falls in the exit
        else h.key(step);
        // Only one frame passes between presses, so the next one lands while the exit is under
        // way.
        h.frame();
    }
    h.wait(1.5);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_EQ(RestBreak::frame(), (Size{768, 1280}));
    EXPECT_EQ(RestBreak::visible(), (Size{768, 1280}));
    // Gives a second opening of the menu time to show up in the count below.
    h.wait(2);
    EXPECT_EQ(court.reports("[SCENE] Main Menu"), 1u);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Presses, BasketLeaving,
                         ::testing::Values(std::vector<std::string>{"back"},
                                           std::vector<std::string>{"back", "back"},
                                           std::vector<std::string>{"home", "back", "home"},
                                           std::vector<std::string>{"late", "back"}));

// The sounds of a throw from release until the ball hangs again: one per contact, the same
// effect never twice within 80 ms (on two channels at once it clicked and clipped), and the
// ground quieter with every lower hop as the ball settles.
TEST(Basket, ContactSoundsComeOncePerContactAndNeverCloserThan80Ms) {
    struct Throw {
        const char* what;
        Vec2 from, velocity;
    };
    Court court;
    const Size v = RestBreak::visible();
    const Throw throws[] = {
        {"dropped", {v.width / 2, v.height - 200}, {0, 0}},
        {"slammed down", {v.width / 2, v.height - 250}, {0, -900}},
        {"at the backboard", {v.width / 2, v.height - 250}, {-1400, 300}},
        {"a high lob", {v.width - 300, v.height / 2}, {-500, 900}},
    };
    for (const Throw& t : throws) {
        SCOPED_TRACE(t.what);
        struct Heard {
            int frame;
            std::string file;
            float gain;
        };
        std::vector<Heard> heard;
        auto& audio = engine::Audio::instance();
        audio.clearRecords();
        court.launch(t.from, t.velocity);
        size_t seen = 0;
        int frame = 0;
        ASSERT_TRUE(court.runUntil(
            [&] {
                const auto records = audio.records();
                for (; seen < records.size(); ++seen)
                    if (records[seen].file != "basket/sfx_shot.mp3" && records[seen].file != "basket/beep.mp3")
                        heard.push_back({frame, records[seen].file, records[seen].gain});
                ++frame;
                return frame > 2 && court.basket->isHanging();
            },
            10));
        std::vector<float> landings;
        for (size_t i = 0; i < heard.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (heard[j].file == heard[i].file) {
                    EXPECT_GE(heard[i].frame - heard[j].frame, 5) << heard[i].file << " at frame " << heard[i].frame;
                }
            }
            if (heard[i].file == "basket/sfx_ground.mp3") landings.push_back(heard[i].gain);
        }
        ASSERT_FALSE(landings.empty());
        EXPECT_GT(landings.front(), 0.5f);
        for (size_t i = 1; i < landings.size(); ++i) EXPECT_LE(landings[i], landings[i - 1]);
    }
}

// A game as a sound card hears it, with the frames kept at the mixer's pace so that throws,
// bounces, the music and the last seconds' beeps meet as they do for a player: loud, yet no
// sample at full scale.
TEST(Basket, ARecordedGameNeverClips) {
    test_support::DiskRecording recording;
    Court court;
    if (!test_support::DiskRecording::active()) GTEST_SKIP() << "audio opened with another driver";
    test_support::MixClock clock;
    clock.attach();
    auto& h = court.h;
    auto play = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            h.frame();
            if (!clock.advance(1.0 / 60)) return false;
        }
        return true;
    };
    // Drags (top-down, from the hanging ball) that throw at the backboard, the rim and the floor.
    const Vec2 drags[] = {{260, 120}, {200, 160}, {0, -60}, {300, 60}};
    for (const Vec2 d : drags) {
        ASSERT_TRUE(court.basket->isHanging());
        const Vec2 from = court.screenPoint(court.ball().getPosition());
        h.drag(from, from + d, 0.1);
        ASSERT_TRUE(play(0.2));
        ASSERT_TRUE(court.runUntil([&] { return court.basket->isHanging() || !play(0.05); }, 6));
    }
    ASSERT_TRUE(clock.buffers(3));
    clock.detach();
    const std::vector<float> mix = recording.samples();
    ASSERT_GT(mix.size(), 44100u * 2 * 3);
    EXPECT_GT(test_support::DiskRecording::peak(mix), 0.3f);
    EXPECT_EQ(test_support::DiskRecording::clipped(mix), 0u);
}
