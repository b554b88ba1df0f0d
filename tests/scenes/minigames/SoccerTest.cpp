// Soccer as a child plays it: goals by the goal the ball enters, the reset hold, the clock and
// the final whistle, the computer, the controls with several fingers and the keyboard, and
// the ways out.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFromMenu.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "minigames/GameAI.h"
#include "minigames/Soccer.h"

using namespace minigame_test;
using engine::Vec2;

namespace {

// Field points at a 768 x 1280 phone turned to landscape: the design area fills it exactly.
constexpr float kFieldH = 768;
// The x of the two goal lines, and a height at which a ball moving level passes into either goal.
constexpr float kLeftLine = 115, kRightLine = 1165, kLineY = 314;
// Heights are given from the top edge and turned over, as y grows upwards here: 768 - 475 = 293.
const Vec2 kChildStart{1060, kFieldH - 475}, kComputerStart{220, kFieldH - 475};
const Vec2 kDropPoint{640, kFieldH - 50};

// Looked up anew on each call, so it follows a replay to the new match. It is null while another
// screen runs, and the helpers below use it unchecked, so call them only during soccer.
Soccer* match() { return running<Soccer>("Soccer"); }

void startMatch(engine::testing::Harness& h) {
    openGame(h, kSoccerRow, "Soccer");
    h.wait(1.0);  // the ball hangs for a second, then play starts
}

std::string text(const char* name) {
    auto* label = dynamic_cast<engine::Label*>(match()->getChildByName(name));
    // A missing label gives a text that no score or clock can equal, so the comparison fails
    // instead of the test crashing.
    return label ? label->getString() : "?";
}

engine::PhysicsBody* ballBody() { return static_cast<engine::PhysicsBody*>(match()->ball()->getPhysicsBody()); }

// Sets position and velocity together, so that nothing of the ball's earlier flight carries over.
void putBall(Vec2 at, Vec2 velocity) {
    match()->ball()->setPosition(at);
    ballBody()->setVelocity(velocity);
}

Vec2 screenPoint(engine::testing::Harness& h, const char* picture) {
    engine::Node* node = h.findNode(picture);
    // A missing picture gives a point off the screen, so a tap there presses nothing.
    return node ? h.screenCentreOf(*node) : Vec2{-1, -1};
}

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
}

}  // namespace

TEST(Soccer, PointsAndStarsFollowTheGoalsOfBothSides) {
    struct Case {
        int child, computer, points, stars;
    };
    // A goal by the child is worth 10 points and one by the computer costs 2, with no floor at
    // zero: 7 : 1 gives 70 - 2 = 68, and 0 : 3 gives -6. The table puts the step to three stars
    // between 68 and 70, and the step to two between 0 and 10.
    const Case cases[] = {{7, 0, 70, 3}, {7, 1, 68, 2}, {0, 3, -6, 1}, {0, 0, 0, 1}, {1, 0, 10, 2}, {1, 5, 0, 1}};
    for (const Case& c : cases) {
        const int points = Soccer::pointsFor(c.child, c.computer);
        EXPECT_EQ(points, c.points) << c.child << " : " << c.computer;
        EXPECT_EQ(Soccer::starsFor(points), c.stars) << c.child << " : " << c.computer;
    }
}

