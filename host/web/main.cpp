// The page's program: the game on the page's canvas, or a scenario played in the page. The
// page (host/web/page/nurvelo.js) turns its address's query into the same command line the
// desktop program takes, keeps the data folder in the browser's storage and starts this.
#include <emscripten.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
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

// A scenario on the virtual clock, drawn on the page's canvas, a line each browser frame, so
// the page's network answers (which arrive only between frames) reach lines that wait for
// them. Its shots are written into the page's file system, where the page hands them on, and
// what it shares is downloaded as in play. The harness stays after the run, and with it the
// last frame on the canvas.
struct ScriptRun {
    std::string script;
    std::unique_ptr<engine::testing::Harness> harness;
    std::unique_ptr<engine::testing::ScenarioRunner> runner;

    void end() const {
        const engine::testing::ScenarioOutcome& outcome = runner->outcome();
        if (!outcome.ok) std::fprintf(stderr, "%s: %s\n", script.c_str(), outcome.message.c_str());
        web::scenarioDone(outcome.ok, outcome.message);
    }
};

int runScript(const CommandLine& o) {
    SDL_setenv("SDL_VIDEODRIVER", "emscripten", 1);
    engine::RuntimeOptions options = runtimeOptions(o);
    options.headless = true;
    static ScriptRun run;  // lives as long as the page
    run.script = o.script;
    run.harness = std::make_unique<engine::testing::Harness>(
        options, [skipSplash = o.skipSplash, startScene = o.startScene] {
            bootGame(skipSplash, startScene, true, "", web::download);
        });
    run.runner = std::make_unique<engine::testing::ScenarioRunner>(*run.harness);
    run.runner->setHostCallbackHandler(fireHostCallback);
    run.runner->setBlockingWaits(false);
    if (!run.runner->startFile(o.script)) {
        run.end();
        return 1;
    }
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& r = *static_cast<ScriptRun*>(self);
            if (r.runner->step()) return;
            emscripten_cancel_main_loop();
            r.end();
        },
        &run, 0, 1);
    return 0;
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
    bootGame(o.skipSplash, o.startScene, false, "", web::download);
    // Hands the loop to the browser; nothing after this runs.
    engine::Director::instance().mainLoop();
    return 0;
}
