#pragma once
// The frame sizes the layout tests are run at (a phone, a tall phone, a tablet), and a node's
// box on screen.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

struct FrameSize {
    int width, height;
};
inline constexpr FrameSize kFrameSizes[] = {{768, 1280}, {1080, 2340}, {1536, 2048}};

inline std::string sizeName(FrameSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Where `node`'s content box lies in the frame.
inline engine::Rect worldBox(const engine::Node& node) {
    const engine::Size c = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect({0, 0, c.width, c.height});
}