TEST(Soccer, AGoalCountsOnceForTheSideWhoseGoalTheBallEnters) {
    struct Case {
        const char* goal;
        // towards is the sign of the direction into the goal. It places the ball on the field side
        // of the line and also aims it.
        float line, towards;
        // The computer's goals stand first and the child's second, so "0 : 1" is a goal for the
        // child.
        const char* score;
        // The ball restarts 315 to one side of the middle, at 640 - 315 = 325 or 640 + 315 = 955,
        // on the side of the goal it went into.
        Vec2 restart;
    };
    const Case cases[] = {
        {"left goal: the child's", kLeftLine, -1, "0 : 1", {325, kFieldH - 475}},
        {"right goal: the computer's, even from the child", kRightLine, 1, "1 : 0", {955, kFieldH - 475}},
    };
    for (const Case& c : cases) {
        GameHarness g;
        auto& h = g.harness;
        startMatch(h);
        // The ball starts 40 short of the line and covers 60 in the 0.1 s that follows. On the
        // left it goes from 155 to about 95, past the line at 115.
        putBall({c.line - 40 * c.towards, kLineY}, {600 * c.towards, 0});
        h.wait(0.1);
        EXPECT_EQ(text("soccer-score"), c.score) << c.goal;
        // Back out and in again before the reset: no second goal.
        putBall({c.line - 40 * c.towards, kLineY}, {600 * c.towards, 0});
        h.wait(0.1);
        EXPECT_EQ(text("soccer-score"), c.score) << c.goal;
        h.wait(0.1);
        expectNear(match()->ball()->getPosition(), c.restart, c.goal);
        expectNear(match()->child()->GetPosition(), kChildStart, c.goal);
        expectNear(match()->computer()->GetPosition(), kComputerStart, c.goal);
        // The lines count again after the reset.
        h.wait(0.6);
        putBall({c.line - 40 * c.towards, kLineY}, {600 * c.towards, 0});
        h.wait(0.1);
        EXPECT_NE(text("soccer-score"), c.score) << c.goal;
    }
}

TEST(Soccer, AfterAResetEveryoneHoldsStillForHalfASecondWhileTheClockRuns) {
    GameHarness g;
    auto& h = g.harness;
    startMatch(h);
    putBall({kLeftLine + 40, kLineY}, {-600, 0});
    h.wait(0.3);  // the goal, and the reset 0.25 s later
    // Read after the reset, so the difference below covers only time spent in the hold.
    const float clock = match()->timeLeft();
    // The key goes down during the hold and stays down. It must have no effect yet, but must not
    // be forgotten either.
    h.keyDown("left");
    h.wait(0.4);
    expectNear(match()->child()->GetPosition(), kChildStart, "held");
    expectNear(match()->ball()->getPosition(), {325, kFieldH - 475}, "held");
    EXPECT_NEAR(match()->timeLeft(), clock - 0.4f, 0.02f);
    h.wait(0.6);
    // The held key walks the child once the hold is over.
    EXPECT_LT(match()->child()->GetPosition().x, kChildStart.x - 50);
    h.keyUp("left");
}

TEST(Soccer, TheComputerScoresAgainstAnIdleChildAndTheWhistleEndsEverything) {
    GameHarness g;
    auto& h = g.harness;
    openGame(h, kSoccerRow, "Soccer");
    EXPECT_EQ(text("soccer-time"), "00:02:00");
    int frames = 0;
    // The limit of 120 frames ends the loop even if the clock never moves; the check after it then
    // fails.
    while (text("soccer-time") == "00:02:00" && frames < 120) {
        h.frame();
        ++frames;
    }
    EXPECT_EQ(text("soccer-time"), "00:01:59");
    // The first tick was frame 1 of the clock; 120 s are 7200 frames.
    engine::Director::instance().setDrawingEnabled(false);
    // These 7194 frames and the first tick make 7195, five short of the whistle. The next loop
    // allows up to ten more, so the end may fall a few frames to either side of 7200.
    for (int i = 1; i < 7195; ++i) h.frame();
    EXPECT_FALSE(match()->hasEnded());
    for (int i = 0; i < 10 && !match()->hasEnded(); ++i) h.frame();
    engine::Director::instance().setDrawingEnabled(true);
    ASSERT_TRUE(match()->hasEnded());
    EXPECT_EQ(text("soccer-time"), "00:00:00");

    // The computer has scored; the child has not.
    const std::string score = text("soccer-score");
    // The number before the first space is the computer's, and the one after the last space is the
    // child's.
    const int computer = std::stoi(score.substr(0, score.find(' ')));
    EXPECT_GE(computer, 1) << score;
    EXPECT_EQ(score.substr(score.rfind(' ') + 1), "0");
    h.wait(4);
    // With no goals for the child, the points shown are -2 for each goal of the computer.
    EXPECT_TRUE(h.hasText(std::to_string(-2 * computer)));
    EXPECT_FLOAT_EQ(match()->getChildByName("soccer-result")->getScale(), 1.0f);
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(engine::Log::warningCount(), 0u) << engine::Log::warnings().front();

    // After the whistle: no control, no goal, no motion.
    const Vec2 child = match()->child()->GetPosition();
    h.keyDown("left");
    h.tap(screenPoint(h, "soccer/b_tendang.png"));
    h.wait(0.5);
    h.keyUp("left");
    expectNear(match()->child()->GetPosition(), child, "after the whistle");
    putBall({kLeftLine + 40, kLineY}, {-600, 0});
    h.wait(1);
    EXPECT_EQ(text("soccer-score"), score);
    // The ball was given a speed of 600 but must stay exactly where it was put, which shows that
    // the physics no longer steps.
    expectNear(match()->ball()->getPosition(), {kLeftLine + 40, kLineY}, "the world stands still");
}

