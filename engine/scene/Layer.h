#pragma once
// A full-screen container: as large as the design area, its position is its bottom-left
// corner.
#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    Layer();
    static std::shared_ptr<Layer> create();
};

using LayerPtr = std::shared_ptr<Layer>;

}  // namespace engine
