#pragma once
// The root of a screen: a node as large as the design area (the Director's win size when
// the scene is made), placed at the origin.
#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create();

    // Called once a frame after actions and steps, while the scene is running; a scene with
    // a physics world steps it here.
    virtual void stepWorld(float dt);

    std::string describe() const override;
    // The screen's class: the name of its first named child (a screen's layer is named after
    // its class), else the scene's own name.
    std::string screenClass() const;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace engine
