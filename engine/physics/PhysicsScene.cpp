#include "engine/physics/PhysicsScene.h"

namespace engine {

PhysicsScene::PhysicsScene(Vec2 gravity) : world_(PhysicsWorld::create(gravity)) {}

// The world goes first, while the nodes it points back to are still alive.
PhysicsScene::~PhysicsScene() { world_.reset(); }

std::shared_ptr<PhysicsScene> PhysicsScene::create(Vec2 gravity) { return std::make_shared<PhysicsScene>(gravity); }

void PhysicsScene::stepWorld(float dt) {
    // Held for the whole step: a contact handler may replace this scene.
    auto world = world_;
    if (world) world->step(dt);
}

void PhysicsScene::addContactListener(std::shared_ptr<PhysicsContactListener> listener, Node* owner) {
    world_->addContactListener(std::move(listener), owner ? owner : this);
}

std::string PhysicsScene::describe() const { return "Physics" + Scene::describe(); }

}  // namespace engine
