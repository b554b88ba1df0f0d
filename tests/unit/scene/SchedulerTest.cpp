// The frame clock's steps, driven through nodes and the Director's scheduler one tick at a
// time (no window needed).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using engine::Node;
using engine::NodePtr;

namespace {

// Every test shares the Director's one scheduler, so each starts from a fresh root and ends by
// emptying that scheduler.
class SchedulerTest : public ::testing::Test {
protected:
    // The root is entered by hand because no scene runs here. Steps of nodes outside an entered
    // tree wait, so without this call the children made by child() and updating() would not be
    // stepped.
    void SetUp() override {
        root = Node::create();
        root->onEnter();
    }
    void TearDown() override {
        // The root exits while it still exists, which mirrors the onEnter() in SetUp(), and is
        // released after that.
        root->onExit();
        root.reset();
        // The scheduler outlives the fixture. A step left behind here would be counted by the next
        // test's stepCount() checks.
        clock().unscheduleAll();
    }
    engine::Scheduler& clock() { return engine::Director::instance().scheduler(); }
    // Advances the clock by n equal frames, so 7 ticks of 0.1 cover 0.7 seconds in seven separate
    // passes. One tick of 0.7 could not show on which frame a step fires.
    void ticks(int n, float dt) {
        for (int i = 0; i < n; ++i) clock().tick(dt);
    }
    // The node is already in the running tree when it is returned, so whatever a test schedules on
    // it counts time from the next tick. The root shares ownership with the caller.
    NodePtr child() {
        auto n = Node::create();
        root->addChild(n);
        return n;
    }
    NodePtr root;
};

// Calls a function from update().
class Updating : public Node {
public:
    // May stay empty, in which case update() does nothing.
    std::function<void(float)> onUpdate;
    void update(float dt) override {
        if (onUpdate) onUpdate(dt);
    }
};

// Only attaches the node. A test still has to call scheduleUpdate() itself, which lets it choose
// the order in which nodes subscribe.
std::shared_ptr<Updating> updating(Node& parent) {
    auto n = std::make_shared<Updating>();
    parent.addChild(n);
    return n;
}

// Registration runs against the expected order on purpose: the timed step is scheduled first and
// the action last, yet the action must run first and the step last. Among the updates, b
// subscribes before a although a is the older child, so the order follows the scheduleUpdate()
// calls and not the tree.
TEST_F(SchedulerTest, OneTickRunsActionsThenUpdatesThenTimedSteps) {
    std::vector<std::string> order;
    auto a = updating(*root);
    auto b = updating(*root);
    a->schedule([&](float) { order.push_back("a-step"); }, 0, "s");
    b->onUpdate = [&](float) { order.push_back("b-update"); };
    a->onUpdate = [&](float) { order.push_back("a-update"); };
    b->scheduleUpdate();
    a->scheduleUpdate();
    a->runAction(engine::CallFunc::create([&] { order.push_back("action"); }));
    clock().tick(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "b-update", "a-update", "a-step"}));
}

TEST_F(SchedulerTest, TimedStepReportsTheTimeItCovers) {
    auto n = child();
    std::vector<float> seen;
    // With an interval of 0.25 and ticks of 0.1 the sum passes the interval at 0.3, and the step
    // is handed that 0.3, not 0.25. Counting then restarts from zero: carrying the extra 0.05 over
    // would bring the second call forward to the fifth tick.
    n->schedule([&](float dt) { seen.push_back(dt); }, 0.25f, "tick");
    ticks(7, 0.1f);  // fires on the third and sixth tick
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.3f, 1e-5);
    EXPECT_NEAR(seen[1], 0.3f, 1e-5);

    // Every second at 60 frames a second: exactly one call per 60 frames, not one early.
    seen.clear();
    // Scheduling under the same key must also start a fresh count. The seventh tick above left 0.1
    // seconds on the old step; added to the 59 frames here, about 0.983 seconds, it would make the
    // new step fire early.
    n->schedule([&](float dt) { seen.push_back(dt); }, 1.0f, "tick");
    ticks(59, 1.0f / 60);
    EXPECT_TRUE(seen.empty());
    // Sixty additions of 1/60 in float need not give exactly 1, so this checks that rounding does
    // not push the call to frame 61.
    ticks(1, 1.0f / 60);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 1.0f, 1e-4);
    ticks(60, 1.0f / 60);
    EXPECT_EQ(seen.size(), 2u);
}

