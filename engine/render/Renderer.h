#pragma once
// Draws design-space geometry through SDL_Renderer. Design space is y-up; the renderer maps
// it to the frame's pixels with the scale and visible origin the Director derives from the
// fit policy. The same calls work on the accelerated (windowed) and the software (headless)
// renderer so both modes draw the same picture.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Texture;

enum class BlendMode {
    Normal,    // source over
    Additive,  // glow: source added
    Clear,     // (zero, one minus source alpha): what lies under the stamp is cleared
};

class Renderer {
public:
    Renderer(SDL_Renderer* sdl, bool software);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    bool isSoftware() const { return software_; }

    // frame: output size in pixels; scale: pixels per design unit; visibleOrigin: design
    // point shown at the bottom-left pixel.
    void setMapping(int frameWidth, int frameHeight, float scale, Vec2 visibleOrigin);
    float pixelScale() const { return scale_; }
    int frameWidth() const { return frameW_; }
    int frameHeight() const { return frameH_; }
    // Design point -> pixel point (y down) and back.
    Vec2 toPixels(Vec2 design) const;
    Vec2 toDesign(Vec2 pixel) const;

    void beginFrame(Color4 clearColor);
    void endFrame();  // presents

    // A textured quad: `local` is the rectangle in the node's content space, `uv` the source
    // rectangle in texture pixels (origin top-left), `world` maps content space to design space.
    void drawTexture(Texture& texture, const Transform& world, const Rect& local, const Rect& uv,
                     Color4 tint, BlendMode blend = BlendMode::Normal);
    // Texture repeated over `local`, starting at texture offset `uv.origin` (texture pixels) and
    // covering uv.size texture pixels; drawn as tiles so it works on every backend.
    void drawTiled(Texture& texture, const Transform& world, const Rect& local, const Rect& uv,
                   Color4 tint);
    // Solid rectangle in content space.
    void fillRect(const Transform& world, const Rect& local, Color4 color);
    // Triangles in design space with per-vertex colours (draw nodes, particles, trails).
    void drawTriangles(const std::vector<SDL_Vertex>& designVertices, Texture* texture,
                       BlendMode blend = BlendMode::Normal);

    // Clipping to a design-space rectangle (axis-aligned); nested clips intersect.
    void pushClip(const Rect& designRect);
    void popClip();

    // Counters for tests and benchmarks.
    size_t drawCallsThisFrame() const { return drawCalls_; }

private:
    SDL_Renderer* sdl_;
    bool software_;
    int frameW_ = 0, frameH_ = 0;
    float scale_ = 1;
    Vec2 origin_{};
    size_t drawCalls_ = 0;
    std::vector<SDL_Rect> clipStack_;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace engine
