/*
 * Routes touch, wheel and key events to the listeners of scene nodes. Each new touch, wheel step
 * or key event collects a fresh listener list by walking the trees in drawing order and reversing
 * it. A touch fixes its set of listeners when it begins; its moves and its end go to that stored
 * set without another search. Callbacks can change the tree, the listeners and active_, so the
 * loops run over copies and check each listener again just before calling it.
 */
#include "engine/input/InputDispatcher.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Appends the subtree's nodes in the order they are drawn: children below zero, the node,
// the rest. `visibleOnly` skips hidden subtrees.
void drawOrder(Node* node, bool visibleOnly, std::vector<Node*>& out) {
    // Returning here leaves out the children as well, so a node that is not running silences its
    // whole subtree in both modes.
    if (!node->isRunning() || (visibleOnly && !node->isVisible())) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on children being sorted by local z: with -1, 0 and 2, the first is listed before the
    // node and the other two after it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        drawOrder(children[i].get(), visibleOnly, out);
    out.push_back(node);
    for (; i < children.size(); ++i) drawOrder(children[i].get(), visibleOnly, out);
}

// A listener may be called while its node is alive and running (and, for new touches,
// visible in the tree).
bool live(const TouchListener& l, bool needVisible) {
    Node* owner = l.owner();
    if (!owner || !owner->isRunning() || !l.isEnabled()) return false;
    // Moves and ends pass needVisible as false, so a node hidden in the middle of a touch still
    // hears how it finishes.
    return !needVisible || owner->isVisibleInTree();
}

// Keeps the owner alive across a callback that may remove it.
std::shared_ptr<Node> hold(Node* owner) {
    return owner ? owner->weak_from_this().lock() : nullptr;
}

}  // namespace

void InputDispatcher::collectTouchListeners(std::vector<std::shared_ptr<TouchListener>>& out) const {
    std::vector<Node*> roots;
    if (roots_) roots_(roots);
    std::vector<Node*> nodes;
    for (Node* root : roots)
        if (root) drawOrder(root, true, nodes);
    // Reversed, the last drawn node comes first; listeners of one node keep their own order.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (const auto& l : (*it)->touchListeners()) out.push_back(l);
}

