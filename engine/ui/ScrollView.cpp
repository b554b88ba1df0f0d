/*
 * Scrolls by moving one inner container that holds the children, while the view itself stays put
 * and clips. Touches come in two ways, from the view's own listener or through interceptTouch when
 * something else claimed them, and both end in handleTouch. A release goes through handleRelease,
 * which starts a glide or a spring back; update then moves the container frame by frame using
 * auto_. Subclasses change the outcome through handleRelease, handleWheel and onAutoScrollEnded.
 * The container is never smaller than the view, which the position limits rely on.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/TouchListener.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr float kInertiaFactor = 0.7f;       // a flick travels this many seconds of its speed
constexpr float kMinFlickSpeed = 60.0f;      // design units per second
constexpr double kVelocityWindow = 0.1;      // seconds of finger travel that set the flick speed
constexpr double kRestBeforeRelease = 0.05;  // a finger resting this long before lifting stops dead
constexpr float kDragResistance = 0.5f;      // past an end the content follows half the finger
constexpr float kMaxOvershoot = 0.5f;        // of the view's extent
constexpr float kInertiaOvershoot = 0.1f;    // of the view's extent, when a flick hits an end

// Fast at first, slow at the end: halfway through the time, about 97 percent of the way is done.
float easeOutQuint(float t) {
    const float u = 1 - t;
    return 1 - u * u * u * u * u;
}

double now() { return Director::instance().totalTime(); }

}  // namespace

ScrollView::ScrollView() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    inner_ = Node::create();
    inner_->setCascadeOpacityEnabled(true);
    inner_->setCascadeColorEnabled(true);
    // The base version is needed, because this class's addChild would put the container into
    // itself.
    Node::addChild(inner_);

    touch_ = TouchListener::createOneByOne();
    touch_->setSwallowTouches(true);
    touch_->onTouchBegan = [this](const Touch& t) {
        if (!touchEnabled_ || !isVisibleInTree() || !hitTest(t.location) ||
            !TouchInterceptor::shownThroughAncestors(*this, t.location))
            return false;
        // Whether the view drags matters just to callers of interceptTouch, so these handlers drop
        // the answer.
        bool owned = false;
        handleTouch(Phase::Began, t, owned);
        return true;
    };
    touch_->onTouchMoved = [this](const Touch& t) {
        bool owned = false;
        handleTouch(Phase::Moved, t, owned);
    };
    touch_->onTouchEnded = [this](const Touch& t) {
        bool owned = false;
        handleTouch(Phase::Ended, t, owned);
    };
    touch_->onTouchCancelled = [this](const Touch& t) {
        bool owned = false;
        handleTouch(Phase::Cancelled, t, owned);
    };
    touch_->onWheel = [this](Vec2 at, Vec2 steps) {
        if (!touchEnabled_ || !isVisibleInTree() || !hitTest(at) || !TouchInterceptor::shownThroughAncestors(*this, at))
            return false;
        return handleWheel(steps);
    };
    addTouchListener(touch_);
}

ScrollView::~ScrollView() = default;

ScrollViewPtr ScrollView::create() { return std::make_shared<ScrollView>(); }

// --- size and content ---

void ScrollView::setContentSize(Size size) {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    const Vec2 p = inner_->getPosition();
    // Distance of the content's top edge above the view's top edge. Keeping it holds the top in
    // place: with inner height 500 at y -300, a view growing from 200 to 300 moves the container
    // to -200.
    const float topGap = p.y + inner.height - view.height;
    Node::setContentSize(size);
    const Size grown{std::max(inner.width, size.width), std::max(inner.height, size.height)};
    inner_->setContentSize(grown);
    inner_->setPosition(clampPosition({p.x, size.height + topGap - grown.height}));
}

void ScrollView::setInnerContainerSize(Size size) {
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    const Vec2 p = inner_->getPosition();
    const Size grown{std::max(size.width, view.width), std::max(size.height, view.height)};
    inner_->setContentSize(grown);
    // Keep the top edge (and the left edge) where it was.
    inner_->setPosition(clampPosition({p.x, p.y + old.height - grown.height}));
}

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

void ScrollView::setInnerContainerPosition(Vec2 position) {
    const Vec2 before = inner_->getPosition();
    // With bouncing on, a position past an end is taken as given, and nothing here brings it back.
    inner_->setPosition(bounce_ ? position : clampPosition(position));
    if (!(inner_->getPosition() == before)) emit(EventType::Scrolling);
}

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::addChild(NodePtr child) { inner_->addChild(std::move(child)); }
void ScrollView::addChild(NodePtr child, int z) { inner_->addChild(std::move(child), z); }
void ScrollView::addChild(NodePtr child, int z, int tag) { inner_->addChild(std::move(child), z, tag); }
void ScrollView::addChild(NodePtr child, int z, const std::string& name) { inner_->addChild(std::move(child), z, name); }
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }

// --- behaviour ---

void ScrollView::setDirection(Direction direction) { direction_ = direction; }

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on && tracking_) {
        // Let go of the content where it is; it springs back inside if it was pulled past an end.
        tracking_ = dragging_ = false;
        startBounceBackIfNeeded();
    }
}

void ScrollView::setSwallowTouches(bool on) { touch_->setSwallowTouches(on); }
bool ScrollView::isSwallowTouches() const { return touch_->isSwallowTouches(); }

Vec2 ScrollView::minPosition() const {
    const Size view = getContentSize(), inner = inner_->getContentSize();
    // The origin is at the lower left, so the smallest y shows the top of the content and 0 the
    // bottom: view 200 and inner 500 give -300 to 0. Capping at 0 keeps the low limit from passing
    // the high one, which std::clamp requires.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::maxPosition() const { return {0, 0}; }

Vec2 ScrollView::clampPosition(Vec2 p) const {
    const Vec2 lo = minPosition(), hi = maxPosition();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

void ScrollView::emit(EventType type) {
    if (!listener_) return;
    // The listener may release the view or replace itself, so both are held until it returns.
    auto self = shared_from_this();
    auto listener = listener_;
    listener(this, type);
}

void ScrollView::moveInner(Vec2 delta) {
    if (!axisX()) delta.x = 0;
    if (!axisY()) delta.y = 0;
    const Vec2 p = inner_->getPosition();
    const Vec2 lo = minPosition(), hi = maxPosition();
    const Size view = getContentSize();
    auto step = [&](float pos, float d, float low, float high, float extent) {
        float next = pos + d;
        if (!bounce_) return std::clamp(next, low, high);
        const float bound = next > high ? high : next < low ? low : next;
        if (bound == next) return next;
        // The part of the travel that lies past the end counts half.
        const float outside = pos > high || pos < low ? pos - bound : 0.0f;
        const float extra = (next - bound) - outside;
        // Halves only travel that leads further out; the way back follows the finger fully. With
        // the end at 0, a step of 30 from -10 reaches 10, another step of 10 reaches 15, and 4
        // back gives 11.
        if ((extra > 0) == (next > high)) next = bound + outside + extra * kDragResistance;
        // However far the finger goes, the content stops half a view past the end.
        const float limit = extent * kMaxOvershoot;
        return std::clamp(next, low - limit, high + limit);
    };
    const Vec2 moved{step(p.x, delta.x, lo.x, hi.x, view.width), step(p.y, delta.y, lo.y, hi.y, view.height)};
    if (moved == p) return;
    inner_->setPosition(moved);
    emit(EventType::Scrolling);
}

// --- wheel ---

bool ScrollView::handleWheel(Vec2 steps) {
    const Vec2 lo = minPosition(), hi = maxPosition();
    const bool roomX = axisX() && lo.x < hi.x, roomY = axisY() && lo.y < hi.y;
    // With nothing to scroll, the wheel is left for others.
    if (!roomX && !roomY) return false;
    if (tracking_) return true;  // a finger holds the content
    // Up shows what lies above (the content moves down); right what lies to the right.
    Vec2 delta{-steps.x * kWheelStep, -steps.y * kWheelStep};
    // A horizontal view has no other use for an up and down wheel, so down counts as right.
    if (direction_ == Direction::Horizontal) delta = {(steps.y - steps.x) * kWheelStep, 0};
    stopAutoScroll();
    const Vec2 p = inner_->getPosition();
    // Clamped twice: content pulled past an end is first set back to it, so the step counts in
    // full from there.
    const Vec2 next = clampPosition(clampPosition(p) + delta);
    if (!(next == p)) {
        inner_->setPosition(next);
        emit(EventType::Scrolling);
    }
    // Shows the bars at once and restarts the wait before they fade.
    barOpacity_ = 1;
    idleTime_ = 0;
    return true;
}

// --- touch ---

bool ScrollView::interceptTouch(Phase phase, const Touch& touch) {
    bool owned = false;
    handleTouch(phase, touch, owned);
    // True once the touch has become a drag, which tells the caller to let go of its own press.
    return owned;
}

bool ScrollView::showsPoint(Vec2 world) const {
    // Without clipping, content outside the view is visible too.
    if (!clipping_) return true;
    const Vec2 p = convertToNodeSpace(world);
    const Size s = getContentSize();
    return Rect{0, 0, s.width, s.height}.contains(p);
}

void ScrollView::handleTouch(Phase phase, const Touch& touch, bool& owned) {
    switch (phase) {
        case Phase::Began:
            // A second Began of the tracked touch changes nothing. A different finger takes the
            // content over, and the id checks below then ignore the earlier one.
            if (!touchEnabled_ || (tracking_ && touch.id == touchId_)) break;
            tracking_ = true;
            dragging_ = false;
            touchId_ = touch.id;
            lastLocation_ = touch.location;
            samples_.clear();
            auto_.active = false;  // the finger catches moving content
            break;
        case Phase::Moved: {
            if (!tracking_ || touch.id != touchId_) break;
            const Vec2 delta = touch.location - lastLocation_;
            lastLocation_ = touch.location;
            if (!dragging_) {
                // Measured from where the touch began and only along the scrolling axes, so a
                // sideways swipe over a vertical view never becomes a drag.
                Vec2 travel = touch.location - touch.startLocation;
                if (!axisX()) travel.x = 0;
                if (!axisY()) travel.y = 0;
                if (travel.length() > kDragThreshold) {
                    dragging_ = true;
                    emit(EventType::ScrollingBegan);
                }
            }
            if (dragging_) {
                // The move that crosses the threshold brings just its own delta; travel before it
                // is dropped, so the content doesn't jump.
                moveInner(delta);
                samples_.push_back({now(), delta});
                // Bounds a long drag: at 65 samples the oldest 32 go, leaving the newest, which
                // are the ones the flick speed is taken from.
                if (samples_.size() > 64) samples_.erase(samples_.begin(), samples_.begin() + 32);
            }
            owned = dragging_;
            break;
        }
        case Phase::Ended:
        case Phase::Cancelled: {
            if (!tracking_ || touch.id != touchId_) break;
            // Read before the flags are cleared, so the caller still learns that this touch was a
            // drag.
            owned = dragging_;
            const bool wasDragging = dragging_;
            tracking_ = dragging_ = false;
            const Vec2 velocity = wasDragging && phase == Phase::Ended ? releaseVelocity() : Vec2{};
            if (wasDragging) emit(EventType::ScrollingEnded);
            // Runs even without a drag, since the touch may have caught the content in mid-glide
            // or past an end, and it must still come to rest properly.
            handleRelease(velocity);
            break;
        }
    }
}

Vec2 ScrollView::releaseVelocity() const {
    const double t = now();
    // No sample for a while means the finger stood still before lifting, so there is no flick. The
    // tiny extra absorbs rounding in the times.
    if (samples_.empty() || t - samples_.back().time > kRestBeforeRelease + 1e-6) return {};
    Vec2 sum;
    double first = t;
    for (const auto& s : samples_) {
        if (s.time < t - kVelocityWindow - 1e-6) continue;
        sum += s.delta;
        first = std::min(first, s.time);
    }
    // Deltas of 10 at 0.05, 0.03 and 0.01 seconds before the release give 30 over 0.05, or 600
    // units per second. The frame interval as the least span avoids dividing by almost nothing
    // when the only samples are from this frame.
    const double span = std::max(t - first, Director::instance().getAnimationInterval());
    return sum / static_cast<float>(span);
}

void ScrollView::handleRelease(Vec2 velocity) {
    const Vec2 p = inner_->getPosition();
    // Content past an end springs back, whatever the speed.
    if (!(clampPosition(p) == p)) {
        startBounceBackIfNeeded();
        return;
    }
    if (!axisX()) velocity.x = 0;
    if (!axisY()) velocity.y = 0;
    const float speed = velocity.length();
    if (!inertia_ || speed < kMinFlickSpeed) return;

    Vec2 target = p + velocity * kInertiaFactor;
    const Vec2 inside = clampPosition(target);
    float travelled = 1.0f;
    if (!(inside == target)) {
        const float full = (target - p).length();
        // A flick that hits an end stops there, or just past it when bouncing.
        const Size view = getContentSize();
        // The overrun is cut to a tenth, and to at most a tenth of the view. From y -100 at speed
        // 1000 the target would be 600; with a view 400 high, the 600 past the end become 60, then
        // 40.
        Vec2 past = target - inside;
        if (bounce_) {
            past.x = std::clamp(past.x * kInertiaOvershoot, -view.width * kInertiaOvershoot, view.width * kInertiaOvershoot);
            past.y = std::clamp(past.y * kInertiaOvershoot, -view.height * kInertiaOvershoot, view.height * kInertiaOvershoot);
            target = inside + past;
        } else {
            target = inside;
        }
        // Share of the full way that is left, which shortens the glide: 140 of 700 in that case
        // gives 0.2. The floor of 0.05 covers a flick that starts right at the end.
        travelled = full > 0 ? std::max(0.05f, (target - p).length() / full) : 1.0f;
    }
    // The time grows with the fourth root of the speed: 80 over the full way takes 2 seconds, and
    // 405 reaches the limit of 3.
    const float seconds = std::clamp(std::sqrt(std::sqrt(speed / 5.0f)) * std::sqrt(travelled), 0.25f, 3.0f);
    startAutoScroll(target, seconds, true);
}

void ScrollView::startBounceBackIfNeeded() {
    const Vec2 p = inner_->getPosition();
    const Vec2 inside = clampPosition(p);
    if (inside == p) return;
    // A y below the limit leaves a gap above the content, so it is the top that bounces.
    if (axisY()) emit(p.y < inside.y ? EventType::BounceTop : EventType::BounceBottom);
    startAutoScroll(inside, kBounceBackSeconds, true);
    // Set last, because startAutoScroll resets the whole of auto_.
    auto_.bounceBack = true;
}

// --- moving by code ---

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    // Clears the elapsed time and the bounce mark of an earlier scroll.
    auto_ = AutoScroll{};
    // Without a duration the end is reported within this call; it also keeps update from dividing
    // by zero.
    if (seconds <= 0) {
        setInnerContainerPosition(target);
        emit(EventType::AutoscrollEnded);
        onAutoScrollEnded();
        return;
    }
    auto_.active = true;
    auto_.attenuated = attenuated;
    auto_.from = inner_->getPosition();
    auto_.to = target;
    auto_.duration = seconds;
}

// Stops where it is, and reports no end to the listener or to onAutoScrollEnded.
void ScrollView::stopAutoScroll() { auto_.active = false; }

void ScrollView::jumpToTop() { setInnerContainerPosition({inner_->getPositionX(), minPosition().y}); }
void ScrollView::jumpToBottom() { setInnerContainerPosition({inner_->getPositionX(), 0}); }
void ScrollView::jumpToLeft() { setInnerContainerPosition({0, inner_->getPositionY()}); }
void ScrollView::jumpToRight() { setInnerContainerPosition({minPosition().x, inner_->getPositionY()}); }

void ScrollView::jumpToPercentVertical(float percent) {
    const float lo = minPosition().y;
    // 0 percent is the top, the low limit, and 100 the bottom: with a limit of -300, 25 percent
    // gives -225.
    setInnerContainerPosition({inner_->getPositionX(), lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    const float lo = minPosition().x;
    // Runs the other way from the vertical one, as the left end is at 0: with a limit of -300, 25
    // percent gives -75.
    setInnerContainerPosition({lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f, inner_->getPositionY()});
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    startAutoScroll({inner_->getPositionX(), minPosition().y}, seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll({inner_->getPositionX(), 0}, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float lo = minPosition().y;
    startAutoScroll({inner_->getPositionX(), lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f}, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float lo = minPosition().x;
    startAutoScroll({lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f, inner_->getPositionY()}, seconds, attenuated);
}

float ScrollView::getScrolledPercentVertical() const {
    const float lo = minPosition().y;
    // Content that fits gives 0 instead of a division by zero. Past an end the result goes below 0
    // or above 100.
    return lo < 0 ? (inner_->getPositionY() - lo) / -lo * 100.0f : 0.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float lo = minPosition().x;
    return lo < 0 ? inner_->getPositionX() / lo * 100.0f : 0.0f;
}

// --- frame ---

void ScrollView::onEnter() {
    Node::onEnter();
    // Scrolls started by code, glides and fading bars advance only through update, so it has to be
    // scheduled.
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    if (auto_.active) {
        auto_.elapsed += dt;
        // Capped so that a long frame lands on the target instead of past it.
        const float t = std::min(1.0f, auto_.elapsed / auto_.duration);
        const float k = auto_.attenuated ? easeOutQuint(t) : t;
        // The last step takes the target itself, leaving no rounding error; page positions depend
        // on it.
        const Vec2 p = t >= 1.0f ? auto_.to : auto_.from + (auto_.to - auto_.from) * k;
        if (!(p == inner_->getPosition())) {
            inner_->setPosition(p);
            emit(EventType::Scrolling);
        }
        if (t >= 1.0f) {
            const bool wasBounce = auto_.bounceBack;
            auto_.active = false;
            // A flick may end just past an end, and this starts the way back. A scroll that was
            // itself the way back isn't checked again.
            if (!wasBounce) startBounceBackIfNeeded();
            // Active again means a spring back has just begun; the end is then reported once, when
            // that one finishes.
            if (!auto_.active) {
                emit(EventType::AutoscrollEnded);
                onAutoScrollEnded();
            }
        }
    }
    if (dragging_ || auto_.active) {
        barOpacity_ = 1;
        idleTime_ = 0;
    } else {
        idleTime_ += dt;
        // After half a second of rest the bars fade out over 0.3 seconds.
        if (idleTime_ > 0.5f) barOpacity_ = std::max(0.0f, barOpacity_ - dt / 0.3f);
    }
}

void ScrollView::visit(Renderer& renderer, const Transform& parentWorld, const DrawState& parent) {
    if (!isVisible()) return;
    const Transform world = parentWorld * getNodeToParentTransform();
    const Size s = getContentSize();
    // The clip is set before the children are drawn and removed after the bars, so both are cut to
    // the view.
    if (clipping_) renderer.pushClip(world.applyToRect({0, 0, s.width, s.height}));
    Node::visit(renderer, parentWorld, parent);
    // Drawn after the children to lie on top of them, with the view's own opacity applied by hand,
    // as the bars are not nodes.
    if (scrollBar_ && barOpacity_ > 0) drawScrollBar(renderer, world, parent.opacity * getOpacity() / 255.0f);
    if (clipping_) renderer.popClip();
}

void ScrollView::drawScrollBar(Renderer& renderer, const Transform& world, float opacity) {
    const Size view = getContentSize(), inner = inner_->getContentSize();
    const auto alpha = static_cast<uint8_t>(std::lround(150.0f * barOpacity_ * opacity));
    constexpr float kThickness = 6, kMargin = 4;
    if (axisY() && inner.height > view.height) {
        // The bar's share of the view equals the view's share of the content: 200 of 800 gives 50.
        // Very long content still gets 24, so the bar stays visible.
        const float length = std::max(24.0f, view.height * view.height / inner.height);
        // Moves through the space the bar leaves free: with length 50 in a view of 200, halfway
        // down puts its top at 125.
        const float top = view.height - (view.height - length) * getScrolledPercentVertical() / 100.0f;
        renderer.fillRect(world, {view.width - kMargin - kThickness, top - length, kThickness, length}, Color4(60, 60, 60, alpha));
    }
    if (axisX() && inner.width > view.width) {
        const float length = std::max(24.0f, view.width * view.width / inner.width);
        const float left = (view.width - length) * getScrolledPercentHorizontal() / 100.0f;
        renderer.fillRect(world, {left, kMargin, length, kThickness}, Color4(60, 60, 60, alpha));
    }
}

std::string ScrollView::describe() const {
    char buf[160];
    const Size v = getContentSize(), i = inner_->getContentSize();
    std::snprintf(buf, sizeof buf, "ScrollView(view %.0fx%.0f, inner %.0fx%.0f at %.1f, %.1f)", static_cast<double>(v.width),
                  static_cast<double>(v.height), static_cast<double>(i.width), static_cast<double>(i.height),
                  static_cast<double>(inner_->getPositionX()), static_cast<double>(inner_->getPositionY()));
    return buf;
}

}  // namespace engine
