#include "engine/render/Scale9Sprite.h"

#include "RenderFixture.h"

namespace engine::test {
namespace {

class RenderScale9 : public RenderFixture {
protected:
    // 12 x 12 frame: each 4 x 4 corner has its own colour and a marked inner pixel, the edges
    // have their own colours, the centre is flat.
    static Color4 frameAt(int x, int y) {
        const int col = x < 4 ? 0 : x < 8 ? 1 : 2;
        const int row = y < 4 ? 0 : y < 8 ? 1 : 2;
        const bool corner = col != 1 && row != 1;
        if (corner && x % 4 == 1 && y % 4 == 2) return {255, 255, 0};  // marks orientation
        return {static_cast<uint8_t>(40 + 100 * col), static_cast<uint8_t>(40 + 100 * row), corner ? uint8_t(0) : uint8_t(200)};
    }
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("frame.png", 12, 12, frameAt);
    }
};

TEST_F(RenderScale9, CornersStayPixelExactWhenStretched) {
    struct Case {
        Size size;
        Rect caps;  // empty: the default centre third
    };
    const Case cases[] = {{{40, 30}, Rect()}, {{12, 12}, Rect()}, {{60, 17}, Rect(4, 4, 4, 4)}};
    for (const Case& c : cases) {
        auto s = Scale9Sprite::create("frame.png", c.caps);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getCapInsets(), Rect(4, 4, 4, 4));
        EXPECT_EQ(s->getOriginalSize(), Size(12, 12));
        s->setAnchorPoint({0, 0});
        s->setContentSize(c.size);
        render(*s);
        const int w = static_cast<int>(c.size.width), h = static_cast<int>(c.size.height);
        // Picture pixel (px, py) from the top-left of corner (cx, cy) lands at the same offset
        // from the matching corner of the stretched box.
        for (int cy : {0, 8})
            for (int cx : {0, 8})
                for (int py = 0; py < 4; ++py)
                    for (int px = 0; px < 4; ++px) {
                        const int x = cx == 0 ? px : w - 4 + px;
                        const int rowFromTop = cy == 0 ? py : h - 4 + py;
                        ASSERT_TRUE(near(pixel(x, h - 1 - rowFromTop), frameAt(cx + px, cy + py), 0))
                            << "size " << w << "x" << h << " corner " << cx << "," << cy << " at " << px << "," << py;
                    }
        // The centre and the edges stretch as flat colours.
        EXPECT_TRUE(near(pixel(w / 2, h / 2), frameAt(6, 6), 1));
        EXPECT_TRUE(near(pixel(w / 2, h - 2), frameAt(6, 1), 1));
        EXPECT_TRUE(near(pixel(1, h / 2), frameAt(1, 6), 1));
        EXPECT_TRUE(near(pixel(w, 0), Color4(0, 0, 0, 0), 0));
    }
}

TEST_F(RenderScale9, SmallerThanTheCapsShrinksThemInsideTheBox) {
    auto s = Scale9Sprite::create("frame.png");
    ASSERT_NE(s, nullptr);
    s->setAnchorPoint({0, 0});
    s->setContentSize({6, 5});
    render(*s);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_GT(pixel(x, y).a, 0) << x << "," << y;
    EXPECT_EQ(pixel(6, 0).a, 0);
    EXPECT_EQ(pixel(0, 5).a, 0);
    EXPECT_TRUE(near(pixel(0, 4), frameAt(0, 0), 0));  // top-left corner stays in its corner
}

TEST_F(RenderScale9, FlipsMirrorTheStretchedBox) {
    auto s = Scale9Sprite::create("frame.png");
    ASSERT_NE(s, nullptr);
    s->setAnchorPoint({0, 0});
    s->setContentSize({40, 30});
    s->setFlippedX(true);
    render(*s);
    // The left edge of the box now shows the picture's right edge, column order reversed.
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < 4; ++px)
            ASSERT_TRUE(near(pixel(px, 29 - py), frameAt(11 - px, py), 0)) << px << "," << py;
    EXPECT_TRUE(near(pixel(39, 29), frameAt(0, 0), 0));
}

TEST_F(RenderScale9, AMissingPictureGivesAStandInThatTakesItsSizeAndTint) {
    auto panel = Scale9Sprite::create("gone/frame.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(warningsNaming("gone/frame.png"), 1u);
    EXPECT_TRUE(panel->isStandIn());
    EXPECT_EQ(panel->getFileName(), "gone/frame.png");
    panel->setContentSize({40, 30});
    panel->setColor({0, 0, 255});
    panel->setAnchorPoint({0, 0});
    render(*panel);
    // Filled inside, rounded off at the corner, nothing beyond its size.
    EXPECT_EQ(pixel(20, 15), Color4(0, 0, 255, 255));
    EXPECT_EQ(pixel(0, 0).a, 0);
    EXPECT_EQ(pixel(45, 15).a, 0);
}

}  // namespace
}  // namespace engine::test
