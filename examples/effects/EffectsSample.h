#pragma once
// The effects sample: a drawing pad (a render target with a pen and an eraser worked by touch),
// a continuous sparkle emitter, a star burst from the shipped particle file fired every two
// seconds, and a ball circling with a fading trail that is reset at each lap so the trail
// never jumps across the screen.
#include <memory>

namespace engine {
class Scene;
}

namespace examples {

std::shared_ptr<engine::Scene> makeEffectsSample();

// Names of the sample's nodes, for tests and scenarios.
inline constexpr const char* kEffectsLayer = "EffectsSample";
inline constexpr const char* kEffectsPad = "effects-pad";
inline constexpr const char* kEffectsPen = "effects-pen";
inline constexpr const char* kEffectsEraser = "effects-eraser";
inline constexpr const char* kEffectsClear = "effects-clear";
inline constexpr const char* kEffectsSparkles = "effects-sparkles";
inline constexpr const char* kEffectsBall = "effects-ball";
inline constexpr const char* kEffectsTrail = "effects-trail";
inline constexpr const char* kEffectsBurst = "effects-burst";

// Where the pad sits (design units, origin bottom-left) and its size.
inline constexpr float kPadLeft = 84, kPadBottom = 700, kPadWidth = 600, kPadHeight = 400;

}  // namespace examples
