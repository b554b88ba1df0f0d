/*
 * Sizes a scene from the Director as it is built, and gives defaults for stepping and naming.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().getWinSize());
}

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

void Scene::stepWorld(float) {}

std::string Scene::describe() const { return "Scene " + Node::describe(); }

std::string Scene::screenClass() const {
    // Children come in z-order, so the lowest named one wins.
    for (const auto& child : getChildren())
        if (!child->getName().empty()) return child->getName();
    return getName();
}

}  // namespace engine
