#pragma once
// A view of a given size (its content size) over a larger inner container. The content is
// clipped to the view; dragging scrolls it, a flick keeps it moving after release and slows
// it down, and with bounce on it can be pulled past an end and springs back. Children added
// through ScrollView::addChild go into the inner container, whose bottom-left corner is at
// its position in the view: a vertical view shows the top of the container first.
//
// Buttons and menus inside offer their touches to the view (TouchInterceptor): a tap still
// reaches them, but once the finger has moved far enough to scroll the view takes the touch
// and the button lets its press go without clicking.
//
// The mouse wheel (or a touchpad's scroll) over the view scrolls it by kWheelStep a notch;
// a vertical wheel scrolls a horizontal-only view sideways, down meaning right.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/TouchInterceptor.h"

namespace engine {

class ScrollView;
using ScrollViewPtr = std::shared_ptr<ScrollView>;

class ScrollView : public Node, public TouchInterceptor {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType { ScrollingBegan, Scrolling, ScrollingEnded, AutoscrollEnded, ScrollToTop, ScrollToBottom, BounceTop, BounceBottom };
    using EventListener = std::function<void(ScrollView*, EventType)>;

    // How far (design units) a finger travels before a press becomes a scroll.
    static constexpr float kDragThreshold = 12.0f;
    // Springing back from past an end takes this long.
    static constexpr float kBounceBackSeconds = 0.5f;
    // How far (design units) one notch of the wheel scrolls.
    static constexpr float kWheelStep = 80.0f;

    ScrollView();
    ~ScrollView() override;
    static ScrollViewPtr create();

    // --- size and content ---
    // The view's size; the inner container grows to at least this size, keeping its top.
    void setContentSize(Size size) override;
    // At least the view's size on each axis. The container keeps its top edge where it was
    // (its left edge, horizontally), so a new vertical view still shows its top.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_.get(); }
    // Bottom-left of the inner container in the view; clamped into range unless bouncing.
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const;

    // Into the inner container (hiding Node::addChild; through a Node pointer they add to the view).
    void addChild(NodePtr child);
    void addChild(NodePtr child, int localZOrder);
    void addChild(NodePtr child, int localZOrder, int tag);
    void addChild(NodePtr child, int localZOrder, const std::string& name);
    void removeAllChildren();

    // --- behaviour ---
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    // Off: touches pass through the view and its children cannot be scrolled (they still work).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const;
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    void addEventListener(EventListener listener) { listener_ = std::move(listener); }

    // --- moving by code ---
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top, 100 = bottom.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Scrolls there over `seconds`, easing out; it arrives exactly at the end of that time.
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);
    void stopAutoScroll();
    bool isAutoScrolling() const { return auto_.active; }
    // True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    // 0 at the top, 100 at the bottom (0 when nothing can scroll).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // --- TouchInterceptor ---
    bool interceptTouch(Phase phase, const Touch& touch) override;
    bool showsPoint(Vec2 world) const override;

    void update(float dt) override;
    void onEnter() override;
    void visit(Renderer& renderer, const Transform& parentWorld, const DrawState& parent) override;
    std::string describe() const override;

protected:
    // Where a drag ends: starts inertia or springs back (a page view snaps to a page instead).
    virtual void handleRelease(Vec2 velocity);
    // The wheel over the view; true when the view takes it. `steps` is the notches turned
    // (up and right positive). A view with nothing to scroll leaves it to what lies behind.
    virtual bool handleWheel(Vec2 steps);
    // Called when a scroll started by code or by release has arrived.
    virtual void onAutoScrollEnded() {}
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    // Bottom-left of the container at its lowest and highest allowed places.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clampPosition(Vec2 p) const;
    // Moves the container by `delta` along the scroll axes; with bounce on it may pass an end
    // (by half the finger's travel there), otherwise it stops at the end.
    void moveInner(Vec2 delta);
    void emit(EventType type);
    bool axisX() const { return direction_ == Direction::Horizontal || direction_ == Direction::Both; }
    bool axisY() const { return direction_ == Direction::Vertical || direction_ == Direction::Both; }

private:
    struct Sample {
        double time;
        Vec2 delta;
    };
    struct AutoScroll {
        bool active = false;
        bool attenuated = true;
        bool bounceBack = false;
        Vec2 from, to;
        float duration = 0, elapsed = 0;
    };

    void handleTouch(Phase phase, const Touch& touch, bool& owned);
    void startBounceBackIfNeeded();
    Vec2 releaseVelocity() const;
    void drawScrollBar(Renderer& renderer, const Transform& world, float opacity);

    std::shared_ptr<Node> inner_;
    std::shared_ptr<TouchListener> touch_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false, inertia_ = true, scrollBar_ = true, touchEnabled_ = true, clipping_ = true;
    EventListener listener_;

    // The touch being followed.
    bool tracking_ = false, dragging_ = false;
    int touchId_ = -1;
    Vec2 lastLocation_;
    std::vector<Sample> samples_;

    AutoScroll auto_;
    float barOpacity_ = 0;  // 0..1, shown while moving and fading after
    float idleTime_ = 0;
};

}  // namespace engine
