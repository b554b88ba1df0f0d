// Contact rules: the begin handler deciding a pair, separate afterwards, the bitmasks, the
// order of the two shapes, and handlers that remove bodies, nodes or the whole scene.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

using engine::NodePtr;
using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::PhysicsMaterial;
using physics_test::bodyOf;
using physics_test::ContactLog;
using physics_test::World;

namespace {

// A ball dropped onto a static platform whose top is at y = 0; both test each other.
struct Platform {
    World w;
    ContactLog contacts;
    NodePtr platform, ball;
    Platform() {
        platform = w.add(PhysicsBody::createBox({200, 20}), {0, -10}, {200, 20});
        platform->setName("platform");
        bodyOf(platform)->setDynamic(false);
        ball = w.add(PhysicsBody::createCircle(10, PhysicsMaterial{1, 0, 0.5f}), {0, 100}, {20, 20});
        ball->setName("ball");
        for (auto* b : {bodyOf(platform), bodyOf(ball)}) b->setContactTestBitmask(1);
        w.scene->addContactListener(contacts.listener);
    }
};

TEST(PhysicsContact, AcceptedBeginStopsTheBallOnThePlatform) {
    Platform p;
    p.w.frames(120);
    EXPECT_NEAR(p.ball->getPositionY(), 10, 1.0f);
    EXPECT_EQ(p.contacts.events, (std::vector<std::string>{"begin ball platform"}));
}

TEST(PhysicsContact, RefusedBeginLetsTheBallPassAndSeparateFollows) {
    Platform p;
    p.contacts.decide = [](PhysicsContact&) { return false; };
    p.w.frames(120);
    EXPECT_LT(p.ball->getPositionY(), -40);
    EXPECT_EQ(p.contacts.events, (std::vector<std::string>{"begin ball platform", "separate ball platform"}));
}

TEST(PhysicsContact, HandlersOfAStoppedOwnerAreSilent) {
    Platform p;
    ContactLog other;
    auto owner = engine::Node::create();
    p.w.scene->addChild(owner);
    p.w.scene->addContactListener(other.listener, owner.get());
    owner->removeFromParent();  // no longer running
    p.w.frames(60);
    EXPECT_TRUE(other.events.empty());
    EXPECT_EQ(p.contacts.count("begin"), 1);
}

// Order: circle before segment before polygon; same kind, the body that joined first.
TEST(PhysicsContact, PairOrderIsKindThenJoiningOrder) {
    World w;
    ContactLog contacts;
    w.scene->addContactListener(contacts.listener);
    auto box = w.add(PhysicsBody::createBox({20, 20}), {0, 0}, {20, 20});
    box->setName("box");
    auto edge = w.add(PhysicsBody::createEdgeSegment({-100, -30}, {100, -30}), {0, 0});
    edge->setName("edge");
    auto late = w.add(PhysicsBody::createCircle(10), {300, 0}, {20, 20});
    late->setName("late");
    auto early = w.add(PhysicsBody::createCircle(10), {300, -40}, {20, 20});  // joined after `late`
    early->setName("under");
    auto rim = w.add(PhysicsBody::createCircle(5), {300, -60}, {10, 10});
    rim->setName("rim");
    bodyOf(rim)->setDynamic(false);
    for (auto& n : {box, edge, late, early, rim}) bodyOf(n)->setContactTestBitmask(1);
    w.frames(60);
    EXPECT_GE(contacts.count("begin edge box"), 1);
    EXPECT_GE(contacts.count("begin late under"), 1);  // both circles: `late` joined first
    EXPECT_GE(contacts.count("begin under rim"), 1);
    EXPECT_GE(contacts.count("separate late under"), 1);  // separate keeps the order
    for (const char* reversed : {"box edge", "under late", "rim under"})
        EXPECT_EQ(contacts.count(std::string("begin ") + reversed) + contacts.count(std::string("separate ") + reversed), 0)
            << reversed;
}

struct MaskCase {
    const char* name;
    uint32_t categoryA, collisionA, testA;
    uint32_t categoryB, collisionB, testB;
    bool heard, collides;
};

class PhysicsMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PhysicsMasks, DecideWhoHearsAndWhoCollides) {
    const auto& c = GetParam();
    Platform p;
    auto* ball = bodyOf(p.ball);
    auto* platform = bodyOf(p.platform);
    ball->setCategoryBitmask(c.categoryA);
    ball->setCollisionBitmask(c.collisionA);
    ball->setContactTestBitmask(c.testA);
    platform->setCategoryBitmask(c.categoryB);
    platform->setCollisionBitmask(c.collisionB);
    platform->setContactTestBitmask(c.testB);
    p.w.frames(120);
    EXPECT_EQ(p.contacts.count("begin"), c.heard ? 1 : 0);
    EXPECT_EQ(p.ball->getPositionY() > 0, c.collides) << p.ball->getPositionY();
}

