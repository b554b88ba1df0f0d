#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/ClearStamp.h"
#include "engine/render/Resampler.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

SDL_BlendMode clearBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Clear: return clearBlend();
        case BlendMode::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(Color4 c) { return {c.r, c.g, c.b, c.a}; }

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

bool isWhole(float v) { return std::abs(v - std::round(v)) < 1e-4f; }

// An edge to the pixel grid, halves always up: a quad moved by any amount keeps its width
// (rounding halves away from zero would widen one that straddles x = 0 by a pixel).
float snap(float v) { return std::floor(v + 0.5f); }

bool axisAligned(const Transform& t) { return t.b == 0 && t.c == 0; }


// Six vertices (a, b, c), (a, c, d) of one colour whose corners make an axis-aligned
// rectangle: a drawn solid rectangle, which a fill draws for far less than two triangles.
bool solidRectangle(const SDL_Vertex* v, SDL_FRect& out) {
    for (int i = 1; i < 6; ++i)
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    auto same = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return p.position.x == q.position.x && p.position.y == q.position.y;
    };
    if (!same(v[0], v[3]) || !same(v[2], v[4])) return false;
    const SDL_FPoint a = v[0].position, b = v[1].position, c = v[2].position, d = v[5].position;
    const bool edgesAlongX = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
    const bool edgesAlongY = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
    if (!edgesAlongX && !edgesAlongY) return false;
    const float x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
    out = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    return out.w > 0 && out.h > 0;
}

Renderer*& activeRenderer() {
    static Renderer* current = nullptr;
    return current;
}

}  // namespace

Renderer* Renderer::active() { return activeRenderer(); }

Renderer::Renderer(SDL_Renderer* sdl, bool software) : sdl_(sdl), software_(software), clock_(sdl), covers_(sdl), resampler_(std::make_unique<Resampler>(sdl, software)) {
    scratch_.reserve(64 * 4);
    scratchIndices_.reserve(64 * 6);
    textTextures_.reserve(64);
    if (sdl_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        setMapping(w, h, 1.0f, {});
    }
    largestSide_ = largestTextureSide(sdl_);
    // Stand-ins without an SDL renderer never become the active one.
    if (sdl_) activeRenderer() = this;
}

Renderer::~Renderer() {
    if (activeRenderer() == this) activeRenderer() = nullptr;
}

void Renderer::setMapping(int frameWidth, int frameHeight, float scale, Vec2 visibleOrigin) {
    frameW_ = frameWidth;
    frameH_ = frameHeight;
    scale_ = scale > 0 ? scale : 1.0f;
    origin_ = visibleOrigin;
}

void Renderer::setViewport(PixelRect viewport) { viewport_ = viewport; }

void Renderer::setBars(Texture* pattern, Color4 color) {
    barPattern_ = pattern;
    barColor_ = color;
}

