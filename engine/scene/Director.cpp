#include "engine/scene/Director.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Frame accounting tolerates the rounding of summed float seconds.
constexpr double kFrameSlack = 1e-7;

// A design dimension that fills the frame, rounded up as the fit requires; a hair over a
// whole number from rounding is not a whole unit more.
bool reachedMark(double now, double mark) { return now + kFrameSlack >= mark; }

float fillDimension(float framePixels, float scale) { return std::ceil(framePixels / scale - 1e-4f); }

}  // namespace

Director& Director::instance() {
    // Never destroyed: nodes that outlive main's statics still reach the scheduler.
    static Director* director = new Director();
    return *director;
}

Director::Director() {
    overlays_ = Node::create();
    overlays_->setName("overlays");
    input_.setRoots([this](std::vector<Node*>& roots) { collectRoots(roots); });
}

bool Director::init(const DirectorConfig& config) {
    if (isInitialized()) shutdown();
    resetState();
    headless_ = config.headless;
    if (headless_) {
        // Offscreen unless the caller picked a driver; the variable must be set before SDL's
        // video starts.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("director: SDL video cannot start: %s", SDL_GetError());
        return false;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) log("director: PNG support is missing: %s", IMG_GetError());

    WindowConfig wc;
    wc.headless = headless_;
    wc.width = config.frameWidth;
    wc.height = config.frameHeight;
    wc.title = config.title;
    window_ = Window::create(wc);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    renderer_ = std::make_unique<Renderer>(window_->sdlRenderer(), window_->isSoftware());
    TextureCache::instance().setRenderer(window_->sdlRenderer());
    winSize_ = Size(static_cast<float>(window_->pixelWidth()), static_cast<float>(window_->pixelHeight()));
    refit();
    overlays_->setContentSize(winSize_);
    overlays_->onEnter();
    overlays_->onEnterTransitionDidFinish();
    log("director: %s %dx%d", headless_ ? "headless" : "windowed", window_->pixelWidth(), window_->pixelHeight());
    return true;
}

void Director::shutdown() {
    if (!isInitialized()) return;
    if (textInput_) stopTextInput();
    input_.reset();
    if (running_) {
        auto scene = std::move(running_);
        if (scene->isRunning()) scene->onExit();
    }
    next_.reset();
    fade_ = Fade{};
    if (overlays_->isRunning()) overlays_->onExit();
    overlays_->removeAllChildren();
    scheduler_.unscheduleAll();
    {
        // Dropped outside the lock: what a task holds may post again as it goes.
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(tasksMutex_);
            dropped.swap(tasks_);
        }
    }
    lifecycle_.clear();
    frameGate_ = nullptr;
    clearTextInputSink();
    for (auto& c : captures_)
        if (c.done) c.done(false, c.path);
    captures_.clear();

    SDL_Renderer* sdl = window_->sdlRenderer();
    TextureCache::instance().clear();
    TextureCache::instance().setRenderer(nullptr);
    renderer_.reset();
    Texture::releaseAll(sdl);
    window_->destroyRenderer();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    resetState();
}

void Director::resetState() {
    design_ = Size{768, 1280};
    policy_ = FitPolicy::FixedWidth;
    designSet_ = false;
    winSize_ = Size{768, 1280};
    scale_ = 1;
    interval_ = 1.0 / 60.0;
    carry_ = 0;
    totalTime_ = 0;
    frames_ = 0;
    inFrame_ = false;
    ended_ = false;
    background_ = false;
    drawing_ = true;
    input_.setTouchEnabled(true);
}

// --- design resolution ---

void Director::setDesignResolutionSize(float width, float height, FitPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        logWarning("director: ignoring the design size %gx%g", static_cast<double>(width),
                   static_cast<double>(height));
        return;
    }
    design_ = Size{width, height};
    policy_ = policy;
    designSet_ = true;
    refit();
}

void Director::refit() {
    const Size frame = getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) return;
    if (!designSet_) {
        scale_ = 1;
        winSize_ = frame;
    } else if (policy_ == FitPolicy::FixedWidth) {
        scale_ = frame.width / design_.width;
        winSize_ = Size{design_.width, fillDimension(frame.height, scale_)};
    } else {
        scale_ = frame.height / design_.height;
        winSize_ = Size{fillDimension(frame.width, scale_), design_.height};
    }
    if (renderer_)
        renderer_->setMapping(static_cast<int>(frame.width), static_cast<int>(frame.height), scale_, {0, 0});
    overlays_->setContentSize(winSize_);
}

