// Bodies on nodes: following and being moved by the node (also through a moving parent),
// disabling, mass from shapes, rotation lock, mirrored shapes, and polygons the collision
// library could not take as given.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PhysicsTestSupport.h"
#include "engine/base/Log.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/PhysicsWorld.h"

using engine::Log;
using engine::NodePtr;
using engine::PhysicsBody;
using engine::PhysicsMaterial;
using engine::PhysicsShape;
using engine::Size;
using engine::Vec2;
using physics_test::bodyOf;
using physics_test::World;

namespace {

// Puts bodies on nodes in a small test world, steps it frame by frame and checks that node and
// body agree, within a tolerance where the solver or float rounding leaves a small error. Moving
// or turning a node carries over to its body, and each frame writes the simulated result back to
// the node. Later tests cover what decides a body's behaviour: being enabled, dynamic or free to
// rotate, its mass, its node's scale and the form of its polygons. Most end by letting a ball fall
// and reading where it came to rest.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(PhysicsBodyNode, NodeFollowsTheBodyAndCodeMovesTheBody) {
    World w;
    auto layer = engine::Node::create();
    layer->setPosition({100, 0});
    w.scene->addChild(layer);
    auto ball = w.add(PhysicsBody::createCircle(10), {0, 300}, {20, 20}, layer.get());
    auto* body = bodyOf(ball);
    EXPECT_EQ(body->getNode(), ball.get());
    EXPECT_EQ(body->getWorld(), w.scene->getPhysicsWorld());
    expectNear(body->getPosition(), {100, 300});  // scene coordinates: the layer's offset added

    w.frames(30);
    EXPECT_LT(ball->getPositionY(), 300);
    // The layer's offset is taken off again on the way back: the node keeps its local x of 0 while
    // the body is at 100.
    EXPECT_FLOAT_EQ(ball->getPositionX(), 0);

    ball->setPosition({50, 400});
    ball->setRotation(30);
    // Read without stepping a frame: setting the node's position reaches the body at once, as 100
    // + 50 = 150 in scene coordinates.
    expectNear(body->getPosition(), {150, 400});
    EXPECT_NEAR(body->getRotation(), 30, 1e-3f);
    // Moving the parent moves the body with it.
    layer->setPosition({200, 0});
    // The parent's move is picked up by the next frame. The body goes to 200 + 50 = 250, while the
    // ball's local x stays 50. Height is not checked, since the ball is falling.
    w.frames(1);
    EXPECT_NEAR(body->getPosition().x, 250, 1e-3f);
    EXPECT_NEAR(ball->getPositionX(), 50, 1e-3f);
    EXPECT_NEAR(ball->getRotation(), 30, 1e-3f);  // nothing turned it
}

// Node rotation counts clockwise in degrees, body velocity counter-clockwise in radians, so the
// sign flips. Half a second at half a turn a second gives +90.
TEST(PhysicsBodyNode, SpinningBodyTurnsItsNodeClockwiseForNegativeAngularVelocity) {
    World w({0, 0});
    auto bar = w.add(PhysicsBody::createBox({40, 10}), {0, 0}, {40, 10});
    bodyOf(bar)->setAngularVelocity(-std::numbers::pi_v<float>);  // half a turn a second
    w.frames(30);
    EXPECT_NEAR(bar->getRotation(), 90, 0.5f);
}

TEST(PhysicsBodyNode, NodeLeavingTakesTheBodyOutAndBackIn) {
    World w;
    // This pointer keeps the body alive after the node lets go of it at the end, so `body` can
    // still be asked for its world.
    auto held = PhysicsBody::createCircle(10);
    auto ball = w.add(held, {0, 300}, {20, 20});
    auto* body = held.get();
    ball->removeFromParent();
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(w.world().getAllBodies().empty());
    // Coming back to the scene is enough to rejoin the world; the body stayed attached to its node
    // in between.
    w.scene->addChild(ball);
    EXPECT_EQ(body->getWorld(), w.scene->getPhysicsWorld());
    ball->setPhysicsBody(nullptr);
    EXPECT_EQ(body->getWorld(), nullptr);
}

TEST(PhysicsBodyState, DisabledBodyTakesNoPart) {
    World w;
    // Centred at -10 with height 20, the floor has its top at 0, so a ball of radius 10 lies on it
    // at height 10.
    auto floor = w.add(PhysicsBody::createBox({400, 20}), {0, -10}, {400, 20});
    bodyOf(floor)->setDynamic(false);
    auto hanging = w.add(PhysicsBody::createCircle(10), {0, 100}, {20, 20});
    auto* body = bodyOf(hanging);
    body->setEnabled(false);
    // A ball falling onto the disabled one goes through it.
    auto falling = w.add(PhysicsBody::createCircle(10), {0, 200}, {20, 20});
    w.frames(90);
    // The disabled body neither falls nor stops the other ball, which ends on the floor.
    EXPECT_FLOAT_EQ(hanging->getPositionY(), 100);
    EXPECT_NEAR(falling->getPositionY(), 10, 1.0f);

    // Moved by code while disabled, then thrown: it starts where the node is.
    hanging->setPosition({-100, 150});
    body->setEnabled(true);
    body->setVelocity({0, 300});
    // One frame is enough to show both effects: the throw lifts the body above 150, and x stays at
    // the node's -100 instead of going back to the 0 it had when it was disabled.
    w.frames(1);
    EXPECT_GT(hanging->getPositionY(), 150);
    EXPECT_NEAR(hanging->getPositionX(), -100, 1e-3f);
}

