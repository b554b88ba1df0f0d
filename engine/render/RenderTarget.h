#pragma once
// An off-screen RGBA picture that nodes are drawn into: the scribble pad's sheet, pictures
// composed once and shown many times. One texel is one design unit, so what is drawn and
// what is saved do not depend on the window's size.
//
// The node's content size is the picture's size and its anchor starts at the centre; the
// picture is shown by a child sprite (getSprite()). Points given to stamp() are in the
// picture's own space: (0, 0) is its bottom-left corner, y up.
//
// Drawing happens at once, on the frame thread, whether or not a frame is being drawn (a
// touch handler may stamp). BlendMode::Clear stamps clear what lies under the stamp's
// opaque pixels, on the accelerated and on the software renderer alike.
#include <memory>
#include <string>

#include "engine/platform/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;
class RenderTarget;
using RenderTargetPtr = std::shared_ptr<RenderTarget>;

class RenderTarget : public Node {
public:
    // A transparent picture of width × height texels on the Director's renderer. Null, with a
    // warning, for a size below one texel or when there is no renderer to draw with.
    static RenderTargetPtr create(int width, int height);
    // The same on a given renderer (tests of the renderer itself).
    static RenderTargetPtr create(int width, int height, Renderer& renderer);
    // The longest side a target can have on the Director's renderer.
    static int largestSide();

    // Texels per design unit while drawing (1 by default): a picture of a design at 3 is
    // three times as sharp, its labels laid out anew at that size.
    void setDesignScale(float texelsPerUnit) { designScale_ = texelsPerUnit > 0 ? texelsPerUnit : 1; }
    float designScale() const { return designScale_; }

    // Fills the whole picture with the colour, replacing what was there (components 0..1).
    void clear(float r, float g, float b, float a);
    void clear(Color4 color);

    // Nothing is drawn once the renderer has gone (the picture then stays as it was).
    // Draws `node` (and its children) into the picture with its own position, scale, tint
    // and blend; stamp(node, at) moves it to `at` first. The node need not be in a scene.
    void stamp(Node& node);
    void stamp(Node& node, Vec2 at);

    // For several stamps in a row: drawing between begin() and end() goes into the picture.
    // Pairs may nest; each visit() of a node in between draws into it.
    void begin();
    void end();

    // The sprite showing the picture (a child of this node).
    Sprite* getSprite() const { return sprite_.get(); }
    const TexturePtr& texture() const { return texture_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }

    // The picture as it stands, row by row from the top.
    Pixels readPixels();
    // Saves the picture as a PNG with its alpha. A relative path is taken inside the
    // writable folder. False, with a warning naming the file, on failure.
    bool saveToFile(const std::string& path);

    std::string describe() const override;

private:
    RenderTarget(int width, int height, Renderer& renderer, TexturePtr texture);
    bool usable() const;

    Renderer& renderer_;
    int width_, height_;
    TexturePtr texture_;
    SpritePtr sprite_;
    int depth_ = 0;
    float designScale_ = 1;
    // The renderer's target and mapping while drawing into the picture.
    SDL_Texture* savedTarget_ = nullptr;
    int savedW_ = 0, savedH_ = 0;
    float savedScale_ = 1;
    Vec2 savedOrigin_{};
};

// The name games written for this kind of engine expect.
using RenderTexture = RenderTarget;

}  // namespace engine