Size Director::getFrameSize() const {
    if (!window_) return Size{0, 0};
    return Size{static_cast<float>(window_->pixelWidth()), static_cast<float>(window_->pixelHeight())};
}

void Director::setFrameSize(int width, int height) {
    if (!window_) {
        logWarning("director: setFrameSize before init");
        return;
    }
    if (width <= 0 || height <= 0) {
        logWarning("director: ignoring the frame size %dx%d", width, height);
        return;
    }
    window_->resize(width, height);
    // The software renderer picks up the new surface when it sees the resize event.
    SDL_PumpEvents();
    refit();
}

Vec2 Director::windowToDesign(Vec2 p) const {
    if (!window_ || !renderer_) return p;
    const float sx = static_cast<float>(window_->pixelWidth()) / static_cast<float>(std::max(1, window_->width()));
    const float sy = static_cast<float>(window_->pixelHeight()) / static_cast<float>(std::max(1, window_->height()));
    return renderer_->toDesign({p.x * sx, p.y * sy});
}

Vec2 Director::designToWindow(Vec2 design) const {
    if (!window_ || !renderer_) return design;
    const Vec2 px = renderer_->toPixels(design);
    const float sx = static_cast<float>(std::max(1, window_->width())) / static_cast<float>(window_->pixelWidth());
    const float sy = static_cast<float>(std::max(1, window_->height())) / static_cast<float>(window_->pixelHeight());
    return {px.x * sx, px.y * sy};
}

// --- clock ---

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        logWarning("director: ignoring the frame interval %g", seconds);
        return;
    }
    interval_ = seconds;
}

void Director::advance(double seconds) {
    if (inFrame_) {
        logWarning("director: advance called from inside a frame");
        return;
    }
    if (background_ || ended_ || !(seconds > 0)) return;
    carry_ += seconds;
    while (carry_ + kFrameSlack >= interval_ && !background_ && !ended_) {
        carry_ -= interval_;
        // Nobody sees the frames in between: only the last one (or one to be captured) is
        // drawn, which keeps long headless runs fast.
        frame(carry_ + kFrameSlack < interval_ || !captures_.empty());
    }
    if (carry_ < 0) carry_ = 0;
}

void Director::stepFrame() { frame(true); }

void Director::frame(bool drawIt) {
    if (inFrame_) {
        logWarning("director: stepFrame called from inside a frame");
        return;
    }
    inFrame_ = true;
    if (frameGate_) frameGate_();
    runTasks();
    pollEvents();
    if (background_ || ended_) {
        inFrame_ = false;
        return;
    }
    const float dt = static_cast<float>(interval_);
    scheduler_.tick(dt);
    if (running_ && running_->isRunning()) {
        auto keep = running_;
        keep->stepWorld(dt);
    }
    ++frames_;
    totalTime_ += interval_;
    switchScenes();
    if ((drawIt && drawing_) || !captures_.empty()) {
        draw();
        runCaptures();
        if (renderer_) renderer_->endFrame();
    }
    inFrame_ = false;
}

void Director::mainLoop() {
    if (!isInitialized()) {
        logWarning("director: mainLoop before init");
        return;
    }
    if (headless_) {
        while (!ended_) {
            if (background_) {
                pollEvents();
                runTasks();
                if (background_) SDL_Delay(10);
                continue;
            }
            stepFrame();
        }
        return;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0;
    while (!ended_) {
        if (background_) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
            last = SDL_GetPerformanceCounter();
            owed = 0;
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        owed += static_cast<double>(now - last) / freq;
        last = now;
        // After a stall run a couple of frames to catch up, not the whole debt.
        owed = std::min(owed, interval_ * 3);
        if (owed + kFrameSlack >= interval_) {
            owed -= interval_;
            stepFrame();
        } else {
            SDL_Delay(static_cast<Uint32>(std::max(0.0, (interval_ - owed) * 1000.0 - 0.5)));
        }
    }
}

void Director::end() {
    if (ended_) return;
    ended_ = true;
    log("director: end");
    notify(LifecycleEvent::End);
}

// --- scenes ---

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        logWarning("director: runWithScene without a scene");
        return;
    }
    if (running_ || next_ || fade_.active || inFrame_) {
        replaceScene(std::move(scene));
        return;
    }
    enterScene(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        logWarning("director: replaceScene without a scene");
        return;
    }
    if (fade_.active && !fade_.switched) {
        fade_.next = std::move(scene);  // the newest choice wins; the fade goes on
        return;
    }
    next_ = std::move(scene);
}

