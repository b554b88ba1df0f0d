#pragma once
// Scene tests boot the real game headless on a fresh device, with the desktop host recording
// what the game asks of it.
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/HostBridge.h"
#include "app/MyHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "host/desktop/DesktopHost.h"
#include "practice/Soal.h"

inline engine::RuntimeOptions headlessOptions(int width = 768, int height = 1280) {
    engine::RuntimeOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return o;
}

struct GameHarness {
    // A test's warnings are its own: none are left from the tests before it in this process.
    struct FreshLog {
        FreshLog() { engine::Log::clear(); }
    } freshLog;

    // `firstScreen`: the registered screen that opens instead of the main menu ("" for it).
    explicit GameHarness(engine::RuntimeOptions options = headlessOptions(), std::string firstScreen = "")
        : harness(std::move(options), [this, firstScreen] {
              HostBridge::install(host);
              AppDelegate::applicationDidFinishLaunching(!firstScreen.empty(), firstScreen);
          }) {
        // Process-wide values start as in a new process.
        MyHelper::data_score.clear();
        MyHelper::prevScene = 0;
        MyHelper::tx = MyHelper::ty = 0;
        Soal::lastShownOpen.clear();
    }
    ~GameHarness() { HostBridge::install(nullptr); }

    std::shared_ptr<DesktopHost> host = std::make_shared<DesktopHost>();
    engine::testing::Harness harness;
};