TEST(Soccer, AChildWhoRunsAndShootsBeatsTheComputer) {
    GameHarness g;
    auto& h = g.harness;
    startMatch(h);
    engine::Director::instance().setDrawingEnabled(false);
    // Run at the ball; stop and shoot when it lies at the foot; go round it when it is behind.
    std::string held;
    // Keeps at most one walking key down. A repeated call with the same key does nothing, and a
    // new key is pressed only after the old one is released, so the newest-key rule does not come
    // into play.
    auto hold = [&](const std::string& key) {
        if (held == key) return;
        if (!held.empty()) h.keyUp(held);
        if (!key.empty()) h.keyDown(key);
        held = key;
    };
    // Stops about a second short of the two minutes; the wait after the loop carries the match
    // over the whistle.
    for (int frame = 0; frame < 119 * 60 && !match()->hasEnded(); ++frame) {
        Player* child = match()->child();
        const Vec2 ball = match()->ball()->getPosition();
        // The child attacks to the left, so a ball to the right of the foot is behind and cannot
        // be shot at the goal.
        const bool behind = ball.x > child->FootPoint().x;
        // Jumps only for a ball more than 60 above the child and less than 160 away to either
        // side.
        if (ball.y > child->GetPosition().y + 60 && std::fabs(ball.x - child->GetPosition().x) < 160) h.key("up");
        if (behind) {
            hold("right");
        } else if (child->Reach() < Player::kReach) {
            hold("");
            // One kick every six frames, about ten a second, for as long as the ball stays in
            // reach.
            if (frame % 6 == 0) h.key("space");
        } else {
            hold("left");
        }
        h.frame();
    }
    hold("");
    engine::Director::instance().setDrawingEnabled(true);
    h.wait(2);
    ASSERT_TRUE(match()->hasEnded());
    const std::string score = text("soccer-score");
    const int computer = std::stoi(score.substr(0, score.find(' ')));
    const int child = std::stoi(score.substr(score.rfind(' ') + 1));
    EXPECT_GT(child, computer) << score;
}

TEST(Soccer, TheSameInputsGiveTheSameMatch) {
    auto play = [] {
        GameHarness g;
        auto& h = g.harness;
        startMatch(h);
        for (int round = 0; round < 6; ++round) {
            h.keyDown("left");
            h.wait(1.5);
            h.key("space");
            h.key("up");
            h.wait(0.5);
            h.keyUp("left");
            h.keyDown("right");
            h.wait(0.7);
            h.keyUp("right");
            h.key("j");
            h.wait(0.3);
        }
        // The tuple is filled while the match still runs; the harness, and with it the scene, goes
        // away only when the lambda returns.
        return std::tuple{text("soccer-score"), text("soccer-time"), match()->ball()->getPosition(),
                          match()->child()->GetPosition(), match()->computer()->GetPosition()};
    };
    // Compares positions exactly, without a tolerance, so any difference in the order or length of
    // steps between two runs shows.
    EXPECT_EQ(play(), play());
}

