#pragma once
// The draw front: maps y-up design space to the frame's pixels with the scale and visible
// origin the Director derives from the fit policy, runs the frames (clearing, the letterbox's
// bars, presenting) and the dry pass that signs a frame, keeps the clip and the counters, and
// hands each draw to a backend. Textured quads that are only moved, scaled, mirrored or turned
// are copied, exactly on the accelerated (windowed) and the software (headless) renderer
// alike, so both modes draw the same picture; everything else goes as triangles. Where the
// software renderer draws into memory, the CPU backend takes the draws it does faster
// (CpuBackend.h); the rest go through SDL's calls (GpuBackend.h).
//
// The Renderer does not own the SDL_Renderer. Destroy the Renderer, then call
// Texture::releaseAll(sdl), then destroy the SDL_Renderer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/CostClock.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Quad.h"

// SDL's types are named only: screens that draw need no SDL header.
struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class CpuBackend;
class GpuBackend;
class Resampler;
class Texture;

class Renderer {
public:
    Renderer(SDL_Renderer* sdl, bool software);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return context_.sdl; }
    bool isSoftware() const { return context_.software; }
    // The longest side of a texture this renderer holds, pixels.
    int largestSide() const { return largestSide_; }

    // The most recently made renderer still alive (the Director's). Labels read its pixel
    // scale to measure text before their first draw; null when there is none.
    static Renderer* active();

    // frame: output size in pixels; scale: pixels per design unit; visibleOrigin: design
    // point shown at the bottom-left pixel.
    void setMapping(int frameWidth, int frameHeight, float scale, Vec2 visibleOrigin);
    // Where in the output the frame is drawn (letterboxing); the mapping's frame is this
    // rectangle. Each frame first paints the bars around it (see setBars). An empty rectangle
    // draws over the whole output.
    void setViewport(PixelRect viewport);
    // What the bars beside a letterboxed frame show: `pattern` (null: none) tiled at the
    // frame's scale over `color`. Black by default. The caller keeps the texture alive.
    void setBars(Texture* pattern, Color4 color);
    PixelRect viewport() const { return context_.viewport; }
    float pixelScale() const { return scale_; }
    int frameWidth() const { return frameW_; }
    int frameHeight() const { return frameH_; }
    Vec2 visibleOrigin() const { return origin_; }
    // Design point -> pixel point (y down) and back.
    Vec2 toPixels(Vec2 design) const;
    Vec2 toDesign(Vec2 pixel) const;
    // The design -> pixel mapping as a transform.
    Transform designToPixels() const;

    void beginFrame(Color4 clearColor);
    void endFrame();  // presents

    // A dry pass: between these, draw calls only fold what they would draw (textures and
    // their versions, places, tints, clips) into a signature, touching no pixel. Two passes
    // with the same signature draw the same picture, so the second need not be drawn.
    void beginSignature();
    uint64_t endSignature();
    bool isSigning() const { return signing_; }

    // A textured quad: `local` is the rectangle in the node's content space, `uv` the source
    // rectangle in texture pixels (origin top-left), `world` maps content space to design space.
    void drawTexture(Texture& texture, const Transform& world, const Rect& local, const Rect& uv,
                     Color4 tint, BlendMode blend = BlendMode::Normal);
    // Several quads of one texture in a single draw call (nine-slices, tiles).
    void drawQuads(Texture& texture, const Transform& world, const TexturedQuad* quads,
                   size_t count, Color4 tint, BlendMode blend = BlendMode::Normal);
    // Texture repeated over `local`, starting at texture offset `uv.origin` (texture pixels,
    // any value, wrapped modulo the texture size) and covering uv.size texture pixels; drawn
    // as tiles so it works on every backend.
    void drawTiled(Texture& texture, const Transform& world, const Rect& local, const Rect& uv,
                   Color4 tint, BlendMode blend = BlendMode::Normal);
    // Solid rectangle in content space.
    void fillRect(const Transform& world, const Rect& local, Color4 color);
    // Triangles in design space with per-vertex colours (draw nodes, particles, trails);
    // texture coordinates are normalised (0..1).
    void drawTriangles(const std::vector<SDL_Vertex>& designVertices, Texture* texture,
                       BlendMode blend = BlendMode::Normal);
    // Untextured triangles, each of one colour, with smooth edges: every run of triangles of
    // one colour is filled as one shape, so touching ones join without a seam (they should not
    // overlap: elsewhere than on the CPU they are drawn one by one). On the software renderer
    // they are filled on the CPU; elsewhere drawn as triangles, with sharp edges.
    void fillSmooth(const std::vector<SDL_Vertex>& designVertices);

    // Whether any of `local` (content space, mapped by `world`) falls inside the target and
    // the clip: what lies wholly outside need not be drawn, nor made ready to be.
    bool showsAny(const Transform& world, const Rect& local) const;

    // Clipping to a design-space rectangle (axis-aligned); nested clips intersect.
    void pushClip(const Rect& designRect);
    void popClip();

    // Counters of the frame being drawn (or, between frames, the last one), for tests and
    // benchmarks. Labels report their texture before drawing it; each counts once a frame.
    size_t drawCallsThisFrame() const { return context_.drawCalls; }
    void noteTextTexture(const Texture& texture);
    size_t textTexturesThisFrame() const { return textTextures_.size(); }

    // Where the drawing time goes: while a profile is set, every SDL call is run at once and
    // timed, and its time added under "<kind> <texture>" (kinds: copy, turned, prescaled,
    // triangles, fill, clear). Slower than drawing normally; for benchmarks and profiling.
    using CostProfile = engine::CostProfile;
    void setCostProfile(CostProfile* profile) { context_.clock.setProfile(profile); }

    // True when the backend takes the clearing blend function itself; otherwise Clear is
    // done on the CPU (the software renderer refuses custom blend modes).
    bool hasNativeClearBlend();

private:
    // A quad that a copy draws (or that lies out of sight) is done; false: draw it as triangles.
    bool copyQuad(Texture& texture, const Transform& toPixels, const TexturedQuad& quad);
    // `src` of `picture` copied to `dst` (whole pixels), on the CPU where it can be.
    void blit(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src, const SDL_FRect& dst,
              int flip);
    // An axis-aligned rectangle in pixels, rounded to whole pixels.
    void fillPixels(const Rect& box, Color4 color);
    void noteOpaqueQuads(Texture& texture, const Transform& world, const TexturedQuad* quads, size_t count);
    void paintBars(int outputWidth, int outputHeight);
    void applyClip();
    void sign(const void* data, size_t bytes);
    template <class T>
    void sign(const T& value) {
        sign(&value, sizeof value);
    }
    void signQuads(const Texture& texture, const Transform& world, const TexturedQuad* quads, size_t count,
                   Color4 tint, BlendMode blend);

    DrawContext context_;
    std::unique_ptr<GpuBackend> gpu_;
    std::unique_ptr<CpuBackend> cpu_;
    std::unique_ptr<Resampler> resampler_;
    int frameW_ = 0, frameH_ = 0;
    float scale_ = 1;
    Vec2 origin_{};
    Texture* barPattern_ = nullptr;
    Color4 barColor_{0, 0, 0, 255};
    bool signing_ = false;
    uint64_t signature_ = 0;
    std::vector<const Texture*> textTextures_;  // a screen shows tens: a linear search is enough
    int largestSide_ = 0;
    std::vector<TexturedQuad> tiles_;
    bool warnedTriangleClear_ = false;
};

}  // namespace engine
