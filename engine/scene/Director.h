#pragma once
// The frame loop. One Director runs the process: it owns the window and renderer, the
// frame clock and its scheduler, the running scene and the overlays above it, input
// dispatch, lifecycle notices and screen captures.
//
// A frame: posted tasks -> platform events (input) -> actions -> updates -> timed steps ->
// the running scene's stepWorld -> a pending scene switch -> draw (black, the scene, the
// fade, overlays) -> pending captures -> present.
//
// Headless, the clock is virtual and moves only through advance()/stepFrame(); windowed it
// follows real time. Either way every frame is one animation interval long.
#include <SDL.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Node;
class Renderer;
class Scene;
class Window;
using NodePtr = std::shared_ptr<Node>;

struct DirectorConfig {
    bool headless = false;
    int frameWidth = 768, frameHeight = 1280;  // pixels
    std::string title = "nurvelo";
};

enum class FitPolicy { FixedWidth, FixedHeight };

enum class LifecycleEvent { Background, Foreground, End };

class Director {
public:
    static Director& instance();

    // Opens the window (or the offscreen surface) and the renderer. False, with a log line,
    // when the platform refuses; init after shutdown starts afresh.
    bool init(const DirectorConfig& config);
    // Exits the running scene and overlays, drops every step, task and listener, and closes
    // the window. Safe to call when not initialised.
    void shutdown();
    bool isInitialized() const { return window_ != nullptr; }
    bool isHeadless() const { return headless_; }

    // --- design resolution ---
    // The layout size and how it fits the frame: FixedWidth keeps the width and stretches
    // the design height to fill the frame (FixedHeight the other way round).
    void setDesignResolutionSize(float width, float height, FitPolicy policy);
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getFrameSize() const;
    // Pixels per design unit.
    float getFrameScale() const { return scale_; }
    // Resizes the window (or the offscreen surface) and refits the design resolution.
    void setFrameSize(int width, int height);
    // Window pixel (y down) -> design point.
    Vec2 windowToDesign(Vec2 windowPixel) const;
    // Design point -> window pixel (y down); what a synthetic mouse event needs.
    Vec2 designToWindow(Vec2 design) const;

    // --- clock ---
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    // Runs as many whole frames as fit in `seconds` (plus what earlier calls left over).
    // Only the last of them is drawn (and any that a capture waits for). Does nothing in the
    // background or after end().
    void advance(double seconds);
    // Runs one frame now.
    void stepFrame();
    // While off, frames run without drawing (a capture still draws its frame): long random
    // runs test the logic, not the picture.
    void setDrawingEnabled(bool on) { drawing_ = on; }
    bool isDrawingEnabled() const { return drawing_; }
    // Runs frames until end(): paced by real time windowed, as fast as it goes headless.
    void mainLoop();
    void end();
    bool hasEnded() const { return ended_; }
    double totalTime() const { return totalTime_; }
    unsigned frameCount() const { return frames_; }
    bool isInFrame() const { return inFrame_; }

    // --- scenes ---
    // The first scene, entered at once (outside a frame) or at the next safe point.
    void runWithScene(std::shared_ptr<Scene> scene);
    // Switches at the next safe point of a frame: the old scene exits before the new enters
    // and is released after the switch.
    void replaceScene(std::shared_ptr<Scene> scene);
    // Through black: the old scene fades out for half of `fadeSeconds`, the switch happens,
    // the new one fades in for the other half. Touches are ignored meanwhile.
    void replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds);
    Scene* getRunningScene() const { return running_.get(); }
    std::shared_ptr<Scene> getRunningScenePtr() const { return running_; }
    bool isInTransition() const { return fade_.active; }

    // --- overlays: nodes above every scene (toasts), running from when they are added ---
    void addOverlay(NodePtr node);
    void removeOverlay(Node* node);
    // Their common parent; an overlay leaves by removeFromParent too.
    Node& overlayRoot();

    // --- threads and lifecycle ---
    // Runs `task` on the frame thread at the start of the next frame. Any thread.
    void post(std::function<void()> task);
    size_t pendingTasks() const;
    // Runs at the start of every frame, before the posted tasks: a scripted headless run
    // waits there for background work, so the virtual clock never outruns it.
    void setFrameGate(std::function<void()> gate) { frameGate_ = std::move(gate); }
    int addLifecycleListener(std::function<void(LifecycleEvent)> listener);
    void removeLifecycleListener(int id);
    // The app goes to the background: frames stop (tasks stay queued), touches in progress
    // are cancelled and listeners hear it. The platform events call these too.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    // --- input ---
    InputDispatcher& input() { return input_; }
    // Where SDL_TEXTINPUT goes while text input is on (a focused text field); `onKey` hears
    // the game's key code of editing keys (backspace, enter) instead of the key listeners.
    void setTextInputSink(std::function<void(const std::string& utf8)> onText,
                          std::function<void(int key)> onKey);
    void clearTextInputSink();
    void startTextInput();
    void stopTextInput();
    bool isTextInputActive() const { return textInput_; }
    // Handles one platform event as a frame would (tests feed events through this or
    // SDL_PushEvent).
    void handleEvent(const SDL_Event& event);

    // --- capture ---
    // Saves the next drawn frame (the whole visible area) as a PNG and then calls `done`
    // on the frame thread.
    void captureNextFrame(const std::string& path,
                          std::function<void(bool ok, const std::string& path)> done);

    // --- parts ---
    // The renderer; before init a stand-in that draws nothing.
    Renderer& renderer();
    Scheduler& scheduler() { return scheduler_; }
    SDL_Window* sdlWindow() const;
    Window* window() const { return window_.get(); }

private:
    Director();
    struct Fade {
        bool active = false;
        bool switched = false;
        std::shared_ptr<Scene> next;
        double duration = 0;
        double elapsed = 0;
        unsigned requestedFrame = 0;
        bool requestedInFrame = false;
    };
    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };

    void frame(bool drawIt);
    void refit();
    void runTasks();
    void pollEvents();
    void switchScenes();
    void enterScene(std::shared_ptr<Scene> scene);
    void advanceFade(double dt);
    void draw();
    void runCaptures();
    void notify(LifecycleEvent event);
    void collectRoots(std::vector<Node*>& roots) const;
    void resetState();

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Renderer> standIn_;
    Scheduler scheduler_;
    InputDispatcher input_;
    bool headless_ = false;

    // Fit.
    Size design_{768, 1280};
    FitPolicy policy_ = FitPolicy::FixedWidth;
    bool designSet_ = false;
    Size winSize_{768, 1280};
    float scale_ = 1;

    // Clock.
    double interval_ = 1.0 / 60.0;
    double carry_ = 0;
    double totalTime_ = 0;
    unsigned frames_ = 0;
    bool inFrame_ = false;
    bool ended_ = false;
    bool background_ = false;
    bool drawing_ = true;

    // Scenes.
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;  // plain replacement waiting for the safe point
    Fade fade_;
    std::shared_ptr<Node> overlays_;

    // Tasks and lifecycle.
    mutable std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::function<void()> frameGate_;
    std::vector<std::pair<int, std::function<void(LifecycleEvent)>>> lifecycle_;
    int nextListenerId_ = 1;

    // Text input.
    std::function<void(const std::string&)> textSink_;
    std::function<void(int)> textKeySink_;
    bool textInput_ = false;

    std::vector<Capture> captures_;
};

}  // namespace engine
