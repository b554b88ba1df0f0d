#pragma once
// The engine's sample scene: pictures, a nine-slice panel, outlined and wrapped text, a
// button made of a sprite and a touch listener, eased actions and a sound on tap. The
// benchmark scales it up with more sprites and labels that keep moving.
#include <memory>

namespace engine {
class Scene;
}

namespace examples {

struct SampleOptions {
    int extraSprites = 0;  // small stars that keep turning and drifting
    int extraLabels = 0;   // labels whose text changes every frame
};

std::shared_ptr<engine::Scene> makeSampleScene(const SampleOptions& options = {});

// The pictures and font the sample uses (the benchmark draws the same with plain SDL).
inline constexpr const char* kSampleStar = "result/star1.png";
inline constexpr const char* kSamplePanel = "result/box_win.png";
inline constexpr const char* kSampleButton = "game/game1.png";
inline constexpr const char* kSampleButtonPressed = "game/game1_.png";
inline constexpr const char* kSampleFont = "font/po.ttf";
inline constexpr const char* kSampleSound = "sound/touch.mp3";

}  // namespace examples
