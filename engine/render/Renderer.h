#pragma once
// Draws design-space geometry through SDL_Renderer. Design space is y-up; the renderer maps
// it to the frame's pixels with the scale and visible origin the Director derives from the
// fit policy. The same calls work on the accelerated (windowed) and the software (headless)
// renderer so both modes draw the same picture: textured quads that are only moved, scaled,
// mirrored or turned go through SDL's copy (exact on both backends), everything else through
// SDL_RenderGeometry.
//
// The Renderer does not own the SDL_Renderer. Destroy the Renderer, then call
// Texture::releaseAll(sdl), then destroy the SDL_Renderer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/CostClock.h"
#include "engine/render/Covers.h"
#include "engine/render/Quad.h"

// SDL's types are named only: screens that draw need no SDL header.
struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Resampler;
class Texture;
namespace soft {
struct Frame;
}

class Renderer {
public:
    Renderer(SDL_Renderer* sdl, bool software);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    bool isSoftware() const { return software_; }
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
    PixelRect viewport() const { return viewport_; }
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
    size_t drawCallsThisFrame() const { return drawCalls_; }
    void noteTextTexture(const Texture& texture);
    size_t textTexturesThisFrame() const { return textTextures_.size(); }

    // Where the drawing time goes: while a profile is set, every SDL call is run at once and
    // timed, and its time added under "<kind> <texture>" (kinds: copy, turned, prescaled,
    // triangles, fill, clear). Slower than drawing normally; for benchmarks and profiling.
    using CostProfile = engine::CostProfile;
    void setCostProfile(CostProfile* profile) { clock_.setProfile(profile); }

    // True when the backend takes the clearing blend function itself; otherwise Clear is
    // done on the CPU (the software renderer refuses custom blend modes).
    bool hasNativeClearBlend();

private:
    // Axis-aligned quads with whole-pixel sources go through SDL's copy, which both backends
    // sample exactly (the software renderer's textured triangles are off by up to a texel).
    bool copyQuad(Texture& texture, const Transform& toPixels, const TexturedQuad& quad);
    // Where a quad lands: nowhere to see, a straight copy (dst, flip), a turned one (corners,
    // degrees) or something only triangles draw.
    struct Placement {
        enum Kind { Triangles, Nothing, Straight, Turned } kind = Triangles;
        PixelRect src;
        Vec2 p00, p10, p01;
        PixelRect dst;  // whole pixels
        int flip = 0;
        double degrees = 0;
        bool flipV = false;
        float w = 0, h = 0;
    };
    Placement place(const Texture& texture, const Transform& toPixels, const TexturedQuad& quad) const;
    void blit(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src, const SDL_FRect& dst,
              int flip);
    bool copyOpaqueBandApart(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src,
                             const SDL_Rect& to);
    bool copyOnCpu(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src, const SDL_Rect& to);
    void noteOpaqueQuads(Texture& texture, const Transform& world, const TexturedQuad* quads, size_t count);
    // An axis-aligned rectangle in pixels, rounded to whole pixels.
    void fillPixels(const Rect& box, Color4 color);
    // True when a quad with these corners (pixels) lies wholly outside the target and clip.
    bool outsideTarget(Vec2 p00, Vec2 p10, Vec2 p01) const;
    // Where the frame's top-left pixel lies in the output: the letterbox's corner.
    struct Origin {
        int x = 0, y = 0;
    };
    Origin frameOrigin() const;
    // The frame in memory when the software renderer draws into one, for the CPU paths.
    bool cpuFrame(soft::Frame& frame);
    bool drawTurnedOnCpu(Texture& texture, const SDL_Rect& src, Vec2 p00, Vec2 p10, Vec2 p01);
    bool fillSmoothOnCpu(const std::vector<SDL_Vertex>& designVertices);
    void addQuad(const Transform& toPixels, const Rect& local, const Rect& uv, float invW,
                 float invH, SDL_Color color);
    void submit(Texture* texture, BlendMode blend);
    void clearOnCpu(Texture& texture, const Transform& world, const TexturedQuad* quads,
                    size_t count, Color4 tint);
    void clearQuadOnCpu(Texture& texture, const Transform& toPixels, const TexturedQuad& quad,
                        float alphaScale, const SDL_Rect& bounds);
    void clearAreaOnCpu(Texture& texture, const Transform& toPixels, const TexturedQuad& quad,
                        float alphaScale, const SDL_Rect& area);
    bool targetBounds(SDL_Rect& out) const;
    void applyClip();
    void sign(const void* data, size_t bytes);
    template <class T>
    void sign(const T& value) {
        sign(&value, sizeof value);
    }
    void signQuads(const Texture& texture, const Transform& world, const TexturedQuad* quads, size_t count,
                   Color4 tint, BlendMode blend);

    SDL_Renderer* sdl_;
    bool software_;
    CostClock clock_;
    Covers covers_;
    std::unique_ptr<Resampler> resampler_;
    int frameW_ = 0, frameH_ = 0;
    float scale_ = 1;
    Vec2 origin_{};
    PixelRect viewport_{};
    Texture* barPattern_ = nullptr;
    Color4 barColor_{0, 0, 0, 255};
    void paintBars(int outputWidth, int outputHeight);
    size_t drawCalls_ = 0;
    bool signing_ = false;
    uint64_t signature_ = 0;
    std::vector<const Texture*> textTextures_;  // a screen shows tens: a linear search is enough
    std::vector<SDL_Rect> clipStack_;
    int largestSide_ = 0;
    std::vector<SDL_Vertex> scratch_;
    std::vector<int> scratchIndices_;
    std::vector<TexturedQuad> tiles_;
    std::vector<Vec2> corners_;
    // CPU clearing: pixels read back and a streaming texture that writes them back.
    std::vector<uint32_t> clearPixels_;
    std::shared_ptr<Texture> clearUpload_;
    std::vector<PixelRect> hidden_;
    int nativeClear_ = -1;  // unknown until first asked
    bool warnedTriangleClear_ = false;
};

}  // namespace engine