TEST(Soccer, ASecondFingerOnJumpOrKickDoesNotStopTheRun) {
    GameHarness g;
    auto& h = g.harness;
    startMatch(h);
    // The ball hangs out of play, so no goal resets the players meanwhile.
    putBall(kDropPoint, {0, 0});
    // A body that is not dynamic is not pulled down, so the ball stays at the drop point.
    ballBody()->setDynamic(false);
    const Vec2 left = screenPoint(h, "soccer/b_kiri.png");
    const Vec2 jump = screenPoint(h, "soccer/b_sundul.png");
    const Vec2 kick = screenPoint(h, "soccer/b_tendang.png");
    // Finger 1 stays down through the whole loop, while finger 2 presses, wobbles and lifts.
    ASSERT_TRUE(h.fingerDown(1, left));
    h.wait(0.2);
    float x = match()->child()->GetPosition().x;
    for (Vec2 button : {jump, kick, jump}) {
        ASSERT_TRUE(h.fingerDown(2, button));
        for (int i = 0; i < 4; ++i) {
            // Small moves of 3 to either side imitate an unsteady finger. Each must be handled as
            // finger 2's own and not change what finger 1 is holding.
            h.fingerMove(2, button + Vec2{static_cast<float>(i % 2 ? 3 : -3), 2});
            h.wait(0.05);
        }
        h.fingerUp(2, button);
        h.wait(0.1);
        EXPECT_LT(match()->child()->GetPosition().x, x - 20);
        EXPECT_EQ(match()->child()->GetCurrentMovement(), Player::MOVE_LEFT);
        // Each round measures from where the last one ended, so the child has to keep running
        // through every press and not just the first.
        x = match()->child()->GetPosition().x;
    }
    // Sliding the walking finger onto the other arrow turns the run; lifting it stops.
    const Vec2 right = screenPoint(h, "soccer/b_kanan.png");
    h.fingerMove(1, right);
    h.wait(0.2);
    EXPECT_EQ(match()->child()->GetCurrentMovement(), Player::MOVE_RIGHT);
    h.fingerUp(1, right);
    h.wait(0.1);
    EXPECT_EQ(match()->child()->GetCurrentMovement(), Player::MOVE_STOP);
}

TEST(Soccer, TheKeyboardWalksWithArrowsOrLettersAndTheNewestKeyWins) {
    GameHarness g;
    auto& h = g.harness;
    startMatch(h);
    Player* child = match()->child();
    h.keyDown("a");
    h.wait(0.3);
    EXPECT_EQ(child->GetCurrentMovement(), Player::MOVE_LEFT);
    h.keyDown("d");
    h.wait(0.1);
    EXPECT_EQ(child->GetCurrentMovement(), Player::MOVE_RIGHT);
    // The "a" key is still down, so the run to the left comes back without a new press.
    h.keyUp("d");
    h.wait(0.1);
    EXPECT_EQ(child->GetCurrentMovement(), Player::MOVE_LEFT);
    h.keyUp("a");
    h.wait(0.1);
    EXPECT_EQ(child->GetCurrentMovement(), Player::MOVE_STOP);
    const float ground = child->GetPosition().y;
    h.key("w");
    h.wait(0.2);
    EXPECT_GT(child->GetPosition().y, ground + 40);
    // Time to land, so that the second jump starts from the ground and is measured against the
    // same height.
    h.wait(1.5);
    h.key("up");
    h.wait(0.2);
    EXPECT_GT(child->GetPosition().y, ground + 40);
}

TEST(Soccer, AHeaderNeverSendsTheBallBackOverTheChild) {
    // The child faces left: forward is to the left, so the ball may go up or left only.
    for (float reach : {5.0f, 40.0f, 80.0f, 120.0f}) {
        GameHarness g;
        auto& h = g.harness;
        startMatch(h);
        Player* child = match()->child();
        h.keyDown("right");  // walking right gives the lob bonus
        h.key("up");
        h.wait(0.1);
        const Vec2 foot = child->FootPoint();
        // Puts the resting ball in front of the foot, to the left, at distances from almost
        // touching to 120.
        putBall(foot + Vec2{-reach, 0}, {0, 0});
        float degrees = 0;
        // KickAngle also tells whether a kick is possible at all, so each of these distances must
        // count as within reach.
        ASSERT_TRUE(child->KickAngle(degrees)) << reach;
        child->Kick();
        EXPECT_LE(ballBody()->getVelocity().x, 0.01f) << "reach " << reach << ", angle " << degrees;
        // Angles run anticlockwise from the right, so 90 is straight up and larger ones lean left.
        // An angle of 80 would send the ball back over the child.
        EXPECT_GE(degrees, 90.0f) << reach;
        h.keyUp("right");
    }
}