void InputDispatcher::collectKeyListeners(std::vector<std::shared_ptr<KeyListener>>& out) const {
    std::vector<Node*> roots;
    if (roots_) roots_(roots);
    std::vector<Node*> nodes;
    // Passing false keeps hidden nodes in the list, so they still hear keys.
    for (Node* root : roots)
        if (root) drawOrder(root, false, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (const auto& l : (*it)->keyListeners()) out.push_back(l);
}

// The pointer goes stale as soon as active_ grows or shrinks, so it must not be used after a
// callback.
InputDispatcher::Active* InputDispatcher::find(int id) {
    for (auto& a : active_)
        if (a.touch.id == id) return &a;
    return nullptr;
}

bool InputDispatcher::isTouchDown(int id) const {
    return std::any_of(active_.begin(), active_.end(), [id](const Active& a) { return a.touch.id == id; });
}

void InputDispatcher::touchBegan(int id, Vec2 location) {
    // Comes before the enabled check, so the old touch is closed even while new ones are refused.
    if (find(id)) finish(id, Phase::Ended, location);
    if (!touchEnabled_) return;
    Active entry;
    // All three points start equal, so the delta of a new touch is zero.
    entry.touch = Touch{id, location, location, location};
    std::vector<std::shared_ptr<TouchListener>> listeners;
    collectTouchListeners(listeners);

    bool swallowed = false;
    for (const auto& l : listeners) {
        if (l->mode() != TouchListener::Mode::OneByOne || !l->onTouchBegan || !live(*l, true)) continue;
        auto keep = hold(l->owner());
        if (!l->onTouchBegan(entry.touch)) continue;
        entry.claimers.push_back(l);
        if (l->isSwallowTouches()) {
            swallowed = true;
            break;
        }
    }
    // The one-by-one pass has finished by now, so a single swallower keeps the touch from
    // all-at-once listeners wherever they stand in the order.
    if (!swallowed) {
        const std::vector<Touch> batch{entry.touch};
        for (const auto& l : listeners) {
            if (l->mode() != TouchListener::Mode::AllAtOnce || !live(*l, true)) continue;
            // Recorded whether or not onTouchesBegan is set, so a listener with only a move or end
            // callback still follows the touch.
            entry.batch.push_back(l);
            auto keep = hold(l->owner());
            if (l->onTouchesBegan) l->onTouchesBegan(batch);
        }
    }
    // Stored after the began callbacks, so isTouchDown(id) is still false inside them. A touch
    // nobody took is not stored, and its later events are ignored.
    if (!entry.claimers.empty() || !entry.batch.empty()) active_.push_back(std::move(entry));
}

void InputDispatcher::touchMoved(int id, Vec2 location) {
    Active* a = find(id);
    if (!a) return;
    // Must be saved before the new location overwrites it: going from x = 10 to x = 14 gives a
    // delta of 4.
    a->touch.previousLocation = a->touch.location;
    a->touch.location = location;
    // Copies: a callback may start or end touches, which moves the list.
    const Touch touch = a->touch;
    const auto claimers = a->claimers;
    const auto batch = a->batch;
    for (const auto& w : claimers) {
        // The touch holds its listeners weakly, so one that was destroyed meanwhile is skipped.
        auto l = w.lock();
        if (!l || !live(*l, false) || !l->onTouchMoved) continue;
        auto keep = hold(l->owner());
        l->onTouchMoved(touch);
    }
    const std::vector<Touch> touches{touch};
    for (const auto& w : batch) {
        auto l = w.lock();
        if (!l || !live(*l, false) || !l->onTouchesMoved) continue;
        auto keep = hold(l->owner());
        l->onTouchesMoved(touches);
    }
}

void InputDispatcher::touchEnded(int id, Vec2 location) { finish(id, Phase::Ended, location); }

void InputDispatcher::touchCancelled(int id) {
    Active* a = find(id);
    // A cancel brings no location of its own, so the last known one is used and the delta is zero.
    if (a) finish(id, Phase::Cancelled, a->touch.location);
}

// Reads the front entry anew each turn, because finish erases it and the callbacks may add others.
void InputDispatcher::cancelAllTouches() {
    while (!active_.empty()) touchCancelled(active_.front().touch.id);
}

void InputDispatcher::finish(int id, Phase phase, Vec2 location) {
    auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.touch.id == id; });
    if (it == active_.end()) return;
    // Moved out so that the touch and its listener lists outlive the erase below.
    Active entry = std::move(*it);
    active_.erase(it);  // before the callbacks, which may begin new touches
    entry.touch.previousLocation = entry.touch.location;
    entry.touch.location = location;
    const bool cancelled = phase == Phase::Cancelled;
    for (const auto& w : entry.claimers) {
        auto l = w.lock();
        if (!l || !live(*l, false)) continue;
        auto& call = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (!call) continue;
        auto keep = hold(l->owner());
        call(entry.touch);
    }
    const std::vector<Touch> touches{entry.touch};
    for (const auto& w : entry.batch) {
        auto l = w.lock();
        if (!l || !live(*l, false)) continue;
        auto& call = cancelled ? l->onTouchesCancelled : l->onTouchesEnded;
        if (!call) continue;
        auto keep = hold(l->owner());
        call(touches);
    }
}

// Neither the listener's mode nor active_ plays a part: each step is offered afresh, front to
// back.
bool InputDispatcher::wheel(Vec2 location, Vec2 steps) {
    if (!touchEnabled_) return false;
    std::vector<std::shared_ptr<TouchListener>> listeners;
    collectTouchListeners(listeners);
    for (const auto& l : listeners) {
        if (!l->onWheel || !live(*l, true)) continue;
        auto keep = hold(l->owner());
        if (l->onWheel(location, steps)) return true;
    }
    return false;
}

void InputDispatcher::keyPressed(int code) {
    if (isKeyDown(code)) return;
    // Recorded before the callbacks, so isKeyDown(code) is already true inside them.
    heldKeys_.push_back(code);
    std::vector<std::shared_ptr<KeyListener>> listeners;
    collectKeyListeners(listeners);
    for (const auto& l : listeners) {
        Node* owner = l->owner();
        if (!owner || !owner->isRunning() || !l->isEnabled() || !l->onKeyPressed) continue;
        auto keep = hold(owner);
        l->onKeyPressed(code);
    }
}

void InputDispatcher::keyReleased(int code) {
    // Whether the key was held is not checked, so a release without a press still reaches the
    // listeners.
    std::erase(heldKeys_, code);
    std::vector<std::shared_ptr<KeyListener>> listeners;
    collectKeyListeners(listeners);
    for (const auto& l : listeners) {
        Node* owner = l->owner();
        if (!owner || !owner->isRunning() || !l->isEnabled() || !l->onKeyReleased) continue;
        auto keep = hold(owner);
        l->onKeyReleased(code);
    }
}

bool InputDispatcher::isKeyDown(int code) const {
    return std::find(heldKeys_.begin(), heldKeys_.end(), code) != heldKeys_.end();
}

void InputDispatcher::releaseAllKeys() {
    // A copy, because keyReleased erases from heldKeys_ during the loop.
    const std::vector<int> held = heldKeys_;
    for (int code : held) keyReleased(code);
}

}  // namespace engine
