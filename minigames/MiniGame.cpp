/*
 * Switches the engine between a landscape and a portrait design, rates a final score, places
 * sprites and holds back contact sounds that come too close together. Both orientation calls go
 * through one helper, which turns the frame first and then picks the fit from the turned size, so
 * that order matters.
 */
#include "minigames/MiniGame.h"

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

using engine::Director;
using engine::FitPolicy;
using engine::Size;

namespace minigame {
namespace {

// Turns the frame to the wanted shape (if it is not in it) and fits `design` to it: fixed
// height when the frame is relatively wider than the design, fixed width otherwise.
void fitDesign(Size design) {
    auto& director = Director::instance();
    const Size frame = director.getFrameSize();
    const bool wantLandscape = design.width > design.height;
    // A square frame or one without a size is left unturned.
    if (frame.width > 0 && frame.height > 0 && (frame.width > frame.height) != wantLandscape &&
        frame.width != frame.height) {
        director.setFrameSize(static_cast<int>(frame.height), static_cast<int>(frame.width));
    }
    // Read again because the swap may have changed it. A 1080 x 1920 frame turned for 1280 x 768
    // gives 1080/768 = 1.41 against 1920/1280 = 1.5, so the height is fixed.
    const Size turned = director.getFrameSize();
    const FitPolicy policy = turned.height / design.height < turned.width / design.width ? FitPolicy::FixedHeight
                                                                                         : FitPolicy::FixedWidth;
    director.setDesignResolutionSize(design.width, design.height, policy);
}

}  // namespace

void toLandscape() { fitDesign({1280, 768}); }

void toPortrait() {
    fitDesign({768, 1280});
    MyHelper::SetDesignResolutionSize({768, 1280});
    AdmobHelper::ChangeOrientation(1);
}

int starsFor(int score) {
    if (score <= 0) return 0;
    // 40 already earns two stars; 81 is the first score with three.
    if (score < 40) return 1;
    if (score <= 80) return 2;
    return 3;
}

engine::Sprite* addPicture(engine::Node& parent, const std::string& file, float x, float y, int z) {
    auto sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    engine::Sprite* raw = sprite.get();
    parent.addChild(sprite, z);
    return raw;
}

int ContactSounds::play(const std::string& file, float pitch, float gain) {
    const double now = Director::instance().totalTime();
    // A refused call leaves the stored time alone, so the gap runs from the last accepted start:
    // after one at 1.00, 1.05 is refused and 1.09 passes.
    if (auto it = started_.find(file); it != started_.end() && now - it->second < kGap) return -1;
    started_[file] = now;
    return engine::Audio::instance().playEffect(file, false, pitch, 0, gain);
}

}  // namespace minigame
