/*
 * Advances a collision space in fixed steps, keeps bodies and nodes matched around each step, and
 * passes contacts to listeners. A step pulls node poses into the bodies, runs the space, then
 * pushes the results back to the nodes. Contacts arrive through two static callbacks, which filter
 * the pair by its bodies' state and bits before calling handlers. While a step holds the lock,
 * body removals are queued, and the queue is flushed both before and after the space runs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Marks an arbiter whose begin reached the listeners, so that its separate does too.
char reportedTag;
// Only the address matters: it differs from the null that a fresh arbiter carries.
void* const kReported = &reportedTag;

// The collision library's debug build prints a banner on stdout when the first space of the
// process is made. stdout is the scenario runner's channel, so that one creation happens with
// stdout pointed at /dev/null.
cpSpace* newQuietSpace() {
    static std::once_flag once;
    cpSpace* space = nullptr;
    std::call_once(once, [&space] {
        // Flushed before the switch so that output already buffered still reaches the real stdout;
        // the flush after creation sends the banner to /dev/null before stdout is restored.
        std::fflush(stdout);
        int saved = ::dup(STDOUT_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) ::dup2(null, STDOUT_FILENO);
        space = cpSpaceNew();
        std::fflush(stdout);
        if (saved >= 0 && null >= 0) ::dup2(saved, STDOUT_FILENO);
        if (null >= 0) ::close(null);
        if (saved >= 0) ::close(saved);
    });
    // Only the call that ran the block above has a space by now; later calls create theirs here
    // with stdout untouched.
    return space ? space : cpSpaceNew();
}

constexpr int kMaxStepsPerCall = 12;  // a long stall is not caught up in one frame

}  // namespace

PhysicsWorld* PhysicsWorldHost::worldFor(const Node& node) {
    // The search starts at the node itself, so a scene finds its own world, and the nearest host
    // upwards wins.
    for (const Node* n = &node; n != nullptr; n = n->getParent()) {
        if (auto* host = dynamic_cast<const PhysicsWorldHost*>(n)) return host->getPhysicsWorld();
    }
    return nullptr;
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::create(Vec2 gravity) {
    return std::shared_ptr<PhysicsWorld>(new PhysicsWorld(gravity));
}

PhysicsWorld::PhysicsWorld(Vec2 gravity) : space_(newQuietSpace()) {
    cpSpaceSetUserData(space_, this);
    // The default handler serves pairs that have no handler of their own, so one registration
    // covers the shapes here. The callbacks get the world back from userData.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
    handler->beginFunc = beginThunk;
    handler->separateFunc = separateThunk;
    handler->userData = this;
    setGravity(gravity);
}

PhysicsWorld::~PhysicsWorld() {
    // Set before any body is taken out: removing touching shapes triggers separate callbacks, and
    // contactSeparate would call shared_from_this on a world that no longer has an owner.
    destroying_ = true;
    locked_ = true;
    for (auto& body : bodies_) {
        body->removeFromSpace();
        // Others may still hold the body, so its pointer to this world must not outlive the world.
        body->world_ = nullptr;
        body->leaving_ = false;
    }
    bodies_.clear();
    deferred_.clear();
    cpSpaceFree(space_);
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        log("physics: gravity that is not a number ignored");
        return;
    }
    gravity_ = gravity;
    cpSpaceSetGravity(space_, cpv(gravity.x, gravity.y));
}

void PhysicsWorld::setFixedStep(float seconds) {
    // The negated test refuses NaN too. The upper bound gives a 1/60 s frame at least one step; a
    // step of 1/120 s gives it two.
    if (!(seconds > 0) || seconds > 1.0f / 60.0f) {
        log("physics: fixed step %f s refused; it must be above 0 and at most 1/60 s", double(seconds));
        return;
    }
    fixedStep_ = seconds;
}

// --- bodies ---

void PhysicsWorld::addBody(std::shared_ptr<PhysicsBody> body) {
    if (!body) return;
    if (body->world_ == this) {
        body->leaving_ = false;  // cancels a removal still waiting for the step to end
        return;
    }
    if (PhysicsWorld* old = body->world_) {
        if (old->isLocked()) {
            log("physics: a body cannot change worlds while its old world steps; not added");
            return;
        }
        // The body leaves its old world completely before it joins this one, so it is never in two
        // spaces at once.
        old->guarded([old, &body] {
            body->leaveWorld();
            old->eraseBody(body.get());
        });
    }
    bodies_.push_back(body);
    // Serials only grow, so a body that leaves and comes back ranks behind those that stayed when
    // contacts are ordered.
    body->joinWorld(this, nextSerial_++);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (body == nullptr || body->world_ != this || body->leaving_) return;
    // Takes effect at once: isActive turns false, so the body gets no new contacts even while the
    // removal itself waits in the queue.
    body->leaving_ = true;
    // Keeps the body alive until the queued work has run, even if its node drops it meanwhile.
    auto self = body->shared_from_this();
    auto work = [this, self] {
        if (self->world_ != this || !self->leaving_) return;  // added back meanwhile
        self->leaveWorld();
        eraseBody(self.get());
    };
    if (locked_) defer(work);
    else guarded(work);
}

void PhysicsWorld::removeAllBodies() {
    // Iterates over a copy, because an immediate removal erases from bodies_.
    std::vector<std::shared_ptr<PhysicsBody>> all = bodies_;
    for (auto& body : all) removeBody(body.get());
}

void PhysicsWorld::eraseBody(PhysicsBody* body) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [body](const auto& b) { return b.get() == body; });
    if (it != bodies_.end()) bodies_.erase(it);
}

// --- listeners ---

void PhysicsWorld::addContactListener(std::shared_ptr<PhysicsContactListener> listener, Node* owner) {
    if (!listener) return;
    ListenerEntry entry;
    entry.listener = std::move(listener);
    if (owner != nullptr) {
        entry.owner = owner->weak_from_this();
        // An owner that no shared_ptr holds yet, such as a node still in its constructor, gives an
        // expired pointer. The entry then counts as having no owner and always listens.
        entry.hasOwner = !entry.owner.expired();
    }
    listeners_.push_back(std::move(entry));
}

void PhysicsWorld::removeContactListener(const PhysicsContactListener* listener) {
    std::erase_if(listeners_, [listener](const ListenerEntry& e) { return e.listener.get() == listener; });
}

bool PhysicsWorld::listening(const ListenerEntry& entry) const {
    if (!entry.hasOwner) return true;
    auto owner = entry.owner.lock();
    return owner && owner->isRunning();
}

bool PhysicsWorld::dispatchBegin(PhysicsContact& contact) {
    std::erase_if(listeners_, [](const ListenerEntry& e) { return e.hasOwner && e.owner.expired(); });
    // A listener removed by a handler during this round is still called for this contact, since
    // the copy holds it.
    std::vector<ListenerEntry> now = listeners_;  // handlers may add or remove listeners
    bool collide = true;
    for (auto& entry : now) {
        if (!listening(entry) || !entry.listener->onContactBegin) continue;
        // One refusal decides the result, but the remaining handlers still hear of the contact.
        if (!entry.listener->onContactBegin(contact)) collide = false;
    }
    return collide;
}

void PhysicsWorld::dispatchSeparate(PhysicsContact& contact) {
    std::vector<ListenerEntry> now = listeners_;
    for (auto& entry : now) {
        if (!listening(entry) || !entry.listener->onContactSeparate) continue;
        entry.listener->onContactSeparate(contact);
    }
}

// --- contacts ---

void PhysicsWorld::order(PhysicsShape*& a, PhysicsShape*& b) {
    auto before = [](const PhysicsShape* x, const PhysicsShape* y) {
        if (x->kind_ != y->kind_) return x->kind_ < y->kind_;
        if (x->body_->serial_ != y->body_->serial_) return x->body_->serial_ < y->body_->serial_;
        return x->indexInBody_ < y->indexInBody_;
    };
    // The library's own order of the two shapes carries no meaning here. A circle (0) goes before
    // a box (2) even when the box's body joined first.
    if (before(b, a)) std::swap(a, b);
}

// Returning false makes the library ignore the pair until it separates.
unsigned char PhysicsWorld::beginThunk(cpArbiter* arbiter, cpSpace*, void* data) {
    return static_cast<PhysicsWorld*>(data)->contactBegin(arbiter) ? cpTrue : cpFalse;
}

void PhysicsWorld::separateThunk(cpArbiter* arbiter, cpSpace*, void* data) {
    static_cast<PhysicsWorld*>(data)->contactSeparate(arbiter);
}

bool PhysicsWorld::contactBegin(cpArbiter* arbiter) {
    cpShape *sa, *sb;
    cpArbiterGetShapes(arbiter, &sa, &sb);
    auto* a = static_cast<PhysicsShape*>(cpShapeGetUserData(sa));
    auto* b = static_cast<PhysicsShape*>(cpShapeGetUserData(sb));
    if (a == nullptr || b == nullptr || a->body_ == nullptr || b->body_ == nullptr) return false;
    PhysicsBody* ba = a->body_;
    PhysicsBody* bb = b->body_;
    if (destroying_ || !ba->isActive() || !bb->isActive()) return false;
    if (!ba->isDynamic() && !bb->isDynamic()) return false;

    // Colliding needs both directions, testing only one. With A category 1, collision 2 and B
    // category 2, collision 1, both products are non-zero and the pair collides; with B's
    // collision 0 it passes through, yet handlers may still hear of it.
    bool collide = (ba->category_ & bb->collision_) != 0 && (bb->category_ & ba->collision_) != 0;
    bool test = (ba->category_ & bb->contactTest_) != 0 || (bb->category_ & ba->contactTest_) != 0;
    if (!test) return collide;

    // Marked before the handlers run and whatever they answer, so a refused pair also gets its
    // separate.
    cpArbiterSetUserData(arbiter, kReported);
    order(a, b);
    PhysicsContact contact(a, b, PhysicsContact::EventCode::Begin);
    // A handler may replace the scene and drop the last outside reference to this world.
    auto keep = shared_from_this();
    bool accepted = dispatchBegin(contact);
    // A handler that disabled or removed either body has taken it out of this contact.
    return collide && accepted && ba->isActive() && bb->isActive() && !destroying_;
}

void PhysicsWorld::contactSeparate(cpArbiter* arbiter) {
    if (destroying_ || cpArbiterGetUserData(arbiter) != kReported) return;
    // Cleared before dispatch so that one begin cannot lead to two separates.
    cpArbiterSetUserData(arbiter, nullptr);
    cpShape *sa, *sb;
    cpArbiterGetShapes(arbiter, &sa, &sb);
    auto* a = static_cast<PhysicsShape*>(cpShapeGetUserData(sa));
    auto* b = static_cast<PhysicsShape*>(cpShapeGetUserData(sb));
    if (a == nullptr || b == nullptr || a->body_ == nullptr || b->body_ == nullptr) return;
    order(a, b);
    PhysicsContact contact(a, b, PhysicsContact::EventCode::Separate);
    auto keep = shared_from_this();
    dispatchSeparate(contact);
}

// --- stepping ---

void PhysicsWorld::step(float dt) {
    // A handler that calls step from inside a step gets no nested run.
    if (stepping_ || !(dt > 0) || !std::isfinite(dt)) return;
    accumulator_ += dt;
    int steps = 0;
    // The tolerance keeps 1/60 s frames from leaving a sliver that skips a step.
    const double h = fixedStep_;
    // With h at 1/60 s, a 0.05 s call runs three steps: after two, the float remainder falls about
    // 2e-9 short of h, the tolerance lets the third run, and the clamp to zero absorbs the
    // negative rest.
    while (accumulator_ + 1e-7 >= h && steps < kMaxStepsPerCall) {
        accumulator_ = std::max(0.0, accumulator_ - h);
        fixedStep();
        ++steps;
    }
    // After a 1 s stall at 1/60 s, 12 steps cover 0.2 s and the remaining 0.8 s is cut to a single
    // step, so the backlog cannot pile up over frames.
    if (steps == kMaxStepsPerCall) accumulator_ = std::min(accumulator_, h);
}

void PhysicsWorld::fixedStep() {
    auto keep = shared_from_this();
    stepping_ = true;
    locked_ = true;

    // Code may have moved nodes (or their ancestors) since the last step.
    scratch_.assign(bodies_.begin(), bodies_.end());
    for (auto& body : scratch_) {
        if (body->world_ != this || body->leaving_) continue;
        if (body->isOrphaned()) {
            // The lock is held, so this only queues the removal; the flush after the loop carries
            // it out before the space runs.
            removeBody(body.get());
            continue;
        }
        if (body->enabled_) body->pullFromNode(true);
    }
    flushDeferred();

    cpSpaceStep(space_, fixedStep_);
    ++stepCount_;
    // Changes asked for by handlers wait until the space has finished its step, as the library
    // does not allow them inside callbacks. Running them before the push keeps removed bodies from
    // moving their nodes.
    flushDeferred();

    scratch_.assign(bodies_.begin(), bodies_.end());
    for (auto& body : scratch_) {
        if (body->world_ == this && body->inSpace_ && !body->leaving_) body->pushToNode();
    }
    // Drops the extra references so that removed bodies are not kept alive until the next step.
    scratch_.clear();

    locked_ = false;
    stepping_ = false;
}

void PhysicsWorld::flushDeferred() {
    while (!deferred_.empty()) {
        // Work may queue more work. The swap sends additions to the other list instead of the one
        // being walked, and the outer loop repeats until nothing is left.
        running_.swap(deferred_);
        for (auto& work : running_) work();
        running_.clear();
    }
}

}  // namespace engine
