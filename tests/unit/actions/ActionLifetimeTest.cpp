// Stopping actions from their own callbacks, nodes that go away while their actions run,
// and the count of running actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

using namespace engine;
using actions_test::ActionFixture;

using ActionsLifetime = ActionFixture;

// Steps the shared action runner by hand to check what it keeps when actions end, are stopped or
// lose their node, often in the middle of a tick. A test starts actions through run(), advances
// time with frames(), then compares the actions left on a node with the number of nodes the runner
// still knows. Callbacks fire inside a tick, so whatever they stop, start or destroy changes the
// runner while it is stepping. Nodes that a test enters itself need their own onExit(), since the
// fixture only looks after its own node.
TEST_F(ActionsLifetime, RunningCountFollowsStartsStopsAndEnds) {
    // Finished actions are dropped by the runner: hold them to look at them afterwards.
    auto shortOne = DelayTime::create(0.1f);
    run(shortOne);
    auto longOne = DelayTime::create(1.0f);
    run(longOne);
    // A raw pointer, good only while the runner holds the action, so it is not used again after
    // the stop by tag.
    Action* tagged = run(MoveBy::create(1.0f, Vec2{1, 0}));
    tagged->setTag(3);
    EXPECT_EQ(running(), 3u);
    frames({0.1f});
    EXPECT_FALSE(shortOne->isRunning());
    EXPECT_EQ(running(), 2u);
    node->stopActionByTag(3);
    EXPECT_EQ(running(), 1u);  // at once, not at the next frame
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    node->stopAction(longOne.get());
    EXPECT_EQ(running(), 0u);
    frames({0.1f});
    EXPECT_EQ(runner.nodeCount(), 0u);
}

TEST_F(ActionsLifetime, ActionsOfOneNodeStepInTheOrderTheyRan) {
    std::vector<std::string> calls;
    auto other = Node::create();
    other->onEnter();
    run(CallFunc::create([&] { calls.emplace_back("node 1"); }));
    run(CallFunc::create([&] { calls.emplace_back("other"); }), other.get());
    run(CallFunc::create([&] { calls.emplace_back("node 2"); }));
    frames({0.1f});
    // The runner steps node by node: "node 2" was started last but comes before "other", because
    // its node was there first.
    EXPECT_EQ(calls, (std::vector<std::string>{"node 1", "node 2", "other"}));
    other->onExit();
}

TEST_F(ActionsLifetime, StoppingEverythingFromACallbackEndsTheRestAtOnce) {
    std::vector<std::string> calls;
    run(MoveBy::create(1.0f, Vec2{100, 0}));
    // Sits between an action started earlier and one started later, so the stop has to reach both
    // sides as well as the rest of its own sequence.
    run(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
                             calls.emplace_back("stop");
                             node->stopAllActions();
                         }),
                         CallFunc::create([&] { calls.emplace_back("after"); }), MoveBy::create(1, Vec2{0, 50})));
    auto later = RotateBy::create(1.0f, 90);
    run(later);
    // The delay of 0.2 is used up on the second tick, and "after" would follow in that same tick
    // if the sequence went on.
    frames(2, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
    EXPECT_FALSE(later->isRunning());
    EXPECT_EQ(running(), 0u);
    const Vec2 where = node->getPosition();
    const float turned = node->getRotation();
    frames(10, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(node->getPosition(), where);
    EXPECT_EQ(node->getRotation(), turned);
    EXPECT_EQ(runner.nodeCount(), 0u);
}

TEST_F(ActionsLifetime, CallbackMayStopItsOwnSequenceAndStartAnother) {
    ActionPtr seq;
    int firstRounds = 0;
    // The callback captures seq by reference because seq is still empty while the action is being
    // built.
    seq = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                     ++firstRounds;
                                                     node->stopAction(seq.get());
                                                     seq.reset();  // the runner now holds the last reference
                                                     run(MoveBy::create(0.2f, Vec2{10, 0}));
                                                 })));
    run(seq);
    frames({0.1f});
    EXPECT_EQ(firstRounds, 1);
    // Just the new move: the stopped repeat no longer counts.
    EXPECT_EQ(running(), 1u);
    frames(2, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    // A repeat that survived would have counted again on both of these ticks.
    EXPECT_EQ(firstRounds, 1);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsLifetime, RemoveSelfEndsTheNodeAndItsActionsMidSequence) {
    auto parent = Node::create();
    parent->onEnter();
    // Watches the child without owning it; once the block below ends, the parent holds the test's
    // last strong reference.
    std::weak_ptr<Node> child;
    int after = 0;
    {
        auto c = Node::create();
        child = c;
        parent->addChild(c);
        run(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; }),
                             MoveBy::create(1, Vec2{5, 0})),
            c.get());
        run(RotateBy::create(1, 90), c.get());
    }
    frames({0.1f});
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Gone as soon as the tick is over, although a second action was still running on it.
    EXPECT_TRUE(child.expired());
    // Removal cleans the node up: what followed in its sequence never runs.
    frames(5, 0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(runner.nodeCount(), 0u);
    parent->onExit();
}

TEST_F(ActionsLifetime, CallbackMayDropTheLastOwnerOfItsNode) {
    // What replacing the scene does to a node whose action called it.
    auto owner = std::make_shared<NodePtr>(Node::create());
    Node* n = owner->get();
    n->onEnter();
    std::weak_ptr<Node> watch = *owner;
    int later = 0;
    run(Sequence::create(CallFunc::create([&] {
                             (*owner)->onExit();
                             // Drops the last owner while the node's own action is still being
                             // stepped.
                             owner->reset();
                         }),
                         CallFunc::create([&] { ++later; })),
        n);
    run(DelayTime::create(1), n);
    frames({0.1f});
    EXPECT_TRUE(watch.expired());
    // The rest of the sequence still runs in this frame. Leaving the scene does not stop actions,
    // unlike the removal in the test above, which does.
    EXPECT_EQ(later, 1);
    frames({0.1f});
    EXPECT_EQ(runner.nodeCount(), 0u);
}