// Four ticks reach 0.4 of the 0.5 seconds, so the step is still pending; the fifth fires it with
// the full 0.5. The key must be free right after the call, and ten further ticks must not bring it
// back.
TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay) {
    auto n = child();
    int calls = 0;
    float covered = 0;
    n->scheduleOnce([&](float dt) { ++calls, covered = dt; }, 0.5f, "once");
    ticks(4, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(n->isScheduled("once"));
    ticks(1, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(covered, 0.5f, 1e-5);
    EXPECT_FALSE(n->isScheduled("once"));
    ticks(10, 0.1f);
    EXPECT_EQ(calls, 1);
}

// A key names one step per node. The second schedule() takes the place of the first, so one step
// is counted and only the second function runs.
TEST_F(SchedulerTest, SameKeyReplacesTheEarlierStep) {
    auto n = child();
    std::string last;
    n->schedule([&](float) { last = "first"; }, 0, "k");
    n->schedule([&](float) { last = "second"; }, 0, "k");
    clock().tick(0.1f);
    EXPECT_EQ(last, "second");
    EXPECT_EQ(clock().stepCount(), 1u);
}

// The step "self" removes both itself and "later" while the scheduler is walking the node's steps.
// The walk has to skip what was removed and still reach "other" in the same tick.
TEST_F(SchedulerTest, UnschedulingFromInsideAStep) {
    auto n = child();
    int selfCalls = 0, laterCalls = 0, otherCalls = 0;
    n->schedule(
        [&](float) {
            ++selfCalls;
            n->unschedule("self");
            n->unschedule("later");
        },
        0, "self");
    n->schedule([&](float) { ++laterCalls; }, 0, "later");
    n->schedule([&](float) { ++otherCalls; }, 0, "other");
    ticks(3, 0.1f);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0);  // unscheduled before its turn in the same tick
    EXPECT_EQ(otherCalls, 3);

    // Everything of the node at once, from one of its own steps.
    n->schedule([&](float) { n->unscheduleAllCallbacks(); }, 0, "stopper");
    // The step "stopper" was added after "other", so on the first of these ticks "other" runs once
    // more, from 3 to 4, before everything is removed. The second tick finds nothing to call.
    ticks(2, 0.1f);
    EXPECT_EQ(otherCalls, 4);
    EXPECT_FALSE(n->isScheduled("other"));
}

// The outer step has no delay and runs on the first tick. What it adds must wait for the second,
// otherwise a step that schedules another with no delay could keep a single tick going without
// end.
TEST_F(SchedulerTest, StepAddedDuringATickFirstRunsOnTheNext) {
    auto n = child();
    int inner = 0;
    n->scheduleOnce([&](float) { n->schedule([&](float) { ++inner; }, 0, "inner"); }, 0, "outer");
    clock().tick(0.1f);
    EXPECT_EQ(inner, 0);
    clock().tick(0.1f);
    EXPECT_EQ(inner, 1);
}

// The inner block drops the test's own pointers, leaving the tree as the owner of both nodes. The
// functions capture raw pointers, because a shared one stored in a node's own step would keep that
// node alive and the weak pointers would not expire.
TEST_F(SchedulerTest, NodeRemovingItselfInsideItsOwnStepsIsSafe) {
    std::weak_ptr<Node> watchUpdate, watchTimer;
    int after = 0;
    {
        auto a = updating(*root);
        a->onUpdate = [raw = a.get()](float) { raw->removeFromParent(); };
        a->scheduleUpdate();
        watchUpdate = a;
        auto b = child();
        b->schedule([raw = b.get()](float) { raw->removeFromParent(); }, 0, "bye");
        b->schedule([&](float) { ++after; }, 0, "after");
        watchTimer = b;
    }
    clock().tick(0.1f);
    EXPECT_TRUE(watchUpdate.expired());
    EXPECT_TRUE(watchTimer.expired());
    EXPECT_EQ(after, 0);  // a removed node's later steps are gone with it
    EXPECT_EQ(clock().stepCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // A further tick with both nodes gone, to show that the scheduler holds no entry that still
    // leads to them.
    clock().tick(0.1f);
}

// The ten ticks amount to 1.0 second, more than three intervals of 0.3. If waiting time counted,
// the step would fire on the first tick after the node enters; instead it needs three ticks of its
// own and reports 0.3.
TEST_F(SchedulerTest, StepsOfANodeOutsideTheRunningTreeWaitWithoutCountingTime) {
    auto loose = Node::create();
    std::vector<float> seen;
    loose->schedule([&](float dt) { seen.push_back(dt); }, 0.3f, "s");
    ticks(10, 0.1f);
    EXPECT_TRUE(seen.empty());
    root->addChild(loose);  // enters
    ticks(3, 0.1f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.3f, 1e-5);
}

// Only the parent is removed, and the kid stays its child throughout. Its step and action must end
// all the same, since leaving the running tree reaches the whole subtree.
TEST_F(SchedulerTest, RemovalFromTheTreeEndsStepsAndActionsOfTheSubtree) {
    auto parent = child();
    auto kid = Node::create();
    parent->addChild(kid);
    int calls = 0;
    kid->schedule([&](float) { ++calls; }, 0, "s");
    kid->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    clock().tick(0.1f);
    EXPECT_EQ(calls, 1);
    // The move lasts 1 second and has run for 0.1, so it would still be going if the removal did
    // not end it.
    EXPECT_EQ(kid->getNumberOfRunningActions(), 1u);

    parent->removeFromParent();
    EXPECT_FALSE(kid->isScheduled("s"));
    EXPECT_EQ(kid->getNumberOfRunningActions(), 0u);
    root->addChild(parent);  // coming back does not bring them back
    clock().tick(0.1f);
    EXPECT_EQ(calls, 1);
}

// The count of 2 covers the steps "a" and "b"; the update subscription is not part of stepCount().
// The actions are counted by node, so one node with one move gives 1.
TEST_F(SchedulerTest, DestroyedNodeLeavesNoStepsOrActionsBehind) {
    {
        auto n = child();
        n->schedule([](float) {}, 1.0f, "a");
        n->scheduleOnce([](float) {}, 1.0f, "b");
        n->scheduleUpdate();
        n->runAction(engine::MoveBy::create(1.0f, {1, 0}));
        EXPECT_EQ(clock().stepCount(), 2u);
        EXPECT_EQ(clock().actions().nodeCount(), 1u);
        // The root gives up its share here and the local pointer goes at the end of the block,
        // which destroys the node with all of its work still pending.
        root->removeAllChildren();
    }
    EXPECT_EQ(clock().stepCount(), 0u);
    EXPECT_EQ(clock().actions().nodeCount(), 0u);
    clock().tick(0.1f);
}

// runAction() hands back the very object it was given, so the raw pointer can be compared with the
// one held here. Stopping by tag must remove only the tagged move, and running a null action gives
// null back.
TEST_F(SchedulerTest, ActionQueriesAndStopping) {
    auto n = child();
    auto move = engine::MoveBy::create(1.0f, {10, 0});
    move->setTag(3);
    engine::Action* raw = n->runAction(move);
    n->runAction(engine::MoveBy::create(1.0f, {0, 10}));
    EXPECT_EQ(raw, move.get());
    EXPECT_EQ(n->getActionByTag(3), raw);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    n->stopActionByTag(3);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->runAction(nullptr), nullptr);
}

}  // namespace
