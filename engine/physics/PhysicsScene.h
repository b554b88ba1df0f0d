#pragma once
// A scene with a physics world. The Director steps the world once a frame, after actions and
// timed steps; the world advances in fixed steps, so a run is the same for the same inputs.
#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

class PhysicsScene : public Scene, public PhysicsWorldHost {
public:
    explicit PhysicsScene(Vec2 gravity = {0, -980});
    ~PhysicsScene() override;
    static std::shared_ptr<PhysicsScene> create(Vec2 gravity = {0, -980});

    PhysicsWorld* getPhysicsWorld() const override { return world_.get(); }
    void stepWorld(float dt) override;

    // Contact handlers that hear the world while `owner` (by default the scene) is running.
    void addContactListener(std::shared_ptr<PhysicsContactListener> listener, Node* owner = nullptr);

    std::string describe() const override;

private:
    std::shared_ptr<PhysicsWorld> world_;
};

}  // namespace engine
