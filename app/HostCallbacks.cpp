/*
 * Carries calls from the host over to the practice screen. Each callback wraps one PracticeHost
 * method in a step and posts it to the director, so the host's thread never touches the screen
 * itself.
 */
#include "app/HostCallbacks.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

PracticeHost* running = nullptr;  // frame thread only

// Runs `step` on the frame thread against the practice screen running by then.
void onFrameThread(std::function<void(PracticeHost&)> step) {
    engine::Director::instance().post([step = std::move(step)] {
        // The pointer is tested when the step runs, not when it is posted, so a screen that
        // unregistered in between is not called.
        if (running) step(*running);
    });
}

}  // namespace

void HostCallbacks::setPractice(PracticeHost* screen) { running = screen; }
PracticeHost* HostCallbacks::practice() { return running; }

void HostCallbacks::callHintBox() {
    onFrameThread([](PracticeHost& screen) {
        engine::log("Before Call Hint Box");
        screen.showDialogHint();
        engine::log("After Call Hint Box");
    });
}

void HostCallbacks::callAddHintAmount() {
    onFrameThread([](PracticeHost& screen) { screen.addHintAmount(); });
}

void HostCallbacks::callResumeGame() {
    onFrameThread([](PracticeHost& screen) { screen.lanjutMain(); });
}

void HostCallbacks::callFailedDialogHint() {
    onFrameThread([](PracticeHost& screen) { screen.failedDialogHint(); });
}
