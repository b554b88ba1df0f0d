#pragma once
// A physics sample: balls fall onto a shelf and a floor inside a walled box. Red balls land
// on the shelf, blue ones are refused by the shelf's contact handler and fall through it,
// and the yellow ball (restitution 1.5) bounces higher each time.
#include <memory>

namespace engine {
class Scene;
}

std::shared_ptr<engine::Scene> makePhysicsSample();