constexpr uint32_t kAll = 0xFFFFFFFFu;
INSTANTIATE_TEST_SUITE_P(
    Bitmasks, PhysicsMasks,
    ::testing::Values(
        MaskCase{"defaults_collide_silently", kAll, kAll, 0, kAll, kAll, 0, false, true},
        // The games' way: default categories, collision values as labels, test bit 1.
        MaskCase{"labels_with_default_categories", kAll, 1, 1, kAll, 2, 1, true, true},
        MaskCase{"one_side_testing_is_enough", kAll, kAll, 0, kAll, kAll, 4, true, true},
        MaskCase{"test_bits_must_meet_a_category", 2, kAll, 0, 1, kAll, 4, false, true},
        MaskCase{"collision_must_hold_both_ways", 1, 1, 0, 2, kAll, 0, false, false},
        MaskCase{"heard_but_not_colliding", 1, 1, 2, 2, 2, 1, true, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(PhysicsContactSafety, RemovingNodesAndBodiesInsideHandlers) {
    World w;
    ContactLog contacts;
    auto floor = w.add(PhysicsBody::createBox({400, 20}), {0, -10}, {400, 20});
    floor->setName("floor");
    bodyOf(floor)->setDynamic(false);
    std::vector<NodePtr> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(w.add(PhysicsBody::createCircle(10), {-100.0f + 100 * i, 30}, {20, 20}));
        balls.back()->setName("ball" + std::to_string(i));
        bodyOf(balls.back())->setContactTestBitmask(1);
    }
    // ball0 leaves with its node, ball1 is disabled, ball2 swaps its body for a new one.
    bool swapped = false;
    contacts.decide = [&](PhysicsContact& c) {
        engine::Node* n = c.getShapeA()->getBody()->getNode();
        if (n == balls[0].get()) {
            balls[0]->removeFromParent();
            balls[0].reset();  // the node dies inside the handler
        } else if (n == balls[1].get()) {
            c.getShapeA()->getBody()->setEnabled(false);
        } else if (n == balls[2].get() && !swapped) {
            swapped = true;
            auto fresh = PhysicsBody::createCircle(10);
            fresh->setContactTestBitmask(1);
            balls[2]->setPhysicsBody(fresh);
        }
        return true;
    };
    w.scene->addContactListener(contacts.listener);
    w.frames(60);
    float disabledAt = balls[1]->getPositionY();
    w.frames(60);
    // Three first touches and the new body's own.
    EXPECT_EQ(contacts.count("begin"), 4);
    // Every reported begin of a body that left is balanced by a separate.
    EXPECT_EQ(contacts.count("separate"), 3);
    EXPECT_FLOAT_EQ(balls[1]->getPositionY(), disabledAt);  // disabled: it hangs where it was
    EXPECT_FALSE(bodyOf(balls[1])->isEnabled());
    EXPECT_EQ(w.world().getAllBodies().size(), 3u);  // floor, ball1 (disabled), ball2's new body
    EXPECT_NEAR(balls[2]->getPositionY(), 10, 1.0f);  // the new body landed
}

TEST(PhysicsContactSafety, DroppingTheSceneInsideAHandler) {
    auto w = std::make_unique<World>();
    ContactLog contacts;
    auto floor = w->add(PhysicsBody::createBox({400, 20}), {0, -10}, {400, 20});
    bodyOf(floor)->setDynamic(false);
    auto ball = w->add(PhysicsBody::createCircle(10), {0, 30}, {20, 20});
    bodyOf(ball)->setContactTestBitmask(1);
    engine::PhysicsScene* scene = w->scene.get();
    scene->addContactListener(contacts.listener);
    contacts.decide = [&](PhysicsContact&) {
        w->scene->onExit();
        w->scene.reset();  // the scene and its world go while the world steps
        floor.reset();
        ball.reset();
        return true;
    };
    for (int i = 0; i < 60 && w->scene; ++i) scene->stepWorld(physics_test::kFrame);
    EXPECT_EQ(w->scene, nullptr);
    EXPECT_EQ(contacts.count("begin"), 1);
}

}  // namespace