void Renderer::paintBars(int outputWidth, int outputHeight) {
    const PixelRect v = viewport_;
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
        SDL_SetRenderDrawColor(sdl_, barColor_.r, barColor_.g, barColor_.b, barColor_.a);
        SDL_RenderFillRect(sdl_, &bar);
        if (!pattern || tileW < 1 || tileH < 1) continue;
        SDL_RenderSetClipRect(sdl_, &bar);
        const float x0 = v.x - std::ceil((v.x - bar.x) / tileW) * tileW;
        const float y0 = v.y - std::ceil((v.y - bar.y) / tileH) * tileH;
        for (float y = y0; y < bar.y + bar.h; y += tileH)
            for (float x = x0; x < bar.x + bar.w; x += tileW) {
                const SDL_FRect tile{x, y, tileW, tileH};
                SDL_RenderCopyF(sdl_, pattern->sdl(), nullptr, &tile);
            }
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
}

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
    drawCalls_ = 0;
    covers_.startFrame();  // the dry pass just before saw this frame's covers
    resampler_->startFrame();
    textTextures_.clear();
    clipStack_.clear();
    SDL_RenderSetViewport(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    // A frame an opaque picture or fill covers whole needs no clearing first (a screen's
    // backdrop does), unless bars around a letterboxed frame must be painted.
    if (!covers_.coverWholeOutput(viewport_)) {
        SDL_SetRenderDrawColor(sdl_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(sdl_);
    }
    int outputW = 0, outputH = 0;
    if (viewport_.w > 0 && viewport_.h > 0 && !SDL_GetRenderTarget(sdl_) &&
        SDL_GetRendererOutputSize(sdl_, &outputW, &outputH) == 0 && !(viewport_ == PixelRect{0, 0, outputW, outputH}))
        paintBars(outputW, outputH);
    // SDL puts the viewport back to the whole output when the window changes size, so it is
    // set again every frame.
    if (viewport_.w > 0 && viewport_.h > 0) {
        const SDL_Rect r{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
        SDL_RenderSetViewport(sdl_, &r);
    }
}

void Renderer::endFrame() {
    covers_.endFrame();
    SDL_RenderPresent(sdl_);
    // SDL rewrites touch-screen fingers into the viewport set last, as fractions of it rather
    // than of the window; left set between frames, a letterboxed frame would move every finger
    // (and only once a frame has been drawn). Fingers stay fractions of the window.
    SDL_RenderSetViewport(sdl_, nullptr);
}

void Renderer::beginSignature() {
    signing_ = true;
    clipStack_.clear();
    covers_.startDryPass();
    signature_ = 1469598103934665603ull;  // FNV-1a
    sign(frameW_);
    sign(frameH_);
    sign(scale_);
    sign(origin_);
    sign(viewport_);
    sign(barPattern_);
    sign(barColor_);
}

uint64_t Renderer::endSignature() {
    signing_ = false;
    covers_.endDryPass();
    clipStack_.clear();
    return signature_;
}

void Renderer::sign(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) signature_ = (signature_ ^ p[i]) * 1099511628211ull;
}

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

void Renderer::noteTextTexture(const Texture& texture) {
    if (std::find(textTextures_.begin(), textTextures_.end(), &texture) == textTextures_.end())
        textTextures_.push_back(&texture);
}

bool Renderer::hasNativeClearBlend() {
    if (nativeClear_ < 0) {
        // Ask the backend with a throwaway texture: SDL refuses unsupported modes here.
        SDL_Texture* probe =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        nativeClear_ = probe && SDL_SetTextureBlendMode(probe, clearBlend()) == 0 ? 1 : 0;
        if (probe) SDL_DestroyTexture(probe);
    }
    return nativeClear_ == 1;
}

void Renderer::addQuad(const Transform& toPixels, const Rect& local, const Rect& uv, float invW,
                       float invH, SDL_Color color) {
    const float x0 = local.origin.x, x1 = local.origin.x + local.size.width;
    const float y0 = local.origin.y, y1 = local.origin.y + local.size.height;
    const float u0 = uv.origin.x * invW, u1 = (uv.origin.x + uv.size.width) * invW;
    const float v0 = uv.origin.y * invH, v1 = (uv.origin.y + uv.size.height) * invH;
    const int base = static_cast<int>(scratch_.size());
    // Content space is y-up, texture rows go down: the top edge (y1) takes the first row.
    const Vec2 corners[4] = {toPixels.apply({x0, y1}), toPixels.apply({x1, y1}),
                             toPixels.apply({x0, y0}), toPixels.apply({x1, y0})};
    const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    for (int i = 0; i < 4; ++i)
        scratch_.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, color, uvs[i]});
    for (int i : {0, 1, 2, 1, 3, 2}) scratchIndices_.push_back(base + i);
}

void Renderer::submit(Texture* texture, BlendMode blend) {
    SDL_Texture* sdlTex = texture ? texture->sdl() : nullptr;
    if (sdlTex)
        SDL_SetTextureBlendMode(sdlTex, sdlBlend(blend));
    else
        SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(blend));
    clock_.timed("triangles", texture, 0, [&] {
        SDL_RenderGeometry(sdl_, sdlTex, scratch_.data(), static_cast<int>(scratch_.size()),
                           scratchIndices_.empty() ? nullptr : scratchIndices_.data(),
                           static_cast<int>(scratchIndices_.size()));
    });
    ++drawCalls_;
}

void Renderer::drawTexture(Texture& texture, const Transform& world, const Rect& local,
                           const Rect& uv, Color4 tint, BlendMode blend) {
    TexturedQuad quad{local, uv};
    drawQuads(texture, world, &quad, 1, tint, blend);
}

