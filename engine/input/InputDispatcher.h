#pragma once
// Hands touches and keys to the listeners of the nodes under the given roots, front to back
// in drawing order (the reverse of the order nodes are drawn). A touch is offered only to
// listeners of nodes that are running and visible in the tree; keys go to every running
// node's listeners. Listeners and nodes may come and go from inside any callback.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

namespace engine {

class Node;

class InputDispatcher {
public:
    // Fills the roots to dispatch over, in drawing order (the first drawn first).
    using RootsProvider = std::function<void(std::vector<Node*>& roots)>;

    void setRoots(RootsProvider roots) { roots_ = std::move(roots); }
    // While off, new touches are ignored (scene transitions); touches in progress go on.
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // Design coordinates. A began for an id already down ends the old touch first; moved,
    // ended or cancelled for an unknown id are ignored.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    void cancelAllTouches();
    bool isTouchDown(int id) const;
    size_t activeTouchCount() const { return active_.size(); }

    // A wheel step at a point (see TouchListener::onWheel); ignored while touches are off.
    // True when a listener took it.
    bool wheel(Vec2 location, Vec2 steps);

    // A press of a key already down (a repeat) is not passed on again.
    void keyPressed(int code);
    void keyReleased(int code);
    // Held keys, for steps that poll them every frame.
    bool isKeyDown(int code) const;
    // Releases every held key, telling the listeners (focus lost, background).
    void releaseAllKeys();

    // Forgets touches in progress without telling anyone (shutdown).
    void reset() {
        active_.clear();
        heldKeys_.clear();
    }

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct Active {
        Touch touch;
        std::vector<std::weak_ptr<TouchListener>> claimers;  // one-by-one listeners
        std::vector<std::weak_ptr<TouchListener>> batch;     // all-at-once listeners
    };

    void collectTouchListeners(std::vector<std::shared_ptr<TouchListener>>& out) const;
    void collectKeyListeners(std::vector<std::shared_ptr<KeyListener>>& out) const;
    void finish(int id, Phase phase, Vec2 location);
    Active* find(int id);

    RootsProvider roots_;
    std::vector<Active> active_;
    bool touchEnabled_ = true;
    std::vector<int> heldKeys_;
};

}  // namespace engine
