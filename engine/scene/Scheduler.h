#pragma once
// The frame clock's steps: actions first, then per-frame updates in the order they were
// scheduled, then timed and one-shot steps in the order they were scheduled. Steps of a node
// run only while the node is running and end when it is destroyed. Scheduling and
// unscheduling from inside any step (itself or others) is safe; a step added during a tick
// first runs on the next one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionRunner.h"

namespace engine {

class Node;

class Scheduler {
public:
    using Step = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances one frame of `dt` seconds.
    void tick(float dt);

    // Per-frame Node::update(dt).
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // `step` every `interval` seconds (0 = every frame), given the time since its last call.
    // `target` may be null for a step that belongs to no node (it then always runs). The same
    // key on the same target replaces the earlier step.
    void schedule(Step step, Node* target, float interval, const std::string& key);
    // `step` once, `delay` seconds from now, given the time that passed.
    void scheduleOnce(Step step, Node* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    // Ends the per-frame update and every keyed step of the target.
    void unscheduleAllForTarget(const Node* target);
    // Ends everything (Director shutdown) and stops every action.
    void unscheduleAll();

    ActionRunner& actions() { return actions_; }
    size_t stepCount() const;  // live keyed steps (tests)

private:
    struct Timer {
        Step step;
        Node* target;
        std::string key;
        float interval;
        double elapsed = 0;  // double: long intervals sum many frame steps
        bool once;
        bool dead = false;
    };
    struct Update {
        Node* target;
        bool dead = false;
    };

    void add(Step step, Node* target, float interval, const std::string& key, bool once);
    void compact();

    ActionRunner actions_;
    std::vector<Update> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    bool ticking_ = false;
    bool dirty_ = false;
};

}  // namespace engine
