#pragma once
// Composition of actions: one after another, together, a number of times, forever.
// Parts are driven by the composite's own clock, so time left over when one part ends
// carries into the next, and a run of instant parts completes within one step.
#include <concepts>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped, so a trailing nullptr is harmless.
    template <typename... Parts>
        requires(std::convertible_to<Parts, ActionPtr> && ...)
    static std::shared_ptr<Sequence> create(Parts&&... parts) {
        return createWithList({ActionPtr(std::forward<Parts>(parts))...});
    }
    static std::shared_ptr<Sequence> create(std::vector<ActionPtr> parts) { return createWithList(std::move(parts)); }
    static std::shared_ptr<Sequence> createWithList(std::vector<ActionPtr> parts);
    explicit Sequence(std::vector<ActionPtr> parts);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;

private:
    std::vector<ActionPtr> parts_;
    std::vector<float> ends_;  // end time of each part within the sequence
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its parts at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <typename... Parts>
        requires(std::convertible_to<Parts, ActionPtr> && ...)
    static std::shared_ptr<Spawn> create(Parts&&... parts) {
        return createWithList({ActionPtr(std::forward<Parts>(parts))...});
    }
    static std::shared_ptr<Spawn> create(std::vector<ActionPtr> parts) { return createWithList(std::move(parts)); }
    static std::shared_ptr<Spawn> createWithList(std::vector<ActionPtr> parts);
    explicit Spawn(std::vector<ActionPtr> parts);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;

private:
    std::vector<ActionPtr> parts_;
    std::vector<bool> finished_;
};

// Runs the inner action `times` times in a row; a MoveBy repeated moves on from where the
// last round ended.
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(ActionPtr inner, unsigned times);
    Repeat(ActionPtr inner, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;

private:
    ActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Runs the inner action round after round until stopped. An instant inner action runs
// once per frame.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(ActionPtr inner);
    explicit RepeatForever(ActionPtr inner);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    float getDuration() const override { return std::numeric_limits<float>::infinity(); }

private:
    ActionPtr inner_;
    double elapsed_ = 0;  // into the current round
};

}  // namespace engine
