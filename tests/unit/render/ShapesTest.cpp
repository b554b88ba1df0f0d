// Solid colour nodes: the colour layer and the draw node.
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"

#include "RenderFixture.h"

namespace engine::test {
namespace {

using RenderShapes = RenderFixture;

TEST_F(RenderShapes, DrawNodeSolidRectFillsExactlyItsPixels) {
    struct Case {
        Vec2 from, to;  // corners in either order
    };
    // The same rectangle from three pairs of opposite corners: low to high, high to low, and the
    // other diagonal, where x falls while y rises.
    const Case cases[] = {{{4, 6}, {20, 14}}, {{20, 14}, {4, 6}}, {{20, 6}, {4, 14}}};
    for (const Case& c : cases) {
        auto d = DrawNode::create();
        d->drawSolidRect(c.from, c.to, Color4F(0, 0, 1, 1));
        render(*d);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) {
                // The upper bounds are exclusive: columns 4 to 19 and rows 6 to 13 are filled,
                // while column 20 and row 14 must stay clear.
                const bool inside = x >= 4 && x < 20 && y >= 6 && y < 14;
                ASSERT_TRUE(near(pixel(x, y), inside ? Color4(0, 0, 255) : Color4(0, 0, 0, 0), 0))
                    << x << "," << y;
            }
    }
}

TEST_F(RenderShapes, DrawNodeShapesFollowTheNodeAndClear) {
    auto parent = Node::create();
    // Moves the shapes' local origin to (30, 30), so the outline's left side at local x = -20
    // lands on column 10.
    parent->setPosition(30, 30);
    parent->setOpacity(128);
    // Without the cascade the child would ignore its parent's 128; with it, full red over opaque
    // black comes out as 255 * 128 / 255 = 128.
    parent->setCascadeOpacityEnabled(true);
    auto d = DrawNode::create();
    d->drawDot({0, 0}, 6, Color4F(Color4(255, 0, 0)));
    d->drawRect({-20, -20}, {20, 20}, Color4F(0, 1, 0, 1), 2);
    parent->addChild(d);
    render(*parent, Color4(0, 0, 0, 255));
    EXPECT_TRUE(near(pixel(30, 30), Color4(128, 0, 0), 2));  // dot centre, at half opacity
    EXPECT_TRUE(near(pixel(10, 30), Color4(0, 128, 0), 2));  // left edge of the outline
    // Ten pixels left of the centre: beyond the dot's radius of 6, and ten short of the outline.
    EXPECT_TRUE(near(pixel(20, 30), Color4(0, 0, 0), 0));    // between outline and dot
    EXPECT_TRUE(near(pixel(30, 10), Color4(0, 128, 0), 2));  // bottom edge

    d->clear();
    EXPECT_EQ(d->triangleCount(), 0u);
    render(*parent, Color4(0, 0, 0, 255));
    EXPECT_TRUE(near(pixel(30, 30), Color4(0, 0, 0), 0));
}

TEST_F(RenderShapes, ColorLayerFillsItsSizeWithItsColourAndOpacity) {
    auto layer = ColorLayer::create(Color4(255, 128, 0, 255), 20, 10);
    EXPECT_EQ(layer->getContentSize(), Size(20, 10));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
    layer->setPosition(5, 5);
    render(*layer, Color4(0, 0, 0, 255));
    EXPECT_TRUE(near(pixel(5, 5), Color4(255, 128, 0), 0));
    // From (5, 5), a 20 x 10 layer ends at column 24 and row 14; the next two checks step one
    // pixel past each side.
    EXPECT_TRUE(near(pixel(24, 14), Color4(255, 128, 0), 0));
    EXPECT_TRUE(near(pixel(25, 14), Color4(0, 0, 0), 0));
    EXPECT_TRUE(near(pixel(24, 15), Color4(0, 0, 0), 0));

    // The colour's alpha is the opacity, and fading the layer fades the colour.
    auto veil = ColorLayer::create(Color4(0, 0, 0, 128), 64, 64);
    EXPECT_EQ(veil->getOpacity(), 128);
    auto root = Node::create();
    root->addChild(layer);
    root->addChild(veil);
    render(*root, Color4(255, 255, 255, 255));
    // The veil, added last, lies over the layer and lets 127/255 through: 255 becomes 127, 128
    // about 64.
    EXPECT_TRUE(near(pixel(10, 10), Color4(127, 64, 0), 2));
    veil->setOpacity(0);
    render(*root, Color4(255, 255, 255, 255));
    EXPECT_TRUE(near(pixel(10, 10), Color4(255, 128, 0), 0));
}

}  // namespace
}  // namespace engine::test
