/*
 * Draws a node as one filled rectangle of its content size, in its own colour and opacity combined
 * with the inherited state.
 */
#include "engine/render/ColorLayer.h"

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace engine {

// The zero anchor makes the position mean the bottom-left corner.
ColorLayer::ColorLayer() { setAnchorPoint({0, 0}); }

Size ColorLayer::visibleDesignSize() { return Director::instance().getVisibleSize(); }

ColorLayerPtr ColorLayer::create(Color4 color) {
    const Size s = visibleDesignSize();
    return create(color, s.width, s.height);
}

ColorLayerPtr ColorLayer::create(Color4 color, float width, float height) {
    auto layer = std::make_shared<ColorLayer>();
    layer->setColor4(color);
    layer->setContentSize({width, height});
    return layer;
}

// Splits the colour into the node's own colour and opacity, so no separate copy can drift from
// them.
void ColorLayer::setColor4(Color4 color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void ColorLayer::draw(Renderer& renderer, const Transform& world, const DrawState& state) {
    const Size s = getContentSize();
    renderer.fillRect(world, Rect(0, 0, s.width, s.height), displayedTint(state));
}

std::string ColorLayer::describe() const { return "ColorLayer"; }

}  // namespace engine