void Director::replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds) {
    if (!scene) {
        logWarning("director: replaceScene without a scene");
        return;
    }
    if (!(fadeSeconds > 0) || !running_) {
        replaceScene(std::move(scene));
        return;
    }
    if (fade_.active) {
        if (!fade_.switched) {
            fade_.next = std::move(scene);
        } else {
            next_ = std::move(scene);  // after the current fade has shown its scene
        }
        return;
    }
    next_.reset();
    fade_ = Fade{};
    fade_.active = true;
    fade_.next = std::move(scene);
    fade_.duration = fadeSeconds;
    fade_.requestedFrame = frames_;
    fade_.requestedInFrame = inFrame_;
    input_.setTouchEnabled(false);
}

void Director::enterScene(std::shared_ptr<Scene> scene) {
    std::shared_ptr<Scene> old = std::move(running_);
    if (old && old->isRunning()) old->onExit();
    running_ = std::move(scene);
    running_->onEnter();
    // Nothing of the old scene runs from here on; it goes now unless someone holds it.
    old.reset();
    if (running_ && !fade_.active) running_->onEnterTransitionDidFinish();
}

void Director::switchScenes() {
    if (fade_.active) {
        // A fade asked for during this frame starts counting from the next one.
        if (!(fade_.requestedInFrame && fade_.requestedFrame + 1 == frames_)) advanceFade(interval_);
        fade_.requestedInFrame = false;
        return;
    }
    if (next_) enterScene(std::move(next_));
}

void Director::advanceFade(double dt) {
    fade_.elapsed += dt;
    const double half = fade_.duration / 2;
    if (!fade_.switched && reachedMark(fade_.elapsed, half)) {
        fade_.switched = true;
        enterScene(std::move(fade_.next));
    }
    if (fade_.switched && reachedMark(fade_.elapsed, fade_.duration)) {
        fade_ = Fade{};
        input_.setTouchEnabled(true);
        if (running_) running_->onEnterTransitionDidFinish();
        if (next_) enterScene(std::move(next_));
    }
}

// --- drawing ---

void Director::draw() {
    if (!renderer_) return;
    renderer_->beginFrame(Color4{0, 0, 0, 255});
    const Transform identity;
    const DrawState state;
    if (running_) {
        auto keep = running_;
        keep->visit(*renderer_, identity, state);
    }
    if (fade_.active) {
        const double half = fade_.duration / 2;
        double black = fade_.switched ? 1.0 - (fade_.elapsed - half) / half : fade_.elapsed / half;
        black = std::clamp(black, 0.0, 1.0);
        const auto alpha = static_cast<uint8_t>(std::lround(black * 255.0));
        if (alpha > 0) renderer_->fillRect(identity, Rect{Vec2{0, 0}, winSize_}, Color4{0, 0, 0, alpha});
    }
    overlays_->visit(*renderer_, identity, state);
}

void Director::runCaptures() {
    if (captures_.empty()) return;
    std::vector<Capture> pending;
    pending.swap(captures_);
    Pixels pixels = ScreenCapture::read(window_ ? window_->sdlRenderer() : nullptr);
    for (auto& c : pending) {
        const bool ok = ScreenCapture::savePng(pixels, c.path);
        if (ok) log("capture: saved %s", c.path.c_str());
        if (c.done) c.done(ok, c.path);
    }
}

void Director::captureNextFrame(const std::string& path, std::function<void(bool, const std::string&)> done) {
    if (!isInitialized()) {
        logWarning("capture: no display to capture %s from", path.c_str());
        if (done) done(false, path);
        return;
    }
    captures_.push_back({path, std::move(done)});
}

// --- overlays ---

