/*
 * Ties a Chipmunk body and its shapes to a scene node and keeps their poses in step both ways.
 * pullFromNode copies the node's world pose into the body, and pushToNode writes the simulated
 * pose back; the values remembered at the last sync tell which side has changed since. Chipmunk
 * forbids structural changes while its space is locked, so adding shapes, switching type and
 * entering the space go through whenUnlocked, which runs the work at once or defers it. Node
 * rotation is in clockwise degrees, body angles in counter-clockwise radians.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Multiplying by this turns radians into degrees; dividing turns degrees into radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Splits the linear part of a transform into a rotation and a scale, M = R(angle) * S(sx, sy),
// keeping sy non-negative so that a horizontal mirror shows as a negative sx.
void decompose(const Transform& m, double& angle, Vec2& scale) {
    // For M = R * S the second column is (-sy sin, sy cos), so its length is sy and its direction
    // gives the angle. With a = -2, d = 3 and b = c = 0, sy is 3, the angle 0 and sx -2.
    double sy = std::hypot(double(m.c), double(m.d));
    if (sy > 0) {
        angle = std::atan2(-double(m.c), double(m.d));
    } else {
        // The y axis has collapsed to nothing, so only the x axis can still tell the angle.
        angle = std::atan2(double(m.b), double(m.a));
    }
    // Projecting the x axis on the rotated direction keeps its sign, which a plain length would
    // lose.
    double sx = double(m.a) * std::cos(angle) + double(m.b) * std::sin(angle);
    scale = {float(sx), float(sy)};
}

// A dynamic body whose gravity is switched off still feels the other forces and damping.
void updateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    // The constructor stores this pointer before it installs the callback.
    auto* self = static_cast<PhysicsBody*>(cpBodyGetUserData(body));
    cpBodyUpdateVelocity(body, self->isGravityEnabled() ? gravity : cpvzero, damping, dt);
}

}  // namespace

PhysicsBody::PhysicsBody() {
    // Unit mass and moment keep the body valid until applyMassProperties weighs its shapes.
    handle_ = cpBodyNew(1.0, 1.0);
    cpBodySetUserData(handle_, this);
    cpBodySetVelocityUpdateFunc(handle_, updateVelocity);
}

PhysicsBody::~PhysicsBody() {
    // The world holds its bodies, so a body dies outside any world.
    for (auto& shape : shapes_) {
        // The shapes refer to the body, so they go before cpBodyFree. They are shared and may live
        // on, hence the cleared back pointer.
        shape->destroy();
        shape->body_ = nullptr;
    }
    cpBodyFree(handle_);
}

std::shared_ptr<PhysicsBody> PhysicsBody::create() { return std::shared_ptr<PhysicsBody>(new PhysicsBody()); }

std::shared_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    auto body = create();
    body->addShape(PhysicsShape::createCircle(radius, material, offset));
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    auto body = create();
    body->addShape(PhysicsShape::createBox(size, material, offset));
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createPolygon(const Vec2* points, int count,
                                                        const PhysicsMaterial& material, Vec2 offset) {
    auto body = create();
    body->addShape(PhysicsShape::createPolygon(points, count, material, offset));
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, const PhysicsMaterial& material,
                                                        float borderWidth, Vec2 offset) {
    auto body = create();
    // Made static before the shapes arrive, so that applyMassProperties has nothing to weigh.
    body->setDynamic(false);
    float w = size.width * 0.5f, h = size.height * 0.5f;
    // The corners run around the rectangle from (-w, -h), and the modulo below lets the fourth
    // segment close the loop.
    Vec2 c[4] = {offset + Vec2{-w, -h}, offset + Vec2{w, -h}, offset + Vec2{w, h}, offset + Vec2{-w, h}};
    for (int i = 0; i < 4; ++i)
        body->addShape(PhysicsShape::createEdgeSegment(c[i], c[(i + 1) % 4], material, borderWidth));
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material,
                                                            float borderWidth) {
    auto body = create();
    body->setDynamic(false);
    body->addShape(PhysicsShape::createEdgeSegment(a, b, material, borderWidth));
    return body;
}

// --- deferral ---

template <class F>
void PhysicsBody::whenUnlocked(F&& f) {
    // Outside a world there is no space to disturb, so the work runs at once. In a locked world it
    // is queued, and the captured self keeps the body alive until then, which the raw this in the
    // callers' lambdas depends on. Queued work must check its conditions again, as the state may
    // have changed by the time it runs.
    if (world_ == nullptr) {
        f();
    } else if (world_->isLocked()) {
        world_->defer([self = shared_from_this(), work = std::forward<F>(f)]() mutable { work(); });
    } else {
        // Holds the body in case the work drops the last other reference to it.
        auto self = shared_from_this();
        world_->guarded(f);
    }
}

// --- shapes ---

PhysicsShape* PhysicsBody::addShape(std::shared_ptr<PhysicsShape> shape) {
    if (!shape) return nullptr;
    if (shape->body_ != nullptr) {
        log("physics: a shape already belongs to a body; not added again");
        return nullptr;
    }
    shape->body_ = this;
    shape->indexInBody_ = int(shapes_.size());
    // Listed at once but possibly built later, so the returned shape may have no handle yet.
    shapes_.push_back(shape);
    whenUnlocked([this, s = shape] {
        // Deferred work may find that removeAllShapes has taken the shape out meanwhile.
        if (s->body_ != this || std::find(shapes_.begin(), shapes_.end(), s) == shapes_.end()) return;
        s->build(handle_, scale_);
        // Outside the space nothing is added here; addToSpace adds the built shapes later.
        if (inSpace_ && s->handle()) cpSpaceAddShape(world_->space_, s->handle());
        applyMassProperties();
    });
    return shape.get();
}

void PhysicsBody::removeAllShapes() {
    std::vector<std::shared_ptr<PhysicsShape>> old;
    // Emptying the list now means that shapes added after this call survive even when the removal
    // itself is deferred.
    old.swap(shapes_);
    whenUnlocked([this, old = std::move(old)] {
        for (auto& s : old) {
            if (inSpace_ && s->handle()) cpSpaceRemoveShape(world_->space_, s->handle());
            s->destroy();
            s->body_ = nullptr;
        }
        applyMassProperties();
    });
}

void PhysicsBody::rebuildShapes() {
    bool was = inSpace_;
    // The space holds pointers to the shapes, so the body leaves it before they are built anew and
    // returns only if it was in it.
    if (was) removeFromSpace();
    for (auto& s : shapes_) s->build(handle_, scale_);
    applyMassProperties();
    if (was) addToSpace();
}

void PhysicsBody::applyMassProperties() {
    // Chipmunk accepts a mass only on dynamic bodies; setDynamic weighs the body when it becomes
    // one.
    if (!dynamic_) return;
    double mass = 0, moment = 0;
    double cx = 0, cy = 0;
    for (auto& s : shapes_) {
        // A shape not built yet weighs nothing; building it brings another call here.
        if (s->handle() == nullptr) continue;
        PhysicsShape::MassInfo info = s->massInfo(scale_);
        mass += info.mass;
        cx += info.mass * info.centroid.x;
        cy += info.mass * info.centroid.y;
        moment += info.momentAboutOrigin;
    }
    cpVect cog = cpvzero;
    if (mass > 0) {
        // Point masses of 1 at x = 0 and 3 at x = 4 give a centre of 12 / 4 = 3. Their moment
        // about the origin, 48, drops by 4 * 9 to 12 about that centre.
        cog = cpv(cx / mass, cy / mass);
        moment -= mass * cpvlengthsq(cog);  // parallel axes: about the centre of gravity
    } else {
        mass = 1;
        moment = 1;
    }
    // Shapes too large for the numbers (an outline with corners far out) would stop the
    // physics library; the body then weighs as a unit.
    if (!std::isfinite(mass) || !std::isfinite(cog.x) || !std::isfinite(cog.y)) {
        log("physics: a body too large to weigh is given a unit mass");
        mass = 1;
        moment = 1;
        cog = cpvzero;
    }
    // Rounding in the subtraction can leave zero or less, and the negated test catches NaN too.
    if (!(moment > 0) || !std::isfinite(moment)) moment = mass;
    cpBodySetMass(handle_, mass);
    cpBodySetCenterOfGravity(handle_, cog);
    // An infinite moment keeps collisions and torques from turning the body.
    cpBodySetMoment(handle_, rotationEnabled_ ? moment : INFINITY);
}

// --- motion ---

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic_ == dynamic) return;
    dynamic_ = dynamic;
    whenUnlocked([this] {
        cpBodyType want = dynamic_ ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
        // dynamic_ is read when the work runs, so after two quick switches the body already has
        // the wanted type and nothing is done.
        if (cpBodyGetType(handle_) == want) return;
        cpVect v = cpBodyGetVelocity(handle_);
        cpFloat w = cpBodyGetAngularVelocity(handle_);
        cpBodySetType(handle_, want);
        // Chipmunk resets mass and moment when a body becomes dynamic, so they are set again
        // before the velocities are restored.
        applyMassProperties();
        if (dynamic_) {
            cpBodySetVelocity(handle_, v);
            cpBodySetAngularVelocity(handle_, w);
        }
    });
}

void PhysicsBody::setRotationEnable(bool enable) {
    if (rotationEnabled_ == enable) return;
    rotationEnabled_ = enable;
    // The infinite moment stops new spin but not the spin the body already has.
    if (!enable && dynamic_) cpBodySetAngularVelocity(handle_, 0);
    applyMassProperties();
}

void PhysicsBody::setEnabled(bool enable) {
    if (enabled_ == enable) return;
    enabled_ = enable;
    // Nothing to do yet: addToSpace checks enabled_ when the body joins a world.
    if (world_ == nullptr) return;
    whenUnlocked([this] {
        if (world_ == nullptr || leaving_) return;
        if (enabled_ && !inSpace_) {
            // Catches up with the node first, scale included, so that the shapes enter the space
            // with its current pose and size.
            pullFromNode(true);
            addToSpace();
        } else if (!enabled_ && inSpace_) {
            removeFromSpace();
        }
    });
}

void PhysicsBody::setVelocity(Vec2 v) {
    if (!finite(v)) {
        log("physics: velocity that is not a number ignored");
        return;
    }
    // The flag and the Chipmunk type can differ while a type change is deferred, so both must say
    // dynamic.
    if (dynamic_ && cpBodyGetType(handle_) == CP_BODY_TYPE_DYNAMIC) cpBodySetVelocity(handle_, cpv(v.x, v.y));
}

Vec2 PhysicsBody::getVelocity() const {
    cpVect v = cpBodyGetVelocity(handle_);
    return {float(v.x), float(v.y)};
}

void PhysicsBody::setAngularVelocity(float w) {
    if (!std::isfinite(w)) {
        log("physics: angular velocity that is not a number ignored");
        return;
    }
    if (dynamic_ && rotationEnabled_ && cpBodyGetType(handle_) == CP_BODY_TYPE_DYNAMIC)
        cpBodySetAngularVelocity(handle_, w);
}

float PhysicsBody::getAngularVelocity() const { return float(cpBodyGetAngularVelocity(handle_)); }

void PhysicsBody::applyImpulse(Vec2 impulse) {
    if (!finite(impulse) || cpBodyGetType(handle_) != CP_BODY_TYPE_DYNAMIC) return;
    // The centre of gravity is stored in body coordinates and converted to world ones; an impulse
    // through it adds no spin.
    cpBodyApplyImpulseAtWorldPoint(handle_, cpv(impulse.x, impulse.y), cpBodyLocalToWorld(handle_, cpBodyGetCenterOfGravity(handle_)));
}

Vec2 PhysicsBody::getPosition() const {
    cpVect p = cpBodyGetPosition(handle_);
    return {float(p.x), float(p.y)};
}

// The sign flips the direction of turning: an angle of pi / 2 reads as -90 degrees.
float PhysicsBody::getRotation() const { return float(-cpBodyGetAngle(handle_) * kDegrees); }

void PhysicsBody::setPosition(Vec2 position) {
    if (!finite(position)) {
        log("physics: position that is not a number ignored");
        return;
    }
    if (Node* node = getNode()) {
        Node* parent = node->getParent();
        // With a node linked, the world position is converted to its parent's space and set on the
        // node; the body is not written here.
        node->setPosition(parent ? parent->convertToNodeSpace(position) : position);
        return;
    }
    teleport(position, cpBodyGetAngle(handle_));
}

void PhysicsBody::setRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        log("physics: rotation that is not a number ignored");
        return;
    }
    if (Node* node = getNode()) {
        double now = cpBodyGetAngle(handle_);
        // Adds only the missing turn, which leaves the parent's rotation out of it. With the
        // parent at 40, the node at -30 and the body at 10, asking for 30 adds 20: the node gets
        // -10, and 40 - 10 is 30.
        node->setRotation(node->getRotation() + float((now - (-degrees / kDegrees)) * kDegrees));
        return;
    }
    cpVect p = cpBodyGetPosition(handle_);
    teleport({float(p.x), float(p.y)}, -degrees / kDegrees);
}

float PhysicsBody::getMass() const {
    return dynamic_ && cpBodyGetType(handle_) == CP_BODY_TYPE_DYNAMIC ? float(cpBodyGetMass(handle_)) : INFINITY;
}

float PhysicsBody::getMoment() const {
    return dynamic_ && cpBodyGetType(handle_) == CP_BODY_TYPE_DYNAMIC ? float(cpBodyGetMoment(handle_)) : INFINITY;
}

void PhysicsBody::teleport(Vec2 position, double angle) {
    cpBodySetPosition(handle_, cpv(position.x, position.y));
    cpBodySetAngle(handle_, angle);
    // Remembering the pose just set keeps pushToNode from taking the teleport for simulated
    // motion.
    bodyAtSyncX_ = position.x;
    bodyAtSyncY_ = position.y;
    angleAtSync_ = angle;
    // Static shapes are indexed where they stand; the index can only change between steps.
    if (inSpace_ && cpBodyGetType(handle_) == CP_BODY_TYPE_STATIC) {
        if (!cpSpaceIsLocked(world_->space_)) {
            cpSpaceReindexShapesForBody(world_->space_, handle_);
        } else {
            world_->defer([self = shared_from_this()] {
                // The body may have left the space by the time this runs.
                if (self->inSpace_) cpSpaceReindexShapesForBody(self->world_->space_, self->handle_);
            });
        }
    }
}

// --- node side ---

Node* PhysicsBody::getNode() const { return node_.lock().get(); }

void PhysicsBody::link(Node& node) {
    // The expiry check matters because a new node can be created at the address of a dead one.
    if (nodeRaw_ == &node && !node_.expired()) return;
    node_ = node.weak_from_this();
    nodeRaw_ = &node;
    linked_ = true;
}

bool PhysicsBody::isOrphaned() const {
    // A body that never had a node is not an orphan; one whose node is gone or now holds another
    // body is.
    if (!linked_) return false;
    auto node = node_.lock();
    return !node || node->getPhysicsBody() != this;
}

PhysicsBody::Pose PhysicsBody::poseOf(const Node& node) {
    Pose pose;
    Transform m = node.getNodeToWorldTransform();
    Size s = node.getContentSize();
    Vec2 a = node.getAnchorPoint();
    // The body sits at the node's anchor: a 100 by 40 node anchored at (0.5, 0.5) gives the world
    // position of its point (50, 20).
    pose.position = m.apply({a.x * s.width, a.y * s.height});
    decompose(m, pose.angle, pose.scale);
    return pose;
}

void PhysicsBody::pullFromNode(bool allowReshape) {
    Node* node = getNode();
    if (node == nullptr) return;
    Pose pose = poseOf(*node);
    // A pose that is not finite is dropped, and the body stays where it was.
    if (!finite(pose.position) || !std::isfinite(pose.angle)) return;
    // Compared with scale_, not synced_, so a change skipped while reshaping is not allowed is
    // still noticed by the next call that allows it.
    if (allowReshape && !(pose.scale == scale_)) {
        scale_ = pose.scale;
        rebuildShapes();
    }
    // An unmoved node must not teleport the body, or each pull would replace the simulated pose
    // with the node's rounded one.
    if (!hasSynced_ || pose.position != synced_.position || pose.angle != synced_.angle)
        teleport(pose.position, pose.angle);
    synced_ = pose;
    hasSynced_ = true;
}

void PhysicsBody::pushToNode() {
    Node* node = getNode();
    if (node == nullptr || !dynamic_) return;
    cpVect p = cpBodyGetPosition(handle_);
    double angle = cpBodyGetAngle(handle_);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) return;
    // Exact comparison is enough: a body that nothing has moved keeps the very same values, and
    // its node is left alone.
    bool moved = !hasSynced_ || p.x != bodyAtSyncX_ || p.y != bodyAtSyncY_;
    bool turned = !hasSynced_ || angle != angleAtSync_;
    if (!moved && !turned) return;

    Vec2 world{float(p.x), float(p.y)};
    Node* parent = node->getParent();
    Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
    float rotation = node->getRotation();
    if (turned) {
        double parentAngle = 0;
        bool mirrored = false;
        if (parent) {
            Vec2 parentScale;
            decompose(parent->getNodeToWorldTransform(), parentAngle, parentScale);
            // decompose shows a mirror as a negative sx, so a negative product means that turning
            // runs the other way under this parent.
            mirrored = parentScale.x * parentScale.y < 0;
        }
        double turn = angle - parentAngle;
        // With the parent at 30 degrees and the body at 50, counter-clockwise, the turn is 20 and
        // the node gets -20, or 20 under a mirrored parent.
        rotation = float(-(mirrored ? -turn : turn) * kDegrees);
    }
    // A part that did not change gets the node's own value back, so converting to and fro cannot
    // make it drift.
    node->setTransformFromPhysics(moved ? local : node->getPosition(), rotation);
    // Remember what the node now says, so that only real moves by code are copied back.
    synced_ = poseOf(*node);
    hasSynced_ = true;
    bodyAtSyncX_ = p.x;
    bodyAtSyncY_ = p.y;
    angleAtSync_ = angle;
}

void PhysicsBody::nodeTransformChanged(Node& node) {
    link(node);
    // Reshaping waits for the next step; moving is safe at any time.
    pullFromNode(false);
}

void PhysicsBody::nodeEntered(Node& node) {
    link(node);
    PhysicsWorld* world = PhysicsWorldHost::worldFor(node);
    if (world == nullptr) {
        log("physics: %s has a body but no physics world above it", node.describe().c_str());
        return;
    }
    // A body still due to leave does not stop here; it is handed to the world again.
    if (world_ == world && !leaving_) return;
    world->addBody(shared_from_this());
}

void PhysicsBody::nodeExited(Node& node) {
    // A body linked to another node meanwhile ignores the old node's exit.
    if (nodeRaw_ != &node) return;
    if (world_ != nullptr) world_->removeBody(this);
}

// --- world side ---

void PhysicsBody::joinWorld(PhysicsWorld* world, unsigned long serial) {
    world_ = world;
    serial_ = serial;
    leaving_ = false;
    // Forces the next pull to place the body even if the node's pose equals the one last synced.
    hasSynced_ = false;
    whenUnlocked([this] {
        if (world_ == nullptr || leaving_) return;
        Node* node = getNode();
        if (node) {
            Pose pose = poseOf(*node);
            // Takes the scale directly, so the shapes are built once below and the pull need not
            // reshape.
            scale_ = pose.scale;
        }
        for (auto& s : shapes_) s->build(handle_, scale_);
        applyMassProperties();
        // The body is placed before it enters the space, so static shapes are indexed where they
        // belong.
        pullFromNode(false);
        addToSpace();
    });
}

void PhysicsBody::leaveWorld() {
    // Needs world_ to reach the space, so the pointer is cleared only afterwards.
    removeFromSpace();
    world_ = nullptr;
    leaving_ = false;
}

void PhysicsBody::addToSpace() {
    // Calling this twice is harmless, and a disabled body stays out until setEnabled brings it in.
    if (inSpace_ || world_ == nullptr || !enabled_) return;
    cpSpaceAddBody(world_->space_, handle_);
    for (auto& s : shapes_)
        if (s->handle()) cpSpaceAddShape(world_->space_, s->handle());
    inSpace_ = true;
}

void PhysicsBody::removeFromSpace() {
    if (!inSpace_) return;
    inSpace_ = false;
    // Undoes addToSpace in reverse: the shapes leave while their body is still in the space.
    for (auto& s : shapes_)
        if (s->handle()) cpSpaceRemoveShape(world_->space_, s->handle());
    cpSpaceRemoveBody(world_->space_, handle_);
}

}  // namespace engine
