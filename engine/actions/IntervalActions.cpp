/*
 * Moves one property of a node from a start value to an end value as progress t runs from 0 to 1.
 * Apart from the delay, each action reads its start value from the node in startWithTarget, so
 * that call must come before update, which computes the new value from t and writes it to the
 * node. The "To" actions hold an absolute end value, while the "By" actions hold a change relative
 * to the start. Clones are built from the parameters alone and read their own start value when
 * they are started.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Does not limit t, so an easing curve that overshoots carries the value past b: from 0 to 10 at t
// = 1.1 gives 11.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Clamps before the cast, because converting an out-of-range float to uint8_t is undefined. An
// overshooting ease can get there: 0 to 255 at t = 1.1 gives about 281, which is stored as 255.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = std::round(lerp(a, b, t));
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}
}  // namespace

// --- MoveTo ---
std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::make_shared<MoveTo>(duration, position);
}
MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The base call comes first in each start method; the node's current value is then captured
    // once, and later updates measure from it.
    start_ = target->getPosition();
}
void MoveTo::update(float t) {
    // Computed from the fixed start rather than from the last position, so rounding does not build
    // up, and a position set by other code in between is overwritten.
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}
std::shared_ptr<Action> MoveTo::clone() const { return create(duration_, end_); }

// --- MoveBy ---
std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return std::make_shared<MoveBy>(duration, delta);
}
MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the same place, so the first update sees no outside movement unless something
    // really moved the node.
    start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step is kept: shift our own start by it.
    start_ += target_->getPosition() - previous_;
    // With a delta of 10 from x = 0, t = 0.5 writes 5. If other code then moves the node to 8, the
    // start shifts by 3 and t = 1 writes 13, keeping both movements.
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    // Must hold exactly what was written, otherwise the next update would take this action's own
    // step for outside movement.
    previous_ = p;
}
std::shared_ptr<Action> MoveBy::clone() const { return create(duration_, delta_); }
std::shared_ptr<Action> MoveBy::reverse() const { return create(duration_, -delta_); }

// --- ScaleTo ---
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}
ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}
std::shared_ptr<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }

// --- ScaleBy ---
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return std::make_shared<ScaleBy>(duration, factor, factor);
}
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return std::make_shared<ScaleBy>(duration, factorX, factorY);
}
ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ActionInterval(duration), factorX_(factorX), factorY_(factorY) {}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleBy::update(float t) {
    // The end value is the captured start times the factor: a scale of 2 with factor 1.5 ends at
    // 3. The two axes are independent.
    if (target_)
        target_->setScale(lerp(startX_, startX_ * factorX_, t), lerp(startY_, startY_ * factorY_, t));
}
std::shared_ptr<Action> ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }
// Uses reciprocal factors, so 1.5 is undone by 1 / 1.5 when the reverse starts from the scale that
// the forward action left. A zero on either axis gives up both, because the factor 1 is then used
// for x and y alike.
std::shared_ptr<Action> ScaleBy::reverse() const {
    if (factorX_ == 0 || factorY_ == 0) {
        logWarning("ScaleBy: a scale by zero cannot be undone; the reverse keeps the scale");
        return create(duration_, 1.0f, 1.0f);
    }
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

// --- RotateTo ---
std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}
RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns, so a node at 730 degrees continues from 10, which looks the same.
    start_ = std::fmod(target->getRotation(), 360.0f);
    // Brings the difference into the range -180 to 180. From 350 to 10 the raw difference is -340,
    // which becomes 20, so the node turns on to 370 instead of going back almost a full circle. A
    // difference of exactly 180 or -180 keeps its sign.
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(t >= 1.0f ? start_ + diff_ : start_ + diff_ * t);
}
std::shared_ptr<Action> RotateTo::clone() const { return create(duration_, end_); }

// --- RotateBy ---
std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}
RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are kept here, unlike in RotateTo: a delta of 720 spins the node twice.
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}
std::shared_ptr<Action> RotateBy::clone() const { return create(duration_, delta_); }
std::shared_ptr<Action> RotateBy::reverse() const { return create(duration_, -delta_); }

// --- FadeTo / FadeIn / FadeOut ---
std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}
FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Starts from the opacity the node has now, so a fade begun halfway through another continues
    // without a jump.
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}
std::shared_ptr<Action> FadeTo::clone() const { return create(duration_, end_); }

std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::make_shared<FadeIn>(duration); }
std::shared_ptr<Action> FadeIn::clone() const { return create(duration_); }
// The reverse heads for opacity 0, not for the opacity the node had before: a fade in from 100 is
// followed by a fade out to 0.
std::shared_ptr<Action> FadeIn::reverse() const { return FadeOut::create(duration_); }
std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::make_shared<FadeOut>(duration); }
std::shared_ptr<Action> FadeOut::clone() const { return create(duration_); }
std::shared_ptr<Action> FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- TintTo ---
std::shared_ptr<TintTo> TintTo::create(float duration, Color3 color) {
    return std::make_shared<TintTo>(duration, color);
}
std::shared_ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return std::make_shared<TintTo>(duration, Color3{r, g, b});
}
TintTo::TintTo(float duration, Color3 color) : ActionInterval(duration), end_(color) {}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
void TintTo::update(float t) {
    // Each channel is rounded and clamped by itself, so an overshooting ease cannot wrap a channel
    // round to the other end of its range.
    if (target_)
        target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                           lerpByte(start_.b, end_.b, t)});
}
std::shared_ptr<Action> TintTo::clone() const { return create(duration_, end_); }

// --- DelayTime ---
std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::make_shared<DelayTime>(duration);
}
// The duration is the only thing to copy, and reverse() also returns this clone, since waiting is
// the same in both directions.
std::shared_ptr<Action> DelayTime::clone() const { return create(duration_); }

}  // namespace engine
