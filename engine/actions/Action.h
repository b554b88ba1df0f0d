#pragma once
// Actions: small values that change a node over time, composed by sequence, spawn, repeat
// and easing. An action is started on a node with Node::runAction, advanced by the frame
// clock only while its node is running, and never touches the node again once stopped.
#include <cstdint>
#include <limits>
#include <memory>

namespace engine {

class Node;

class Action {
public:
    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Binds the action to `target` and records the node's starting state (a MoveBy measures
    // from where the node is now). Restarting a finished action starts it over.
    virtual void startWithTarget(Node* target);
    // Advances the action by `dt` seconds of the frame clock.
    virtual void step(float dt) = 0;
    // Puts the target in the state at fraction `t` of the duration (0 = start, 1 = end; an
    // easing may pass values outside [0, 1]). Composite actions drive their parts through it.
    virtual void update(float t);
    virtual bool isDone() const = 0;
    // Detaches from the target. Safe to call from inside the action's own callbacks.
    virtual void stop();
    // A fresh, not-started copy with the same parameters.
    virtual std::shared_ptr<Action> clone() const = 0;
    // A fresh action that undoes this one (a MoveBy back by its delta, a sequence played
    // backwards). Actions towards an absolute value have no reverse: they log a warning and
    // give a clone.
    virtual std::shared_ptr<Action> reverse() const;
    // Seconds the action takes: 0 for instant actions, infinity for endless ones.
    virtual float getDuration() const = 0;

    Node* getTarget() const { return target_; }
    // Still bound to a node (started and neither stopped nor finished by its runner).
    bool isRunning() const { return target_ != nullptr; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    friend class ActionRunner;
    int tag_ = -1;
    // Tick of the runner during which the action was added; it first advances on the next one.
    uint64_t addedInTick_ = 0;
};

using ActionPtr = std::shared_ptr<Action>;

// An action that takes time. Subclasses implement update(t); the clock is handled here.
class ActionInterval : public Action {
public:
    explicit ActionInterval(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getDuration() const override { return duration_; }
    float getElapsed() const { return static_cast<float>(elapsed_); }

    // True when clock time `now` has reached `mark`. Frame steps are floats whose sums land a
    // hair either side of a boundary; within a small margin the boundary counts as reached,
    // so a part ends on the frame it should.
    static bool reached(double now, double mark);

protected:
    float duration_;
    double elapsed_ = 0;  // double: long actions sum many frame steps
};

// An action that happens at once (a call, show, hide, remove). update() acts only once per
// start, however often a composite calls it.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return fired_; }
    float getDuration() const override { return 0; }
    // Happening at once, an instant action is its own reverse.
    std::shared_ptr<Action> reverse() const override { return clone(); }

protected:
    // What the action does; called once per start with a valid target.
    virtual void execute() = 0;

private:
    bool fired_ = false;
};

}  // namespace engine
