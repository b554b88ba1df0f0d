// When actions finish, how sequences hand time on, and how spawn and repeat count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

using namespace engine;
using actions_test::ActionFixture;

using ActionsTiming = ActionFixture;

TEST_F(ActionsTiming, ActionEndsOnTheFrameItsDurationIsReached) {
    // Float frame steps sum to a hair either side of the duration; the action must end on
    // frame N exactly, never one early and never one late.
    struct Case {
        float duration, dt;
        int frames;
    };
    // The 600-step case adds up the most rounding, because 1/60 has no exact float value; the
    // short cases such as 3 steps of 0.1 check that any tolerance does not end an action early.
    const Case cases[] = {{1.0f, 1.0f / 60, 60}, {0.5f, 1.0f / 30, 15}, {2.5f, 0.1f, 25},
                          {0.3f, 0.1f, 3},      {0.7f, 0.1f, 7},       {10.0f, 1.0f / 60, 600}};
    for (const Case& c : cases) {
        // A fresh node per case starts at x = 0, so the checks against 100 are not upset by the
        // move of the case before.
        auto node2 = Node::create();
        node2->onEnter();
        auto a = MoveBy::create(c.duration, Vec2{100, 0});
        run(a, node2.get());
        // For 1 s at 1/60 this runs 59 frames, which must leave the action running and short of
        // its target. The single frame after that must both end it and place the node on 100.
        frames(c.frames - 1, c.dt);
        EXPECT_TRUE(a->isRunning()) << c.duration << " s in steps of " << c.dt;
        EXPECT_LT(node2->getPositionX(), 100.0f);
        frames(1, c.dt);
        EXPECT_FALSE(a->isRunning()) << c.duration << " s in steps of " << c.dt;
        EXPECT_FLOAT_EQ(node2->getPositionX(), 100.0f);
        node2->onExit();
    }
}

TEST_F(ActionsTiming, SequenceCarriesLeftoverTimeIntoTheNextPart) {
    std::vector<float> calledAtX;
    run(Sequence::create(MoveBy::create(0.5f, Vec2{100, 0}),
                         CallFunc::create([&] { calledAtX.push_back(node->getPositionX()); }),
                         MoveBy::create(0.5f, Vec2{0, 100})));
    frames({0.3f});
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
    EXPECT_TRUE(calledAtX.empty());
    // The total is now 0.6 s. The first move has to be completed before the callback runs, which
    // is why the callback sees x = 100, and only then does the remaining 0.1 s go to the second
    // move: 0.1 / 0.5 of 100 gives y = 20.
    frames({0.3f});  // 0.1 s past the first part
    ASSERT_EQ(calledAtX.size(), 1u);
    EXPECT_FLOAT_EQ(calledAtX[0], 100.0f);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3);
    frames({0.25f});
    EXPECT_NEAR(node->getPositionY(), 70.0f, 1e-3);
    EXPECT_EQ(running(), 1u);
    // 0.1 + 0.25 + 0.15 s fills the second move's 0.5 s. The callback count is checked again
    // afterwards, since a part that has fired must not fire a second time.
    frames({0.15f});
    EXPECT_EQ(node->getPosition(), (Vec2{100, 100}));
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(calledAtX.size(), 1u);
}

