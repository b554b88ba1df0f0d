#pragma once
// The conventions every screen of the game follows: how its scene is made, the shared
// scrolling background, the standard header, leaving for another screen, the back key, the
// background music and the screen-name report.
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
class Action;
class Button;
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace screen {

// A new scene holding one new layer of class T, built at once. A layer that cannot be made
// or whose build step fails is left out (logged), and the scene stays empty.
template <class T>
std::shared_ptr<engine::Scene> createScene(std::shared_ptr<engine::Scene> scene = engine::Scene::create()) {
    std::shared_ptr<T> layer;
    try {
        layer = std::make_shared<T>();
    } catch (const std::bad_alloc&) {
        layer = nullptr;
    }
    // The scene must hold the layer while it builds: its steps and actions need a parent.
    if (layer) {
        scene->addChild(layer);
        if (!layer->init()) {
            layer->removeFromParent();
            layer = nullptr;
        }
    }
    if (!layer) engine::logWarning("screen: a layer could not be built; the scene stays empty");
    return scene;
}

// The patterned background that scrolls on across screens on the shared offsets.
class ScrollingBackground {
public:
    // Adds the screen's solid colour and the pattern to `layer`, behind everything.
    void add(engine::Node& layer, engine::Color3 color);
    // The per-frame step. `stageWrap`: the level-choice screen wraps x at 512 instead of 768.
    void step(float dt, bool stageWrap = false);
    engine::Sprite* sprite() const { return pattern_; }

private:
    void show();
    engine::Sprite* pattern_ = nullptr;
};

// The picture as a sprite or, when its file is missing (already logged), an empty node in
// its place, so that the animations and steps chained on it still run and the screen goes on.
std::shared_ptr<engine::Node> pictureOrStandIn(const std::string& file);

// The brown strip across the top with the screen's title and the home button.
struct Header {
    engine::Sprite* strip = nullptr;
    engine::Label* title = nullptr;  // null when the screen has no title
    engine::Button* home = nullptr;
};
Header addHeader(engine::Node& layer, const std::string& title, std::function<void()> homeClick);
constexpr float kHeaderHeight = 128;

// A picture button with a centred, outlined title in the game's font (dialog buttons).
std::shared_ptr<engine::Button> titledButton(const std::string& normal, const std::string& pressed,
                                             const std::string& title, float size, engine::Color4 outline,
                                             int outlineWidth, std::function<void()> click);

// The header's entrance: with `slide` it comes down from above the screen in 0.25 s,
// otherwise it is placed at once; its title fades in over 0.5 s either way.
void enterHeader(const Header& header, bool slide);

// The panel and button animations every screen uses: growing from scale 0 to 1 with
// back-out easing, and shrinking to 0 with back-in easing, over 0.5 s after `delay`.
std::shared_ptr<engine::Action> growIn(float delay = 0);
std::shared_ptr<engine::Action> shrinkOut(float delay = 0);

// First steps of leaving: the touch sound, then every action below the layer stops (a
// pending switch included, so pressing again restarts the exit).
void beginLeaving(engine::Node& layer);
// The switch step at the end of an exit animation: stops the per-frame step, writes
// prevScene, and replaces the running scene with what `next` builds.
void switchTo(engine::Node& layer, int prevScene, const std::function<std::shared_ptr<engine::Scene>()>& next);
// The back key (on release) calls `handler`; other keys are ignored.
void onBackKey(engine::Node& layer, std::function<void()> handler);
// Starts the menu music looped unless music is already playing.
void playBackgroundMusic();
void playTouchSound();

}  // namespace screen
