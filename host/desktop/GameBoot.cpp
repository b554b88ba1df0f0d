/*
 * Turns a parsed command line into engine options, and starts the game on a freshly installed
 * desktop host.
 */
#include "host/desktop/GameBoot.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/HostBridge.h"
#include "host/desktop/DesktopHost.h"

engine::RuntimeOptions runtimeOptions(const CommandLine& o) {
    engine::RuntimeOptions r;
    r.appName = AppDelegate::kAppName;
    r.windowTitle = AppDelegate::kWindowTitle;
    r.headless = o.headless;
    r.width = o.width;
    r.height = o.height;
    r.dataDir = o.dataDir;
    r.assetDir = o.assetDir;
    r.seed = o.seed;
    r.log = o.log;
    r.mute = o.mute;
    return r;
}

void bootGame(bool skipSplash, const std::string& startScene, bool scenario, const std::string& profile,
              std::function<void(const std::string&)> offerDownload) {
    // offerDownload has to be tested before the move below, which may leave it empty.
    auto host = std::make_shared<DesktopHost>(scenario || offerDownload ? DesktopHost::Pictures::DataFolder
                                                                        : DesktopHost::Pictures::UserFolder);
    host->setDownloads(std::move(offerDownload));
    // The host goes in before the launch, so that calls made while the first scene is built can
    // reach it.
    HostBridge::install(host);
    AppDelegate::applicationDidFinishLaunching(skipSplash, startScene, profile);
}
