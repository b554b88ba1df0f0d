#pragma once
// A solid rectangle of one colour, placed by its bottom-left corner. The colour's alpha is
// the layer's opacity, so fading the layer fades the colour.
#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class ColorLayer;
using ColorLayerPtr = std::shared_ptr<ColorLayer>;

class ColorLayer : public Node {
public:
    ColorLayer();

    // As large as the Director's visible area.
    static ColorLayerPtr create(Color4 color = Color4(0, 0, 0, 0));
    static ColorLayerPtr create(Color4 color, float width, float height);

    // Sets colour and opacity together.
    void setColor4(Color4 color);
    Color4 getColor4() const { return Color4(getColor(), getOpacity()); }

    void draw(Renderer& renderer, const Transform& world, const DrawState& state) override;
    std::string describe() const override;

private:
    static Size visibleDesignSize();
};

}  // namespace engine