TEST(PhysicsBodyState, DynamicSwitchAndRotationLock) {
    World w;
    auto floor = w.add(PhysicsBody::createBox({400, 20}), {0, -10}, {400, 20});
    bodyOf(floor)->setDynamic(false);
    auto box = w.add(PhysicsBody::createBox({20, 20}), {0, 100}, {20, 20});
    bodyOf(box)->setDynamic(false);
    w.frames(30);
    // A body that is not dynamic ignores gravity, so the box hangs where it was put until the
    // switch below.
    EXPECT_FLOAT_EQ(box->getPositionY(), 100);
    bodyOf(box)->setDynamic(true);
    bodyOf(box)->setRotationEnable(false);
    // The lock works through an infinite moment of inertia: no impact can then change the angular
    // velocity.
    EXPECT_TRUE(std::isinf(bodyOf(box)->getMoment()));
    // A ball hitting a corner would spin it; locked, it keeps its angle.
    auto ball = w.add(PhysicsBody::createCircle(5), {9, 140}, {10, 10});
    w.frames(120);
    EXPECT_NEAR(box->getPositionY(), 10, 1.0f);
    EXPECT_FLOAT_EQ(box->getRotation(), 0);
    EXPECT_FLOAT_EQ(bodyOf(box)->getAngularVelocity(), 0);
    (void)ball;
}

// `make` is a factory, so the body is created when the test runs and not when the table is built.
struct MassCase {
    const char* name;
    std::function<std::shared_ptr<PhysicsBody>()> make;
    float mass;
};

class PhysicsMass : public ::testing::TestWithParam<MassCase> {};

TEST_P(PhysicsMass, FollowsDensityAndArea) {
    auto body = GetParam().make();
    // The tolerance grows with the expected mass: 0.04 for a mass of 400.
    EXPECT_NEAR(body->getMass(), GetParam().mass, GetParam().mass * 1e-4f);
    EXPECT_GT(body->getMoment(), 0);
    // In a world a body of any mass steps without upsetting the collision library.
    World w;
    auto node = w.add(body, {0, 0}, {10, 10});
    w.frames(2);
    EXPECT_TRUE(std::isfinite(node->getPositionY()));
}

// Mass is the sum of area times density: 10 x 20 x 2 = 400 for the box, 100 x 1 + 100 x 3 = 400
// for the two boxes. Without shapes or density that sum is 0, and the body weighs 1 instead, since
// a dynamic body needs a positive mass.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsMass,
    ::testing::Values(
        MassCase{"box", [] { return PhysicsBody::createBox({10, 20}, PhysicsMaterial{2, 0, 0}); }, 400},
        MassCase{"circle", [] { return PhysicsBody::createCircle(10, PhysicsMaterial{1, 0, 0}); },
                 std::numbers::pi_v<float> * 100},
        MassCase{"two_boxes",
                 [] {
                     auto b = PhysicsBody::createBox({10, 10}, PhysicsMaterial{1, 0, 0}, {-20, 0});
                     b->addShape(PhysicsShape::createBox({10, 10}, PhysicsMaterial{3, 0, 0}, {20, 0}));
                     return b;
                 },
                 400},
        MassCase{"empty_weighs_one", [] { return PhysicsBody::create(); }, 1},
        MassCase{"no_density_weighs_one", [] { return PhysicsBody::createBox({10, 10}, PhysicsMaterial{0, 0, 0}); }, 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A static box offset to the right of its node: mirrored, the box lies to the left.
TEST(PhysicsBodyScale, MirroredNodeMirrorsItsShapes) {
    World w;
    // The box covers x 30 to 70 and y -5 to 5. Mirrored it covers -70 to -30, so the left ball of
    // radius 5 rests at 5 + 5 = 10 and the right one meets nothing.
    auto ledge = w.add(PhysicsBody::createBox({40, 10}, {}, {50, 0}), {0, 0}, {10, 10});
    bodyOf(ledge)->setDynamic(false);
    // Scaling comes after the body has joined the world, so shapes already in place have to follow
    // the change.
    ledge->setScaleX(-1);
    auto left = w.add(PhysicsBody::createCircle(5), {-50, 40}, {10, 10});
    auto right = w.add(PhysicsBody::createCircle(5), {50, 40}, {10, 10});
    w.frames(60);
    EXPECT_NEAR(left->getPositionY(), 10, 1.0f);
    EXPECT_LT(right->getPositionY(), -20);
    // Scaling it up widens it.
    ledge->setScale(-2, 1);
    // At scale -2 the box covers -140 to -60, which takes in -130. At the earlier scale of -1 it
    // ended at -70 and this ball would have fallen past.
    auto far = w.add(PhysicsBody::createCircle(5), {-130, 40}, {10, 10});
    w.frames(60);
    EXPECT_NEAR(far->getPositionY(), 10, 1.0f);
}

// Corners as a caller might pass them, and what must become of them. `hullCorners` is 0 for a
// polygon that gets skipped.
struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
    bool usable;
    size_t hullCorners;
    const char* logLine;  // "" for none
};

class PhysicsPolygon : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PhysicsPolygon, IsMadeUsableOrSkippedWithALine) {
    const auto& c = GetParam();
    Log::clear();
    auto shape = PhysicsShape::createPolygon(c.points.data(), int(c.points.size()));
    EXPECT_EQ(shape->isUsable(), c.usable);
    EXPECT_EQ(shape->getHull().size(), c.hullCorners);
    EXPECT_EQ(shape->getPoints().size(), c.points.size());  // kept as given
    // Tests the first character, so `logLine` must not be null. An empty text demands an empty
    // log.
    if (*c.logLine) {
        EXPECT_TRUE(Log::contains(c.logLine)) << c.logLine;
    } else {
        EXPECT_TRUE(Log::lines().empty());
    }
    if (shape->isUsable()) {
        // A positive signed area means counter-clockwise order, whichever way round the corners
        // were given.
        EXPECT_GT(engine::signedDoubleArea(shape->getHull()), 0);
    }

