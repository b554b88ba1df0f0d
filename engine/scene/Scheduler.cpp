/*
 * Runs actions, per-frame updates and keyed timers each tick, and lets any of them change the
 * lists meanwhile. Ending a step only marks its entry dead; compact removes the dead ones, at once
 * outside the update and timer loops or else at the end of tick. Live entries keep their order,
 * which is the order they run in.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Summed frame steps land a hair either side of a step's interval; within a tiny margin the
// interval counts as reached, so an every-second step fires on the 60th frame of 1/60 s.
bool due(double elapsed, double interval) { return elapsed + 1e-6 * std::max(1.0, interval) >= interval; }

}  // namespace

void Scheduler::tick(float dt) {
    actions_.tick(dt);
    ticking_ = true;
    // The count is fixed before the loop, so steps added during it wait for the next tick.
    // Indexing is needed because an addition may reallocate the vector.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // Tested before the target is touched: the node of a dead entry may already be destroyed.
        if (updates_[i].dead) continue;
        Node* node = updates_[i].target;
        if (!node->running_) continue;
        // The update may remove its own node; it must outlive the call.
        std::shared_ptr<Node> keep = node->weak_from_this().lock();
        node->update(dt);
    }
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        std::shared_ptr<Timer> timer = timers_[i];  // survives being replaced in its own call
        if (timer->dead) continue;
        // Comes before the time is added, so a timer stands still while its node is not running.
        if (timer->target && !timer->target->running_) continue;
        timer->elapsed += dt;
        if (timer->interval > 0 && !due(timer->elapsed, timer->interval)) continue;
        const auto covered = static_cast<float>(timer->elapsed);
        // The overrun is handed to the step, not carried over: at interval 0.1 with frames of 0.03
        // it fires after four frames with 0.12, then counts from 0.
        timer->elapsed = 0;
        if (timer->once) {
            // Marked before the call, so inside the step its key already reads as unscheduled and
            // can be used again.
            timer->dead = true;
            dirty_ = true;
        }
        std::shared_ptr<Node> keep = timer->target ? timer->target->weak_from_this().lock() : nullptr;
        timer->step(covered);
    }
    ticking_ = false;
    if (dirty_) compact();
}

void Scheduler::compact() {
    if (ticking_) return;
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    // Dropping a step may release whatever its function captured, nodes included, whose
    // destructors unschedule from us again: let go of them only once the list is settled.
    std::vector<std::shared_ptr<Timer>> released;
    auto keepEnd = std::stable_partition(timers_.begin(), timers_.end(),
                                         [](const std::shared_ptr<Timer>& t) { return !t->dead; });
    std::move(keepEnd, timers_.end(), std::back_inserter(released));
    timers_.erase(keepEnd, timers_.end());
    dirty_ = false;
    // While the released steps are destroyed, nested unschedule calls can only mark entries; the
    // check below then compacts again for whatever they marked.
    ticking_ = true;
    released.clear();
    ticking_ = false;
    if (dirty_) compact();
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || isUpdateScheduled(target)) return;
    updates_.push_back({target});
    target->updateScheduled_ = true;
    // Unscheduling leaves this flag set, so it does not mean that steps are still live.
    target->inScheduler_ = true;
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (!target) return;
    for (auto& u : updates_) {
        if (u.target == target && !u.dead) {
            u.dead = true;
            dirty_ = true;
        }
    }
    target->updateScheduled_ = false;
    if (dirty_) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [target](const Update& u) { return u.target == target && !u.dead; });
}

void Scheduler::schedule(Step step, Node* target, float interval, const std::string& key) {
    // A negative interval becomes 0, which runs the step every frame.
    add(std::move(step), target, std::max(0.0f, interval), key, false);
}

void Scheduler::scheduleOnce(Step step, Node* target, float delay, const std::string& key) {
    add(std::move(step), target, std::max(0.0f, delay), key, true);
}

void Scheduler::add(Step step, Node* target, float interval, const std::string& key, bool once) {
    // An empty function is ignored before the key is looked up, so an earlier step under that key
    // stays.
    if (!step) return;
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) {
            t->dead = true;
            dirty_ = true;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->step = std::move(step);
    timer->target = target;
    timer->key = key;
    timer->interval = interval;
    timer->once = once;
    timers_.push_back(std::move(timer));
    if (target) target->inScheduler_ = true;
    if (dirty_) compact();
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) {
            t->dead = true;
            dirty_ = true;
        }
    }
    if (dirty_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::shared_ptr<Timer>& t) {
        return !t->dead && t->target == target && t->key == key;
    });
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    // Steps without a node have a null target; they end through unschedule with null or through
    // unscheduleAll.
    if (!target) return;
    for (auto& u : updates_) {
        if (u.target == target && !u.dead) {
            u.dead = true;
            dirty_ = true;
        }
    }
    for (auto& t : timers_) {
        if (!t->dead && t->target == target) {
            t->dead = true;
            dirty_ = true;
        }
    }
    const_cast<Node*>(target)->updateScheduled_ = false;
    if (dirty_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& u : updates_) {
        if (!u.dead) u.target->updateScheduled_ = false;  // a dead entry's node may be gone
        u.dead = true;
    }
    for (auto& t : timers_) t->dead = true;
    dirty_ = true;
    // Inside the loops of a tick this returns at once, and tick removes the marked entries when it
    // finishes.
    compact();
    actions_.clear();
}

size_t Scheduler::stepCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(),
                                             [](const std::shared_ptr<Timer>& t) { return !t->dead; }));
}

}  // namespace engine
