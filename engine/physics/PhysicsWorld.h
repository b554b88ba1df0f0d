#pragma once
// The physics world of a scene: gravity, the bodies, a fixed-step clock and the contact
// handlers. Game code changes bodies freely from contact handlers; anything that would
// disturb the step in progress (adding, removing, enabling or reshaping bodies) is carried
// out right after it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"

struct cpSpace;
struct cpArbiter;

namespace engine {

class Node;

class PhysicsWorld : public std::enable_shared_from_this<PhysicsWorld> {
public:
    static constexpr float kDefaultFixedStep = 1.0f / 120.0f;

    static std::shared_ptr<PhysicsWorld> create(Vec2 gravity = {0, -980});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(Vec2 gravity);
    Vec2 getGravity() const { return gravity_; }

    // A body is in at most one world; adding it here takes it out of any other.
    void addBody(std::shared_ptr<PhysicsBody> body);
    void removeBody(PhysicsBody* body);
    void removeAllBodies();
    // In the order they joined.
    const std::vector<std::shared_ptr<PhysicsBody>>& getAllBodies() const { return bodies_; }

    // The listener hears contacts while its owner node is running (always, without an owner)
    // and is dropped when the owner is destroyed.
    void addContactListener(std::shared_ptr<PhysicsContactListener> listener, Node* owner = nullptr);
    void removeContactListener(const PhysicsContactListener* listener);

    // Advances by dt in fixed steps; the remainder is carried to the next call. The same
    // sequence of calls gives the same result.
    void step(float dt);
    void setFixedStep(float seconds);
    float getFixedStep() const { return fixedStep_; }
    // Fixed steps taken so far.
    unsigned long getStepCount() const { return stepCount_; }
    // True while a step (or the work it left for afterwards) is running.
    bool isLocked() const { return locked_; }

private:
    friend class PhysicsBody;
    explicit PhysicsWorld(Vec2 gravity);

    void fixedStep();
    // Runs the work deferred during a step until none is left.
    void flushDeferred();
    void defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }
    // Runs structural work now, with the world locked so that whatever the contact handlers
    // do in reaction (separate events) waits until it is done.
    template <class F>
    void guarded(F&& work) {
        auto keep = shared_from_this();
        locked_ = true;
        work();
        flushDeferred();
        locked_ = false;
    }
    void eraseBody(PhysicsBody* body);

    // Contact callbacks of the collision library.
    bool contactBegin(cpArbiter* arbiter);
    void contactSeparate(cpArbiter* arbiter);
    static unsigned char beginThunk(cpArbiter* arbiter, cpSpace* space, void* data);
    static void separateThunk(cpArbiter* arbiter, cpSpace* space, void* data);
    // Puts a pair in the documented order.
    static void order(PhysicsShape*& a, PhysicsShape*& b);
    bool dispatchBegin(PhysicsContact& contact);
    void dispatchSeparate(PhysicsContact& contact);

    struct ListenerEntry {
        std::shared_ptr<PhysicsContactListener> listener;
        std::weak_ptr<Node> owner;
        bool hasOwner = false;
    };
    bool listening(const ListenerEntry& entry) const;

    cpSpace* space_ = nullptr;
    Vec2 gravity_;
    std::vector<std::shared_ptr<PhysicsBody>> bodies_;
    std::vector<std::shared_ptr<PhysicsBody>> scratch_;  // bodies visited by a step
    std::vector<ListenerEntry> listeners_;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::function<void()>> running_;  // the batch of deferred work being run
    float fixedStep_ = kDefaultFixedStep;
    double accumulator_ = 0;
    unsigned long stepCount_ = 0;
    unsigned long nextSerial_ = 1;
    bool locked_ = false;
    bool stepping_ = false;
    bool destroying_ = false;
};

// A node that owns a physics world (the physics scene). Bodies attached to nodes under it
// join that world when their nodes enter the running scene.
class PhysicsWorldHost {
public:
    virtual ~PhysicsWorldHost() = default;
    virtual PhysicsWorld* getPhysicsWorld() const = 0;
    // The world of the nearest host among the node and its ancestors, or null.
    static PhysicsWorld* worldFor(const Node& node);
};

}  // namespace engine