void Renderer::drawQuads(Texture& texture, const Transform& world, const TexturedQuad* quads,
                         size_t count, Color4 tint, BlendMode blend) {
    covers_.countDraw();
    if (!texture.sdl() || count == 0 || tint.a == 0) return;  // a transparent quad changes nothing
    if (!clipStack_.empty() && isEmpty(clipStack_.back())) return;
    if (signing_) {
        signQuads(texture, world, quads, count, tint, blend);
        if (blend == BlendMode::Normal && tint.a == 255) noteOpaqueQuads(texture, world, quads, count);
        return;
    }
    if (blend == BlendMode::Clear && !hasNativeClearBlend()) {
        clearOnCpu(texture, world, quads, count, tint);
        return;
    }
    scratch_.clear();
    scratchIndices_.clear();
    const Transform toPixels = designToPixels() * world;
    // Texture rectangles are in design units, whatever the picture's pixel scale.
    const float invW = 1.0f / texture.size().width;
    const float invH = 1.0f / texture.size().height;
    const SDL_Color color = toSdl(tint);
    // Copies take their tint from the texture, triangles from their vertices.
    SDL_SetTextureColorMod(texture.sdl(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture.sdl(), tint.a);
    // An opaque picture blended at full opacity covers what lies under it: copying it
    // unblended gives the same pixels for less.
    const bool cover = blend == BlendMode::Normal && tint.a == 255 && texture.isOpaque();
    SDL_SetTextureBlendMode(texture.sdl(), cover ? SDL_BLENDMODE_NONE : sdlBlend(blend));
    for (size_t i = 0; i < count; ++i) {
        if (quads[i].local.size.width == 0 || quads[i].local.size.height == 0) continue;
        if (copyQuad(texture, toPixels, quads[i])) continue;
        addQuad(toPixels, quads[i].local, quads[i].uv, invW, invH, color);
    }
    SDL_SetTextureColorMod(texture.sdl(), 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.sdl(), 255);
    if (!scratch_.empty()) submit(&texture, blend);
}

Renderer::Placement Renderer::place(const Texture& texture, const Transform& toPixels, const TexturedQuad& quad) const {
    Placement p;
    const float ps = static_cast<float>(texture.pixelScale());
    const Rect uv(quad.uv.origin.x * ps, quad.uv.origin.y * ps, quad.uv.size.width * ps,
                  quad.uv.size.height * ps);
    if (!isWhole(uv.origin.x) || !isWhole(uv.origin.y) || !isWhole(uv.size.width) ||
        !isWhole(uv.size.height) || uv.size.width <= 0 || uv.size.height <= 0)
        return p;
    p.src = PixelRect{static_cast<int>(std::lround(uv.origin.x)), static_cast<int>(std::lround(uv.origin.y)),
                      static_cast<int>(std::lround(uv.size.width)), static_cast<int>(std::lround(uv.size.height))};
    if (p.src.x < 0 || p.src.y < 0 || p.src.x + p.src.w > texture.pixelsWide() ||
        p.src.y + p.src.h > texture.pixelsHigh())
        return p;
    // Where the texture's top-left, top-right and bottom-left corners land. The first texture
    // row belongs at the top edge (origin.y + height) of the content rectangle; a negative
    // extent mirrors.
    const Rect& l = quad.local;
    p.p00 = toPixels.apply({l.origin.x, l.origin.y + l.size.height});
    p.p10 = toPixels.apply({l.origin.x + l.size.width, l.origin.y + l.size.height});
    p.p01 = toPixels.apply({l.origin.x, l.origin.y});
    const Vec2 eu = p.p10 - p.p00, ev = p.p01 - p.p00;
    p.w = eu.length();
    p.h = ev.length();
    p.kind = Placement::Nothing;
    if (p.w < 1e-4f || p.h < 1e-4f) return p;  // nothing to cover
    if (outsideTarget(p.p00, p.p10, p.p01)) return p;  // nothing to see (scrolled away, clipped)
    // SDL's copy mirrors vertically, then turns clockwise (pixel rows run down) about the
    // centre. Express the quad that way: its u axis gives the angle; v must then be
    // perpendicular (otherwise the transform shears and only triangles can draw it).
    const double angle = std::atan2(static_cast<double>(eu.y), static_cast<double>(eu.x));
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double vAcross = cs * ev.x + sn * ev.y, vAlong = -sn * ev.x + cs * ev.y;
    if (std::abs(vAcross) > 1e-3 * p.h) {
        p.kind = Placement::Triangles;
        return p;
    }
    p.flipV = vAlong < 0;
    p.degrees = angle * 180.0 / 3.14159265358979323846;
    if (std::abs(std::remainder(p.degrees, 180.0)) >= 1e-3) {
        p.kind = Placement::Turned;
        return p;
    }
    // Axis-aligned: edges snap to whole pixels so neighbouring quads (nine-slices, tiles)
    // share them exactly; the software backend would otherwise truncate each size on its
    // own and leave gaps.
    const Vec2 p11 = p.p10 + ev;
    if (p.p00.x > p11.x) p.flip |= SDL_FLIP_HORIZONTAL;
    if (p.p00.y > p11.y) p.flip |= SDL_FLIP_VERTICAL;
    const float x0 = snap(std::min(p.p00.x, p11.x)), x1 = snap(std::max(p.p00.x, p11.x));
    const float y0 = snap(std::min(p.p00.y, p11.y)), y1 = snap(std::max(p.p00.y, p11.y));
    if (x1 <= x0 || y1 <= y0) return p;
    p.dst = PixelRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    p.kind = Placement::Straight;
    return p;
}

bool Renderer::copyQuad(Texture& texture, const Transform& toPixels, const TexturedQuad& quad) {
    const Placement p = place(texture, toPixels, quad);
    const SDL_Rect src{p.src.x, p.src.y, p.src.w, p.src.h};
    switch (p.kind) {
        case Placement::Triangles: return false;
        case Placement::Nothing: return true;
        case Placement::Straight: {
            if (covers_.hideWhole(p.dst)) return true;
            const SDL_FRect dst{static_cast<float>(p.dst.x), static_cast<float>(p.dst.y), static_cast<float>(p.dst.w),
                                static_cast<float>(p.dst.h)};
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
            if (!drawTurnedOnCpu(texture, src, p.p00, p.p10, p.p01)) {
                const Vec2 centre = (p.p10 + p.p01) * 0.5f;
                const SDL_FRect dst{centre.x - p.w / 2, centre.y - p.h / 2, p.w, p.h};
                clock_.timed("turned", &texture, dst.w * dst.h, [&] {
                    SDL_RenderCopyExF(sdl_, texture.sdl(), &src, &dst, p.degrees, nullptr,
                                      p.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
                });
            }
            break;
    }
    ++drawCalls_;
    return true;
}

void Renderer::blit(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src, const SDL_FRect& dst,
                    int flip) {
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    const bool straight = flip == SDL_FLIP_NONE && to.w == src.w && to.h == src.h;
    if (straight && copyOnCpu(kind, named, picture, src, to)) return;
    if (straight && copyOpaqueBandApart(kind, named, picture, src, to)) return;
    // A copy pixel for pixel that a later opaque picture partly covers is drawn only around it.
    PixelRect hidden;
    if (straight && covers_.largestOver(PixelRect{to.x, to.y, to.w, to.h}, hidden)) {
        const SDL_Rect around[4] = {
            {to.x, to.y, to.w, hidden.y - to.y},                                        // above
            {to.x, hidden.y + hidden.h, to.w, to.y + to.h - hidden.y - hidden.h},       // below
            {to.x, hidden.y, hidden.x - to.x, hidden.h},                                // left
            {hidden.x + hidden.w, hidden.y, to.x + to.w - hidden.x - hidden.w, hidden.h}  // right
        };
        for (const SDL_Rect& piece : around) {
            if (piece.w <= 0 || piece.h <= 0) continue;
            const SDL_Rect from{src.x + piece.x - to.x, src.y + piece.y - to.y, piece.w, piece.h};
            clock_.timed(kind, &named, piece.w * piece.h, [&] { SDL_RenderCopy(sdl_, picture.sdl(), &from, &piece); });
        }
        return;
    }
    clock_.timed(kind, &named, dst.w * dst.h, [&] {
        SDL_RenderCopyExF(sdl_, picture.sdl(), &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    });
}

bool Renderer::copyOpaqueBandApart(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src,
                                   const SDL_Rect& to) {
    // A picture mostly opaque (a landscape under a ragged sky line) blended at full opacity:
    // its opaque rows are copied unblended, which gives the same pixels for less.
    constexpr int kWorthIt = 32;  // rows
    const int first = std::max(picture.opaqueRows().first, src.y);
    const int last = std::min(picture.opaqueRows().second, src.y + src.h);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 alpha = 255;
    SDL_GetTextureBlendMode(picture.sdl(), &mode);
    SDL_GetTextureAlphaMod(picture.sdl(), &alpha);
    if (mode != SDL_BLENDMODE_BLEND || alpha != 255 || last - first < kWorthIt) return false;
    const auto piece = [&](int fromRow, int toRow) {
        const SDL_Rect from{src.x, fromRow, src.w, toRow - fromRow};
        const SDL_FRect at{static_cast<float>(to.x), static_cast<float>(to.y + fromRow - src.y),
                           static_cast<float>(to.w), static_cast<float>(toRow - fromRow)};
        if (toRow > fromRow) blit(kind, named, picture, from, at, SDL_FLIP_NONE);
    };
    piece(src.y, first);
    SDL_SetTextureBlendMode(picture.sdl(), SDL_BLENDMODE_NONE);
    const SDL_Rect bandFrom{src.x, first, src.w, last - first};
    const SDL_Rect bandTo{to.x, to.y + first - src.y, to.w, last - first};
    clock_.timed(kind, &named, bandTo.w * bandTo.h, "-band", [&] { SDL_RenderCopy(sdl_, picture.sdl(), &bandFrom, &bandTo); });
    SDL_SetTextureBlendMode(picture.sdl(), SDL_BLENDMODE_BLEND);
    piece(last, src.y + src.h);
    return true;
}

bool Renderer::copyOnCpu(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src,
                         const SDL_Rect& to) {
    // A translucent picture copied pixel for pixel, untinted: the software renderer reads and
    // blends every pixel; here only its visible runs are (a faint pattern is mostly empty).
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(picture.sdl(), &mode);
    SDL_GetTextureColorMod(picture.sdl(), &r, &g, &b);
    SDL_GetTextureAlphaMod(picture.sdl(), &a);
    if (mode != SDL_BLENDMODE_BLEND || (r & g & b & a) != 255 || picture.isOpaque()) return false;
    // Where the rows copied are mostly visible, the renderer itself blends as fast.
    const Texture::VisibleRuns& runs = picture.visibleRuns();
    const size_t area = static_cast<size_t>(picture.pixelsWide()) * static_cast<size_t>(src.h);
    soft::Frame frame;
    if (runs.rowStart.empty() || runs.visibleIn(src.y, src.y + src.h) * 2 > area || !cpuFrame(frame)) return false;
    const Origin at = frameOrigin();
    covers_.over(static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.x + to.w),
                 static_cast<float>(to.y + to.h), at.x, at.y, hidden_);
    const soft::Picture pixels{picture.pixels().data(), picture.pixelsWide(), picture.pixelsHigh(),
                               runs.rowStart.data(), runs.runs.data()};
    clock_.timed(kind, &named, to.w * to.h, "-cpu", [&] {
        soft::copyPicture(frame, pixels, PixelRect{src.x, src.y, src.w, src.h}, to.x + at.x, to.y + at.y, hidden_);
    });
    return true;
}

void Renderer::noteOpaqueQuads(Texture& texture, const Transform& world, const TexturedQuad* quads, size_t count) {
    const Transform toPixels = designToPixels() * world;
    for (size_t i = 0; i < count; ++i) {
        const Placement p = place(texture, toPixels, quads[i]);
        if (p.kind != Placement::Straight || p.dst.w * p.dst.h < Covers::kSmallest) continue;
        // A resampled piece's edge pixels mix in its neighbours in the picture, which may not
        // be opaque: only what lies a pixel inside covers for sure.
        const bool resampled = p.dst.w != p.src.w || p.dst.h != p.src.h;
        const int in = resampled ? 1 : 0;
        if (texture.isOpaque() || texture.opaqueWithin(p.src))
            covers_.note(PixelRect{p.dst.x + in, p.dst.y + in, p.dst.w - 2 * in, p.dst.h - 2 * in},
                         clipStack_.empty() ? nullptr : &clipStack_.back());
    }
}

bool Renderer::outsideTarget(Vec2 p00, Vec2 p10, Vec2 p01) const {
    const Vec2 p11 = p10 + p01 - p00;
    const float x0 = std::min({p00.x, p10.x, p01.x, p11.x}), x1 = std::max({p00.x, p10.x, p01.x, p11.x});
    const float y0 = std::min({p00.y, p10.y, p01.y, p11.y}), y1 = std::max({p00.y, p10.y, p01.y, p11.y});
    SDL_Rect bounds;
    if (!targetBounds(bounds)) return true;
    return x1 <= static_cast<float>(bounds.x) || y1 <= static_cast<float>(bounds.y) ||
           x0 >= static_cast<float>(bounds.x + bounds.w) || y0 >= static_cast<float>(bounds.y + bounds.h);
}

bool Renderer::showsAny(const Transform& world, const Rect& local) const {
    const Transform toPixels = designToPixels() * world;
    const Vec2 p00 = toPixels.apply({local.minX(), local.minY()});
    const Vec2 p10 = toPixels.apply({local.maxX(), local.minY()});
    const Vec2 p01 = toPixels.apply({local.minX(), local.maxY()});
    return !outsideTarget(p00, p10, p01);
}

Renderer::Origin Renderer::frameOrigin() const {
    if (viewport_.w > 0 && viewport_.h > 0) return {viewport_.x, viewport_.y};
    return {0, 0};
}

bool Renderer::cpuFrame(soft::Frame& frame) {
    if (!software_ || SDL_GetRenderTarget(sdl_)) return false;
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 && surface->format->format != SDL_PIXELFORMAT_ARGB8888))
        return false;
    SDL_RenderFlush(sdl_);  // what was asked before lies under what is drawn now
    frame.pixels = static_cast<uint32_t*>(surface->pixels);
    frame.pitch = surface->pitch / 4;
    frame.width = surface->w;
    frame.height = surface->h;
    frame.hasAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    // Within the letterboxed frame and the clip, in the surface's pixels.
    SDL_Rect area{0, 0, surface->w, surface->h};
    if (viewport_.w > 0 && viewport_.h > 0) area = SDL_Rect{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) return false;
    if (!clipStack_.empty()) {
        SDL_Rect clip = clipStack_.back();
        clip.x += area.x;
        clip.y += area.y;
        if (!SDL_IntersectRect(&area, &clip, &area)) area = SDL_Rect{0, 0, 0, 0};
    }
    frame.clip = PixelRect{area.x, area.y, area.w, area.h};
    return true;
}

bool Renderer::drawTurnedOnCpu(Texture& texture, const SDL_Rect& src, Vec2 p00, Vec2 p10, Vec2 p01) {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture.sdl(), &mode);
    if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD && mode != SDL_BLENDMODE_NONE) return false;
    soft::Frame frame;
    if (!texture.isLinearFilter() || texture.pixels().empty() || !cpuFrame(frame)) return false;
    SDL_GetTextureColorMod(texture.sdl(), &r, &g, &b);
    SDL_GetTextureAlphaMod(texture.sdl(), &a);
    const soft::Picture picture{texture.pixels().data(), texture.pixelsWide(), texture.pixelsHigh()};
    const Origin at = frameOrigin();
    const Vec2 offset(static_cast<float>(at.x), static_cast<float>(at.y));
    const Vec2 p11 = p10 + p01 - p00;
    covers_.over(std::min({p00.x, p10.x, p01.x, p11.x}), std::min({p00.y, p10.y, p01.y, p11.y}),
                 std::max({p00.x, p10.x, p01.x, p11.x}), std::max({p00.y, p10.y, p01.y, p11.y}), at.x, at.y, hidden_);
    clock_.timed("turned-cpu", &texture, 0, [&] {
        soft::drawPicture(frame, picture, PixelRect{src.x, src.y, src.w, src.h}, p00 + offset, p10 + offset,
                          p01 + offset, Color4{r, g, b, a}, mode == SDL_BLENDMODE_ADD, hidden_);
    });
    return true;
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
    const double sx = local.size.width / (u1 - u0), sy = local.size.height / (v1 - v0);
    const double top = static_cast<double>(local.origin.y) + local.size.height;

    std::vector<TexturedQuad>& cells = tiles_;
    cells.clear();
    for (double cu = std::floor(u0 / tw) * tw; cu < u1; cu += tw) {
        const double a = std::max(u0, cu), b = std::min(u1, cu + tw);
        if (b <= a) continue;
        for (double cv = std::floor(v0 / th) * th; cv < v1; cv += th) {
            const double c = std::max(v0, cv), d = std::min(v1, cv + th);
            if (d <= c) continue;
            TexturedQuad q;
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
    covers_.countDraw();
    // A transparent fill changes no pixel (a dim layer at rest is one, over the whole screen).
    if (color.a == 0 || local.size.width == 0 || local.size.height == 0) return;
    if (!clipStack_.empty() && isEmpty(clipStack_.back())) return;
    if (signing_) {
        sign(world);
        sign(local);
        sign(color);
        const Transform toPixels = designToPixels() * world;
        if (color.a == 255 && axisAligned(toPixels)) {
            const Rect box = toPixels.applyToRect(local);
            const int x0 = static_cast<int>(snap(box.minX())), y0 = static_cast<int>(snap(box.minY()));
            covers_.note(
                PixelRect{x0, y0, static_cast<int>(snap(box.maxX())) - x0, static_cast<int>(snap(box.maxY())) - y0},
                clipStack_.empty() ? nullptr : &clipStack_.back());
        }
        return;
    }
    const Transform toPixels = designToPixels() * world;
    if (axisAligned(toPixels)) {
        fillPixels(toPixels.applyToRect(local), color);
        return;
    }
    scratch_.clear();
    scratchIndices_.clear();
    addQuad(toPixels, local, Rect(), 0, 0, toSdl(color));
    submit(nullptr, BlendMode::Normal);
}

void Renderer::fillPixels(const Rect& box, Color4 color) {
    if (color.a == 0) return;
    const float x0 = snap(box.minX()), y0 = snap(box.minY());
    const SDL_FRect r{x0, y0, snap(box.maxX()) - x0, snap(box.maxY()) - y0};
    if (r.w <= 0 || r.h <= 0) return;
    ++drawCalls_;
    soft::Frame frame;
    if (color.a < 255 && cpuFrame(frame)) {
        // The software renderer blends fills a pixel at a time; the same sums run faster here.
        const Origin at = frameOrigin();
        const PixelRect rect{static_cast<int>(r.x) + at.x, static_cast<int>(r.y) + at.y, static_cast<int>(r.w),
                             static_cast<int>(r.h)};
        covers_.over(r.x, r.y, r.x + r.w, r.y + r.h, at.x, at.y, hidden_);
        clock_.timed("fill-cpu", nullptr, r.w * r.h,
              [&] { soft::fillBlended(frame, rect, color.r, color.g, color.b, color.a, hidden_); });
        return;
    }
    // Opaque colour blends to itself; an unblended fill gives the same pixels for less.
    SDL_SetRenderDrawBlendMode(sdl_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    clock_.timed(color.a == 255 ? "fill" : "fill-blended", nullptr, r.w * r.h, [&] { SDL_RenderFillRectF(sdl_, &r); });
}

void Renderer::drawTriangles(const std::vector<SDL_Vertex>& designVertices, Texture* texture,
                             BlendMode blend) {
    covers_.countDraw();
    if (designVertices.empty() || (texture && !texture->sdl())) return;
    if (!clipStack_.empty() && isEmpty(clipStack_.back())) return;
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
    scratch_.clear();
    scratchIndices_.clear();
    const Transform toPixels = designToPixels();
    for (const SDL_Vertex& v : designVertices) {
        Vec2 p = toPixels.apply({v.position.x, v.position.y});
        scratch_.push_back(SDL_Vertex{{p.x, p.y}, v.color, v.tex_coord});
    }
    // Solid rectangles among them (a drawn backdrop) are filled instead.
    if (!texture && blend == BlendMode::Normal && scratch_.size() % 6 == 0) {
        size_t filled = 0;
        SDL_FRect r;
        while (filled < scratch_.size() && solidRectangle(&scratch_[filled], r)) filled += 6;
        if (filled == scratch_.size()) {
            for (size_t i = 0; i < scratch_.size(); i += 6) {
                solidRectangle(&scratch_[i], r);
                const SDL_Color& c = scratch_[i].color;
                fillPixels(Rect(r.x, r.y, r.w, r.h), Color4{c.r, c.g, c.b, c.a});
            }
            return;
        }
    }
    submit(texture, blend);
}

void Renderer::fillSmooth(const std::vector<SDL_Vertex>& designVertices) {
    const auto oneColour = [&](size_t i) {
        return std::memcmp(&designVertices[i].color, &designVertices[i + 1].color, sizeof(SDL_Color)) == 0 &&
               std::memcmp(&designVertices[i].color, &designVertices[i + 2].color, sizeof(SDL_Color)) == 0;
    };
    bool each = !designVertices.empty() && designVertices.size() % 3 == 0;
    for (size_t i = 0; each && i < designVertices.size(); i += 3) each = oneColour(i);
    soft::Frame frame;
    if (signing_ || !each || !cpuFrame(frame)) {
        if (signing_) sign(each);  // drawn smooth or not
        drawTriangles(designVertices, nullptr);
        return;
    }
    covers_.countDraw();
    ++drawCalls_;
    const Transform toPixels = designToPixels();
    const Origin at = frameOrigin();
    const Vec2 offset(static_cast<float>(at.x), static_cast<float>(at.y));
    for (size_t first = 0; first < designVertices.size();) {
        const SDL_Color c = designVertices[first].color;
        size_t end = first;
        while (end < designVertices.size() && std::memcmp(&designVertices[end].color, &c, sizeof c) == 0) end += 3;
        corners_.clear();
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (size_t i = first; i < end; ++i) {
            const Vec2 p = toPixels.apply({designVertices[i].position.x, designVertices[i].position.y});
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
            corners_.push_back(p + offset);
        }
        first = end;
        if (c.a == 0) continue;
        covers_.over(x0, y0, x1, y1, at.x, at.y, hidden_);
        clock_.timed("smooth-cpu", nullptr, (x1 - x0) * (y1 - y0),
              [&] { soft::fillTriangles(frame, corners_, Color4{c.r, c.g, c.b, c.a}, hidden_); });
    }
}

void Renderer::pushClip(const Rect& designRect) {
    const Vec2 a = toPixels({designRect.minX(), designRect.maxY()});
    const Vec2 b = toPixels({designRect.maxX(), designRect.minY()});
    SDL_Rect r;
    r.x = static_cast<int>(std::lround(std::min(a.x, b.x)));
    r.y = static_cast<int>(std::lround(std::min(a.y, b.y)));
    r.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - r.x;
    r.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - r.y;
    if (!clipStack_.empty()) {
        SDL_Rect both;
        if (SDL_IntersectRect(&clipStack_.back(), &r, &both))
            r = both;
        else
            r = SDL_Rect{0, 0, 0, 0};
    }
    clipStack_.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (signing_) {
        if (!clipStack_.empty()) sign(clipStack_.back());
        sign(clipStack_.size());
        return;
    }
    // An empty clip cannot be given to SDL (it would mean "no clipping"); drawing is skipped
    // while it is on top instead.
    if (clipStack_.empty() || isEmpty(clipStack_.back()))
        SDL_RenderSetClipRect(sdl_, nullptr);
    else
        SDL_RenderSetClipRect(sdl_, &clipStack_.back());
}

bool Renderer::targetBounds(SDL_Rect& out) const {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(sdl_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else if (viewport_.w > 0 && viewport_.h > 0) {
        w = viewport_.w;  // the letterboxed frame
        h = viewport_.h;
    } else {
        SDL_GetRendererOutputSize(sdl_, &w, &h);
    }
    out = SDL_Rect{0, 0, w, h};
    if (!clipStack_.empty() && !SDL_IntersectRect(&out, &clipStack_.back(), &out)) return false;
    return w > 0 && h > 0;
}

// The clearing stamp without backend support: read the covered pixels back, scale every
// channel by (1 - stamp alpha) as the blend function (zero, one minus source alpha) would,
// and write them back unblended. Slow, but only eraser strokes use it.
void Renderer::clearOnCpu(Texture& texture, const Transform& world, const TexturedQuad* quads,
                          size_t count, Color4 tint) {
    SDL_Rect bounds;
    if (!targetBounds(bounds)) return;
    if (texture.alphaMask().empty()) {
        logWarning("clearing stamp %s has no readable alpha", texture.name().c_str());
        return;
    }
    const Transform toPixels = designToPixels() * world;
    for (size_t i = 0; i < count; ++i)
        clearQuadOnCpu(texture, toPixels, quads[i], tint.a / 255.0f, bounds);
}

void Renderer::clearQuadOnCpu(Texture& texture, const Transform& toPixels,
                              const TexturedQuad& quad, float alphaScale,
                              const SDL_Rect& bounds) {
    const Rect& l = quad.local;
    if (l.size.width == 0 || l.size.height == 0) return;
    Rect box = toPixels.applyToRect(l);
    SDL_Rect area{static_cast<int>(std::floor(box.minX())), static_cast<int>(std::floor(box.minY())),
                  0, 0};
    area.w = static_cast<int>(std::ceil(box.maxX())) - area.x;
    area.h = static_cast<int>(std::ceil(box.maxY())) - area.y;
    if (!SDL_IntersectRect(&area, &bounds, &area)) return;

    clock_.timed("clear", &texture, area.w * area.h, [&] { clearAreaOnCpu(texture, toPixels, quad, alphaScale, area); });
}

void Renderer::clearAreaOnCpu(Texture& texture, const Transform& toPixels, const TexturedQuad& quad,
                              float alphaScale, const SDL_Rect& area) {
    clearPixels_.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    const int pitch = area.w * 4;
    if (SDL_RenderReadPixels(sdl_, &area, SDL_PIXELFORMAT_ARGB8888, clearPixels_.data(), pitch) != 0)
        return;
    const ClearStamp stamp{texture.alphaMask(), texture.pixelsWide(), texture.pixelsHigh(),
                           static_cast<float>(texture.pixelScale()),  // texture rectangles are in design units
                           alphaScale};
    applyClearStamp(stamp, toPixels.inverse(), quad, {area.x, area.y, area.w, area.h}, clearPixels_.data());

    if (!clearUpload_ || clearUpload_->pixelsWide() < area.w || clearUpload_->pixelsHigh() < area.h) {
        const int w = std::max(area.w, clearUpload_ ? clearUpload_->pixelsWide() : 0);
        const int h = std::max(area.h, clearUpload_ ? clearUpload_->pixelsHigh() : 0);
        clearUpload_ = Texture::create(sdl_, w, h, SDL_TEXTUREACCESS_STREAMING, "clear-stamp");
        if (!clearUpload_) return;
    }
    const SDL_Rect src{0, 0, area.w, area.h};
    SDL_UpdateTexture(clearUpload_->sdl(), &src, clearPixels_.data(), pitch);
    SDL_SetTextureBlendMode(clearUpload_->sdl(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, clearUpload_->sdl(), &src, &area);
    ++drawCalls_;
}

}  // namespace engine
