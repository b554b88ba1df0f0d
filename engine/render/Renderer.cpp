/*
 * Turns draws in design units (y up) into SDL calls in frame pixels (y down). Quads are placed
 * first, then go out as straight copies, turned copies or triangles, shared between the GPU and
 * CPU backends, which see the clips, viewport and covers through context_. The same draw calls
 * serve two passes. Between beginSignature() and endSignature() they only hash their inputs and
 * note the areas that opaque draws will cover. The real frame, from beginFrame() to endFrame(),
 * then uses those notes to leave out the clear and hidden copies, so the dry pass has to come
 * first.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/GpuBackend.h"
#include "engine/render/QuadPlacement.h"
#include "engine/render/Resampler.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

SDL_Color toSdl(Color4 c) { return {c.r, c.g, c.b, c.a}; }

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// The test is exact. A quarter turn has b and c set and fails it, although its edges still lie
// along the axes; such a shape is drawn as triangles.
bool axisAligned(const Transform& t) { return t.b == 0 && t.c == 0; }

// Makes the source the same size as the destination when they differ by at most one pixel a side;
// a larger difference is a real scaling and stays. In a picture 512 wide, a source 100 wide at x =
// 412 shown 101 wide becomes 101 wide and moves back to x = 411, so it stays inside. A destination
// larger than the picture is refused, since the shift would then make x negative.
void matchHeldSize(const Texture& texture, const PixelRect& dst, SDL_Rect& src) {
    if (std::abs(dst.w - src.w) > 1 || std::abs(dst.h - src.h) > 1) return;
    if (dst.w > texture.pixelsWide() || dst.h > texture.pixelsHigh()) return;
    src.w = dst.w;
    src.h = dst.h;
    src.x = std::min(src.x, texture.pixelsWide() - src.w);
    src.y = std::min(src.y, texture.pixelsHigh() - src.h);
}

// Six vertices (a, b, c), (a, c, d) of one colour whose corners make an axis-aligned
// rectangle: a drawn solid rectangle, which a fill draws for far less than two triangles.
bool solidRectangle(const SDL_Vertex* v, SDL_FRect& out) {
    for (int i = 1; i < 6; ++i)
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    auto same = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return p.position.x == q.position.x && p.position.y == q.position.y;
    };
    // The second triangle must repeat corners a and c in this order, since d is taken from v[5]
    // alone.
    if (!same(v[0], v[3]) || !same(v[2], v[4])) return false;
    const SDL_FPoint a = v[0].position, b = v[1].position, c = v[2].position, d = v[5].position;
    // The outline may start along x or along y, depending on the winding and first corner.
    // Coordinates are compared exactly, so a slightly turned rectangle is refused and stays
    // triangles.
    const bool edgesAlongX = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
    const bool edgesAlongY = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
    if (!edgesAlongX && !edgesAlongY) return false;
    const float x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
    out = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    return out.w > 0 && out.h > 0;
}

// Returned by reference so that the constructor and destructor can assign it. The renderer built
// last with an SDL renderer holds the place, and the destructor clears it only if it is still its
// own, so an older renderer going away does not unseat a newer one.
Renderer*& activeRenderer() {
    static Renderer* current = nullptr;
    return current;
}

}  // namespace

Renderer* Renderer::active() { return activeRenderer(); }

Renderer::Renderer(SDL_Renderer* sdl, bool software)
    : context_(sdl, software),
      gpu_(std::make_unique<GpuBackend>(context_)),
      cpu_(std::make_unique<CpuBackend>(context_)),
      resampler_(std::make_unique<Resampler>(sdl, software)) {
    textTextures_.reserve(64);
    if (sdl) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        // One pixel per design unit until a caller sets the real mapping.
        setMapping(w, h, 1.0f, {});
    }
    largestSide_ = largestTextureSide(sdl);
    // Stand-ins without an SDL renderer never become the active one.
    if (sdl) activeRenderer() = this;
}

Renderer::~Renderer() {
    if (activeRenderer() == this) activeRenderer() = nullptr;
}

// A scale that is not positive becomes 1, because toDesign() divides by it.
void Renderer::setMapping(int frameWidth, int frameHeight, float scale, Vec2 visibleOrigin) {
    frameW_ = frameWidth;
    frameH_ = frameHeight;
    scale_ = scale > 0 ? scale : 1.0f;
    origin_ = visibleOrigin;
}

void Renderer::setViewport(PixelRect viewport) { context_.viewport = viewport; }

void Renderer::setBars(Texture* pattern, Color4 color) {
    barPattern_ = pattern;
    barColor_ = color;
}

// Works in output pixels, so it has to run while SDL's viewport is the whole output. The side bars
// take the full height and the other two only the frame's width, so no corner is painted twice.
// For an output of 1000 x 600 and a viewport of 800 x 600 at x = 100, the left bar is 0 to 100,
// the right one 900 to 1000, and the other two have no height and are skipped.
void Renderer::paintBars(int outputWidth, int outputHeight) {
    const PixelRect v = context_.viewport;
    // Left, right, above and below the frame.
    const SDL_Rect bars[] = {{0, 0, v.x, outputHeight},
                             {v.x + v.w, 0, outputWidth - v.x - v.w, outputHeight},
                             {v.x, 0, v.w, v.y},
                             {v.x, v.y + v.h, v.w, outputHeight - v.y - v.h}};
    Texture* pattern = barPattern_ && barPattern_->sdl() ? barPattern_ : nullptr;
    // Tiles as large as the frame draws the picture, lined up with the frame's corner.
    const float tileW = pattern ? pattern->size().width * scale_ : 0;
    const float tileH = pattern ? pattern->size().height * scale_ : 0;
    for (const SDL_Rect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        SDL_SetRenderDrawColor(context_.sdl, barColor_.r, barColor_.g, barColor_.b, barColor_.a);
        SDL_RenderFillRect(context_.sdl, &bar);
        // A tile size of zero would divide by zero below, and tiles under a pixel would take a
        // great many copies; the plain colour stays in both cases.
        if (!pattern || tileW < 1 || tileH < 1) continue;
        SDL_RenderSetClipRect(context_.sdl, &bar);
        // Steps whole tiles from the frame's corner to a start at or before the bar's edge; the
        // clip cuts off what hangs over. With the frame at x = 100 and tiles 64 wide, the left bar
        // starts at 100 - 2 * 64 = -28, so a tile edge meets the frame exactly. For the right bar
        // the quotient is negative and the start moves right instead.
        const float x0 = v.x - std::ceil((v.x - bar.x) / tileW) * tileW;
        const float y0 = v.y - std::ceil((v.y - bar.y) / tileH) * tileH;
        for (float y = y0; y < bar.y + bar.h; y += tileH)
            for (float x = x0; x < bar.x + bar.w; x += tileW) {
                const SDL_FRect tile{x, y, tileW, tileH};
                SDL_RenderCopyF(context_.sdl, pattern->sdl(), nullptr, &tile);
            }
        SDL_RenderSetClipRect(context_.sdl, nullptr);
    }
}

// With scale 2, a frame 600 high and the origin at (0, 0), design point (10, 20) lands at pixel
// (20, 560). toDesign() is the exact reverse, and designToPixels() holds the same mapping as a
// matrix; the three must change together.
Vec2 Renderer::toPixels(Vec2 design) const {
    return {(design.x - origin_.x) * scale_,
            static_cast<float>(frameH_) - (design.y - origin_.y) * scale_};
}

Vec2 Renderer::toDesign(Vec2 pixel) const {
    return {pixel.x / scale_ + origin_.x,
            (static_cast<float>(frameH_) - pixel.y) / scale_ + origin_.y};
}

Transform Renderer::designToPixels() const {
    return {scale_, 0, 0, -scale_, -scale_ * origin_.x,
            static_cast<float>(frameH_) + scale_ * origin_.y};
}

void Renderer::beginFrame(Color4 clearColor) {
    context_.drawCalls = 0;
    context_.covers.startFrame();  // the dry pass just before saw this frame's covers
    resampler_->startFrame();
    textTextures_.clear();
    context_.clips.clear();
    SDL_RenderSetViewport(context_.sdl, nullptr);
    SDL_RenderSetClipRect(context_.sdl, nullptr);
    // A frame an opaque picture or fill covers whole needs no clearing first (a screen's
    // backdrop does), unless bars around a letterboxed frame must be painted.
    if (!context_.covers.coverWholeOutput(context_.viewport)) {
        SDL_SetRenderDrawColor(context_.sdl, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(context_.sdl);
    }
    const PixelRect& viewport = context_.viewport;
    // Bars are painted only when drawing to the window itself and the viewport is smaller than or
    // shifted from the output. This happens before the viewport is set below, since bar
    // coordinates count from the output's corner.
    int outputW = 0, outputH = 0;
    if (viewport.w > 0 && viewport.h > 0 && !SDL_GetRenderTarget(context_.sdl) &&
        SDL_GetRendererOutputSize(context_.sdl, &outputW, &outputH) == 0 &&
        !(viewport == PixelRect{0, 0, outputW, outputH}))
        paintBars(outputW, outputH);
    // SDL puts the viewport back to the whole output when the window changes size, so it is
    // set again every frame.
    if (viewport.w > 0 && viewport.h > 0) {
        const SDL_Rect r{viewport.x, viewport.y, viewport.w, viewport.h};
        SDL_RenderSetViewport(context_.sdl, &r);
    }
}

void Renderer::endFrame() {
    context_.covers.endFrame();
    SDL_RenderPresent(context_.sdl);
    // SDL rewrites touch-screen fingers into the viewport set last, as fractions of it rather
    // than of the window; left set between frames, a letterboxed frame would move every finger
    // (and only once a frame has been drawn). Fingers stay fractions of the window.
    SDL_RenderSetViewport(context_.sdl, nullptr);
}

// The mapping, viewport and bars are hashed before any draw, because the same draws under another
// mapping give other pixels. Until endSignature() the draw methods hash instead of drawing.
void Renderer::beginSignature() {
    signing_ = true;
    context_.clips.clear();
    context_.covers.startDryPass();
    signature_ = 1469598103934665603ull;  // FNV-1a
    sign(frameW_);
    sign(frameH_);
    sign(scale_);
    sign(origin_);
    sign(context_.viewport);
    sign(barPattern_);
    sign(barColor_);
}

// Clips left over from the dry pass are dropped so that they cannot narrow what is drawn next.
uint64_t Renderer::endSignature() {
    signing_ = false;
    context_.covers.endDryPass();
    context_.clips.clear();
    return signature_;
}

// Each byte is mixed in before the multiplication, so the order counts: the same draws made in
// another order give another signature.
void Renderer::sign(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) signature_ = (signature_ ^ p[i]) * 1099511628211ull;
}

// The picture's pixels are not read. New contents in the same texture show up in the signature
// only through version(), so whoever changes the pixels must see that the version changes too.
void Renderer::signQuads(const Texture& texture, const Transform& world, const TexturedQuad* quads, size_t count,
                         Color4 tint, BlendMode blend) {
    sign(&texture);
    sign(texture.version());
    sign(texture.isLinearFilter());
    sign(world);
    sign(tint);
    sign(blend);
    sign(quads, count * sizeof(TexturedQuad));
}

// Keeps each texture once, by raw pointer; the list is emptied at the start of every frame.
void Renderer::noteTextTexture(const Texture& texture) {
    if (std::find(textTextures_.begin(), textTextures_.end(), &texture) == textTextures_.end())
        textTextures_.push_back(&texture);
}

bool Renderer::hasNativeClearBlend() { return gpu_->hasNativeClearBlend(); }

void Renderer::drawTexture(Texture& texture, const Transform& world, const Rect& local,
                           const Rect& uv, Color4 tint, BlendMode blend) {
    TexturedQuad quad{local, uv};
    drawQuads(texture, world, &quad, 1, tint, blend);
}

void Renderer::drawQuads(Texture& texture, const Transform& world, const TexturedQuad* quads,
                         size_t count, Color4 tint, BlendMode blend) {
    // Counted ahead of the early returns, so a draw that is skipped below still counts, in the dry
    // pass as in the real one.
    context_.covers.countDraw();
    if (!texture.sdl() || count == 0 || tint.a == 0) return;  // a transparent quad changes nothing
    if (!context_.clips.empty() && isEmpty(context_.clips.back())) return;
    if (signing_) {
        signQuads(texture, world, quads, count, tint, blend);
        // Only a normal blend at full alpha can hide what lies under it: an additive draw lets it
        // shine through, and a translucent tint mixes with it.
        if (blend == BlendMode::Normal && tint.a == 255) noteOpaqueQuads(texture, world, quads, count);
        return;
    }
    if (blend == BlendMode::Clear && !hasNativeClearBlend()) {
        gpu_->clearWithStamp(texture, designToPixels() * world, quads, count, tint);
        return;
    }
    // The vertex buffer is shared by all draws; vertices left from an earlier one would be drawn
    // again with this texture.
    gpu_->clearGeometry();
    const Transform toPixels = designToPixels() * world;
    // Texture rectangles are in design units, whatever the picture's pixel scale.
    const float invW = 1.0f / texture.size().width;
    // Scales texture coordinates to 0..1 for the triangle path: 64 units into a picture 256 units
    // high gives 0.25.
    const float invH = 1.0f / texture.size().height;
    const SDL_Color color = toSdl(tint);
    // Copies get their tint through the texture, triangles through their vertex colour. The
    // texture may be drawn again with another tint, so untintCopies() must follow the loop.
    gpu_->tintCopies(texture, tint, blend);
    for (size_t i = 0; i < count; ++i) {
        if (quads[i].local.size.width == 0 || quads[i].local.size.height == 0) continue;
        // Quads that cannot be copied are gathered and go out in a single call after the loop.
        if (copyQuad(texture, toPixels, quads[i])) continue;
        gpu_->addQuad(toPixels, quads[i].local, quads[i].uv, invW, invH, color);
    }
    gpu_->untintCopies(texture);
    if (!gpu_->geometry().empty()) gpu_->drawGeometry(&texture, blend);
}

// Returns true when the quad is dealt with, which includes having nothing to show, and false when
// the caller must draw it as triangles. Quads that are empty, out of sight or hidden return before
// the draw call is counted.
bool Renderer::copyQuad(Texture& texture, const Transform& toPixels, const TexturedQuad& quad) {
    const Placement p = place(texture, toPixels, quad, context_);
    SDL_Rect src{p.src.x, p.src.y, p.src.w, p.src.h};
    switch (p.kind) {
        case Placement::Triangles: return false;
        case Placement::Nothing: return true;
        case Placement::Straight: {
            // The dry pass noted which areas opaque draws will cover; a quad lying wholly under
            // one need not be copied.
            if (context_.covers.hideWhole(p.dst)) return true;
            // A picture fitted to the frame and shown at the frame's scale may round a pixel
            // wider or taller than the place it fills: a pixel's shift copies it unscaled.
            if (texture.isFitted()) matchHeldSize(texture, p.dst, src);
            const SDL_FRect dst{static_cast<float>(p.dst.x), static_cast<float>(p.dst.y), static_cast<float>(p.dst.w),
                                static_cast<float>(p.dst.h)};
            // When the resampler has a picture for this size, it is copied from its own source
            // rectangle. Otherwise the original goes out, and SDL scales it if the sizes differ.
            // The original is passed along as `named` in both cases.
            const Resampler::Copy resampled = resampler_->find(texture, src, dst, scale_);
            if (resampled.picture) {
                const SDL_Rect from{resampled.from.x, resampled.from.y, resampled.from.w, resampled.from.h};
                blit(resampled.kind, texture, *resampled.picture, from, dst, p.flip);
            } else {
                blit("copy", texture, texture, src, dst, p.flip);
            }
            break;
        }
        case Placement::Turned:
            // The CPU backend is asked first; when it declines, the GPU backend makes the turned
            // copy.
            if (!cpu_->drawTurned(texture, src, p.p00, p.p10, p.p01)) gpu_->copyTurned(texture, p);
            break;
    }
    ++context_.drawCalls;
    return true;
}

// Tries the special copies first and ends with the general one. `straight` means neither mirrored
// nor scaled, which all the shortcuts need because they match source and destination rows one to
// one. The casts to int lose nothing, since straight placements are already on whole pixels.
void Renderer::blit(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src, const SDL_FRect& dst,
                    int flip) {
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    const bool straight = flip == SDL_FLIP_NONE && to.w == src.w && to.h == src.h;
    if (straight && cpu_->copyVisibleRuns(kind, named, picture, src, to)) return;
    if (straight && gpu_->opaquePiece(picture, src)) {
        gpu_->copyBand(kind, named, picture, src, to);
        return;
    }
    int first = 0, last = 0;
    // Rows first up to but not including last are the opaque ones. For a source of rows 0 to 100
    // with an opaque band from 20 to 80, three copies go out: 0 to 20, 20 to 80 and 80 to 100.
    // Each is moved down by its distance from src.y, so the pieces meet without a gap.
    if (straight && gpu_->opaqueBand(picture, src, first, last)) {
        // The translucent rows above and below the band are copies of their own.
        const auto rows = [&](int fromRow, int toRow) {
            const SDL_Rect from{src.x, fromRow, src.w, toRow - fromRow};
            const SDL_FRect at{static_cast<float>(to.x), static_cast<float>(to.y + fromRow - src.y),
                               static_cast<float>(to.w), static_cast<float>(toRow - fromRow)};
            // A band that touches the top or bottom of the source leaves an empty strip there,
            // which is skipped.
            if (toRow > fromRow) blit(kind, named, picture, from, at, SDL_FLIP_NONE);
        };
        rows(src.y, first);
        gpu_->copyBand(kind, named, picture, SDL_Rect{src.x, first, src.w, last - first},
                       SDL_Rect{to.x, to.y + first - src.y, to.w, last - first});
        rows(last, src.y + src.h);
        return;
    }
    gpu_->copy(kind, named, picture, src, dst, flip, straight);
}

void Renderer::noteOpaqueQuads(Texture& texture, const Transform& world, const TexturedQuad* quads, size_t count) {
    const Transform toPixels = designToPixels() * world;
    for (size_t i = 0; i < count; ++i) {
        // Uses the same placement as copyQuad(), so the noted area matches where the copy will
        // land. Turned and sheared quads do not fill a pixel rectangle and are never noted.
        const Placement p = place(texture, toPixels, quads[i], context_);
        if (p.kind != Placement::Straight || p.dst.w * p.dst.h < Covers::kSmallest) continue;
        // A resampled piece's edge pixels mix in its neighbours in the picture, which may not
        // be opaque: only what lies a pixel inside covers for sure.
        const bool resampled = p.dst.w != p.src.w || p.dst.h != p.src.h;
        // A resampled quad landing at (10, 10) with a size of 200 x 100 is noted as (11, 11) with
        // 198 x 98; an unscaled one is noted in full.
        const int in = resampled ? 1 : 0;
        if (texture.isOpaque() || texture.opaqueWithin(p.src))
            context_.covers.note(PixelRect{p.dst.x + in, p.dst.y + in, p.dst.w - 2 * in, p.dst.h - 2 * in},
                                 context_.clip());
    }
}

// Three corners are enough, since a transformed rectangle is a parallelogram and the fourth
// follows from them.
bool Renderer::showsAny(const Transform& world, const Rect& local) const {
    const Transform toPixels = designToPixels() * world;
    const Vec2 p00 = toPixels.apply({local.minX(), local.minY()});
    const Vec2 p10 = toPixels.apply({local.maxX(), local.minY()});
    const Vec2 p01 = toPixels.apply({local.minX(), local.maxY()});
    return !context_.outsideTarget(p00, p10, p01);
}

void Renderer::drawTiled(Texture& texture, const Transform& world, const Rect& local,
                         const Rect& uv, Color4 tint, BlendMode blend) {
    if (!texture.sdl() || uv.size.width <= 0 || uv.size.height <= 0) return;
    if (local.size.width == 0 || local.size.height == 0) return;
    // A scrolling pattern moves by fractions of a texel each frame; snapped to whole texels
    // its tiles stay exact copies, many times cheaper than textured triangles and the same
    // picture to the eye.
    Rect window = uv;
    if (isWhole(uv.size.width) && isWhole(uv.size.height)) {
        window.origin.x = std::round(uv.origin.x);
        window.origin.y = std::round(uv.origin.y);
    }
    // Split the covered texture window at every multiple of the texture size; each cell maps
    // to an in-range source rectangle, so no backend needs repeat addressing.
    const double tw = texture.size().width, th = texture.size().height;
    const double u0 = window.origin.x, u1 = u0 + window.size.width;
    const double v0 = window.origin.y, v1 = v0 + window.size.height;
    // Local units per texture unit. The checks at the top keep both divisors above zero; a
    // negative local size gives a negative factor, which mirrors each cell and their order.
    const double sx = local.size.width / (u1 - u0), sy = local.size.height / (v1 - v0);
    const double top = static_cast<double>(local.origin.y) + local.size.height;

    // A member, so the memory is reused from one call to the next; it must be emptied first.
    std::vector<TexturedQuad>& cells = tiles_;
    cells.clear();
    // Starts at the tile edge at or before u0; floor also handles a window that begins below zero.
    // With tiles 64 wide, a window from -10 to 70 gives cells -10 to 0, 0 to 64 and 64 to 70, read
    // from the picture at 54 to 64, 0 to 64 and 0 to 6.
    for (double cu = std::floor(u0 / tw) * tw; cu < u1; cu += tw) {
        const double a = std::max(u0, cu), b = std::min(u1, cu + tw);
        if (b <= a) continue;
        for (double cv = std::floor(v0 / th) * th; cv < v1; cv += th) {
            const double c = std::max(v0, cv), d = std::min(v1, cv + th);
            if (d <= c) continue;
            TexturedQuad q;
            // Texture rows run down while local y runs up, so the cell's lower edge is found by
            // measuring d down from the top.
            q.local = Rect(static_cast<float>(local.origin.x + (a - u0) * sx),
                           static_cast<float>(top - (d - v0) * sy),
                           static_cast<float>((b - a) * sx), static_cast<float>((d - c) * sy));
            q.uv = Rect(static_cast<float>(a - cu), static_cast<float>(c - cv),
                        static_cast<float>(b - a), static_cast<float>(d - c));
            cells.push_back(q);
        }
    }
    drawQuads(texture, world, cells.data(), cells.size(), tint, blend);
}

void Renderer::fillRect(const Transform& world, const Rect& local, Color4 color) {
    context_.covers.countDraw();
    // A transparent fill changes no pixel (a dim layer at rest is one, over the whole screen).
    if (color.a == 0 || local.size.width == 0 || local.size.height == 0) return;
    if (!context_.clips.empty() && isEmpty(context_.clips.back())) return;
    if (signing_) {
        sign(world);
        sign(local);
        sign(color);
        const Transform toPixels = designToPixels() * world;
        // Only an opaque, axis-aligned fill is noted as a cover. Its edges are snapped the same
        // way as in fillPixels(), so the noted area is just what will be filled; change one and
        // the other must follow.
        if (color.a == 255 && axisAligned(toPixels)) {
            const Rect box = toPixels.applyToRect(local);
            const int x0 = static_cast<int>(snap(box.minX())), y0 = static_cast<int>(snap(box.minY()));
            context_.covers.note(
                PixelRect{x0, y0, static_cast<int>(snap(box.maxX())) - x0, static_cast<int>(snap(box.maxY())) - y0},
                context_.clip());
        }
        return;
    }
    const Transform toPixels = designToPixels() * world;
    if (axisAligned(toPixels)) {
        fillPixels(toPixels.applyToRect(local), color);
        return;
    }
    // A turned or sheared rectangle goes out as untextured triangles, so its texture coordinates
    // are left at zero.
    gpu_->clearGeometry();
    gpu_->addQuad(toPixels, local, Rect(), 0, 0, toSdl(color));
    gpu_->drawGeometry(nullptr, BlendMode::Normal);
}

void Renderer::fillPixels(const Rect& box, Color4 color) {
    if (color.a == 0) return;
    // The edges are snapped, not the size, so two boxes that meet at 20.6 both use 21 and leave no
    // gap or overlap. A box from 10.4 to 20.6 fills 10 to 21. One from 10.6 to 11.2 has both edges
    // at 11 and draws nothing.
    const float x0 = snap(box.minX()), y0 = snap(box.minY());
    const SDL_FRect r{x0, y0, snap(box.maxX()) - x0, snap(box.maxY()) - y0};
    if (r.w <= 0 || r.h <= 0) return;
    ++context_.drawCalls;
    // Translucent fills are offered to the CPU backend first; opaque ones, and those it declines,
    // go to the GPU backend.
    if (color.a < 255 && cpu_->fillBlended(r, color)) return;
    gpu_->fill(r, color);
}

// Takes vertices already placed in design space; there is no world transform, only the mapping to
// pixels.
void Renderer::drawTriangles(const std::vector<SDL_Vertex>& designVertices, Texture* texture,
                             BlendMode blend) {
    context_.covers.countDraw();
    if (designVertices.empty() || (texture && !texture->sdl())) return;
    if (!context_.clips.empty() && isEmpty(context_.clips.back())) return;
    // Comes before the signing step, so a refused clear adds nothing to the signature, and the
    // warning is given once per renderer.
    if (blend == BlendMode::Clear && !hasNativeClearBlend()) {
        if (!warnedTriangleClear_)
            logWarning("clearing triangles is not supported by this renderer; use a sprite stamp");
        warnedTriangleClear_ = true;
        return;
    }
    if (signing_) {
        sign(texture);
        sign(texture ? texture->version() : 0ul);
        sign(blend);
        sign(designVertices.data(), designVertices.size() * sizeof(SDL_Vertex));
        return;
    }
    gpu_->clearGeometry();
    // A reference into the GPU backend's buffer: what is pushed here is what drawGeometry() sends.
    std::vector<SDL_Vertex>& pixels = gpu_->geometry();
    const Transform toPixels = designToPixels();
    for (const SDL_Vertex& v : designVertices) {
        Vec2 p = toPixels.apply({v.position.x, v.position.y});
        pixels.push_back(SDL_Vertex{{p.x, p.y}, v.color, v.tex_coord});
    }
    // Solid rectangles among them (a drawn backdrop) are filled instead.
    if (!texture && blend == BlendMode::Normal && pixels.size() % 6 == 0) {
        // The whole batch is tested before anything is filled. If 12 vertices hold one rectangle
        // and one slanted shape, the count stops at 6 and all 12 go out as triangles, so no part
        // is drawn twice.
        size_t filled = 0;
        SDL_FRect r;
        while (filled < pixels.size() && solidRectangle(&pixels[filled], r)) filled += 6;
        if (filled == pixels.size()) {
            for (size_t i = 0; i < pixels.size(); i += 6) {
                solidRectangle(&pixels[i], r);
                const SDL_Color& c = pixels[i].color;
                fillPixels(Rect(r.x, r.y, r.w, r.h), Color4{c.r, c.g, c.b, c.a});
            }
            return;
        }
    }
    gpu_->drawGeometry(texture, blend);
}

// Smooth filling needs whole triangles of a single colour each, though different triangles may
// differ. Batches that fail this, or that the CPU backend declines, are drawn by drawTriangles()
// without a texture.
void Renderer::fillSmooth(const std::vector<SDL_Vertex>& designVertices) {
    const auto oneColour = [&](size_t i) {
        return std::memcmp(&designVertices[i].color, &designVertices[i + 1].color, sizeof(SDL_Color)) == 0 &&
               std::memcmp(&designVertices[i].color, &designVertices[i + 2].color, sizeof(SDL_Color)) == 0;
    };
    bool each = !designVertices.empty() && designVertices.size() % 3 == 0;
    for (size_t i = 0; each && i < designVertices.size(); i += 3) each = oneColour(i);
    if (!signing_ && each && cpu_->fillShapes(designVertices, designToPixels())) return;
    if (signing_) sign(each);  // drawn smooth or not
    drawTriangles(designVertices, nullptr);
}

// The upper design edge becomes the smaller pixel y, hence maxY in the first corner. Edges are
// rounded rather than the size: 10.4 to 20.6 becomes 10 to 21, a width of 11. Each clip is cut to
// the one under it, so a nested clip can never show more than its parent.
void Renderer::pushClip(const Rect& designRect) {
    const Vec2 a = toPixels({designRect.minX(), designRect.maxY()});
    const Vec2 b = toPixels({designRect.maxX(), designRect.minY()});
    SDL_Rect r;
    r.x = static_cast<int>(std::lround(std::min(a.x, b.x)));
    r.y = static_cast<int>(std::lround(std::min(a.y, b.y)));
    r.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - r.x;
    r.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - r.y;
    if (!context_.clips.empty()) {
        SDL_Rect both;
        if (SDL_IntersectRect(&context_.clips.back(), &r, &both))
            r = both;
        else
            r = SDL_Rect{0, 0, 0, 0};
    }
    // Pushed even when nothing is left of it, so that each popClip() removes the clip of its own
    // pushClip().
    context_.clips.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    if (!context_.clips.empty()) context_.clips.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    // The dry pass leaves SDL's clip alone. It hashes the top clip and the depth, so that going
    // back to no clip at all also leaves a mark in the signature.
    if (signing_) {
        if (!context_.clips.empty()) sign(context_.clips.back());
        sign(context_.clips.size());
        return;
    }
    // An empty clip cannot be given to SDL (it would mean "no clipping"); drawing is skipped
    // while it is on top instead.
    if (context_.clips.empty() || isEmpty(context_.clips.back()))
        SDL_RenderSetClipRect(context_.sdl, nullptr);
    else
        SDL_RenderSetClipRect(context_.sdl, &context_.clips.back());
}

}  // namespace engine
