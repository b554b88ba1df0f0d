#pragma once
// The rest break as a player reaches it: the chooser opened on a fresh device (seeded), and
// the games started from its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../GameHarness.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace minigame_test {

inline engine::RuntimeOptions seeded(uint32_t seed = 7, int width = 768, int height = 1280) {
    auto o = headlessOptions(width, height);
    o.seed = seed;
    return o;
}

struct RestBreak {
    explicit RestBreak(engine::RuntimeOptions options = seeded(), const std::string& first = "PilihBermain")
        : game(std::move(options), first), h(game.harness) {
        MyHelper::main_flappy_count = 0;
        EXPECT_TRUE(h.boot());
        h.wait(1.0);
    }

    // The running screen's layer, when it is of class T.
    template <class T>
    T* screen() const {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
        }
        return nullptr;
    }

    // Taps the chooser's row with this picture and lets the fade end.
    void startRow(const std::string& picture) {
        engine::Node* row = h.findNode(picture);
        ASSERT_NE(row, nullptr) << picture;
        h.tap(h.screenCentreOf(*row));
        h.wait(1.2);
    }

    size_t hostCalls(const std::string& method) const {
        const auto& calls = game.host->calls();
        return static_cast<size_t>(
            std::count_if(calls.begin(), calls.end(), [&](const HostCall& c) { return c.method == method; }));
    }

    // How often the screen reported `name` ("[SCENE] Basket") to the host.
    size_t reports(const std::string& name) const {
        const auto& calls = game.host->calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const HostCall& c) {
            return c.method == "trackLayar" && !c.args.empty() && std::get<std::string>(c.args[0]) == name;
        }));
    }

    static size_t plays(const std::string& file) {
        const auto records = engine::Audio::instance().records();
        return static_cast<size_t>(
            std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.file == file; }));
    }

    static engine::Size frame() { return engine::Director::instance().getFrameSize(); }
    static engine::Size visible() { return engine::Director::instance().getVisibleSize(); }

    GameHarness game;
    engine::testing::Harness& h;
};

}  // namespace minigame_test
