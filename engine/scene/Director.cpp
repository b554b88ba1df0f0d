/*
 * Drives the engine one frame at a time and forwards the calls screens make to the parts that do
 * the work. After init has opened the display, mainLoop, advance or stepFrame run the frames, and
 * shutdown empties the parts and closes the display. These paths all meet in frame(), whose
 * in-frame flag refuses a nested call. A change of frame size or design goes through refit, which
 * hands the same fit to the display, the texture cache, the overlays and the letterbox bars.
 */
#include "engine/scene/Director.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TaskPool.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes that outlive main's statics still reach the scheduler.
    static Director* director = new Director();
    return *director;
}

// events_ is declared after input_ and display_, so both are built by the time it receives them.
// The six callbacks are matched by position alone: swapping two of them would still compile.
Director::Director()
    : events_(input_, display_,
              {[this] { end(); }, [this] { enterBackground(); }, [this] { enterForeground(); },
               [this] { refit(); }, [this] { toggleFullscreen(); }, [this] { drawer_.invalidate(); }}) {
    overlays_ = Node::create();
    overlays_->setName("overlays");
    // The roots are collected anew whenever they are asked for, so a scene switch has no list to
    // update here.
    input_.setRoots([this](std::vector<Node*>& roots) { collectRoots(roots); });
}

bool Director::init(const DirectorConfig& config) {
    if (isInitialized()) shutdown();
    resetState();
    headless_ = config.headless;
    if (!display_.open(headless_, config.frameWidth, config.frameHeight, config.title)) return false;
    // Comes before the overlays enter, so they find their size already set. No design size is
    // known yet, so one unit is one pixel at this point.
    refit();
    // The overlay root has no parent to pass these calls down, so it is entered by hand here and
    // exited by hand in shutdown.
    overlays_->onEnter();
    overlays_->onEnterTransitionDidFinish();
    const Size frame = display_.frameSize();
    log("director: %s %dx%d", headless_ ? "headless" : "windowed", static_cast<int>(frame.width),
        static_cast<int>(frame.height));
    return true;
}

void Director::shutdown() {
    if (!isInitialized()) return;
    if (events_.isTextInputActive()) events_.stopTextInput();
    input_.reset();
    // Nodes exit while the display is still open and before the scheduler and the queue are
    // emptied, so whatever an exit handler schedules or posts is dropped too.
    scenes_.exitAll();
    if (overlays_->isRunning()) overlays_->onExit();
    overlays_->removeAllChildren();
    scheduler_.unscheduleAll();
    MainThreadQueue::instance().clear();
    lifecycle_.clearListeners();
    frameGate_ = nullptr;
    events_.clearSink();
    drawer_.failCaptures();
    display_.close();
    resetState();
}

// Run by both init and shutdown. The design size is forgotten as well, so setDesignResolutionSize
// has to be called after init, not before.
void Director::resetState() {
    fit_.reset();
    clock_.reset();
    lifecycle_.reset();
    input_.setTouchEnabled(true);
    drawer_.invalidate();  // a new window shows nothing of the last one
    drawer_.resetCount();
    drawer_.setSkipUnchanged(true);
    barPicture_.clear();
    barColor_ = Color4{0, 0, 0, 255};
    barPattern_.reset();
}

// --- design resolution ---

void Director::setDesignResolutionSize(float width, float height, FitPolicy policy) {
    if (fit_.setDesign(width, height, policy)) refit();
}

void Director::refit() {
    // An empty frame keeps the previous fit, and nothing below is touched.
    if (!fit_.fit(display_.frameSize())) return;
    // For example, a 768x1280 FixedWidth design in a 1536x2000 frame would show only 1000 units of
    // height at scale 2. It is letterboxed at 2000 / 1280 = 1.5625 instead, giving a viewport 1200
    // pixels wide that starts at x = 168.
    display_.setMapping(fit_.scale(), fit_.viewport());
    // Must precede applyBars, which loads the bar picture for this scale.
    TextureCache::instance().setFrameScale(fit_.scale());
    overlays_->setContentSize(fit_.winSize());
    applyBars();
}

void Director::setLetterboxBars(const std::string& pattern, Color4 color) {
    barPicture_ = pattern;
    barColor_ = color;
    applyBars();
}

// The pattern is loaded again on every refit: a new frame scale may take a sharper set.
void Director::applyBars() {
    Renderer* renderer = display_.renderer();
    if (!renderer) return;
    // The member holds a reference to the texture because the renderer is handed only a raw
    // pointer.
    barPattern_ = barPicture_.empty() ? nullptr : TextureCache::instance().addImage(barPicture_);
    renderer->setBars(barPattern_.get(), barColor_);
}

