#include "host/desktop/GameBoot.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/HostBridge.h"
#include "host/desktop/DesktopHost.h"

void bootGame(bool skipSplash, const std::string& startScene, bool scenario, const std::string& profile,
              std::function<void(const std::string&)> offerDownload) {
    auto host = std::make_shared<DesktopHost>(scenario || offerDownload ? DesktopHost::Pictures::DataFolder
                                                                        : DesktopHost::Pictures::UserFolder);
    host->setDownloads(std::move(offerDownload));
    HostBridge::install(host);
    AppDelegate::applicationDidFinishLaunching(skipSplash, startScene, profile);
}
