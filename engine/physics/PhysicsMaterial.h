#pragma once

namespace engine {

// Surface and mass properties of a shape. Restitution values above 1 are allowed: a pair's
// restitution is the product of both shapes' values, so a 1.5 ball on a 1.0 floor gains speed.
struct PhysicsMaterial {
    float density = 1.0f;      // mass per square design unit
    float restitution = 0.5f;  // bounciness
    float friction = 0.5f;
};

}  // namespace engine
