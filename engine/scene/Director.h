#pragma once
// The frame loop. One Director runs the process; it is the face screens call, over the parts
// that do the work: the display (window and renderer), the design fit, the frame clock and
// its scheduler, the scene switcher with its fade, the frame drawer with captures, the
// overlays above every scene, the main-thread queue, lifecycle notices and the event
// translator with text input.
//
// A frame: posted tasks -> platform events (input) -> actions -> updates -> timed steps ->
// the running scene's stepWorld -> a pending scene switch -> draw (black, the scene, the
// fade, overlays) -> pending captures -> present.
//
// Headless, the clock is virtual and moves only through advance()/stepFrame(); windowed it
// follows real time. Either way every frame is one animation interval long.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/InputDispatcher.h"
#include "engine/platform/Lifecycle.h"
#include "engine/scene/DesignFit.h"
#include "engine/scene/Display.h"
#include "engine/scene/EventTranslator.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/FrameDrawer.h"
#include "engine/scene/SceneSwitcher.h"
#include "engine/scene/Scheduler.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Node;
class Renderer;
class Scene;
class Texture;
class Window;
using NodePtr = std::shared_ptr<Node>;

struct DirectorConfig {
    bool headless = false;
    int frameWidth = 768, frameHeight = 1280;  // pixels
    std::string title;  // the window's
};

class Director {
public:
    static Director& instance();

    // Opens the window (or the offscreen surface) and the renderer. False, with a log line,
    // when the platform refuses; init after shutdown starts afresh.
    bool init(const DirectorConfig& config);
    // Exits the running scene and overlays, drops every step, task and listener, and closes
    // the window. Safe to call when not initialised.
    void shutdown();
    bool isInitialized() const { return display_.isOpen(); }
    bool isHeadless() const { return headless_; }

    // --- design resolution ---
    // The layout size and how it fits the frame: FixedWidth keeps the width and stretches
    // the design height to fill the frame (FixedHeight the other way round).
    void setDesignResolutionSize(float width, float height, FitPolicy policy);
    Size getWinSize() const { return fit_.winSize(); }
    Size getVisibleSize() const { return fit_.winSize(); }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getFrameSize() const;
    // Pixels per design unit.
    float getFrameScale() const { return fit_.scale(); }
    // Resizes the window (or the offscreen surface) and refits the design resolution.
    void setFrameSize(int width, int height);
    // Fullscreen on the desktop's own mode, the design letterboxed by its fit; F11 and
    // Alt+Enter toggle it. False, with a log line, where there is no screen to fill (headless).
    bool setFullscreen(bool on);
    bool isFullscreen() const;
    // What the bars beside a letterboxed design show: the picture `pattern` tiled at the
    // frame's scale over `color` ("" for plain `color`). Black until set; a picture that
    // cannot be read leaves the colour alone (its warning names it).
    void setLetterboxBars(const std::string& pattern, Color4 color);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    // Window pixel (y down) -> design point.
    Vec2 windowToDesign(Vec2 windowPixel) const;
    // Design point -> window pixel (y down); what a synthetic mouse event needs.
    Vec2 designToWindow(Vec2 design) const;

    // --- clock ---
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return clock_.interval(); }
    // Runs as many whole frames as fit in `seconds` (plus what earlier calls left over).
    // Only the last of them is drawn (and any that a capture waits for). Does nothing in the
    // background or after end().
    void advance(double seconds);
    // Runs one frame now.
    void stepFrame();
    // While off, frames run without drawing (a capture still draws its frame): long random
    // runs test the logic, not the picture.
    void setDrawingEnabled(bool on) { clock_.setDrawingEnabled(on); }
    // On by default: a frame that would draw exactly the last picture is neither drawn nor
    // presented. Off, every frame is drawn (benchmarks of the drawing itself).
    void setSkipUnchangedFrames(bool on) { drawer_.setSkipUnchanged(on); }
    bool isDrawingEnabled() const { return clock_.isDrawingEnabled(); }
    // Runs frames until end(): paced by real time windowed, as fast as it goes headless.
    void mainLoop();
    // One turn of the windowed loop: a frame if one is due by the wall clock. `mayBlock`
    // waits for it (or, in the background, for events); without, it returns at once.
    void loopTurn(bool mayBlock);
    void end();
    bool hasEnded() const { return clock_.hasEnded(); }
    double totalTime() const { return clock_.totalTime(); }
    unsigned frameCount() const { return clock_.frameCount(); }
    // Of those, the frames drawn and presented: a frame that shows what the last one showed
    // is not.
    unsigned framesDrawn() const { return drawer_.framesDrawn(); }
    bool isInFrame() const { return clock_.isInFrame(); }

    // --- scenes ---
    // The first scene, entered at once (outside a frame) or at the next safe point.
    void runWithScene(std::shared_ptr<Scene> scene);
    // Switches at the next safe point of a frame: the old scene exits before the new enters
    // and is released after the switch.
    void replaceScene(std::shared_ptr<Scene> scene);
    // Through black: the old scene fades out for half of `fadeSeconds`, the switch happens,
    // the new one fades in for the other half. Touches are ignored meanwhile.
    void replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds);
    Scene* getRunningScene() const { return scenes_.running(); }
    std::shared_ptr<Scene> getRunningScenePtr() const { return scenes_.runningPtr(); }
    bool isInTransition() const { return scenes_.isInTransition(); }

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
    bool isInBackground() const { return lifecycle_.isInBackground(); }

    // --- input ---
    InputDispatcher& input() { return input_; }
    // Where SDL_TEXTINPUT goes while text input is on (a focused text field); `onKey` hears
    // the game's key code of editing keys (backspace, enter) instead of the key listeners.
    void setTextInputSink(std::function<void(const std::string& utf8)> onText,
                          std::function<void(int key)> onKey);
    void clearTextInputSink();
    void startTextInput();
    void stopTextInput();
    bool isTextInputActive() const { return events_.isTextInputActive(); }
    // Handles one platform event as a frame would (tests feed events through this or
    // SDL_PushEvent).
    void handleEvent(const SDL_Event& event);

    // --- capture ---
    // Saves the next drawn frame (the whole visible area) as a PNG and then calls `done`
    // on the frame thread. The toasts above the scene are left out unless asked for.
    void captureNextFrame(const std::string& path,
                          std::function<void(bool ok, const std::string& path)> done,
                          CaptureOverlays overlays = CaptureOverlays::Hidden);

    // --- parts ---
    // The renderer; before init a stand-in that draws nothing.
    Renderer& renderer();
    Scheduler& scheduler() { return scheduler_; }
    SDL_Window* sdlWindow() const;
    Window* window() const { return display_.window(); }

private:
    Director();
    void frame(bool drawIt);
    void refit();
    void applyBars();
    void collectRoots(std::vector<Node*>& roots) const;
    void resetState();

    Display display_;
    DesignFit fit_;
    FrameClock clock_;
    Scheduler scheduler_;
    InputDispatcher input_;
    SceneSwitcher scenes_{clock_, input_};
    FrameDrawer drawer_;
    std::shared_ptr<Node> overlays_;
    Lifecycle lifecycle_;
    std::function<void()> frameGate_;
    EventTranslator events_;
    bool headless_ = false;
    std::string barPicture_;
    Color4 barColor_{0, 0, 0, 255};
    std::shared_ptr<Texture> barPattern_;
};

}  // namespace engine
