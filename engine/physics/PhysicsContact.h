#pragma once
// A touching pair of shapes as the contact listeners see it.
//
// Order of the pair: shape A is the one of the lower kind (circle, then segment, then polygon,
// so a ball is reported before a box or an edge); between shapes of the same kind, A belongs
// to the body that joined the world first (the first shape added, within one body). The same
// pair is reported in the same order when it separates.
#include <functional>
#include <memory>

namespace engine {

class PhysicsShape;

class PhysicsContact {
public:
    enum class EventCode { Begin, Separate };

    PhysicsContact(PhysicsShape* a, PhysicsShape* b, EventCode code) : a_(a), b_(b), code_(code) {}

    PhysicsShape* getShapeA() const { return a_; }
    PhysicsShape* getShapeB() const { return b_; }
    EventCode getEventCode() const { return code_; }

private:
    PhysicsShape* a_;
    PhysicsShape* b_;
    EventCode code_;
};

// Contact handlers of a scene. A pair reaches them when the category bits of either body meet
// the contact-test bits of the other. `onContactBegin` returning false keeps the pair from
// colliding until it separates; `onContactSeparate` follows every begin that was reported,
// also when a body leaves the world while touching. Either handler may remove bodies or
// nodes, or replace the scene.
struct PhysicsContactListener {
    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<void(PhysicsContact&)> onContactSeparate;

    static std::shared_ptr<PhysicsContactListener> create() { return std::make_shared<PhysicsContactListener>(); }
};

}  // namespace engine
