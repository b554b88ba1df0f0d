#pragma once
// The running scene and its replacement. A switch waits for the safe point of a frame (after
// the logic, before drawing): the old scene exits before the new one enters. A fade goes
// through black: the old scene fades out for half the time, the switch happens, the new one
// fades in; touches are off meanwhile.
#include <cstdint>
#include <memory>

namespace engine {

class FrameClock;
class InputDispatcher;
class Scene;

class SceneSwitcher {
public:
    SceneSwitcher(const FrameClock& clock, InputDispatcher& input) : clock_(clock), input_(input) {}

    // Entered at once when nothing runs and no frame is under way, otherwise a replacement.
    void runWithScene(std::shared_ptr<Scene> scene);
    void replace(std::shared_ptr<Scene> scene);
    void replace(std::shared_ptr<Scene> scene, float fadeSeconds);
    // The safe point of a frame: a waiting switch happens, a fade moves on by one frame.
    void switchAtSafePoint();
    // Exits the running scene and forgets every waiting switch.
    void exitAll();

    Scene* running() const { return running_.get(); }
    std::shared_ptr<Scene> runningPtr() const { return running_; }
    bool isInTransition() const { return fade_.active; }
    // How black the fade covers the frame now, 0 to 255.
    uint8_t fadeAlpha() const;

private:
    struct Fade {
        bool active = false;
        bool switched = false;
        std::shared_ptr<Scene> next;
        double duration = 0;
        double elapsed = 0;
        unsigned requestedFrame = 0;
        bool requestedInFrame = false;
    };

    void enter(std::shared_ptr<Scene> scene);
    void advanceFade(double dt);

    const FrameClock& clock_;
    InputDispatcher& input_;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;  // plain replacement waiting for the safe point
    Fade fade_;
};

}  // namespace engine
