/*
 * Each step of an interval adds the frame time to its clock and passes the elapsed fraction to
 * update(); an instant action sends 1 straight to update(), which executes once per start.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::update(float) {}

void Action::stop() { target_ = nullptr; }

std::shared_ptr<Action> Action::reverse() const {
    logWarning("reverse: this action has no reverse; it runs forwards");
    return clone();
}

ActionInterval::ActionInterval(float duration) : duration_(std::max(0.0f, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::reached(double now, double mark) {
    // The margin grows with marks above 1 second: a mark of 100 counts as reached from 99.999.
    return now >= mark - 1e-5 * std::max(1.0, std::abs(mark));
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    // At the mark the clock is also raised to the full duration, because isDone() compares without
    // a margin.
    if (duration_ > 0 && !reached(elapsed_, duration_))
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    else
        elapsed_ = std::max(elapsed_, static_cast<double>(duration_));
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    fired_ = false;
}

void ActionInstant::step(float) { update(1.0f); }

void ActionInstant::update(float) {
    if (fired_ || !target_) return;
    // Set before execute(), so a nested update() returns at once.
    fired_ = true;
    execute();
}

}  // namespace engine
