#pragma once
// Draws a frame (black, the running scene, the fade, the overlays) and saves the captures
// that wait for a drawn frame, with the overlays or without them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct SDL_Renderer;

namespace engine {

class Node;
class Renderer;
class Scene;

// Whether a capture holds the overlays (toasts): a picture the game shares leaves them out,
// a screenshot of what the player sees keeps them.
enum class CaptureOverlays { Hidden, Shown };

class FrameDrawer {
public:
    using CaptureDone = std::function<void(bool ok, const std::string& path)>;

    // `fadeAlpha` blackens the whole visible area of `winSize` design units over the scene.
    // A frame that would draw exactly what the last one drew is not drawn again (false): the
    // picture on screen is already right, and a still screen then costs next to nothing.
    // Waiting captures are saved from this frame, those without overlays before they are drawn.
    bool draw(Renderer& renderer, std::shared_ptr<Scene> running, uint8_t fadeAlpha, Size winSize,
              Node& overlays);
    // The next frame is drawn whatever it shows (the window was uncovered or resized).
    void invalidate() { haveLast_ = false; }
    // Off: every frame is drawn (benchmarks of the drawing itself).
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // Frames drawn (and so presented) since the display opened.
    unsigned framesDrawn() const { return drawn_; }
    void resetCount() { drawn_ = 0; }

    void addCapture(const std::string& path, CaptureDone done, CaptureOverlays overlays);
    bool hasPendingCaptures() const { return !captures_.empty(); }
    // Reads what `output` drew and saves it for each waiting capture (when nothing is drawn).
    void runCaptures(SDL_Renderer* output);
    // Tells every waiting capture it failed.
    void failCaptures();

private:
    struct Capture {
        std::string path;
        CaptureDone done;
        CaptureOverlays overlays;
    };
    bool waitsWithoutOverlays() const;
    void saveCaptures(SDL_Renderer* output, CaptureOverlays which);
    void visitScene(Renderer& renderer, const std::shared_ptr<Scene>& running, uint8_t fadeAlpha, Size winSize);
    void visitOverlays(Renderer& renderer, Node& overlays);
    std::vector<Capture> captures_;
    uint64_t last_ = 0;
    bool haveLast_ = false;
    bool skipUnchanged_ = true;
    unsigned drawn_ = 0;
};

}  // namespace engine
