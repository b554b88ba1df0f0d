#include "engine/scene/FrameDrawer.h"

#include "engine/base/Log.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

bool FrameDrawer::draw(Renderer& renderer, std::shared_ptr<Scene> running, uint8_t fadeAlpha, Size winSize,
                       Node& overlays) {
    // A capture takes the frame before the overlays are drawn: a notice on screen is no part
    // of the picture. The covers the dry pass notes are then the scene's alone.
    const bool capturing = !captures_.empty();
    // The dry pass costs a walk of the tree; drawing costs every pixel again.
    renderer.beginSignature();
    visitScene(renderer, running, fadeAlpha, winSize);
    if (!capturing) visitOverlays(renderer, overlays);
    const uint64_t signature = renderer.endSignature();
    if (skipUnchanged_ && haveLast_ && signature == last_ && !capturing) return false;
    renderer.beginFrame(Color4{0, 0, 0, 255});
    visitScene(renderer, running, fadeAlpha, winSize);
    if (capturing) runCaptures(renderer.sdl());
    visitOverlays(renderer, overlays);
    last_ = signature;
    haveLast_ = !capturing;  // that signature left the overlays out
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

void FrameDrawer::addCapture(const std::string& path, CaptureDone done) {
    captures_.push_back({path, std::move(done)});
}

void FrameDrawer::runCaptures(SDL_Renderer* output) {
    if (captures_.empty()) return;
    std::vector<Capture> pending;
    pending.swap(captures_);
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
