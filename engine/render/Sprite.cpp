/*
 * Draws a rectangle of a shared texture as a tinted quad that can be mirrored or tiled. Factories
 * and texture setters that replace the whole picture go through one private step, which stores
 * texture and name and resets the rectangle to the full picture, so a custom rectangle must be set
 * afterwards. Setting the rectangle also sets the content size, from which drawing builds the
 * quad.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/render/TextureCache.h"

namespace engine {

Color4 displayedTint(const DrawState& state) {
    const float o = std::clamp(state.opacity, 0.0f, 1.0f);
    // Clamping first keeps the cast in range: an opacity of 1.2 would otherwise give 306 and wrap
    // to 50. Rounding takes 0.5 to 128.
    return Color4(state.color, static_cast<uint8_t>(std::lround(o * 255.0f)));
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

SpritePtr Sprite::create() { return std::make_shared<Sprite>(); }

SpritePtr Sprite::create(const std::string& file) {
    TexturePtr texture = TextureCache::instance().addImage(file);
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->assign(texture, file);
    return sprite;
}

SpritePtr Sprite::create(const std::string& file, const Rect& rect) {
    SpritePtr sprite = create(file);
    if (sprite) sprite->setTextureRect(rect);
    return sprite;
}

SpritePtr Sprite::createWithTexture(TexturePtr texture) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    // Copied before the move below empties the pointer.
    const std::string name = texture->name();
    sprite->assign(std::move(texture), name);
    return sprite;
}

SpritePtr Sprite::createWithTexture(TexturePtr texture, const Rect& rect) {
    SpritePtr sprite = createWithTexture(std::move(texture));
    if (sprite) sprite->setTextureRect(rect);
    return sprite;
}

void Sprite::assign(TexturePtr texture, const std::string& fileName) {
    texture_ = std::move(texture);
    fileName_ = texture_ ? fileName : std::string();
    // Without a texture the rectangle, and with it the content size, becomes empty.
    setTextureRect(texture_ ? Rect(Vec2{}, texture_->size()) : Rect());
}

bool Sprite::setTexture(const std::string& file) {
    TexturePtr texture = TextureCache::instance().addImage(file);
    if (!texture) return false;
    assign(texture, file);
    return true;
}

void Sprite::setTexture(TexturePtr texture) {
    const std::string name = texture ? texture->name() : std::string();
    assign(std::move(texture), name);
}

void Sprite::setTextureKeepRect(TexturePtr texture) {
    // Null is ignored here, whereas setTexture with null removes the picture.
    if (!texture) return;
    fileName_ = texture->name();
    texture_ = std::move(texture);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Transform& world, const DrawState& state) {
    if (!texture_ || !texture_->sdl()) return;
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    // Applied at each draw, because the setting lives on the texture, which other sprites may
    // share.
    if (linear_) texture_->setLinearFilter(*linear_);
    // A negative extent mirrors the quad on that axis.
    Rect local(flippedX_ ? s.width : 0, flippedY_ ? s.height : 0, flippedX_ ? -s.width : s.width,
               flippedY_ ? -s.height : s.height);
    const Color4 tint = displayedTint(state);
    if (repeat_)
        renderer.drawTiled(*texture_, world, local, rect_, tint, blend_);
    else
        renderer.drawTexture(*texture_, world, local, rect_, tint, blend_);
}

std::string Sprite::describe() const {
    return "Sprite(" + (fileName_.empty() ? std::string("no picture") : fileName_) + ")";
}

}  // namespace engine