TEST_F(ActionsTiming, OneLongFrameRunsAWholeSequence) {
    std::vector<std::string> calls;
    // The text pointer is captured by value because the parameter is gone by the time the callback
    // runs; the vector is captured by reference so that all the callbacks write to the same list.
    auto note = [&](const char* s) { return CallFunc::create([&calls, s] { calls.emplace_back(s); }); };
    const std::vector<ActionPtr> parts = {DelayTime::create(0.2f), note("a"), MoveBy::create(0.3f, Vec2{10, 0}),
                                          note("b"), DelayTime::create(0.4f), note("c")};
    run(Sequence::create(parts));
    // The parts add up to 0.9 s, so 4.1 s are left over. They must not push the move past its 10
    // units or leave the sequence waiting for another frame.
    frames({5.0f});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTiming, InstantPartsFireInOrderWithinOneFrame) {
    std::vector<std::string> calls;
    auto note = [&](const char* s) { return CallFunc::create([&calls, s] { calls.emplace_back(s); }); };
    run(Sequence::create(note("a"), Hide::create(), note("b"), DelayTime::create(0), note("c"),
                         DelayTime::create(0.1f), note("d"), Show::create()));
    // A zero delay does not hold up what follows it, so "c" fires in this frame too. The 0.1 s
    // delay is the first part that takes time, and it keeps "d" and the final Show waiting.
    frames({1.0f / 60});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(node->isVisible());
    frames(4, 1.0f / 60);
    EXPECT_EQ(calls.size(), 3u);
    frames({1.0f / 60});  // 0.1 s reached on the sixth frame
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTiming, ZeroDurationActionsFinishOnTheirFirstStep) {
    const std::vector<std::pair<const char*, ActionPtr>> cases = {
        {"MoveTo 0", MoveTo::create(0, Vec2{5, 6})},
        {"DelayTime 0", DelayTime::create(0)},
        {"empty Sequence", Sequence::create()},
        {"Sequence of nulls", Sequence::create(nullptr, nullptr)},
        {"empty Spawn", Spawn::create()},
        {"Repeat 0 times", Repeat::create(MoveBy::create(1, Vec2{1, 0}), 0)},
        {"Sequence of instants", Sequence::create(Hide::create(), Show::create())},
    };
    for (const auto& [name, action] : cases) {
        run(action);
        // The comparison is exact: an action that swapped a zero duration for a tiny positive one
        // would fail here.
        EXPECT_EQ(action->getDuration(), 0.0f) << name;
        frames({0.001f});
        EXPECT_FALSE(action->isRunning()) << name;
    }
    // Only the zero-length MoveTo may change the position. Had Repeat with a count of 0 played
    // even one round, x would be 6.
    EXPECT_EQ(node->getPosition(), (Vec2{5, 6}));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTiming, ActionStartedDuringAFrameFirstMovesOnTheNext) {
    // The pointer is only compared with null and never followed, so it does not matter how long
    // the action lives.
    Action* inner = nullptr;
    run(CallFunc::create([&] { inner = run(MoveBy::create(0.5f, Vec2{100, 0})); }));
    // The callback starts the move inside this frame. If the new action were stepped in the same
    // frame, x would already be 50, half of its 0.5 s move.
    frames({0.25f});
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    frames({0.25f});
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3);
    frames({0.25f});
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTiming, SpawnLastsAsLongAsItsLongestPart) {
    node->setPosition(0, 0);
    // The duration is the largest of 0.2, 0.5 and 0. The zero-length part must neither end the
    // spawn early nor shorten it.
    auto spawn = Spawn::create(MoveBy::create(0.2f, Vec2{100, 0}), RotateBy::create(0.5f, 90), DelayTime::create(0));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    run(spawn);
    // After 0.3 s the move is 0.1 s past its end and has to stay at 100 rather than reach 150,
    // while the rotation is at 0.3 / 0.5 of 90, which is 54.
    frames(3, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);  // done, not carried past its end
    EXPECT_NEAR(node->getRotation(), 54.0f, 1e-3);
    EXPECT_TRUE(spawn->isRunning());
    frames(2, 0.1f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    EXPECT_FALSE(spawn->isRunning());
}

TEST_F(ActionsTiming, RepeatRunsItsCountAndMovesOnFromEachRound) {
    for (unsigned times : {1u, 3u, 5u}) {
        int calls = 0;
        auto n = Node::create();
        n->onEnter();
        auto repeat = Repeat::create(
            Sequence::create(MoveBy::create(0.1f, Vec2{10, 0}), CallFunc::create([&] { ++calls; })), times);
        EXPECT_FLOAT_EQ(repeat->getDuration(), 0.1f * static_cast<float>(times));
        run(repeat, n.get());
        // Two frames make one round, so this stops half a round before the end. With 3 times, 5
        // frames give 0.25 s: two rounds are complete and the third is halfway, hence 2 calls.
        frames(static_cast<int>(times) * 2 - 1, 0.05f);
        EXPECT_EQ(calls, static_cast<int>(times) - 1) << times;
        // One frame finishes the last round; the other two check that no extra round starts and
        // that x stays at 10 per round.
        frames(3, 0.05f);
        EXPECT_EQ(calls, static_cast<int>(times)) << times;
        EXPECT_NEAR(n->getPositionX(), 10.0f * static_cast<float>(times), 1e-3) << times;
        EXPECT_FALSE(repeat->isRunning());
        n->onExit();
    }
}

TEST_F(ActionsTiming, RepeatCatchesUpInOneLongFrame) {
    int calls = 0;
    run(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 4));
    // 0.25 s covers two rounds of 0.1 s and half of the third. The next frame has time for ten
    // more rounds, but the count stops it at 4.
    frames({0.25f});
    EXPECT_EQ(calls, 2);
    frames({1.0f});
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTiming, RepeatForeverKeepsGoingUntilStopped) {
    int calls = 0;
    auto forever = RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })));
    forever->setTag(7);
    run(forever);
    // Rounds of 0.25 s do not line up with frames of 0.1 s. If the leftover were dropped at each
    // round's end, a round would take three frames and there would be 3 calls instead of 4.
    frames(10, 0.1f);
    EXPECT_EQ(calls, 4);
    frames({0.5f});
    EXPECT_EQ(calls, 6);  // a long frame catches up with both rounds it covers
    // The running total is 1 + 0.5 + 10 = 11.5 s, and 11.5 / 0.25 gives 46 rounds.
    frames(100, 0.1f);
    EXPECT_EQ(calls, 46);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(node->getActionByTag(7), forever.get());
    node->stopActionByTag(7);
    frames(10, 0.1f);
    EXPECT_EQ(calls, 46);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTiming, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    run(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    // An instant uses up no time, so catching up on the frame's time would never finish. One round
    // per frame is the rule that keeps this case finite.
    frames(3, 0.1f);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTiming, EndlessPartsAreSkippedWithAWarning) {
    int calls = 0;
    // The endless part is dropped when the sequence is built. Left in, it would keep the callback
    // behind it from ever being reached.
    auto seq = Sequence::create(RepeatForever::create(DelayTime::create(1)), CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(Log::warningCount(), 1u);
    EXPECT_EQ(seq->getDuration(), 0.0f);
    // With its only part refused, the repeat has nothing to play and ends on its first step,
    // whatever its count.
    auto rep = Repeat::create(RepeatForever::create(DelayTime::create(1)), 3);
    EXPECT_EQ(Log::warningCount(), 2u);
    run(seq);
    run(rep);
    frames({0.1f});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(running(), 0u);
}
