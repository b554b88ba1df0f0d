/*
 * Sizes a layer from the Director once, in its constructor, with a zero anchor.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().getWinSize());
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

}  // namespace engine