TEST(Soccer, ABallStuckOnAGoalRoofIsPutBack) {
    GameHarness g;
    auto& h = g.harness;
    startMatch(h);
    engine::Node* goal = h.findNode("soccer/gawang1.png");
    ASSERT_TRUE(goal);
    const engine::Rect box = goal->getBoundingBox();
    // The middle of the roof, 27 above its upper edge and at rest, so the ball has no push to roll
    // off.
    putBall({box.midX(), box.maxY() + 27}, {0, 0});
    // The ball must still be up there after 2.5 s and back in play by 3.3 s, so the patience of
    // the game lies between the two.
    h.wait(2.5);
    EXPECT_GT(match()->ball()->getPositionY(), box.maxY());
    EXPECT_LT(std::fabs(match()->ball()->getPositionX() - box.midX()), box.size.width);
    h.wait(0.8);
    expectNear(match()->ball()->getPosition(), kDropPoint, "put back");
}

TEST(Soccer, LeavingTurnsThePhoneBackToPortrait) {
    struct Case {
        const char* way;
        bool atTheEnd;
    };
    for (const Case& c : {Case{"the menu button at the end", true}, Case{"the back key during play", false}}) {
        GameHarness g;
        auto& h = g.harness;
        startMatch(h);
        EXPECT_GT(engine::Director::instance().getVisibleSize().width, engine::Director::instance().getVisibleSize().height);
        if (c.atTheEnd) {
            // Longer than the whole two minutes. Since startMatch has already used some of the
            // clock, this leaves time for the result to appear.
            h.wait(121);
            h.tap(screenPoint(h, "result/b_menu.png"));
        } else {
            h.key("back");
        }
        h.wait(1.5);
        ASSERT_EQ(h.sceneClass(), "MainMenu") << c.way;
        const engine::Size visible = engine::Director::instance().getVisibleSize();
        EXPECT_EQ(visible.width, 768) << c.way;
        EXPECT_EQ(visible.height, 1280) << c.way;
        EXPECT_LT(engine::Director::instance().getFrameSize().width, engine::Director::instance().getFrameSize().height);
        // The computer's steering holds nothing of the match that is gone.
        h.wait(1);
        // The steering object is shared by all matches and outlives each of them. These calls run
        // with no match on screen, so they would reach into destroyed players if it still held
        // any.
        GameAI::getInstance()->Update(1.0f / 60);
        GameAI::getInstance()->attack();
        GameAI::getInstance()->defend();
    }
}

TEST(Soccer, ReplayStartsANewMatchInLandscapeThatTheComputerPlays) {
    GameHarness g;
    auto& h = g.harness;
    startMatch(h);
    h.wait(121);
    // Kept only to compare addresses; the old match is gone by then and must not be read through
    // it.
    Soccer* old = match();
    h.tap(screenPoint(h, "result/b_replay.png"));
    // The second tap comes while the first is already leading away, and must not disturb the new
    // match.
    h.tap(screenPoint(h, "result/b_replay.png"));
    h.wait(1.2);
    ASSERT_EQ(h.sceneClass(), "Soccer");
    ASSERT_NE(match(), old);
    EXPECT_EQ(text("soccer-score"), "0 : 0");
    EXPECT_GT(engine::Director::instance().getVisibleSize().width, engine::Director::instance().getVisibleSize().height);
    h.wait(4);
    // Four seconds cover the opening pause, so a computer still at its start would mean that the
    // steering had not taken over the new match's player.
    EXPECT_NE(match()->computer()->GetPosition().x, kComputerStart.x);
}

TEST(Soccer, APlayerWithoutItsOutlineSendsTheChildBackToTheMenu) {
    // Declared before the harness so that it is destroyed after it: the options carry only the
    // path of its folder, which has to last as long as the device.
    OutlinesWithout noComputer{"player2"};
    GameHarness g(noComputer.options());
    auto& h = g.harness;
    // Null skips the check for the soccer screen, which is not expected to stay up.
    openGame(h, kSoccerRow, nullptr);
    h.wait(1.5);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_TRUE(engine::Log::contains("Player: no outline player2"));
    // The width also shows that the screen was turned back to portrait on this way out.
    EXPECT_EQ(engine::Director::instance().getVisibleSize().width, 768);
}
