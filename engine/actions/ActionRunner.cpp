#include "engine/actions/ActionRunner.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// True when the weak pointer was made from a real owner (it may have expired since).
bool hasOwner(const std::weak_ptr<Node>& weak) {
    std::weak_ptr<Node> none;
    return weak.owner_before(none) || none.owner_before(weak);
}
}  // namespace

void ActionRunner::add(Node* node, ActionPtr action) {
    if (!node || !action) {
        logWarning("runAction: %s", node ? "no action given" : "no node given");
        return;
    }
    if (action->isRunning()) {
        logWarning("runAction: the action is already running on a node; run a clone instead");
        return;
    }
    Entry entry{node, node->weak_from_this(), false};
    entry.owned = hasOwner(entry.weak);
    auto found = index_.find(node);
    if (found == index_.end()) {
        index_.emplace(node, entries_.size());
        entries_.push_back(std::move(entry));
    } else if (Entry& old = entries_[found->second]; old.owned && old.weak.expired()) {
        // A node that died unannounced at this address: this is a new one.
        old = std::move(entry);
    }
    // The node's destructor tells us it is gone, whether or not a shared_ptr owns it.
    node->actionSlot_ = index_[node] + 1;
    action->addedInTick_ = ticking_ ? tick_ : 0;
    // Run again in the tick it finished in, it is still on the list: keep one entry.
    auto& list = node->actions_;
    if (std::find(list.begin(), list.end(), action) == list.end()) list.push_back(action);
    action->startWithTarget(node);
}

Node* ActionRunner::live(size_t index, std::shared_ptr<Node>& keep) {
    Entry& e = entries_[index];
    if (!e.node) return nullptr;
    if (e.owned) {
        keep = e.weak.lock();
        if (!keep) {
            drop(index);
            return nullptr;
        }
    }
    return e.node;
}

void ActionRunner::tick(float dt) {
    if (ticking_) return;  // a nested tick would step everything twice
    ticking_ = true;
    ++tick_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // A callback may remove the node from its parent; `keep` holds it until we are done.
        std::shared_ptr<Node> keep;
        Node* node = live(i, keep);
        if (!node || !node->running_) continue;
        for (size_t j = 0; j < node->actions_.size(); ++j) {
            ActionPtr action = node->actions_[j];  // survives being stopped in its own step
            // One that ended here and was run on another node in this tick is that node's now.
            if (action->getTarget() != node || action->addedInTick_ == tick_) continue;
            action->step(dt);
            if (action->isRunning() && action->isDone()) action->stop();
            if (!entries_[i].node || !node->running_) break;  // destroyed, or left the scene
        }
    }
    // Drop what stopped, and nodes left without actions. Released actions may own the last
    // reference to some node (a call capturing it), so they die only after the walk, while
    // node removals still leave holes instead of shifting the list.
    std::vector<ActionPtr> released;
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<Node> keep;
        Node* node = live(i, keep);
        if (!node) continue;
        takeStopped(*node, released);
        if (node->actions_.empty()) drop(i);
    }
    released.clear();
    ticking_ = false;
    settle();
}

void ActionRunner::takeStopped(Node& node, std::vector<ActionPtr>& out) {
    auto& list = node.actions_;
    auto keepEnd = std::stable_partition(list.begin(), list.end(),
                                         [&node](const ActionPtr& a) { return a && a->getTarget() == &node; });
    std::move(keepEnd, list.end(), std::back_inserter(out));
    list.erase(keepEnd, list.end());
}

void ActionRunner::compact(Node* node) {
    if (ticking_ || !node) return;
    std::vector<ActionPtr> released;
    takeStopped(*node, released);
    if (node->actions_.empty()) {
        auto found = index_.find(node);
        if (found != index_.end()) drop(found->second);
    }
    // Releasing may destroy nodes that unregister themselves: keep indices still meanwhile.
    ticking_ = true;
    released.clear();
    ticking_ = false;
    settle();
}

void ActionRunner::nodeDestroyed(Node* node) {
    auto found = index_.find(node);
    if (found == index_.end()) return;
    drop(found->second);
    if (!ticking_) settle();
}

void ActionRunner::drop(size_t index) {
    Entry& e = entries_[index];
    if (!e.node) return;
    index_.erase(e.node);
    e.node = nullptr;
    e.weak.reset();
    holes_ = true;
}

void ActionRunner::settle() {
    if (ticking_ || !holes_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.node == nullptr; });
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].node, i);
    holes_ = false;
}

void ActionRunner::clear() {
    std::vector<Entry> entries;
    entries.swap(entries_);
    index_.clear();
    holes_ = false;
    std::vector<ActionPtr> released;
    ticking_ = true;
    for (Entry& e : entries) {
        if (!e.node) continue;
        std::shared_ptr<Node> keep = e.weak.lock();
        if (e.owned && !keep) continue;
        for (auto& a : e.node->actions_)
            if (a) a->stop();
        takeStopped(*e.node, released);
    }
    released.clear();
    ticking_ = false;
    entries_.clear();  // anything registered by destructors above belongs to nobody now
    index_.clear();
    holes_ = false;
}

size_t ActionRunner::nodeCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.node && (!e.owned || !e.weak.expired());
    }));
}

}  // namespace engine
