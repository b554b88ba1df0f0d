#pragma once
// Advances the actions of every node once per frame. Actions live on their node (its
// private `actions_` list, in the order they were run); the runner keeps its own list of the
// nodes that have some and needs nothing else from Node.
//
// The runner holds each node weakly. A node whose last owner lets go while one of its
// actions runs (a RemoveSelf, a call that replaces the scene) stays alive until that action
// returns, and a node destroyed at any other time is simply skipped. A node never owned by
// a shared_ptr can only be tracked by address; its destructor must call nodeDestroyed().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Node;

class ActionRunner {
public:
    // Binds `action` to `node` and starts it; it first advances on the next tick. An action
    // that is still running (here or on another node) is refused with a warning.
    void add(Node* node, ActionPtr action);
    // Steps the actions of running nodes, in the order they were added. An action added
    // during the tick waits for the next one; actions stopped during it are dropped afterwards.
    void tick(float dt);
    // Drops stopped actions from a node's list (at once, unless a tick is under way).
    void compact(Node* node);
    void nodeDestroyed(Node* node);
    // Forgets every node (Director shutdown); their actions stay on them, stopped.
    void clear();
    bool isTicking() const { return ticking_; }
    size_t nodeCount() const;

private:
    struct Entry {
        Node* node = nullptr;  // null once the node left (a hole, while a tick walks the list)
        std::weak_ptr<Node> weak;
        bool owned = false;  // weak refers to a real owner; otherwise trust nodeDestroyed()
    };

    // The entry's node if it is still alive, kept alive through `keep` while owned.
    Node* live(size_t index, std::shared_ptr<Node>& keep);
    void drop(size_t index);
    void settle();
    static void takeStopped(Node& node, std::vector<ActionPtr>& out);

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> index_;
    uint64_t tick_ = 1;
    bool ticking_ = false;
    bool holes_ = false;
};

}  // namespace engine
