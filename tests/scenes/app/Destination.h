#pragma once
// The screen a made-up screen leaves for, counting how often it is built.
#include "engine/scene/Layer.h"

namespace made_up {

inline int builtDestinations = 0;

class Destination : public engine::Layer {
public:
    bool init() {
        setName("Destination");
        ++builtDestinations;
        return true;
    }
};

}  // namespace made_up
