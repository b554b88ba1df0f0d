/*
 * Walks up a widget's ancestors, either offering them a touch and reporting whether one took it,
 * or asking whether they show a point.
 */
#include "engine/ui/TouchInterceptor.h"

#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

bool TouchInterceptor::forward(Node& widget, Phase phase, const Touch& touch) {
    // Hold the chain: an interceptor's handler may remove nodes.
    std::vector<std::shared_ptr<Node>> chain;
    for (Node* n = widget.getParent(); n; n = n->getParent())
        if (dynamic_cast<TouchInterceptor*>(n)) chain.push_back(n->shared_from_this());
    bool owned = false;
    // Nearest ancestor first, with no early exit: outer interceptors still hear the phase after an
    // inner one has claimed the touch.
    for (const auto& n : chain)
        if (dynamic_cast<TouchInterceptor*>(n.get())->interceptTouch(phase, touch)) owned = true;
    return owned;
}

bool TouchInterceptor::shownThroughAncestors(const Node& node, Vec2 world) {
    for (Node* n = node.getParent(); n; n = n->getParent())
        if (auto* clip = dynamic_cast<const TouchInterceptor*>(n); clip && !clip->showsPoint(world)) return false;
    return true;
}

}  // namespace engine
