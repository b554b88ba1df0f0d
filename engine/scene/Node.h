#pragma once
// The scene graph node. A parent owns its children (shared_ptr); actions, scheduled steps
// and input listeners belong to their node and die with it. Removing nodes (itself
// included) from inside an action, step, touch or contact callback is safe.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class TouchListener;
class KeyListener;
class Node;
using NodePtr = std::shared_ptr<Node>;

// The node's side of a physics body (implemented by the physics module): told when game
// code moves the node and when the node enters or leaves the running scene.
class BodyLink {
public:
    virtual ~BodyLink() = default;
    virtual void nodeTransformChanged(Node& node) = 0;  // position or rotation set by code
    virtual void nodeEntered(Node& node) = 0;
    virtual void nodeExited(Node& node) = 0;
};

// What a parent hands down while drawing: the displayed opacity and colour after cascade.
struct DrawState {
    float opacity = 1.0f;  // 0..1
    Color3 color = colors::white;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();

    // --- geometry (parent space, design units, y up) ---
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x);
    void setPositionY(float y);
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // the x scale, as a uniform scale reads
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees; positive turns clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- appearance ---
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3 c);
    Color3 getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;

    // --- identity ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- tree ---
    void addChild(NodePtr child);
    void addChild(NodePtr child, int localZOrder);
    void addChild(NodePtr child, int localZOrder, int tag);
    void addChild(NodePtr child, int localZOrder, const std::string& name);
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    // Children sorted by z-order, stable for equal z (order of adding).
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // The scene this node is in, or null.
    Scene* getScene() const;
    // True while the node is part of the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }

    // --- transforms ---
    Transform getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Axis-aligned box of the content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // Hit test of a world point against the content rectangle, through all transforms.
    bool hitTest(Vec2 world) const;

    // --- actions ---
    // Starts the action on this node (it runs while the node is running) and returns it.
    Action* runAction(std::shared_ptr<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (frame clock of the Director) ---
    // Per-frame step calling update(dt).
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // A step every `interval` seconds (0 = every frame); it receives the elapsed time it covers.
    void schedule(std::function<void(float)> step, float interval, const std::string& key);
    // A one-shot step after `delay` seconds.
    void scheduleOnce(std::function<void(float)> step, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Stops the per-frame step and every keyed step of this node.
    void unscheduleAllCallbacks();

    // --- input ---
    void addTouchListener(std::shared_ptr<TouchListener> listener);
    void addKeyListener(std::shared_ptr<KeyListener> listener);
    void removeAllListeners();
    const std::vector<std::shared_ptr<TouchListener>>& touchListeners() const { return touchListeners_; }
    const std::vector<std::shared_ptr<KeyListener>>& keyListeners() const { return keyListeners_; }

    // --- physics ---
    // Attaches a body; null detaches. The node keeps the body alive.
    void setPhysicsBody(std::shared_ptr<BodyLink> body);
    BodyLink* getPhysicsBody() const { return body_.get(); }
    // Used by the physics step to move the node without echoing back to the body.
    void setTransformFromPhysics(Vec2 position, float rotationDegrees);

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onExit();
    // Called when the node is the root of a scene that becomes the running scene and its
    // transition (if any) has finished.
    virtual void onEnterTransitionDidFinish();

    // --- drawing ---
    // Draws this node and its children: children with z < 0, then itself, then the rest.
    virtual void visit(Renderer& renderer, const Transform& parentWorld, const DrawState& parent);
    // Draws the node's own content; `world` maps content space to design space.
    virtual void draw(Renderer& renderer, const Transform& world, const DrawState& state);

    // A short human-readable description for logs and test failures.
    virtual std::string describe() const;

protected:
    void markTransformDirty();

private:
    friend class Scheduler;
    friend class ActionRunner;
    void sortChildren() const;
    void attachTo(Node* parent);
    // Stops the actions and steps of this node and its subtree (on removal from a parent).
    void cleanup();

    Vec2 position_{};
    Vec2 anchor_{};
    Size contentSize_{};
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    uint8_t opacity_ = 255;
    Color3 color_ = colors::white;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    bool visible_ = true, running_ = false;
    int tag_ = -1;
    std::string name_;
    int localZ_ = 0;
    unsigned long orderOfArrival_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    mutable bool transformDirty_ = true;
    mutable Transform localTransform_{};
    std::vector<std::shared_ptr<Action>> actions_;
    std::vector<std::shared_ptr<TouchListener>> touchListeners_;
    std::vector<std::shared_ptr<KeyListener>> keyListeners_;
    std::shared_ptr<BodyLink> body_;
    // Keyed steps are held by the Director's scheduler; the node only remembers it has some.
    bool updateScheduled_ = false;
    bool inScheduler_ = false;
    // 1-based place in the ActionRunner's list of nodes with actions; 0 while it has none.
    size_t actionSlot_ = 0;
    // Set between onEnterTransitionDidFinish and onExit, so children added later hear it too.
    bool transitionDone_ = false;
};

}  // namespace engine