    // As a floor in a world it holds a ball (or lets it fall when skipped), and never breaks.
    World w;
    auto body = PhysicsBody::create();
    body->addShape(shape);
    body->setDynamic(false);
    w.add(body, {0, 0});
    auto ball = w.add(PhysicsBody::createCircle(2), {5, 40}, {4, 4});
    w.frames(90);
    // The usable cases all have their top at 10, so the ball of radius 2 stays above 0. With a
    // skipped polygon there is no floor and the ball drops below 0.
    EXPECT_EQ(ball->getPositionY() > 0, c.usable) << ball->getPositionY();
}

// The hull drops corners that add nothing: of six, (10, 0) lies on an edge and (20, 10) comes
// twice, which leaves 4. In "dented" the corner (10, 3) lies inside the hull, so the dent is
// filled and a line is logged. One coordinate that is not a number rejects the whole polygon.
INSTANTIATE_TEST_SUITE_P(
    Corners, PhysicsPolygon,
    ::testing::Values(
        PolygonCase{"counter_clockwise", {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, true, 4, ""},
        PolygonCase{"clockwise", {{0, 10}, {20, 10}, {20, 0}, {0, 0}}, true, 4, ""},
        PolygonCase{"collinear_and_repeated_corners", {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 10}, {0, 10}}, true, 4, ""},
        PolygonCase{"dented", {{0, 0}, {20, 0}, {20, 10}, {10, 3}, {0, 10}}, true, 4, "not convex"},
        PolygonCase{"two_points", {{0, 0}, {20, 0}}, false, 0, "encloses no area"},
        PolygonCase{"all_in_a_line", {{0, 0}, {10, 0}, {20, 0}}, false, 0, "encloses no area"},
        PolygonCase{"not_a_number", {{0, 0}, {20, 0}, {std::nanf(""), 10}}, false, 0, "not a number"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(PhysicsEdgeBox, KeepsABallInsideWithItsBorderWidth) {
    World w;
    auto frame = w.add(PhysicsBody::createEdgeBox({200, 100}, PhysicsMaterial{1, 1, 0}, 6), {0, 0}, {200, 100});
    EXPECT_FALSE(bodyOf(frame)->isDynamic());
    // The frame is made of four edge shapes, one a side. Their radius is half the border width: 6
    // / 2 = 3.
    EXPECT_EQ(bodyOf(frame)->getShapes().size(), 4u);
    EXPECT_FLOAT_EQ(bodyOf(frame)->getShapes()[0]->getRadius(), 3);
    auto ball = w.add(PhysicsBody::createCircle(5, PhysicsMaterial{1, 1, 0}), {0, 0}, {10, 10});
    bodyOf(ball)->setVelocity({700, 450});
    for (int i = 0; i < 300; ++i) {
        w.frames(1);
        // Checked after each frame, since a ball that slipped through a side could be missed by a
        // single look at the end. The limits are half the frame's size, 100 and 50, and ASSERT
        // stops at the first frame that breaks them.
        ASSERT_LT(std::fabs(ball->getPositionX()), 100) << "frame " << i;
        ASSERT_LT(std::fabs(ball->getPositionY()), 50) << "frame " << i;
    }
}

}  // namespace
