/*
 * Walks the scene, the fade and the overlays once to get a signature of the frame, and a second
 * time to draw it when the signature is new. Captures wait in a list until runCaptures reads the
 * output, and a waiting capture forces the drawing.
 */
#include "engine/scene/FrameDrawer.h"

#include "engine/base/Log.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

bool FrameDrawer::draw(Renderer& renderer, std::shared_ptr<Scene> running, uint8_t fadeAlpha, Size winSize,
                       Node& overlays) {
    // The dry pass costs a walk of the tree; drawing costs every pixel again.
    renderer.beginSignature();
    visitAll(renderer, running, fadeAlpha, winSize, overlays);
    const uint64_t signature = renderer.endSignature();
    if (skipUnchanged_ && haveLast_ && signature == last_ && captures_.empty()) return false;
    renderer.beginFrame(Color4{0, 0, 0, 255});
    visitAll(renderer, running, fadeAlpha, winSize, overlays);
    last_ = signature;
    haveLast_ = true;
    ++drawn_;
    return true;
}

void FrameDrawer::visitAll(Renderer& renderer, const std::shared_ptr<Scene>& running, uint8_t fadeAlpha,
                           Size winSize, Node& overlays) {
    const Transform identity;
    const DrawState state;
    if (running) running->visit(renderer, identity, state);
    // Comes after the scene and before the overlays, so a fade darkens the scene but leaves the
    // overlays bright.
    if (fadeAlpha > 0) renderer.fillRect(identity, Rect{Vec2{0, 0}, winSize}, Color4{0, 0, 0, fadeAlpha});
    overlays.visit(renderer, identity, state);
}

void FrameDrawer::addCapture(const std::string& path, CaptureDone done) {
    captures_.push_back({path, std::move(done)});
}

void FrameDrawer::runCaptures(SDL_Renderer* output) {
    if (captures_.empty()) return;
    std::vector<Capture> pending;
    // Emptied before any callback runs, so a callback that asks for another capture queues it for
    // later instead of growing the list being walked.
    pending.swap(captures_);
    // One read serves every waiting capture.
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
