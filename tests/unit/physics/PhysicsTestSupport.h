#pragma once
// A physics scene entered without the Director, stepped a frame at a time, and a contact
// listener that records what it hears.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Node.h"

namespace physics_test {

constexpr float kFrame = 1.0f / 60.0f;

struct World {
    std::shared_ptr<engine::PhysicsScene> scene;

    explicit World(engine::Vec2 gravity = {0, -980}) : scene(engine::PhysicsScene::create(gravity)) {
        scene->onEnter();
    }
    ~World() {
        if (scene && scene->isRunning()) scene->onExit();
    }
    engine::PhysicsWorld& world() const { return *scene->getPhysicsWorld(); }

    // A node of the given size at `position`, anchored at its centre, carrying `body`.
    engine::NodePtr add(std::shared_ptr<engine::PhysicsBody> body, engine::Vec2 position,
                        engine::Size size = {0, 0}, engine::Node* parent = nullptr) const {
        auto node = engine::Node::create();
        node->setAnchorPoint({0.5f, 0.5f});
        node->setContentSize(size);
        node->setPosition(position);
        node->setPhysicsBody(std::move(body));
        (parent ? parent : scene.get())->addChild(node);
        return node;
    }
    void frames(int n) const {
        for (int i = 0; i < n; ++i) scene->stepWorld(kFrame);
    }
    // Steps until `done` holds (at most `limit` frames); the number of frames taken.
    int until(const std::function<bool()>& done, int limit = 600) const {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            scene->stepWorld(kFrame);
        }
        return limit;
    }
};

inline engine::PhysicsBody* bodyOf(const engine::NodePtr& node) {
    return static_cast<engine::PhysicsBody*>(node->getPhysicsBody());
}

// Records begin and separate events as "begin A B" / "separate A B" with the node names.
struct ContactLog {
    std::vector<std::string> events;
    std::function<bool(engine::PhysicsContact&)> decide = [](engine::PhysicsContact&) { return true; };
    std::shared_ptr<engine::PhysicsContactListener> listener = engine::PhysicsContactListener::create();

    ContactLog() {
        listener->onContactBegin = [this](engine::PhysicsContact& c) {
            events.push_back("begin " + names(c));
            return decide(c);
        };
        listener->onContactSeparate = [this](engine::PhysicsContact& c) { events.push_back("separate " + names(c)); };
    }
    static std::string nameOf(engine::PhysicsShape* s) {
        engine::Node* n = s->getBody() ? s->getBody()->getNode() : nullptr;
        return n ? n->getName() : std::string("?");
    }
    static std::string names(engine::PhysicsContact& c) { return nameOf(c.getShapeA()) + " " + nameOf(c.getShapeB()); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace physics_test
