// The actions that change one property, and reversing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

using namespace engine;
using actions_test::ActionFixture;

using ActionsProperty = ActionFixture;

TEST_F(ActionsProperty, EachActionReachesItsValueHalfwayAndAtTheEnd) {
    // One row of the table: how to prepare the node, the action to run for 1 s, how to read the
    // property back, and the values expected at 0.5 s and 1 s. Reading into a vector lets
    // properties with one, two or three components share the same loop.
    struct Case {
        const char* name;
        std::function<void(Node&)> setup;
        ActionPtr action;
        std::function<std::vector<float>(const Node&)> read;
        std::vector<float> half, end;
    };
    auto pos = [](const Node& n) { return std::vector<float>{n.getPositionX(), n.getPositionY()}; };
    auto scale = [](const Node& n) { return std::vector<float>{n.getScaleX(), n.getScaleY()}; };
    auto opacity = [](const Node& n) { return std::vector<float>{static_cast<float>(n.getOpacity())}; };
    auto color = [](const Node& n) {
        Color3 c = n.getColor();
        return std::vector<float>{float(c.r), float(c.g), float(c.b)};
    };
    // The returned function keeps its own copy of the point, since the parameter no longer exists
    // when the setup runs.
    auto at = [](Vec2 p) { return [p](Node& n) { n.setPosition(p); }; };
    // By-actions scale or add to the start value, yet progress is linear: ScaleBy 3 from 2 ends at
    // 6 and passes 4 halfway. A negative scale target passes through 0, as from 2 to -2. Opacity
    // is whole numbers, so half of 255, 127.5, is expected as 128 both when fading in and when
    // fading out.
    const Case cases[] = {
        {"MoveTo", at({10, 20}), MoveTo::create(1, Vec2{30, -20}), pos, {20, 0}, {30, -20}},
        {"MoveBy", at({10, 20}), MoveBy::create(1, Vec2{30, -20}), pos, {25, 10}, {40, 0}},
        {"ScaleTo uniform", [](Node& n) { n.setScale(2); }, ScaleTo::create(1, 4), scale, {3, 3}, {4, 4}},
        {"ScaleTo per axis", [](Node& n) { n.setScale(1, 2); }, ScaleTo::create(1, 3, -2), scale, {2, 0}, {3, -2}},
        {"ScaleBy uniform", [](Node& n) { n.setScale(2); }, ScaleBy::create(1, 3), scale, {4, 4}, {6, 6}},
        {"ScaleBy per axis", [](Node& n) { n.setScale(2, 4); }, ScaleBy::create(1, 0.5f, -1), scale, {1.5f, 0}, {1, -4}},
        {"FadeTo", [](Node& n) { n.setOpacity(200); }, FadeTo::create(1, 100), opacity, {150}, {100}},
        {"FadeIn", [](Node& n) { n.setOpacity(0); }, FadeIn::create(1), opacity, {128}, {255}},
        {"FadeOut", [](Node& n) { n.setOpacity(255); }, FadeOut::create(1), opacity, {128}, {0}},
        {"TintTo", [](Node& n) { n.setColor({255, 0, 100}); }, TintTo::create(1, 55, 200, 100), color,
         {155, 100, 100}, {55, 200, 100}},
    };
    for (const Case& c : cases) {
        auto n = Node::create();
        n->onEnter();
        c.setup(*n);
        run(c.action, n.get());
        frames(5, 0.1f);
        std::vector<float> half = c.read(*n);
        // The sizes must agree before the loop below indexes both vectors.
        ASSERT_EQ(half.size(), c.half.size()) << c.name;
        for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.half[i], 1e-3) << c.name << " [" << i << "]";
        frames(5, 0.1f);
        // The halfway values allow for rounding, but the end is compared exactly: an action has to
        // land on its target and not merely near it.
        EXPECT_EQ(c.read(*n), c.end) << c.name;
        n->onExit();
    }
}

