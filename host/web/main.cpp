// The page's program: the game on the page's canvas, or a scenario played in the page. The
// page (host/web/page/nurvelo.js) turns its address's query into the same command line the
// desktop program takes, keeps the data folder in the browser's storage and starts this.
#include <emscripten.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScenarioRunner.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/GameBoot.h"
#include "host/desktop/ScenarioCallbacks.h"
#include "host/web/WebPage.h"

namespace {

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

// A scenario on the virtual clock, drawn on the page's canvas; its shots are written into the
// page's file system, where the page hands them on, and what it shares is downloaded as in play.
int runScript(const CommandLine& o) {
    SDL_setenv("SDL_VIDEODRIVER", "emscripten", 1);
    engine::RuntimeOptions options = runtimeOptions(o);
    options.headless = true;
    engine::testing::Harness harness(options, [&o] { bootGame(o.skipSplash, o.startScene, true, web::download); });
    engine::testing::ScenarioRunner runner(harness);
    runner.setHostCallbackHandler(fireHostCallback);
    const engine::testing::ScenarioOutcome outcome = runner.runFile(o.script);
    if (!outcome.ok) std::fprintf(stderr, "%s: %s\n", o.script.c_str(), outcome.message.c_str());
    web::scenarioDone(outcome.ok, outcome.message);
    return outcome.ok ? 0 : 1;
}

}  // namespace

// What the page asks of the running game.
extern "C" {

// The running screen's class, "" before the first.
EMSCRIPTEN_KEEPALIVE const char* nurvelo_screen() {
    static std::string name;
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    name = scene ? scene->screenClass() : std::string();
    return name.c_str();
}

// Frames run and frames drawn so far, for the page's benchmark.
EMSCRIPTEN_KEEPALIVE unsigned nurvelo_frames_run() { return engine::Director::instance().frameCount(); }
EMSCRIPTEN_KEEPALIVE unsigned nurvelo_frames_drawn() { return engine::Director::instance().framesDrawn(); }

// The browser's back button: the game's back key, through the same input path as Escape.
EMSCRIPTEN_KEEPALIVE void nurvelo_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&event);
    }
}

}  // extern "C"

int main(int argc, char** argv) {
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fputs(usageError(parsed.error).c_str(), stderr);
        web::scenarioDone(false, parsed.error);
        return 2;
    }
    const CommandLine& o = parsed.options;
    engine::Log::setEcho(o.log);
    // Each saved change goes on into the browser's storage, where a reload finds it.
    engine::SettingsStore::instance().setCommittedHook(web::keepDataFolder);
    if (!o.script.empty()) return runScript(o);
    if (!engine::Runtime::start(runtimeOptions(o))) {
        std::fprintf(stderr, "nurvelo: the page's canvas could not be drawn on (see the log)\n");
        return 1;
    }
    bootGame(o.skipSplash, o.startScene, false, web::download);
    // Hands the loop to the browser; nothing after this runs.
    engine::Director::instance().mainLoop();
    return 0;
}
