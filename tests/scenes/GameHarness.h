#pragma once
// Scene tests boot the real game headless on a fresh device, with the desktop host recording
// what the game asks of it.
#include <memory>

#include "app/AppDelegate.h"
#include "app/HostBridge.h"
#include "app/MyHelper.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "host/desktop/DesktopHost.h"

inline engine::RuntimeOptions headlessOptions(int width = 768, int height = 1280) {
    engine::RuntimeOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return o;
}

struct GameHarness {
    explicit GameHarness(engine::RuntimeOptions options = headlessOptions()) : harness(std::move(options), [this] {
        HostBridge::install(host);
        AppDelegate::applicationDidFinishLaunching();
    }) {
        // Process-wide values start as in a new process.
        MyHelper::data_score.clear();
        MyHelper::prevScene = 0;
        MyHelper::tx = MyHelper::ty = 0;
    }
    ~GameHarness() { HostBridge::install(nullptr); }

    std::shared_ptr<DesktopHost> host = std::make_shared<DesktopHost>();
    engine::testing::Harness harness;
};
