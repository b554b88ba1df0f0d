#include "engine/render/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.h"

namespace engine {

Scale9SpritePtr Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    TexturePtr texture = TextureCache::instance().addImage(file);
    if (!texture) {
        TexturePtr shape = TextureCache::instance().standInShape();
        return shape ? standIn(file, shape->size()) : nullptr;
    }
    auto sprite = std::make_shared<Scale9Sprite>();
    sprite->setTexture(file);
    sprite->capInsets_ = capInsets;
    return sprite;
}

Scale9SpritePtr Scale9Sprite::createWithTexture(TexturePtr texture, const Rect& capInsets) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Scale9Sprite>();
    sprite->setTexture(std::move(texture));
    sprite->capInsets_ = capInsets;
    return sprite;
}

Scale9SpritePtr Scale9Sprite::standIn(const std::string& file, Size size) {
    TexturePtr shape = TextureCache::instance().standInShape();
    if (!shape) return nullptr;
    const float corner = TextureCache::kStandInCorner;
    auto sprite = createWithTexture(shape, Rect{corner, corner, shape->size().width - 2 * corner,
                                                shape->size().height - 2 * corner});
    sprite->nameAs(file);
    sprite->standIn_ = true;
    sprite->setContentSize(size);
    return sprite;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }

Rect Scale9Sprite::getCapInsets() const {
    // Whole design units (whole pixels in every set), so every slice samples exactly on every backend.
    const Size s = getOriginalSize();
    if (capInsets_.size.width <= 0 || capInsets_.size.height <= 0) {
        const float x = std::floor(s.width / 3), y = std::floor(s.height / 3);
        return {x, y, s.width - 2 * x, s.height - 2 * y};
    }
    return {std::round(capInsets_.minX()), std::round(capInsets_.minY()), std::round(capInsets_.size.width),
            std::round(capInsets_.size.height)};
}

namespace {

// The three spans of one axis: fixed caps at both ends, the rest stretched. When the target
// is shorter than both caps together, the caps shrink in proportion and the centre vanishes.
struct Spans {
    float at[4];
};

Spans spans(float total, float capLow, float capHigh) {
    const float caps = capLow + capHigh;
    if (caps > total && caps > 0) {
        const float k = total / caps;
        capLow *= k;
        capHigh *= k;
    }
    return {{0, capLow, total - capHigh, total}};
}

}  // namespace

void Scale9Sprite::draw(Renderer& renderer, const Transform& world, const DrawState& state) {
    Texture* texture = getTexture();
    if (!texture || !texture->sdl()) return;
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    const Rect tex = getTextureRect();
    const Rect cap = getCapInsets();
    const float left = std::clamp(cap.minX(), 0.0f, tex.size.width);
    const float right = std::clamp(tex.size.width - cap.maxX(), 0.0f, tex.size.width - left);
    const float top = std::clamp(cap.minY(), 0.0f, tex.size.height);
    const float bottom = std::clamp(tex.size.height - cap.maxY(), 0.0f, tex.size.height - top);

    // Texture spans run left to right and top to bottom; content spans run up, so the bottom
    // content row takes the bottom texture row.
    const float u[4] = {0, left, tex.size.width - right, tex.size.width};
    const float v[4] = {tex.size.height, tex.size.height - bottom, top, 0};
    const Spans x = spans(size.width, left, right);
    const Spans y = spans(size.height, bottom, top);
    size_t n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            TexturedQuad& q = quads_[n];
            q.local = Rect(x.at[col], y.at[row], x.at[col + 1] - x.at[col], y.at[row + 1] - y.at[row]);
            q.uv = Rect(tex.origin.x + u[col], tex.origin.y + v[row + 1], u[col + 1] - u[col],
                        v[row] - v[row + 1]);
            if (q.local.size.width > 0 && q.local.size.height > 0 && q.uv.size.width > 0 &&
                q.uv.size.height > 0)
                ++n;
        }
    }
    // Flips mirror the whole stretched box about its centre.
    Transform mirror;
    if (isFlippedX()) {
        mirror.a = -1;
        mirror.tx = size.width;
    }
    if (isFlippedY()) {
        mirror.d = -1;
        mirror.ty = size.height;
    }
    renderer.drawQuads(*texture, world * mirror, quads_, n, displayedTint(state), getBlendMode());
}

std::string Scale9Sprite::describe() const { return "Scale9Sprite(" + getFileName() + ")"; }

}  // namespace engine
