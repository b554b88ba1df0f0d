// Node geometry: the local -> parent mapping, nesting, bounding boxes and hit tests.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/Node.h"

using engine::Node;
using engine::NodePtr;
using engine::Size;
using engine::Vec2;

namespace {

// Everything that places a node. Scale and rotation have defaults, so a case may list three values
// and get an unscaled, unturned node.
struct Pose {
    Vec2 position;
    // A fraction of the size: {0.5, 0.5} of a 20x10 node is the local point (10, 5). That point
    // lands on the position and is the centre of scaling and turning.
    Vec2 anchor;
    Size size;
    float scaleX = 1, scaleY = 1;
    // In degrees, clockwise as seen on screen.
    float rotation = 0;
};

NodePtr makeNode(const Pose& p) {
    auto n = Node::create();
    n->setPosition(p.position);
    n->setAnchorPoint(p.anchor);
    n->setContentSize(p.size);
    n->setScale(p.scaleX, p.scaleY);
    n->setRotation(p.rotation);
    return n;
}

// Compares with a tolerance, because a turn by 90 degrees goes through sine and cosine in floats
// and rarely gives exact zeros.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct MappingCase {
    const char* name;
    Pose pose;
    Vec2 local;
    Vec2 parent;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class NodeMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(NodeMapping, LocalPointLandsInParentSpace) {
    const auto& c = GetParam();
    auto n = makeNode(c.pose);
    expectNear(n->getNodeToParentTransform().apply(c.local), c.parent);
    // With no parent the world is the parent space, and the inverse brings the point back.
    expectNear(n->convertToWorldSpace(c.local), c.parent);
    expectNear(n->convertToNodeSpace(c.parent), c.local);
}

// The expected points follow from subtracting the anchor point, scaling, turning and adding the
// position. For rotation_about_anchor, (0,0) - (10,5) is (-10,-5), a half turn makes it (10,5),
// and adding (100,50) gives (110,55). For scale_about_top_right_anchor, (-10,-10) doubled is
// (-20,-20), which ends at (30,30).
INSTANTIATE_TEST_SUITE_P(
    Poses, NodeMapping,
    ::testing::Values(
        MappingCase{"origin_at_position", {{100, 50}, {0, 0}, {20, 10}}, {0, 0}, {100, 50}},
        MappingCase{"far_corner", {{100, 50}, {0, 0}, {20, 10}}, {20, 10}, {120, 60}},
        MappingCase{"centre_anchor_is_position", {{100, 50}, {0.5f, 0.5f}, {20, 10}}, {10, 5}, {100, 50}},
        MappingCase{"centre_anchor_corner", {{100, 50}, {0.5f, 0.5f}, {20, 10}}, {0, 0}, {90, 45}},
        // Clockwise on screen with y up: +x turns to -y, +y turns to +x.
        MappingCase{"rotation_turns_x_down", {{0, 0}, {0, 0}, {20, 10}, 1, 1, 90}, {10, 0}, {0, -10}},
        MappingCase{"rotation_turns_y_right", {{0, 0}, {0, 0}, {20, 10}, 1, 1, 90}, {0, 10}, {10, 0}},
        MappingCase{"rotation_about_anchor", {{100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 180}, {0, 0}, {110, 55}},
        MappingCase{"mirror_puts_left_edge_right", {{100, 50}, {0.5f, 0.5f}, {20, 10}, -1, 1}, {0, 5}, {110, 50}},
        MappingCase{"mirror_y", {{100, 50}, {0.5f, 0.5f}, {20, 10}, 1, -1}, {10, 10}, {100, 45}},
        MappingCase{"scale_about_top_right_anchor", {{50, 50}, {1, 1}, {10, 10}, 2, 2}, {0, 0}, {30, 30}}),
    [](const ::testing::TestParamInfo<MappingCase>& p) { return std::string(p.param.name); });

TEST(NodeTransform, NestedTransformsCompose) {
    auto parent = makeNode({{100, 100}, {0, 0}, {50, 50}, 2, 2, 90});
    auto child = makeNode({{10, 0}, {0, 0}, {5, 5}});
    parent->addChild(child);
    // (10,0) in the parent: scaled to (20,0), turned clockwise to (0,-20), moved by (100,100).
    expectNear(child->convertToWorldSpace({0, 0}), {100, 80});
    expectNear(child->convertToNodeSpace({100, 80}), {0, 0});
    // Moving the parent moves the child: the cached transform must not go stale.
    parent->setPosition(0, 0);
    expectNear(child->convertToWorldSpace({0, 0}), {0, -20});
}

// The transform is read between the changes, so a cached one exists each time a setter is called.
// A setter that forgot to drop it would return the previous answer.
TEST(NodeTransform, ChangingAnyPartRefreshesTheCachedTransform) {
    auto n = makeNode({{0, 0}, {0, 0}, {10, 10}});
    expectNear(n->convertToWorldSpace({10, 10}), {10, 10});
    n->setScale(3);
    expectNear(n->convertToWorldSpace({10, 10}), {30, 30});
    n->setAnchorPoint({1, 1});
    expectNear(n->convertToWorldSpace({10, 10}), {0, 0});
    // The anchor is a fraction, so the new size moves its local point from (10,10) to (20,20). A
    // stale transform would send (20,20) to (30,30) instead of the origin.
    n->setContentSize({20, 20});
    expectNear(n->convertToWorldSpace({20, 20}), {0, 0});
    n->setRotation(90);
    // From the anchor (20,20), the point (0,20) lies at (-20,0). Tripled it is (-60,0), and the
    // clockwise quarter turn takes -x to +y, giving (0,60).
    expectNear(n->convertToWorldSpace({0, 20}), {0, 60});
}

TEST(NodeTransform, BoundingBoxCoversTheTurnedRectangle) {
    // Turned by 90 degrees about its centre, the 100x20 node becomes 20 wide and 100 tall: 100 ±
    // 10 in x and 100 ± 50 in y.
    auto n = makeNode({{100, 100}, {0.5f, 0.5f}, {100, 20}, 1, 1, 90});
    auto box = n->getBoundingBox();
    EXPECT_NEAR(box.minX(), 90, 1e-3);
    EXPECT_NEAR(box.maxX(), 110, 1e-3);
    EXPECT_NEAR(box.minY(), 50, 1e-3);
    EXPECT_NEAR(box.maxY(), 150, 1e-3);

    // The negative scale makes the node run from x = 100 to the left, down to 50. The box must be
    // put in order again, with its minimum at 50 and a positive width.
    auto mirrored = makeNode({{100, 0}, {0, 0}, {50, 30}, -1, 1});
    auto m = mirrored->getBoundingBox();
    EXPECT_NEAR(m.minX(), 50, 1e-3);
    EXPECT_NEAR(m.size.width, 50, 1e-3);
}

struct HitCase {
    const char* name;
    Pose parent;
    Pose child;
    Vec2 world;
    bool hit;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class NodeHitTest : public ::testing::TestWithParam<HitCase> {};

// The point is given in world space while the child sits under a parent, so the hit test has to
// undo both transforms.
TEST_P(NodeHitTest, WorldPointAgainstContent) {
    const auto& c = GetParam();
    auto parent = makeNode(c.parent);
    auto child = makeNode(c.child);
    parent->addChild(child);
    EXPECT_EQ(child->hitTest(c.world), c.hit);
}

// A parent that changes nothing: at the origin, unscaled and unturned, so world and parent
// coordinates agree.
const Pose kPlain{{0, 0}, {0, 0}, {1000, 1000}};

// In turned_tall_inside the point is 40 above the centre, within the half length of 50 that now
// stands upright; 40 sideways misses, as the half width there is 10. The half-scale parent shrinks
// the child to 50..100 on both axes, so 75 hits and 150 misses. A scale of 0 has no inverse and
// must count as a miss. Under the turned parent, the offset (5,-50) maps back to the local point
// (50,5).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeHitTest,
    ::testing::Values(
        HitCase{"inside", kPlain, {{100, 100}, {0.5f, 0.5f}, {100, 20}}, {140, 105}, true},
        HitCase{"edge_counts", kPlain, {{100, 100}, {0.5f, 0.5f}, {100, 20}}, {150, 110}, true},
        HitCase{"outside", kPlain, {{100, 100}, {0.5f, 0.5f}, {100, 20}}, {100, 115}, false},
        HitCase{"turned_tall_inside", kPlain, {{200, 200}, {0.5f, 0.5f}, {100, 20}, 1, 1, 90}, {200, 240}, true},
        HitCase{"turned_wide_point_misses", kPlain, {{200, 200}, {0.5f, 0.5f}, {100, 20}, 1, 1, 90}, {240, 200}, false},
        HitCase{"mirrored_extends_left", kPlain, {{100, 0}, {0, 0}, {50, 50}, -1, 1}, {75, 25}, true},
        HitCase{"mirrored_not_right", kPlain, {{100, 0}, {0, 0}, {50, 50}, -1, 1}, {125, 25}, false},
        HitCase{"scaled_parent_inside", {{0, 0}, {0, 0}, {10, 10}, 0.5f, 0.5f}, {{100, 100}, {0, 0}, {100, 100}}, {75, 75}, true},
        HitCase{"scaled_parent_outside", {{0, 0}, {0, 0}, {10, 10}, 0.5f, 0.5f}, {{100, 100}, {0, 0}, {100, 100}}, {150, 150}, false},
        HitCase{"flattened_never_hits", kPlain, {{0, 0}, {0, 0}, {100, 100}, 0, 1}, {0, 0}, false},
        HitCase{"turned_parent", {{500, 500}, {0, 0}, {10, 10}, 1, 1, 90}, {{0, 0}, {0, 0}, {100, 10}}, {505, 450}, true}),
    [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

TEST(NodeHitTest, HiddenSelfOrAncestorNeverHits) {
    auto grand = Node::create();
    auto parent = Node::create();
    auto child = makeNode({{0, 0}, {0, 0}, {100, 100}});
    grand->addChild(parent);
    parent->addChild(child);
    // Shows that the point hits while everything is visible, so the misses below are due to hiding
    // alone.
    ASSERT_TRUE(child->hitTest({50, 50}));
    grand->setVisible(false);
    EXPECT_FALSE(child->isVisibleInTree());
    EXPECT_FALSE(child->hitTest({50, 50}));
    // The ancestor is shown again, which leaves the child's own flag as the one reason for the
    // last miss.
    grand->setVisible(true);
    child->setVisible(false);
    EXPECT_FALSE(child->hitTest({50, 50}));
}

}  // namespace
