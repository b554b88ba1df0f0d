#include "host/desktop/GameBoot.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/HostBridge.h"
#include "host/desktop/DesktopHost.h"

void bootGame(bool skipSplash, const std::string& startScene, bool scenario, const std::string& profile) {
    HostBridge::install(std::make_shared<DesktopHost>(scenario ? DesktopHost::Pictures::DataFolder
                                                               : DesktopHost::Pictures::UserFolder));
    AppDelegate::applicationDidFinishLaunching(skipSplash, startScene, profile);
}