TEST_F(ActionsLifetime, NodeDestroyedByAnotherNodesCallbackIsSkipped) {
    auto victim = Node::create();
    victim->onEnter();
    int victimSteps = 0;
    // Started first, so it fires before the runner reaches the victim in the same tick.
    run(CallFunc::create([&] {
        victim->onExit();
        victim.reset();
    }));
    run(RepeatForever::create(CallFunc::create([&] { ++victimSteps; })), victim.get());
    frames(3, 0.1f);
    EXPECT_EQ(victimSteps, 0);
    EXPECT_EQ(runner.nodeCount(), 0u);
}

// Starts an action from its constructor, before any shared_ptr owns it.
class StartsInItsConstructor : public Node {
public:
    // Even under make_shared no shared_ptr owns the node yet, so the runner cannot be given one
    // here.
    StartsInItsConstructor() { runAction(RepeatForever::create(DelayTime::create(1))); }
};

TEST_F(ActionsLifetime, NodeWithoutASharedOwnerIsForgottenWhenDestroyed) {
    {
        auto plain = std::make_unique<Node>();
        plain->onEnter();
        run(RepeatForever::create(DelayTime::create(1)), plain.get());
        frames({0.1f});
    }
    // Read without another tick or an onExit(): destroying the node is enough to make the runner
    // forget it.
    EXPECT_EQ(runner.nodeCount(), 0u);
    {
        auto early = std::make_shared<StartsInItsConstructor>();
        early->onEnter();
        frames({0.1f});
    }
    EXPECT_EQ(runner.nodeCount(), 0u);
    // Destroyed by its own action, in the middle of a frame.
    auto doomed = std::make_unique<Node>();
    doomed->onEnter();
    int later = 0;
    // With a unique_ptr nothing can keep the node alive until the tick ends. It dies inside the
    // callback, so the second step must not run, whereas in the test with a shared owner it does.
    run(Sequence::create(CallFunc::create([&] { doomed.reset(); }), CallFunc::create([&] { ++later; })),
        doomed.get());
    run(RepeatForever::create(DelayTime::create(1)), doomed.get());
    frames(3, 0.1f);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(runner.nodeCount(), 0u);
}

TEST_F(ActionsLifetime, ActionsWaitWhileTheirNodeIsNotRunning) {
    Action* a = run(MoveBy::create(0.2f, Vec2{100, 0}));
    node->onExit();
    // Half a second, more than the whole move of 0.2, so an action that did not wait would have
    // finished.
    frames(5, 0.1f);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_TRUE(a->isRunning());
    node->onEnter();
    frames(1, 0.1f);
    // One tick of 0.1 is half of 0.2, hence 50 of 100: the time spent waiting was not counted.
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3);
}

TEST_F(ActionsLifetime, AnActionRunsOnOneNodeAtATime) {
    auto move = MoveBy::create(1, Vec2{10, 0});
    auto other = Node::create();
    other->onEnter();
    run(move);
    // Refused with a warning while the first run is in progress, and that run carries on
    // undisturbed.
    run(move, other.get());
    EXPECT_EQ(Log::warningCount(), 1u);
    EXPECT_EQ(running(*other), 0u);
    frames(10, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(other->getPositionX(), 0.0f);
    // Once finished, the same action may run again.
    run(move, other.get());
    frames(10, 0.1f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.0f);
    other->onExit();
}

TEST_F(ActionsLifetime, ActionRunAgainInTheFrameItEndedStepsOncePerFrame) {
    auto move = MoveBy::create(0.1f, Vec2{10, 0});
    run(move);
    // Stepped after the move, which has just ended in this tick, so the move starts again while
    // the runner is still at work.
    run(CallFunc::create([&] { run(move); }));
    frames({0.1f});
    // Still 10: the restarted move gets its first step in the next frame.
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(running(), 1u);
    frames({0.05f});
    // Half of the second run. An action listed twice would be stepped twice here and already be at
    // 20.
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    frames({0.05f});
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsLifetime, ActionMovedToAnotherNodeInTheFrameItEndedBelongsToThatNodeOnly) {
    auto move = MoveBy::create(0.1f, Vec2{10, 0});
    auto other = Node::create();
    other->onEnter();
    run(move);
    run(CallFunc::create([&] { run(move, other.get()); }));
    frames({0.1f});
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(running(*other), 1u);
    frames({0.05f});
    // 5 after half the duration, so the frame in which it changed nodes did not count as a step.
    EXPECT_NEAR(other->getPositionX(), 5.0f, 1e-3);
    // Stopping by tag on the first node leaves the other's action alone.
    move->setTag(3);
    // Would stop the move if the first node still had a leftover entry for it.
    node->stopActionByTag(3);
    EXPECT_TRUE(move->isRunning());
    frames({0.05f});
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    other->onExit();
}

TEST_F(ActionsLifetime, ClearStopsEverythingAndForgetsTheNodes) {
    auto a = DelayTime::create(1);
    auto b = RepeatForever::create(DelayTime::create(1));
    run(a);
    run(b);
    // Takes effect without a tick, and on a node that is still alive and running; the fixture
    // relies on this to start each test with an empty runner.
    runner.clear();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(runner.nodeCount(), 0u);
}
