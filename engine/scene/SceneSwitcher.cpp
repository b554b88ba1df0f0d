/*
 * Keeps one running scene and carries out requests to change it. The replace calls only record a
 * target, in next_ or in the fade; switchAtSafePoint, called once per frame, then passes it to
 * enter or moves the fade on. A fade has its own target, so next_ can hold a further scene until
 * it ends.
 */
#include "engine/scene/SceneSwitcher.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

bool reachedMark(double now, double mark) { return now + FrameClock::kSlack >= mark; }

}  // namespace

void SceneSwitcher::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        logWarning("director: runWithScene without a scene");
        return;
    }
    if (running_ || next_ || fade_.active || clock_.isInFrame()) {
        replace(std::move(scene));
        return;
    }
    enter(std::move(scene));
}

void SceneSwitcher::replace(std::shared_ptr<Scene> scene) {
    if (!scene) {
        logWarning("director: replaceScene without a scene");
        return;
    }
    if (fade_.active && !fade_.switched) {
        fade_.next = std::move(scene);  // the newest choice wins; the fade goes on
        return;
    }
    next_ = std::move(scene);
}

void SceneSwitcher::replace(std::shared_ptr<Scene> scene, float fadeSeconds) {
    if (!scene) {
        logWarning("director: replaceScene without a scene");
        return;
    }
    // Written as a negated test so that a NaN duration also falls back to the plain switch.
    if (!(fadeSeconds > 0) || !running_) {
        replace(std::move(scene));
        return;
    }
    if (fade_.active) {
        if (!fade_.switched) {
            fade_.next = std::move(scene);
        } else {
            next_ = std::move(scene);  // after the current fade has shown its scene
        }
        return;
    }
    // The fade takes over from a plain replacement still waiting; left in place, that one would be
    // entered right after the fade.
    next_.reset();
    fade_ = Fade{};
    fade_.active = true;
    fade_.next = std::move(scene);
    fade_.duration = fadeSeconds;
    fade_.requestedFrame = clock_.frameCount();
    fade_.requestedInFrame = clock_.isInFrame();
    input_.setTouchEnabled(false);
}

void SceneSwitcher::exitAll() {
    if (running_) {
        auto scene = std::move(running_);
        if (scene->isRunning()) scene->onExit();
    }
    next_.reset();
    fade_ = Fade{};
}

void SceneSwitcher::enter(std::shared_ptr<Scene> scene) {
    // Moved out first, so running() is null while the old scene exits and is already the new scene
    // during its onEnter.
    std::shared_ptr<Scene> old = std::move(running_);
    if (old && old->isRunning()) old->onExit();
    running_ = std::move(scene);
    running_->onEnter();
    // Nothing of the old scene runs from here on; it goes now unless someone holds it.
    old.reset();
    if (running_ && !fade_.active) running_->onEnterTransitionDidFinish();
}

void SceneSwitcher::switchAtSafePoint() {
    if (fade_.active) {
        // A fade asked for during this frame starts counting from the next one.
        if (!(fade_.requestedInFrame && fade_.requestedFrame + 1 == clock_.frameCount()))
            advanceFade(clock_.interval());
        fade_.requestedInFrame = false;
        return;
    }
    if (next_) enter(std::move(next_));
}

void SceneSwitcher::advanceFade(double dt) {
    fade_.elapsed += dt;
    const double half = fade_.duration / 2;
    if (!fade_.switched && reachedMark(fade_.elapsed, half)) {
        // Set before enter, so a replace made from the new scene's onEnter goes to next_ and not
        // into the target just used up.
        fade_.switched = true;
        enter(std::move(fade_.next));
    }
    if (fade_.switched && reachedMark(fade_.elapsed, fade_.duration)) {
        // Cleared before the callbacks, so a scene entered from next_ below gets its
        // onEnterTransitionDidFinish at once.
        fade_ = Fade{};
        input_.setTouchEnabled(true);
        if (running_) running_->onEnterTransitionDidFinish();
        if (next_) enter(std::move(next_));
    }
}

uint8_t SceneSwitcher::fadeAlpha() const {
    if (!fade_.active) return 0;
    const double half = fade_.duration / 2;
    // With a duration of 1 s, 0.25 s gives 0.25 / 0.5 = 0.5 and alpha 128; 0.75 s, after the
    // switch, gives 1 - 0.5 and again 128.
    double black = fade_.switched ? 1.0 - (fade_.elapsed - half) / half : fade_.elapsed / half;
    black = std::clamp(black, 0.0, 1.0);
    return static_cast<uint8_t>(std::lround(black * 255.0));
}

}  // namespace engine
