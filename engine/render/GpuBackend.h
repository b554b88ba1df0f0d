#pragma once
// Draws through the SDL renderer's own calls: the graphics card's in a window, SDL's own
// rasteriser headless. Textured and coloured triangles, copies (straight, turned, around a
// later cover, or with a mostly opaque picture's opaque band unblended), solid fills, and a
// clearing stamp where the renderer lacks that blend (read back, cleared, written back).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {

class Texture;
struct DrawContext;
struct Placement;

class GpuBackend {
public:
    explicit GpuBackend(DrawContext& context);
    ~GpuBackend();
    GpuBackend(const GpuBackend&) = delete;
    GpuBackend& operator=(const GpuBackend&) = delete;

    // True when the renderer takes the clearing blend function itself.
    bool hasNativeClearBlend();

    // Triangles are gathered in pixels, then drawn in one call.
    void clearGeometry();
    // A quad's two triangles; `uv` scaled by invW, invH to 0..1.
    void addQuad(const Transform& toPixels, const Rect& local, const Rect& uv, float invW, float invH,
                 SDL_Color color);
    std::vector<SDL_Vertex>& geometry() { return vertices_; }
    void drawGeometry(Texture* texture, BlendMode blend);

    // The tint and blending of the copies of `texture` drawn next, and back to plain after.
    void tintCopies(Texture& texture, Color4 tint, BlendMode blend);
    void untintCopies(Texture& texture);

    // A copy of `src` of `picture` to `dst` (whole pixels), timed under `kind` and `named`;
    // `straight` (unflipped, pixel for pixel) copies are drawn only around a later cover
    // over most of them.
    void copy(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src, const SDL_FRect& dst,
              int flip, bool straight);
    // A picture mostly opaque blended at full opacity (a landscape under a ragged sky line):
    // the rows [first, last) of `src` are opaque and enough of them to copy unblended.
    bool opaqueBand(Texture& picture, const SDL_Rect& src, int& first, int& last);
    // A piece of a picture opaque throughout (a nine-slice's centre) blended at full opacity.
    bool opaquePiece(Texture& picture, const SDL_Rect& src);
    void copyBand(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& from,
                       const SDL_Rect& to);
    void copyTurned(Texture& texture, const Placement& placement);

    // A solid rectangle, in pixels.
    void fill(const SDL_FRect& rect, Color4 color);

    // The clearing stamp without the renderer's blend for it.
    void clearWithStamp(Texture& texture, const Transform& toPixels, const TexturedQuad* quads, size_t count,
                        Color4 tint);

private:
    void clearQuad(Texture& texture, const Transform& toPixels, const TexturedQuad& quad, float alphaScale,
                   const SDL_Rect& bounds);
    void clearArea(Texture& texture, const Transform& toPixels, const TexturedQuad& quad, float alphaScale,
                   const SDL_Rect& area);

    DrawContext& context_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // Clearing: pixels read back and a streaming texture that writes them back.
    std::vector<uint32_t> clearPixels_;
    std::shared_ptr<Texture> clearUpload_;
    int nativeClear_ = -1;  // unknown until first asked
};

}  // namespace engine