Size Director::getFrameSize() const { return display_.frameSize(); }

void Director::setFrameSize(int width, int height) {
    if (!isInitialized()) {
        logWarning("director: setFrameSize before init");
        return;
    }
    if (width <= 0 || height <= 0) {
        logWarning("director: ignoring the frame size %dx%d", width, height);
        return;
    }
    display_.resize(width, height);
    refit();
}

bool Director::setFullscreen(bool on) {
    Window* window = display_.window();
    if (!window || !window->setFullscreen(on)) return false;
    // The new size arrives as a window event too; the fit follows it at once all the same.
    SDL_PumpEvents();
    // Forgets the last picture, so the next frame is drawn even if nothing in the scene has
    // changed.
    drawer_.invalidate();
    refit();
    return true;
}

bool Director::isFullscreen() const {
    const Window* window = display_.window();
    return window && window->isFullscreen();
}

Vec2 Director::windowToDesign(Vec2 p) const { return display_.windowToDesign(p); }

Vec2 Director::designToWindow(Vec2 design) const { return display_.designToWindow(design); }

// --- clock ---

void Director::setAnimationInterval(double seconds) { clock_.setInterval(seconds); }

void Director::advance(double seconds) {
    if (isInFrame()) {
        logWarning("director: advance called from inside a frame");
        return;
    }
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (isInBackground() || hasEnded() || !(seconds > 0)) return;
    // Nobody sees the frames in between: only the last one (or one to be captured) is drawn,
    // which keeps long headless runs fast.
    clock_.advance(
        seconds, [this] { return !isInBackground() && !hasEnded(); },
        [this](bool last) { frame(last || drawer_.hasPendingCaptures()); });
}

// True only asks for a picture: the frame still goes undrawn while drawing is disabled or when it
// would repeat the last one.
void Director::stepFrame() { frame(true); }

void Director::frame(bool drawIt) {
    if (isInFrame()) {
        logWarning("director: stepFrame called from inside a frame");
        return;
    }
    // Each way out below has to clear this flag again, or later frames would be refused as nested.
    clock_.setInFrame(true);
    if (frameGate_) frameGate_();
    MainThreadQueue::instance().drain();
    Audio::instance().update();
    events_.poll();
    // Tested after polling because an event can itself end the run or move the app to or from the
    // background. A frame that stops here has not ticked, counted or drawn.
    if (isInBackground() || hasEnded()) {
        clock_.setInFrame(false);
        return;
    }
    const float dt = static_cast<float>(clock_.interval());
    scheduler_.tick(dt);
    // The local shared pointer keeps the scene alive through its own step, even if the step lets
    // go of other references to it.
    if (auto running = scenes_.runningPtr(); running && running->isRunning()) running->stepWorld(dt);
    clock_.countFrame();
    // The running scene's step has returned by now, so the old scene is not released underneath
    // it, and the drawing below already uses the new one.
    scenes_.switchAtSafePoint();
    if ((drawIt && isDrawingEnabled()) || drawer_.hasPendingCaptures()) {
        if (Renderer* renderer = display_.renderer()) {
            if (drawer_.draw(*renderer, scenes_.runningPtr(), scenes_.fadeAlpha(), fit_.winSize(), *overlays_)) {
                // Pixels are read before endFrame, since the back buffer cannot be relied on once
                // it has been presented.
                drawer_.runCaptures(display_.sdlRenderer());
                renderer->endFrame();
            }
        } else {
            // With no renderer there will be no picture, so waiting captures are run with null
            // rather than left pending.
            drawer_.runCaptures(nullptr);
        }
    }
    // Without worker threads, background work goes on one task a frame, after the picture.
    TaskPool::instance().runStep();
    clock_.setInFrame(false);
}

