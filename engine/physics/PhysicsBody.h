#pragma once
// A rigid body: shapes, mass, velocity and the bits that decide which pairs collide.
//
// Attached to a node (Node::setPhysicsBody), the body joins the physics world of the node's
// scene when the node enters it and leaves when the node exits. The node follows a dynamic
// body after every step; setting the node's position or rotation, or moving one of its
// ancestors, moves the body. The body sits at the node's anchor point and its shapes are given
// relative to it, scaled (and mirrored) with the node.
//
// Collision rules: a pair collides when (A.category & B.collision) and (B.category &
// A.collision) are both non-zero and no contact-begin handler refused it; the handlers hear
// of the pair when (A.category & B.contactTest) or (B.category & A.contactTest) is non-zero.
// Two bodies that are both static never meet.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Node.h"

struct cpBody;

namespace engine {

class PhysicsWorld;

class PhysicsBody : public BodyLink, public std::enable_shared_from_this<PhysicsBody> {
public:
    // An empty dynamic body; mass and moment follow from the shapes added later.
    static std::shared_ptr<PhysicsBody> create();
    static std::shared_ptr<PhysicsBody> createCircle(float radius, const PhysicsMaterial& material = {},
                                                     Vec2 offset = {});
    static std::shared_ptr<PhysicsBody> createBox(Size size, const PhysicsMaterial& material = {},
                                                  Vec2 offset = {});
    static std::shared_ptr<PhysicsBody> createPolygon(const Vec2* points, int count,
                                                      const PhysicsMaterial& material = {}, Vec2 offset = {});
    // Four segments along the sides of a box centred on the offset; the border width is their
    // thickness. Made static: a hollow frame has no sensible mass.
    static std::shared_ptr<PhysicsBody> createEdgeBox(Size size, const PhysicsMaterial& material = {},
                                                      float borderWidth = 1.0f, Vec2 offset = {});
    static std::shared_ptr<PhysicsBody> createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material = {},
                                                          float borderWidth = 1.0f);

    ~PhysicsBody() override;
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // --- shapes ---
    // Adds a shape (a shape belongs to one body; one that has a body already is refused).
    PhysicsShape* addShape(std::shared_ptr<PhysicsShape> shape);
    void removeAllShapes();
    const std::vector<std::shared_ptr<PhysicsShape>>& getShapes() const { return shapes_; }

    // --- motion ---
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    // A body with rotation disabled keeps its angle whatever hits it (the node can still turn it).
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return rotationEnabled_; }
    void setGravityEnable(bool enable) { gravityEnabled_ = enable; }
    bool isGravityEnabled() const { return gravityEnabled_; }
    // A disabled body takes no part in the world: it neither moves nor meets other bodies.
    void setEnabled(bool enable);
    bool isEnabled() const { return enabled_; }

    void setVelocity(Vec2 velocity);
    Vec2 getVelocity() const;
    // Radians per second, counter-clockwise positive.
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    void applyImpulse(Vec2 impulse);

    // Position of the body's origin (the node's anchor point) in scene coordinates, and its
    // rotation in degrees clockwise, as nodes measure it. A body on a node follows the node;
    // these setters are for bodies without one.
    Vec2 getPosition() const;
    void setPosition(Vec2 position);
    float getRotation() const;
    void setRotation(float degrees);

    // Of the shapes at the current node scale; a dynamic body without mass weighs 1.
    float getMass() const;
    float getMoment() const;  // infinite while rotation is disabled

    // --- contact rules ---
    void setCategoryBitmask(uint32_t bits) { category_ = bits; }
    uint32_t getCategoryBitmask() const { return category_; }
    void setCollisionBitmask(uint32_t bits) { collision_ = bits; }
    uint32_t getCollisionBitmask() const { return collision_; }
    void setContactTestBitmask(uint32_t bits) { contactTest_ = bits; }
    uint32_t getContactTestBitmask() const { return contactTest_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // The node this body is attached to, or null (before it entered a scene, or after the node
    // is gone).
    Node* getNode() const;
    // The world the body is in, or null.
    PhysicsWorld* getWorld() const { return world_; }

    // --- BodyLink (called by the node) ---
    void nodeTransformChanged(Node& node) override;
    void nodeEntered(Node& node) override;
    void nodeExited(Node& node) override;

private:
    friend class PhysicsWorld;
    PhysicsBody();

    // A pose read from a node's world transform.
    struct Pose {
        Vec2 position;
        double angle = 0;  // radians, counter-clockwise
        Vec2 scale{1, 1};
        bool operator==(const Pose&) const = default;
    };
    static Pose poseOf(const Node& node);

    // True while the body takes part in the world's contacts (in a world, enabled, not leaving).
    bool isActive() const { return world_ != nullptr && inSpace_ && enabled_ && !leaving_; }
    // World side: joining and leaving the collision space, called when it is unlocked.
    void joinWorld(PhysicsWorld* world, unsigned long serial);
    void leaveWorld();
    void addToSpace();
    void removeFromSpace();
    // Rebuilds the shapes at the node scale and recomputes mass properties.
    void rebuildShapes();
    void applyMassProperties();
    // Node to body before a step; body to node after it.
    void pullFromNode(bool allowReshape);
    void pushToNode();
    // Its node is gone, or carries another body now.
    bool isOrphaned() const;
    void teleport(Vec2 position, double angle);
    void link(Node& node);
    // Runs now, or after the current step when the world is stepping.
    template <class F>
    void whenUnlocked(F&& f);

    cpBody* handle_ = nullptr;
    std::vector<std::shared_ptr<PhysicsShape>> shapes_;
    PhysicsWorld* world_ = nullptr;
    unsigned long serial_ = 0;  // order of joining the world
    std::weak_ptr<Node> node_;
    const Node* nodeRaw_ = nullptr;  // identifies the node in exit calls, never dereferenced
    bool linked_ = false;
    Pose synced_;  // the node pose last matched with the body
    double bodyAtSyncX_ = 0, bodyAtSyncY_ = 0;  // the body's position and angle at that moment
    double angleAtSync_ = 0;
    Vec2 scale_{1, 1};
    bool hasSynced_ = false;
    bool dynamic_ = true, rotationEnabled_ = true, gravityEnabled_ = true, enabled_ = true;
    bool inSpace_ = false;
    bool leaving_ = false;  // removal from the world is pending
    uint32_t category_ = 0xFFFFFFFFu, collision_ = 0xFFFFFFFFu, contactTest_ = 0;
    int tag_ = 0;
};

}  // namespace engine
