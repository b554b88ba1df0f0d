#pragma once
// A node's interest in touches. One-by-one listeners see each touch alone: onTouchBegan
// claims it by returning true, and only a claimed touch brings moved/ended/cancelled; a
// swallowing listener keeps a claimed touch from every listener behind it. All-at-once
// listeners see every touch no one in front swallowed, in batches. A wheel step at a point
// goes front to back to the listeners that have onWheel, until one takes it (returns true).
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class Node;

class TouchListener {
public:
    enum class Mode { OneByOne, AllAtOnce };

    explicit TouchListener(Mode mode) : mode_(mode) {}
    static std::shared_ptr<TouchListener> create(Mode mode = Mode::OneByOne) {
        return std::make_shared<TouchListener>(mode);
    }
    static std::shared_ptr<TouchListener> createOneByOne() { return create(Mode::OneByOne); }
    static std::shared_ptr<TouchListener> createAllAtOnce() { return create(Mode::AllAtOnce); }

    // One by one.
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    // All at once.
    std::function<void(const std::vector<Touch>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch>&)> onTouchesCancelled;
    // The mouse wheel or a touchpad's scroll at `location` (design units): `steps` counts
    // notches, up (away from the player) and right positive, in fractions from a touchpad.
    std::function<bool(Vec2 location, Vec2 steps)> onWheel;

    Mode mode() const { return mode_; }
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node the listener was added to; null before that and once the node is gone.
    Node* owner() const { return owner_; }

private:
    friend class Node;
    Mode mode_;
    bool swallow_ = false;
    bool enabled_ = true;
    Node* owner_ = nullptr;
};

using TouchListenerPtr = std::shared_ptr<TouchListener>;

}  // namespace engine