TEST_F(ActionsProperty, RotateToTurnsTheShortWayRound) {
    struct Case {
        float from, to, half, end;
    };
    // The start is first brought within one turn, so 765 counts as 45 and is at 22.5 halfway to 0.
    // A difference of more than 180 is then replaced by the shorter way: 350 to 10 is +20 instead
    // of -340, and ends at 370. Exactly 180 keeps its direction.
    const Case cases[] = {
        {0, 90, 45, 90},        {0, 270, -45, -90},     {350, 10, 360, 370},
        {10, 350, 0, -10},      {-170, 170, -180, -190}, {765, 0, 22.5f, 0},
        {0, 180, 90, 180},      {90, 90, 90, 90},        {-720, 45, 22.5f, 45},
    };
    for (const Case& c : cases) {
        auto n = Node::create();
        n->onEnter();
        n->setRotation(c.from);
        run(RotateTo::create(1, c.to), n.get());
        frames(5, 0.1f);
        EXPECT_NEAR(n->getRotation(), c.half, 1e-3) << c.from << " -> " << c.to;
        frames(5, 0.1f);
        // The end is compared with its own column and not with the requested angle, because the
        // rotation may stop a full turn away from it, such as at -90 for 270.
        EXPECT_NEAR(n->getRotation(), c.end, 1e-3) << c.from << " -> " << c.to;
        n->onExit();
    }
}

TEST_F(ActionsProperty, MovesRunningTogetherAddUp) {
    node->setPosition(0, 0);
    run(MoveBy::create(1, Vec2{100, 0}));
    run(MoveBy::create(0.5f, Vec2{0, 50}));
    frames(5, 0.1f);
    // x is 50 here and becomes 1050; the second half of the move adds 50 more, giving 1100. A move
    // that wrote its saved start plus progress would discard this change, and would also overwrite
    // what the other move did.
    node->setPositionX(node->getPositionX() + 1000);  // code moving the node meanwhile is kept
    frames(5, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 1100.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3);
}

TEST_F(ActionsProperty, ReversedSequenceUndoesItInReverseOrder) {
    std::vector<std::string> calls;
    node->setPosition(0, 0);
    node->setScale(1);
    // The spawn lasts 0.2 s, its longer part, so the whole takes 0.4 s and every stage below is
    // two frames of 0.1 s.
    auto forth = Sequence::create(Hide::create(), MoveBy::create(0.2f, Vec2{100, 0}),
                                  CallFunc::create([&] { calls.emplace_back("mid"); }),
                                  Spawn::create(ScaleBy::create(0.2f, 2), RotateBy::create(0.1f, 30)));
    // Reversing swaps Hide for Show, negates the move and the rotation, and inverts the scale
    // factor, so 2 is followed by 1/2. The callback has no opposite and is simply called again,
    // which is why "mid" appears twice.
    auto back = forth->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), forth->getDuration());
    run(Sequence::create(forth, back));
    frames(2, 0.1f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_EQ(node->getScale(), 1.0f);  // moving first
    frames(2, 0.1f);
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 30.0f, 1e-3);
    frames(2, 0.1f);  // the reverse shrinks and turns back before it moves
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-3);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_FALSE(node->isVisible());
    // Show is the last part of the reverse, because Hide was the first part going forth; the node
    // stays hidden until the move back is done.
    frames(2, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "mid"}));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsProperty, AbsoluteActionsHaveNoReverse) {
    // A target alone does not say where to go back to. The call warns and still returns an action,
    // so callers can run the result without a null check.
    auto back = MoveTo::create(1, Vec2{5, 5})->reverse();
    EXPECT_EQ(Log::warningCount(), 1u);
    ASSERT_NE(back, nullptr);
    run(back);
    frames(10, 0.1f);
    EXPECT_EQ(node->getPosition(), (Vec2{5, 5}));  // the fallback runs forwards
}

TEST_F(ActionsProperty, CloneIsAFreshCopy) {
    auto original = Sequence::create(MoveBy::create(0.5f, Vec2{10, 0}), RotateBy::create(0.5f, 90));
    run(original);
    // The copy is taken 0.3 s into the original, with its first move unfinished. If the copy took
    // over that progress, it would not play the full move and turn on the other node.
    frames(3, 0.1f);
    auto other = Node::create();
    other->onEnter();
    auto copy = original->clone();
    EXPECT_FALSE(copy->isRunning());
    run(copy, other.get());
    // This second is enough for the whole copy, and the original needs only 0.7 s of it, so both
    // nodes have ended and can be compared exactly.
    frames(10, 0.1f);
    EXPECT_EQ(other->getPosition(), node->getPosition());
    EXPECT_EQ(other->getRotation(), node->getRotation());
    other->onExit();
}
