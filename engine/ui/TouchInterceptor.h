#pragma once
// Containers that scroll (scroll, page and list views) watch the touches their child widgets
// claim, so a drag that starts on a button scrolls the container instead of pressing the
// button. A widget offers each phase of its touch to the interceptors among its ancestors;
// once one of them has taken the touch over, the widget lets its press go and never clicks.
// Interceptors also clip: a point outside a container's view is not on any of its children.
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class TouchInterceptor {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    virtual ~TouchInterceptor() = default;
    // Returns true while the container owns the touch (it scrolls with it).
    virtual bool interceptTouch(Phase phase, const Touch& touch) = 0;
    // False when `world` lies outside the area the container shows its children in.
    virtual bool showsPoint(Vec2 world) const = 0;

    // Offers the phase to every interceptor above `widget`, nearest first; true when any of
    // them owns the touch.
    static bool forward(Node& widget, Phase phase, const Touch& touch);
    // True when no clipping ancestor of `node` hides `world`.
    static bool shownThroughAncestors(const Node& node, Vec2 world);
};

}  // namespace engine
