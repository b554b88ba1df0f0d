#include "engine/scene/FrameDrawer.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

bool FrameDrawer::draw(Renderer& renderer, std::shared_ptr<Scene> running, uint8_t fadeAlpha, Size winSize,
                       Node& overlays) {
    // A capture without overlays takes the frame before they are drawn: a notice on screen is
    // no part of the picture. The covers the dry pass notes are then the scene's alone.
    const bool underOverlays = waitsWithoutOverlays();
    // The dry pass costs a walk of the tree; drawing costs every pixel again.
    renderer.beginSignature();
    visitScene(renderer, running, fadeAlpha, winSize);
    if (!underOverlays) visitOverlays(renderer, overlays);
    const uint64_t signature = renderer.endSignature();
    if (skipUnchanged_ && haveLast_ && signature == last_ && captures_.empty()) return false;
    renderer.beginFrame(Color4{0, 0, 0, 255});
    visitScene(renderer, running, fadeAlpha, winSize);
    saveCaptures(renderer.sdl(), CaptureOverlays::Hidden);
    visitOverlays(renderer, overlays);
    saveCaptures(renderer.sdl(), CaptureOverlays::Shown);
    last_ = signature;
    haveLast_ = !underOverlays;  // that signature left the overlays out
    ++drawn_;
    return true;
}

void FrameDrawer::visitScene(Renderer& renderer, const std::shared_ptr<Scene>& running, uint8_t fadeAlpha,
                             Size winSize) {
    const Transform identity;
    const DrawState state;
    if (running) running->visit(renderer, identity, state);
    if (fadeAlpha > 0) renderer.fillRect(identity, Rect{Vec2{0, 0}, winSize}, Color4{0, 0, 0, fadeAlpha});
}

void FrameDrawer::visitOverlays(Renderer& renderer, Node& overlays) {
    overlays.visit(renderer, Transform{}, DrawState{});
}

void FrameDrawer::addCapture(const std::string& path, CaptureDone done, CaptureOverlays overlays) {
    captures_.push_back({path, std::move(done), overlays});
}

bool FrameDrawer::waitsWithoutOverlays() const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [](const Capture& c) { return c.overlays == CaptureOverlays::Hidden; });
}

void FrameDrawer::runCaptures(SDL_Renderer* output) {
    saveCaptures(output, CaptureOverlays::Hidden);
    saveCaptures(output, CaptureOverlays::Shown);
}

// A capture asked for from a completion waits for the next frame.
void FrameDrawer::saveCaptures(SDL_Renderer* output, CaptureOverlays which) {
    const auto taken = std::stable_partition(captures_.begin(), captures_.end(),
                                             [which](const Capture& c) { return c.overlays != which; });
    if (taken == captures_.end()) return;
    std::vector<Capture> pending(std::make_move_iterator(taken), std::make_move_iterator(captures_.end()));
    captures_.erase(taken, captures_.end());
    Pixels pixels = ScreenCapture::read(output);
    for (auto& c : pending) {
        const bool ok = ScreenCapture::savePng(pixels, c.path);
        if (ok) log("capture: saved %s", c.path.c_str());
        if (c.done) c.done(ok, c.path);
    }
}

void FrameDrawer::failCaptures() {
    for (auto& c : captures_)
        if (c.done) c.done(false, c.path);
    captures_.clear();
}

}  // namespace engine