void Director::mainLoop() {
    if (!isInitialized()) {
        logWarning("director: mainLoop before init");
        return;
    }
    if (headless_) {
        while (!hasEnded()) {
            if (isInBackground()) {
                events_.poll();
                MainThreadQueue::instance().drain();
                // Asked again because an event or task just handled may have brought the app back.
                // The pause keeps a waiting run from spinning.
                if (isInBackground()) FrameClock::idle(10);
                continue;
            }
            stepFrame();
        }
        return;
    }
    clock_.restartRealTime();
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls back once a display frame, and blocking would
    // freeze the page. Nothing after this line runs; the page lives on in the callbacks.
    emscripten_set_main_loop_arg(
        [](void* self) {
            // A C callback cannot capture, so the Director travels through the void pointer. Of
            // the last two arguments, 0 leaves the pace to the browser's animation frames and 1
            // keeps the call from returning.
            auto* director = static_cast<Director*>(self);
            if (director->hasEnded()) emscripten_cancel_main_loop();
            else director->loopTurn(false);
        },
        this, 0, 1);
#else
    while (!hasEnded()) loopTurn(true);
#endif
}

void Director::loopTurn(bool mayBlock) {
    if (isInBackground()) {
        if (mayBlock) events_.waitFor(100);
        else events_.poll();
        // Restarted on each background turn, so the time spent away is not counted as overdue
        // frames on return.
        clock_.restartRealTime();
        return;
    }
    if (clock_.realFrameDue()) stepFrame();
    else if (mayBlock) clock_.waitForRealFrame();
}

void Director::end() {
    if (hasEnded()) return;
    // Marked before the listeners are told, so one that calls end() again returns at the check
    // above. Nothing is released here; that is left to shutdown.
    clock_.end();
    log("director: end after %u frames, %u drawn", frameCount(), framesDrawn());
    lifecycle_.notify(LifecycleEvent::End);
}

// --- scenes ---

void Director::runWithScene(std::shared_ptr<Scene> scene) { scenes_.runWithScene(std::move(scene)); }

void Director::replaceScene(std::shared_ptr<Scene> scene) { scenes_.replace(std::move(scene)); }

void Director::replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds) {
    scenes_.replace(std::move(scene), fadeSeconds);
}

// --- overlays ---

void Director::addOverlay(NodePtr node) {
    if (!node) return;
    overlays_->addChild(std::move(node));
}

void Director::removeOverlay(Node* node) {
    // The parent check leaves a node that belongs to a scene, or has already been removed, alone.
    if (node && node->getParent() == overlays_.get()) overlays_->removeChild(node);
}

Node& Director::overlayRoot() { return *overlays_; }

void Director::collectRoots(std::vector<Node*>& roots) const {
    // Scene first, overlays last, the same order in which they are drawn. The overlays are listed
    // even when no scene is running.
    if (Scene* running = scenes_.running()) roots.push_back(running);
    roots.push_back(overlays_.get());
}

// --- threads and lifecycle ---

void Director::post(std::function<void()> task) { MainThreadQueue::instance().post(std::move(task)); }

size_t Director::pendingTasks() const { return MainThreadQueue::instance().pending(); }

int Director::addLifecycleListener(std::function<void(LifecycleEvent)> listener) {
    return lifecycle_.addListener(std::move(listener));
}

void Director::removeLifecycleListener(int id) { lifecycle_.removeListener(id); }

void Director::enterBackground() {
    if (!lifecycle_.enterBackground()) return;
    log("director: background");
    // The matching releases may never arrive while the app is away, so touches and keys are let go
    // before the listeners hear of it.
    input_.cancelAllTouches();
    input_.releaseAllKeys();
    lifecycle_.notify(LifecycleEvent::Background);
}

void Director::enterForeground() {
    if (!lifecycle_.enterForeground()) return;
    log("director: foreground");
    lifecycle_.notify(LifecycleEvent::Foreground);
}

// --- input ---

void Director::setTextInputSink(std::function<void(const std::string&)> onText, std::function<void(int)> onKey) {
    events_.setSink(std::move(onText), std::move(onKey));
}

void Director::clearTextInputSink() { events_.clearSink(); }

void Director::startTextInput() { events_.startTextInput(); }

void Director::stopTextInput() { events_.stopTextInput(); }

void Director::handleEvent(const SDL_Event& event) { events_.handle(event); }

// --- capture ---

void Director::captureNextFrame(const std::string& path, std::function<void(bool, const std::string&)> done,
                                CaptureOverlays overlays) {
    if (!isInitialized()) {
        logWarning("capture: no display to capture %s from", path.c_str());
        // Here `done` runs inside this call, not on a later frame, so the caller must be ready for
        // it before captureNextFrame returns.
        if (done) done(false, path);
        return;
    }
    drawer_.addCapture(path, std::move(done), overlays);
}

// --- parts ---

Renderer& Director::renderer() { return display_.rendererOrStandIn(); }

SDL_Window* Director::sdlWindow() const { return display_.sdlWindow(); }

}  // namespace engine
