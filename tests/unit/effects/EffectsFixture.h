#pragma once
// Boots the engine headless on an empty scene (or a given one) for the effects tests, and
// pumps frames in real time while a worker or the network catches up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace effects_test {

inline engine::RuntimeOptions headless() {
    engine::RuntimeOptions o;
    o.headless = true;
    o.width = 768;
    o.height = 1280;
    return o;
}

class EffectsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
        scene_ = engine::Scene::create();
        harness_ = std::make_unique<engine::testing::Harness>(headless(), [this] {
            auto& d = engine::Director::instance();
            d.setDesignResolutionSize(768, 1280, engine::FitPolicy::FixedWidth);
            d.runWithScene(scene_);
        });
        ASSERT_TRUE(harness_->boot());
        frameThread_ = std::this_thread::get_id();
    }
    void TearDown() override {
        harness_.reset();
        scene_.reset();
    }

    // Runs frames until `done` holds or `seconds` of real time have passed.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            harness_->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::shared_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::testing::Harness> harness_;
    std::thread::id frameThread_;
};

}  // namespace effects_test
