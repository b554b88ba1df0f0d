#pragma once
// Drives the engine headless the way a player would: boots with a fresh data folder (or a
// given one, to play the same device twice), moves the virtual clock, and sends taps, drags,
// keys and typed text through SDL's event queue, so they take the same path as real input.
// Scene tests and the scenario runner both use it.
//
// Points are design units from the top-left corner of the visible area.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/runtime/Runtime.h"

namespace engine {
class SettingsStore;
class Node;
class Label;
}

namespace engine::testing {

// Builds the first scene once the engine is up (the game's launch, or a sample).
using BootFunction = std::function<void()>;

class Harness {
public:
    // `options.headless` is forced on when `windowed` is false. An empty dataDir makes a fresh
    // temporary folder that is removed again when the harness goes.
    Harness(RuntimeOptions options, BootFunction boot);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Boots on first use; stored keys set before that are what the game reads at start-up.
    bool boot();
    bool isBooted() const { return booted_; }
    const std::string& dataDir() const { return dataDir_; }

    // Advances the clock in whole frames (real time when windowed).
    void wait(double seconds);
    void frame();  // one frame

    void tap(Vec2 point);
    void drag(Vec2 from, Vec2 to, double seconds);
    // The mouse: one pointer, pressed, moved and released.
    void touchDown(Vec2 point);
    void touchMove(Vec2 point);
    void touchUp(Vec2 point);
    // A finger of a touch screen (1 to kFingers), held over as many frames as the caller
    // waits; several fingers may be down at once. False for a finger out of range, or a
    // move or release of a finger that is not down.
    static constexpr int kFingers = 10;
    bool fingerDown(int finger, Vec2 point);
    bool fingerMove(int finger, Vec2 point);
    bool fingerUp(int finger, Vec2 point);
    // A key pressed and released (key), or held from keyDown to keyUp; while held, every
    // frame sees a repeat of it, as a held key on a keyboard gives. Names: keyNames().
    bool key(const std::string& name);
    bool keyDown(const std::string& name);
    bool keyUp(const std::string& name);
    static const std::vector<std::string>& keyNames();
    // The mouse wheel turned `steps` notches (up and right positive, fractions as a touchpad
    // gives) with the pointer at `point`.
    void wheel(Vec2 point, Vec2 steps);
    void type(const std::string& utf8);
    // Screenshot of the visible area as PNG; true once written.
    bool shot(const std::string& path);
    bool resize(int width, int height);
    void background();
    void foreground();

    // The first visible node (front to back) whose name or picture file is `nameOrPicture`.
    Node* findNode(const std::string& nameOrPicture) const;
    // Every visible node findNode can find, front to back: its name and its sprite's picture
    // file (one may be empty) and its centre on screen.
    struct NodeEntry {
        std::string name, picture;
        Vec2 centre;
    };
    std::vector<NodeEntry> visibleNodes() const;
    // The first visible label whose text, or one of its lines, equals `text` (the overlays,
    // toasts and message panels, included).
    Label* findLabel(const std::string& text) const;
    // What to tap for a label: its button when it sits on one, else the label.
    Node* tapTargetFor(Label* label) const;
    bool hasText(const std::string& text) const;
    std::vector<std::string> visibleTexts() const;
    // The running screen's class: the name of the scene's first named child.
    std::string sceneClass() const;
    bool hasEnded() const;
    // Why the run can no longer be trusted (background work that never finished), or "".
    const std::string& failure() const { return failure_; }
    // The settings store of this device, opened on the data folder even before boot.
    SettingsStore& store();

    // Centre of a node on screen, in the harness's top-left design coordinates.
    Vec2 screenCentreOf(const Node& node) const;
    // Top-left design point -> design world point, and -> window pixels.
    Vec2 toWorld(Vec2 point) const;
    Vec2 toPixels(Vec2 point) const;

    // How long a headless frame waits, in real time, for work handed to the task pool
    // before the run fails; generous, since a slow machine is no fault.
    void setBackgroundTimeout(int milliseconds) { backgroundTimeoutMs_ = milliseconds; }
    // Off while a test holds a worker on purpose, to see the game go on meanwhile.
    void setWaitForBackgroundWork(bool on) { waitForBackground_ = on; }

private:
    void pushMouse(uint32_t type, Vec2 point);
    void pushFinger(uint32_t type, int finger, Vec2 point);
    void pushKey(uint32_t type, int sdlKey, bool repeat, uint16_t mod = 0);
    // Before every headless frame: background work has returned, held keys repeat.
    void beforeFrame();
    void walkVisible(const std::function<bool(Node&)>& visit) const;

    RuntimeOptions options_;
    BootFunction boot_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool booted_ = false;
    bool pressed_ = false;
    std::vector<int> fingersDown_;
    std::vector<int> keysHeld_;  // SDL key codes
    std::string failure_;
    int backgroundTimeoutMs_ = 60000;
    bool waitForBackground_ = true;
};

}  // namespace engine::testing
