#pragma once
// Boots the engine headless on a plain scene that a test fills with widgets, and drives it
// through the real input path. Points given to the helpers are design world points (y up).
#include <functional>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

struct WidgetStage {
    explicit WidgetStage(std::function<void(engine::Scene&)> build)
        : harness(options(), [build] {
              engine::Label::setDefaultFont("font/po.ttf");
              auto& director = engine::Director::instance();
              director.setDesignResolutionSize(768, 1280, engine::FitPolicy::FixedWidth);
              auto scene = engine::Scene::create();
              build(*scene);
              director.runWithScene(scene);
          }) {
        engine::Log::clear();
        harness.boot();
    }

    static engine::RuntimeOptions options() {
        engine::RuntimeOptions o;
        o.headless = true;
        o.width = 768;
        o.height = 1280;
        return o;
    }
    // World point (y up) -> the harness's top-left coordinates.
    static engine::Vec2 screen(engine::Vec2 world) { return {world.x, 1280 - world.y}; }

    void tap(engine::Vec2 world) { harness.tap(screen(world)); }
    void down(engine::Vec2 world) { harness.touchDown(screen(world)); }
    void move(engine::Vec2 world) { harness.touchMove(screen(world)); }
    void up(engine::Vec2 world) { harness.touchUp(screen(world)); }
    // The wheel turned `steps` notches (up and right positive) with the pointer at `world`.
    void wheel(engine::Vec2 world, engine::Vec2 steps) { harness.wheel(screen(world), steps); }
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds) { harness.drag(screen(from), screen(to), seconds); }
    // A drag that rests before the finger lifts, so nothing is flung.
    void slowDrag(engine::Vec2 from, engine::Vec2 to, int steps = 20) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        harness.wait(0.2);
        up(to);
    }

    engine::testing::Harness harness;
};
