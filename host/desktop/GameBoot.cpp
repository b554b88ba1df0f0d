#include "host/desktop/GameBoot.h"

#include "engine/scene/Director.h"
#include "examples/sample/SampleScene.h"

void bootGame() {
    auto& director = engine::Director::instance();
    // Portrait layout; the fit keeps the whole 768 x 1280 design visible.
    const engine::Size frame = director.getFrameSize();
    const auto policy = frame.height / 1280.0f < frame.width / 768.0f ? engine::FitPolicy::FixedHeight
                                                                       : engine::FitPolicy::FixedWidth;
    director.setDesignResolutionSize(768, 1280, policy);
    director.runWithScene(examples::makeSampleScene());
}
