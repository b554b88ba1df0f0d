/*
 * Builds larger actions out of smaller ones, which the composite starts, updates and stops itself.
 * Sequence, Spawn and Repeat fix their duration on construction and turn the fraction given to
 * update() back into seconds, from which they work out the fraction for each part. RepeatForever
 * has no end to measure against, so it keeps its own clock in step(). Completing a part may run a
 * callback that stops the composite and clears target_, so the target is checked again before
 * going on.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Drops null parts and endless ones (they can never hand over to what follows).
std::vector<ActionPtr> finiteParts(std::vector<ActionPtr> parts, const char* owner) {
    std::vector<ActionPtr> out;
    out.reserve(parts.size());
    for (auto& p : parts) {
        if (!p) continue;
        if (!std::isfinite(p->getDuration())) {
            logWarning("%s: an endless action cannot be a part; it is skipped", owner);
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Parts carry their own target and progress, so a copy of a composite needs copies of them too.
std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& parts) {
    std::vector<ActionPtr> out;
    out.reserve(parts.size());
    for (auto& p : parts) out.push_back(p->clone());
    return out;
}

// Parts that cannot be reversed come back as forward clones, so the list keeps its length.
std::vector<ActionPtr> reverseAll(const std::vector<ActionPtr>& parts) {
    std::vector<ActionPtr> out;
    out.reserve(parts.size());
    for (auto& p : parts) out.push_back(p->reverse());
    return out;
}

float maxDuration(const std::vector<ActionPtr>& parts) {
    float m = 0;
    for (auto& p : parts) m = std::max(m, p->getDuration());
    return m;
}

}  // namespace

// --- Sequence ---

std::shared_ptr<Sequence> Sequence::createWithList(std::vector<ActionPtr> parts) {
    return std::make_shared<Sequence>(std::move(parts));
}

Sequence::Sequence(std::vector<ActionPtr> parts)
    : ActionInterval(0), parts_(finiteParts(std::move(parts), "Sequence")) {
    // Running total: parts of 1, 0 and 2 seconds give ends_ of 1, 1 and 3 and a duration of 3.
    float end = 0;
    for (auto& p : parts_) {
        end += p->getDuration();
        ends_.push_back(end);
    }
    duration_ = end;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Parts start only when their turn comes, so a relative move measures from where the earlier
    // parts left the node.
    currentStarted_ = false;
}

void Sequence::update(float t) {
    // A zero-length sequence only acts when told it is complete.
    if (duration_ <= 0 && t < 1.0f) return;
    float now = t * duration_;
    // One call may finish several parts. With ends_ of 1, 1 and 3, a first update at t = 0.5 gives
    // now = 1.5: the first two complete and the third gets (1.5 - 1) / 2 = 0.25.
    while (target_ && current_ < parts_.size()) {
        Action& part = *parts_[current_];
        if (!currentStarted_) {
            // Marked first, so a stop() that arrives while the part is starting reaches the part
            // as well.
            currentStarted_ = true;
            part.startWithTarget(target_);
        }
        float begin = current_ == 0 ? 0.0f : ends_[current_ - 1];
        if (!reached(now, ends_[current_])) {
            float d = part.getDuration();
            // When an easing swings back, now can fall before begin and the fraction turns
            // negative; parts already completed are not reopened.
            part.update(d > 0 ? (now - begin) / d : 1.0f);
            return;
        }
        part.update(1.0f);
        // The part may have stopped us (a call that stops the node's actions).
        if (!target_) return;
        part.stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    // Only the current part can still be bound: earlier ones were stopped on completion and later
    // ones have not started.
    if (current_ < parts_.size() && currentStarted_) parts_[current_]->stop();
    ActionInterval::stop();
}

std::shared_ptr<Action> Sequence::clone() const { return createWithList(cloneAll(parts_)); }

std::shared_ptr<Action> Sequence::reverse() const {
    std::vector<ActionPtr> parts = reverseAll(parts_);
    // Undoing A then B means undoing B first, so the reversed parts also swap order.
    std::reverse(parts.begin(), parts.end());
    return createWithList(std::move(parts));
}

// --- Spawn ---

std::shared_ptr<Spawn> Spawn::createWithList(std::vector<ActionPtr> parts) {
    return std::make_shared<Spawn>(std::move(parts));
}

Spawn::Spawn(std::vector<ActionPtr> parts)
    : ActionInterval(0), parts_(finiteParts(std::move(parts), "Spawn")) {
    duration_ = maxDuration(parts_);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    // All parts start before any is updated, so none records a state already changed by another
    // part's update.
    for (auto& p : parts_) p->startWithTarget(target);
}

void Spawn::update(float t) {
    if (duration_ <= 0 && t < 1.0f) return;
    float now = t * duration_;
    for (size_t i = 0; i < parts_.size() && target_; ++i) {
        if (finished_[i]) continue;
        Action& part = *parts_[i];
        float d = part.getDuration();
        // Each part is scaled by its own length: with parts of 1 and 4 seconds, t = 0.5 gives now
        // = 2, which completes the first and puts the second at 0.5.
        if (d > 0 && !reached(now, d)) {
            part.update(now / d);
            continue;
        }
        finished_[i] = true;
        part.update(1.0f);
        if (!target_) return;
        part.stop();
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) parts_[i]->stop();
    ActionInterval::stop();
}

std::shared_ptr<Action> Spawn::clone() const { return createWithList(cloneAll(parts_)); }
std::shared_ptr<Action> Spawn::reverse() const { return createWithList(reverseAll(parts_)); }

// --- Repeat ---

std::shared_ptr<Repeat> Repeat::create(ActionPtr inner, unsigned times) {
    return std::make_shared<Repeat>(std::move(inner), times);
}

Repeat::Repeat(ActionPtr inner, unsigned times) : ActionInterval(0), inner_(std::move(inner)), times_(times) {
    if (inner_ && !std::isfinite(inner_->getDuration())) {
        logWarning("Repeat: an endless action cannot be repeated a number of times");
        inner_.reset();
    }
    // Zero rounds keep update() and startWithTarget() from touching a missing inner action.
    if (!inner_) times_ = 0;
    duration_ = inner_ ? inner_->getDuration() * static_cast<float>(times_) : 0.0f;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (duration_ <= 0 && t < 1.0f) return;
    float d = inner_ ? inner_->getDuration() : 0.0f;
    float now = t * duration_;
    // For 3 rounds of 2 seconds, t = 0.75 gives now = 4.5: two rounds complete and the third gets
    // (4.5 - 4) / 2 = 0.25.
    while (target_ && completed_ < times_) {
        float roundEnd = d * static_cast<float>(completed_ + 1);
        if (!reached(now, roundEnd)) {
            // d is above 0 here, since a zero-length round always counts as reached at t = 1.
            inner_->update((now - d * static_cast<float>(completed_)) / d);
            return;
        }
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        // The last round is not followed by a restart, which is why stop() leaves the inner action
        // alone once all rounds are completed.
        if (++completed_ < times_) inner_->startWithTarget(target_);
    }
}

void Repeat::stop() {
    if (inner_ && completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

std::shared_ptr<Action> Repeat::clone() const {
    return create(inner_ ? inner_->clone() : nullptr, times_);
}

std::shared_ptr<Action> Repeat::reverse() const {
    return create(inner_ ? inner_->reverse() : nullptr, times_);
}

// --- RepeatForever ---

std::shared_ptr<RepeatForever> RepeatForever::create(ActionPtr inner) {
    return std::make_shared<RepeatForever>(std::move(inner));
}

RepeatForever::RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {
    if (inner_ && !std::isfinite(inner_->getDuration())) {
        logWarning("RepeatForever: the repeated action must end");
        inner_.reset();
    }
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    // Without an inner action this stays bound and idle until stopped, as isDone() never turns
    // true.
    if (!inner_ || !target_) return;
    float d = inner_->getDuration();
    if (d <= 0) {
        // An instant round happens once per frame rather than without end.
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    // A long frame can finish several rounds: with d = 0.5 and 1.2 seconds on the clock, two
    // complete and the remaining 0.2 puts the third at 0.4.
    while (target_ && ActionInterval::reached(elapsed_, d)) {
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        // The margin in reached() can end a round slightly early, which would leave a negative
        // remainder without the clamp.
        elapsed_ = std::max(0.0, elapsed_ - d);
        inner_->startWithTarget(target_);
    }
    if (target_) inner_->update(static_cast<float>(elapsed_ / d));
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

std::shared_ptr<Action> RepeatForever::clone() const {
    return create(inner_ ? inner_->clone() : nullptr);
}

std::shared_ptr<Action> RepeatForever::reverse() const {
    // Each round runs the inner action's reverse; the rounds themselves still have no end.
    return create(inner_ ? inner_->reverse() : nullptr);
}

}  // namespace engine
