// The renderer's per-frame counters and the count of decoded pictures, which the benchmarks
// read to build a fair plain-SDL floor and to report start-up cost.
#include "RenderFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace engine::test {
namespace {

using RenderCounters = RenderFixture;

TEST_F(RenderCounters, TextTexturesCountEachLabelOnceAFrame) {
    writeSolid("dot.png", 4, 4, Color4(255, 0, 0));
    auto root = Node::create();
    auto first = Label::createWithTTF("satu", "font/po.ttf", 12);
    auto second = Label::createWithTTF("dua", "font/po.ttf", 12);
    FontCache::instance().setFallback("");  // so that a label can be left without a face
    auto unreadable = Label::createWithTTF("tiga", "font/none.ttf", 12);
    auto dot = Sprite::create("dot.png");
    ASSERT_NE(dot, nullptr);
    Label* firstRaw = first.get();
    for (NodePtr n : {NodePtr(first), NodePtr(second), NodePtr(unreadable), NodePtr(dot)})
        root->addChild(n);

    render(*root);
    EXPECT_EQ(renderer_->textTexturesThisFrame(), 2u);  // the label without a face draws nothing
    EXPECT_EQ(renderer_->drawCallsThisFrame(), 3u);

    // Drawn again in the same frame (a render target, say): another call, the same texture.
    firstRaw->visit(*renderer_, Transform::identity(), DrawState{});
    EXPECT_EQ(renderer_->textTexturesThisFrame(), 2u);
    EXPECT_EQ(renderer_->drawCallsThisFrame(), 4u);

    // A new frame starts from nothing.
    firstRaw->setVisible(false);
    render(*root);
    EXPECT_EQ(renderer_->textTexturesThisFrame(), 1u);
    EXPECT_EQ(renderer_->drawCallsThisFrame(), 2u);
}

TEST_F(RenderCounters, PicturesDecodedCountFileReadsNotCacheHits) {
    writeSolid("a.png", 4, 4, Color4(255, 0, 0));
    writeSolid("b.png", 4, 4, Color4(0, 255, 0));
    const size_t start = Texture::filesDecoded();

    ASSERT_NE(Sprite::create("a.png"), nullptr);
    ASSERT_NE(Sprite::create("a.png"), nullptr);
    ASSERT_NE(Sprite::create("b.png"), nullptr);
    EXPECT_EQ(Texture::filesDecoded() - start, 2u);

    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(Texture::filesDecoded() - start, 2u);
    EXPECT_EQ(warningsNaming("absent.png"), 1u);

    // The clearing stamp's alpha comes from the pixels held, not from the file again.
    EXPECT_FALSE(TextureCache::instance().addImage("a.png")->alphaMask().empty());
    EXPECT_EQ(Texture::filesDecoded() - start, 2u);

    // Once the cache lets go, the file is read again.
    TextureCache::instance().clear();
    ASSERT_NE(Sprite::create("a.png"), nullptr);
    EXPECT_EQ(Texture::filesDecoded() - start, 3u);
}

}  // namespace
}  // namespace engine::test
