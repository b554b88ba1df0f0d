#include "engine/runtime/Runtime.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

bool started = false;
RuntimeOptions current;
int lifecycleListener = -1;

}  // namespace

void Runtime::defaultWindowSize(int& width, int& height) {
    width = 768;
    height = 1280;
    SDL_Rect usable{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // Leave room for the window's title bar; keep the portrait 3:5 shape.
        const double fit = std::min(1.0, std::min((usable.h - 64) / 1280.0, (usable.w - 32) / 768.0));
        if (fit > 0.1) {
            width = static_cast<int>(std::lround(768 * fit));
            height = static_cast<int>(std::lround(1280 * fit));
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Runtime::start(const RuntimeOptions& options) {
    if (started) stop();
    current = options;
    Log::setEcho(options.log);

    auto& files = FileUtils::instance();
    auto paths = FileUtils::defaultSearchPaths();
    if (!options.assetDir.empty()) paths.insert(paths.begin(), options.assetDir);
    files.setSearchPaths(paths);
    std::string searched;
    for (const auto& p : files.searchPaths()) searched += (searched.empty() ? "" : ", ") + p;
    log("runtime: assets from %s", searched.c_str());
    if (!options.appName.empty()) files.setAppFolderName(options.appName);
    files.setWritablePath(options.dataDir);
    files.resetWarnings();
    // Faces found under the last run's search paths may not be this run's.
    FontCache::instance().clear();

    auto& store = SettingsStore::instance();
    const std::string storePath = SettingsStore::fileIn(files.getWritablePath());
    if (!store.isOpen() || store.path() != storePath) store.open(storePath);

    if (options.seed) Random::seed(*options.seed);

    DirectorConfig config;
    config.headless = options.headless;
    config.title = options.windowTitle.empty() ? options.appName : options.windowTitle;
    config.frameWidth = options.width;
    config.frameHeight = options.height;
    if (config.frameWidth <= 0 || config.frameHeight <= 0) {
        if (options.headless) {
            config.frameWidth = 768;
            config.frameHeight = 1280;
        } else {
            defaultWindowSize(config.frameWidth, config.frameHeight);
        }
    }
    auto& director = Director::instance();
    if (!director.init(config)) {
        logWarning("runtime: the %s display could not start", options.headless ? "headless" : "windowed");
        store.close();
        return false;
    }
    // Headless runs play into SDL's dummy device unless another driver is asked for (the disk
    // driver lets a test listen to what was played).
    if (options.headless && !SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::instance().init(options.mute);
    // In the background nothing plays; the Director itself stops the frames.
    lifecycleListener = director.addLifecycleListener([](LifecycleEvent event) {
        if (event == LifecycleEvent::Background) Audio::instance().pauseAll();
        if (event == LifecycleEvent::Foreground) Audio::instance().resumeAll();
    });
    started = true;
    return true;
}

void Runtime::stop() {
    if (!started) return;
    started = false;
    // Work still running on a worker (the progress reset, say) finishes first, so the store
    // is never closed under it and nothing half-written is left.
    TaskPool::instance().waitUntilIdle();
    auto& director = Director::instance();
    director.removeLifecycleListener(lifecycleListener);
    lifecycleListener = -1;
    const TextureCache::Stats pictures = TextureCache::instance().stats();
    const FontCache::Stats faces = FontCache::instance().stats();
    log("runtime: pictures peaked at %.1f MiB decoded (%.1f MiB shown at once), %zu let go; "
        "fonts peaked at %zu faces open, %zu closed",
        static_cast<double>(pictures.peakBytes) / (1 << 20), static_cast<double>(pictures.peakHeldBytes) / (1 << 20),
        pictures.evictions, faces.peakOpen, faces.evictions);
    director.shutdown();
    Audio::instance().shutdown();
    SettingsStore::instance().close();
}

bool Runtime::isStarted() { return started; }

const RuntimeOptions& Runtime::options() { return current; }

}  // namespace engine
