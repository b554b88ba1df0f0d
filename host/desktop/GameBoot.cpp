#include "host/desktop/GameBoot.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/HostBridge.h"
#include "host/desktop/DesktopHost.h"

void bootGame(bool skipSplash, const std::string& startScene) {
    HostBridge::install(std::make_shared<DesktopHost>());
    AppDelegate::applicationDidFinishLaunching(skipSplash, startScene);
}