void Director::addOverlay(NodePtr node) {
    if (!node) return;
    overlays_->addChild(std::move(node));
}

void Director::removeOverlay(Node* node) {
    if (node && node->getParent() == overlays_.get()) overlays_->removeChild(node);
}

Node& Director::overlayRoot() { return *overlays_; }

void Director::collectRoots(std::vector<Node*>& roots) const {
    if (running_) roots.push_back(running_.get());
    roots.push_back(overlays_.get());
}

// --- tasks and lifecycle ---

void Director::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

size_t Director::pendingTasks() const {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    return tasks_.size();
}

void Director::runTasks() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        now.swap(tasks_);
    }
    for (auto& task : now) task();
}

int Director::addLifecycleListener(std::function<void(LifecycleEvent)> listener) {
    if (!listener) return -1;
    const int id = nextListenerId_++;
    lifecycle_.emplace_back(id, std::move(listener));
    return id;
}

void Director::removeLifecycleListener(int id) {
    std::erase_if(lifecycle_, [id](const auto& entry) { return entry.first == id; });
}

void Director::notify(LifecycleEvent event) {
    // A listener may add or remove listeners.
    const auto listeners = lifecycle_;
    for (const auto& entry : listeners) entry.second(event);
}

void Director::enterBackground() {
    if (background_) return;
    background_ = true;
    log("director: background");
    input_.cancelAllTouches();
    input_.releaseAllKeys();
    notify(LifecycleEvent::Background);
}

void Director::enterForeground() {
    if (!background_) return;
    background_ = false;
    log("director: foreground");
    notify(LifecycleEvent::Foreground);
}

// --- input ---

void Director::setTextInputSink(std::function<void(const std::string&)> onText, std::function<void(int)> onKey) {
    textSink_ = std::move(onText);
    textKeySink_ = std::move(onKey);
}

void Director::clearTextInputSink() {
    textSink_ = nullptr;
    textKeySink_ = nullptr;
}

void Director::startTextInput() {
    textInput_ = true;
    if (isInitialized()) SDL_StartTextInput();
}

void Director::stopTextInput() {
    textInput_ = false;
    if (isInitialized()) SDL_StopTextInput();
}

void Director::pollEvents() {
    if (!isInitialized()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void Director::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: end(); break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: enterBackground(); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: enterForeground(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: refit(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input_.cancelAllTouches();
                    input_.releaseAllKeys();  // their key-up goes to another window
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.touchBegan(0, windowToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK) && input_.isTouchDown(0))
                input_.touchMoved(0, windowToDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.touchEnded(0, windowToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!window_) break;
            // Fingers come as fractions of the window; ids are kept small and clear of the mouse.
            const int id = 1 + static_cast<int>(static_cast<unsigned long long>(e.tfinger.fingerId) % 1000000ULL);
            const Vec2 at = windowToDesign({e.tfinger.x * static_cast<float>(window_->width()),
                                            e.tfinger.y * static_cast<float>(window_->height())});
            if (e.type == SDL_FINGERDOWN) input_.touchBegan(id, at);
            else if (e.type == SDL_FINGERMOTION) input_.touchMoved(id, at);
            else input_.touchEnded(id, at);
            break;
        }
        case SDL_TEXTINPUT:
            if (textInput_ && textSink_) textSink_(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = keyCodeFromSdl(e.key.keysym.sym);
            if (code == KeyCode::None) break;
            const bool down = e.type == SDL_KEYDOWN;
            const bool editing = code == KeyCode::Backspace || code == KeyCode::Enter;
            if (textInput_ && textKeySink_ && editing) {
                if (down) textKeySink_(code);  // held keys repeat while editing
                break;
            }
            if (textInput_ && isTypingKey(code)) break;  // it arrives as text
            if (e.key.repeat) break;
            if (down) input_.keyPressed(code);
            else input_.keyReleased(code);
            break;
        }
        default: break;
    }
}

// --- parts ---

Renderer& Director::renderer() {
    if (renderer_) return *renderer_;
    if (!standIn_) {
        logWarning("director: drawing before init draws nothing");
        standIn_ = std::make_unique<Renderer>(nullptr, true);
    }
    return *standIn_;
}

SDL_Window* Director::sdlWindow() const { return window_ ? window_->sdl() : nullptr; }

}  // namespace engine
