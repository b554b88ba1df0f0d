/*
 * Keeps a tree in which parents own children through shared pointers and children point back with
 * a plain pointer, cleared when the link ends. The local transform and the child order are brought
 * up to date lazily, each behind a dirty flag. Entering and leaving the running state passes down
 * the tree, and a removed child gets onExit if it was running, then cleanup, then loses its
 * parent. Drawing goes down the same tree, combining transforms, opacity and color on the way.
 * Actions and timed callbacks go through the Director's scheduler.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Order of arrival shared by all nodes: equal z-orders draw in the order children came.
unsigned long nextArrival = 1;

Scheduler& clock() { return Director::instance().scheduler(); }

// Multiplies two channels as fractions of 255, and the 127 rounds to the nearest value: 150 and
// 100 give 15127 / 255 = 59, where plain division would give 58. A factor of 255 leaves the other
// unchanged.
uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children and listeners may outlive this node through other shared pointers, and their plain
    // pointers back would dangle.
    for (auto& child : children_) child->parent_ = nullptr;
    for (auto& l : touchListeners_) l->owner_ = nullptr;
    for (auto& l : keyListeners_) l->owner_ = nullptr;
    if (inScheduler_) clock().unscheduleAllForTarget(this);
    if (actionSlot_ != 0) clock().actions().nodeDestroyed(this);
    // An action someone else still holds must not reach back into this node.
    for (auto& a : actions_)
        if (a->getTarget() == this) a->stop();
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

// --- geometry ---

void Node::setPosition(Vec2 p) {
    // An unchanged position keeps the cached transform and does not notify the body.
    if (p == position_) return;
    position_ = p;
    markTransformDirty();
    if (body_) body_->nodeTransformChanged(*this);
}

void Node::setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
void Node::setPositionY(float y) { setPosition(Vec2{position_.x, y}); }

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markTransformDirty();
    if (body_) body_->nodeTransformChanged(*this);
}

void Node::markTransformDirty() { transformDirty_ = true; }

// --- appearance ---

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }
void Node::setColor(Color3 c) { color_ = c; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- tree ---

void Node::addChild(NodePtr child) {
    // Read before the call below, because the move into the parameter could otherwise empty child
    // before its z-order is read.
    const int z = child ? child->localZ_ : 0;
    addChild(std::move(child), z);
}

void Node::addChild(NodePtr child, int localZOrder, int tag) {
    if (child) child->tag_ = tag;
    addChild(std::move(child), localZOrder);
}

void Node::addChild(NodePtr child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(std::move(child), localZOrder);
}

void Node::addChild(NodePtr child, int localZOrder) {
    if (!child) {
        logWarning("addChild: no child given to %s", describe().c_str());
        return;
    }
    if (child.get() == this) {
        logWarning("addChild: %s cannot be its own child", describe().c_str());
        return;
    }
    // A child is never moved over from another parent; the caller has to remove it there first.
    if (child->parent_) {
        logWarning("addChild: %s already has a parent", child->describe().c_str());
        return;
    }
    // A cycle would make every walk up the parents endless, and the nodes would keep each other
    // alive through their shared pointers.
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == child.get()) {
            logWarning("addChild: %s is an ancestor of %s", child->describe().c_str(), describe().c_str());
            return;
        }
    }
    child->localZ_ = localZOrder;
    child->orderOfArrival_ = nextArrival++;
    // The parent is set before onEnter, so the child's entering code can already reach its parent
    // and scene.
    child->attachTo(this);
    children_.push_back(child);
    childrenDirty_ = true;
    // Entering code may remove the child again, hence the second look at its parent. The list got
    // a copy of the pointer, so the child lives through this call either way.
    if (running_) {
        child->onEnter();
        if (transitionDone_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::attachTo(Node* parent) {
    parent_ = parent;
    markTransformDirty();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const NodePtr& c) { return c.get() == child; });
    // A child on its way out keeps parent_ until the end but has already left the list. A nested
    // removal from its onExit or cleanup stops here, and the outer call finishes the job.
    if (it == children_.end()) return;
    NodePtr keep = *it;  // the child may be ours alone; it goes at the end of this call
    children_.erase(it);
    if (child->running_) child->onExit();
    child->cleanup();
    // Cleared last, so code run by onExit and cleanup can still reach the parent.
    child->parent_ = nullptr;
}

void Node::removeAllChildren() {
    // Children added by code that runs during the removal go into the fresh list and stay.
    std::vector<NodePtr> gone;
    gone.swap(children_);
    childrenDirty_ = false;
    for (auto& child : gone) {
        if (child->running_) child->onExit();
        child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Goes by index and holds each child, because stopping actions may run code that changes this
    // list.
    for (size_t i = 0; i < children_.size(); ++i) {
        NodePtr child = children_[i];
        child->cleanup();
    }
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // Arrival numbers differ, so the order is definite although std::sort is not stable. A child
    // with z -1 and arrival 9 comes before two with z 0 and arrivals 3 and 5.
    std::sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only; when several share the tag, the first in drawing order is
    // returned.
    for (const auto& c : getChildren())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : getChildren())
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // Reordering puts the node last among its new equals, as if it had just arrived.
    orderOfArrival_ = nextArrival++;
    // Only marks the parent's list; the sorting waits until the list is next read or drawn.
    if (parent_) parent_->childrenDirty_ = true;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost node is not a Scene, as in a tree not yet attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- transforms ---

Transform Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // T(position) * R(clockwise) * S(scale) * T(-anchor in points)
        const double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        const float c = static_cast<float>(std::cos(rad));
        const float s = static_cast<float>(std::sin(rad));
        Transform t;
        // The signs turn clockwise with y pointing up: at 90 degrees and scale 1 the node's x axis
        // maps to (0, -1), straight down.
        t.a = c * scaleX_;
        t.b = -s * scaleX_;
        t.c = s * scaleY_;
        t.d = c * scaleY_;
        const float ax = anchor_.x * contentSize_.width;
        const float ay = anchor_.y * contentSize_.height;
        // Shifts the node so that its anchor lands on position_. Unrotated at (300, 200) with
        // scale 2, size 100x100 and anchor (0.5, 0.5), tx = 300 - 2 * 50 = 200 and ty = 200 - 100
        // = 100.
        t.tx = position_.x - (t.a * ax + t.c * ay);
        t.ty = position_.y - (t.b * ax + t.d * ay);
        localTransform_ = t;
        transformDirty_ = false;
    }
    return localTransform_;
}

Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    // Ancestors multiply from the left, so the innermost transform applies first. The world result
    // is not cached, which is why moving a node need not mark its descendants dirty.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Transform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect{0, 0, contentSize_.width, contentSize_.height});
}

bool Node::hitTest(Vec2 world) const {
    if (!isVisibleInTree()) return false;
    const Transform toWorld = getNodeToWorldTransform();
    // A zero scale here or on an ancestor makes the determinant 0, and there is no inverse to
    // bring the point back with.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;  // flattened
    const Vec2 p = toWorld.inverse().apply(world);
    return Rect{0, 0, contentSize_.width, contentSize_.height}.contains(p);
}

// --- actions ---

Action* Node::runAction(std::shared_ptr<Action> action) {
    if (!action) {
        logWarning("runAction: no action given to %s", describe().c_str());
        return nullptr;
    }
    // Taken before the move empties action. The caller gets a borrowed pointer, good only while
    // something else holds the action.
    Action* raw = action.get();
    clock().actions().add(this, std::move(action));
    return raw;
}

void Node::stopAction(Action* action) {
    if (!action) return;
    for (auto& a : actions_) {
        if (a.get() == action && a->isRunning()) {
            a->stop();
            break;
        }
    }
    clock().actions().compact(this);
}

void Node::stopActionByTag(int tag) {
    for (auto& a : actions_) {
        if (a->getTag() == tag && a->isRunning()) {
            a->stop();
            break;
        }
    }
    clock().actions().compact(this);
}

void Node::stopAllActions() {
    if (actions_.empty()) return;
    // Stopping may run code that adds actions; walk by index over what was there.
    const size_t n = actions_.size();
    // The bound n leaves out actions added meanwhile, and the second bound covers a list that has
    // shrunk.
    for (size_t i = 0; i < n && i < actions_.size(); ++i) {
        ActionPtr a = actions_[i];
        if (a->isRunning()) a->stop();
    }
    clock().actions().compact(this);
}

Action* Node::getActionByTag(int tag) const {
    // Stopped actions can still be in the list, so a matching tag alone is not enough.
    for (const auto& a : actions_)
        if (a->getTag() == tag && a->isRunning()) return a.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return static_cast<size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](const ActionPtr& a) { return a->isRunning(); }));
}

// --- scheduling ---

void Node::scheduleUpdate() { clock().scheduleUpdate(this); }

void Node::unscheduleUpdate() {
    if (updateScheduled_) clock().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> step, float interval, const std::string& key) {
    clock().schedule(std::move(step), this, interval, key);
}

void Node::scheduleOnce(std::function<void(float)> step, float delay, const std::string& key) {
    clock().scheduleOnce(std::move(step), this, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (inScheduler_) clock().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return inScheduler_ && clock().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (inScheduler_) clock().unscheduleAllForTarget(this);
}

// --- input ---

void Node::addTouchListener(std::shared_ptr<TouchListener> listener) {
    if (!listener) return;
    if (listener->owner_ && listener->owner_ != this) {
        logWarning("addTouchListener: the listener already belongs to %s", listener->owner_->describe().c_str());
        return;
    }
    // Adding a listener again to its own node passes the owner test and ends here, so it is listed
    // once.
    if (std::find(touchListeners_.begin(), touchListeners_.end(), listener) != touchListeners_.end()) return;
    listener->owner_ = this;
    touchListeners_.push_back(std::move(listener));
}

void Node::addKeyListener(std::shared_ptr<KeyListener> listener) {
    if (!listener) return;
    if (listener->owner_ && listener->owner_ != this) {
        logWarning("addKeyListener: the listener already belongs to %s", listener->owner_->describe().c_str());
        return;
    }
    if (std::find(keyListeners_.begin(), keyListeners_.end(), listener) != keyListeners_.end()) return;
    listener->owner_ = this;
    keyListeners_.push_back(std::move(listener));
}

void Node::removeAllListeners() {
    for (auto& l : touchListeners_) l->owner_ = nullptr;
    for (auto& l : keyListeners_) l->owner_ = nullptr;
    touchListeners_.clear();
    keyListeners_.clear();
}

// --- physics ---

void Node::setPhysicsBody(std::shared_ptr<BodyLink> body) {
    if (body == body_) return;
    // The old body is held until the end of the call, so it can still be told about the exit after
    // its replacement is in place.
    std::shared_ptr<BodyLink> old = std::move(body_);
    body_ = std::move(body);
    // Outside the running state the body is only stored; onEnter announces it later.
    if (running_) {
        if (old) old->nodeExited(*this);
        if (body_) body_->nodeEntered(*this);
    }
}

void Node::setTransformFromPhysics(Vec2 position, float rotationDegrees) {
    // Written directly, since setPosition and setRotation would report the move back to the body.
    position_ = position;
    rotation_ = rotationDegrees;
    markTransformDirty();
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the children are walked, so a child added by entering code enters at once through
    // addChild. The running_ test in the loop then keeps it from entering twice.
    running_ = true;
    transitionDone_ = false;
    // A child's code may sort or change our list (a lookup by tag sorts it): walk a copy.
    const std::vector<NodePtr> children = children_;
    for (const NodePtr& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
    if (body_) body_->nodeEntered(*this);
}

void Node::onEnterTransitionDidFinish() {
    transitionDone_ = true;
    const std::vector<NodePtr> children = children_;
    for (const NodePtr& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Cleared first, so a child added by exiting code does not enter a node that is leaving.
    running_ = false;
    transitionDone_ = false;
    // Mirrors onEnter: the body enters after the children and leaves before them.
    if (body_) body_->nodeExited(*this);
    const std::vector<NodePtr> children = children_;
    for (const NodePtr& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

// --- drawing ---

void Node::visit(Renderer& renderer, const Transform& parentWorld, const DrawState& parent) {
    // Hiding a node skips its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    sortChildren();
    const Transform world = parentWorld * getNodeToParentTransform();
    DrawState own;
    own.opacity = static_cast<float>(opacity_) / 255.0f * parent.opacity;
    own.color = {mul8(color_.r, parent.color.r), mul8(color_.g, parent.color.g), mul8(color_.b, parent.color.b)};
    // Starts from the defaults, not from the parent's state: with a cascade flag off, children get
    // the default value, and what the ancestors passed down ends at this node.
    DrawState down;
    if (cascadeOpacity_) down.opacity = own.opacity;
    if (cascadeColor_) down.color = own.color;

    // By index, holding each child: drawing code may change the tree under us.
    size_t i = 0;
    // Children with negative z draw behind the node and the rest in front, with i carrying on
    // between the loops: for z -1, 0 and 2 the order is -1, the node itself, 0, 2.
    for (; i < children_.size(); ++i) {
        NodePtr child = children_[i];
        if (child->localZ_ >= 0) break;
        child->visit(renderer, world, down);
    }
    draw(renderer, world, own);
    for (; i < children_.size(); ++i) {
        NodePtr child = children_[i];
        child->visit(renderer, world, down);
    }
}

void Node::draw(Renderer&, const Transform&, const DrawState&) {}

std::string Node::describe() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "tag=%d at (%.1f, %.1f) size %.0fx%.0f", tag_, static_cast<double>(position_.x),
                  static_cast<double>(position_.y), static_cast<double>(contentSize_.width),
                  static_cast<double>(contentSize_.height));
    std::string out = "Node";
    // The name is added outside the fixed buffer, so a long one is not cut off.
    if (!name_.empty()) out += " '" + name_ + "'";
    return out + " " + buf;
}

}  // namespace engine
