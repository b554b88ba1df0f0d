#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/ClearStamp.h"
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

bool axisAligned(const Transform& t) { return t.b == 0 && t.c == 0; }


Renderer*& activeRenderer() {
    static Renderer* current = nullptr;
    return current;
}

}  // namespace

Renderer* Renderer::active() { return activeRenderer(); }

template <class Draw>
void Renderer::timed(const char* kind, const Texture* texture, double pixels, Draw&& draw) {
    if (!profile_) {
        draw();
        return;
    }
    SDL_RenderFlush(sdl_);
    const Uint64 start = SDL_GetPerformanceCounter();
    draw();
    SDL_RenderFlush(sdl_);
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    DrawCost& cost = (*profile_)[std::string(kind) + " " + (texture ? texture->name() : std::string("-"))];
    cost.ms += ms;
    cost.calls += 1;
    cost.pixels += pixels;
}

Renderer::Renderer(SDL_Renderer* sdl, bool software) : sdl_(sdl), software_(software) {
    scratch_.reserve(64 * 4);
    scratchIndices_.reserve(64 * 6);
    textTextures_.reserve(64);
    if (sdl_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        setMapping(w, h, 1.0f, {});
    }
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
    textTextures_.clear();
    clipStack_.clear();
    SDL_RenderSetViewport(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(sdl_);
    // SDL puts the viewport back to the whole output when the window changes size, so it is
    // set again every frame.
    if (viewport_.w > 0 && viewport_.h > 0) {
        const SDL_Rect r{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
        SDL_RenderSetViewport(sdl_, &r);
    }
}

void Renderer::endFrame() { SDL_RenderPresent(sdl_); }

void Renderer::beginSignature() {
    signing_ = true;
    clipStack_.clear();
    signature_ = 1469598103934665603ull;  // FNV-1a
    sign(frameW_);
    sign(frameH_);
    sign(scale_);
    sign(origin_);
    sign(viewport_);
}

uint64_t Renderer::endSignature() {
    signing_ = false;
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
    timed("triangles", texture, 0, [&] {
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
    if (!texture.sdl() || count == 0 || tint.a == 0) return;  // a transparent quad changes nothing
    if (!clipStack_.empty() && isEmpty(clipStack_.back())) return;
    if (signing_) {
        signQuads(texture, world, quads, count, tint, blend);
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
    SDL_SetTextureBlendMode(texture.sdl(), sdlBlend(blend));
    for (size_t i = 0; i < count; ++i) {
        if (quads[i].local.size.width == 0 || quads[i].local.size.height == 0) continue;
        if (copyQuad(texture, toPixels, quads[i])) continue;
        addQuad(toPixels, quads[i].local, quads[i].uv, invW, invH, color);
    }
    SDL_SetTextureColorMod(texture.sdl(), 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.sdl(), 255);
    if (!scratch_.empty()) submit(&texture, blend);
}

bool Renderer::copyQuad(Texture& texture, const Transform& toPixels, const TexturedQuad& quad) {
    const float ps = static_cast<float>(texture.pixelScale());
    const Rect uv(quad.uv.origin.x * ps, quad.uv.origin.y * ps, quad.uv.size.width * ps,
                  quad.uv.size.height * ps);
    if (!isWhole(uv.origin.x) || !isWhole(uv.origin.y) || !isWhole(uv.size.width) ||
        !isWhole(uv.size.height) || uv.size.width <= 0 || uv.size.height <= 0)
        return false;
    const SDL_Rect src{static_cast<int>(std::lround(uv.origin.x)), static_cast<int>(std::lround(uv.origin.y)),
                       static_cast<int>(std::lround(uv.size.width)), static_cast<int>(std::lround(uv.size.height))};
    if (src.x < 0 || src.y < 0 || src.x + src.w > texture.pixelsWide() || src.y + src.h > texture.pixelsHigh())
        return false;
    // Where the texture's top-left, top-right and bottom-left corners land. The first texture
    // row belongs at the top edge (origin.y + height) of the content rectangle; a negative
    // extent mirrors.
    const Rect& l = quad.local;
    const Vec2 p00 = toPixels.apply({l.origin.x, l.origin.y + l.size.height});
    const Vec2 p10 = toPixels.apply({l.origin.x + l.size.width, l.origin.y + l.size.height});
    const Vec2 p01 = toPixels.apply({l.origin.x, l.origin.y});
    const Vec2 eu = p10 - p00, ev = p01 - p00;
    const float w = eu.length(), h = ev.length();
    if (w < 1e-4f || h < 1e-4f) return true;  // nothing to cover
    // SDL's copy mirrors vertically, then turns clockwise (pixel rows run down) about the
    // centre. Express the quad that way: its u axis gives the angle; v must then be
    // perpendicular (otherwise the transform shears and only triangles can draw it).
    const double angle = std::atan2(static_cast<double>(eu.y), static_cast<double>(eu.x));
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double vAcross = cs * ev.x + sn * ev.y, vAlong = -sn * ev.x + cs * ev.y;
    if (std::abs(vAcross) > 1e-3 * h) return false;
    const bool flipV = vAlong < 0;
    const double degrees = angle * 180.0 / 3.14159265358979323846;

    if (std::abs(std::remainder(degrees, 180.0)) < 1e-3) {
        // Axis-aligned: edges snap to whole pixels so neighbouring quads (nine-slices, tiles)
        // share them exactly; the software backend would otherwise truncate each size on its
        // own and leave gaps.
        const Vec2 p11 = p10 + ev;
        int flip = SDL_FLIP_NONE;
        if (p00.x > p11.x) flip |= SDL_FLIP_HORIZONTAL;
        if (p00.y > p11.y) flip |= SDL_FLIP_VERTICAL;
        const float x0 = std::round(std::min(p00.x, p11.x)), x1 = std::round(std::max(p00.x, p11.x));
        const float y0 = std::round(std::min(p00.y, p11.y)), y1 = std::round(std::max(p00.y, p11.y));
        if (x1 <= x0 || y1 <= y0) return true;
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (!copyPrescaled(texture, src, dst, flip))
            timed("copy", &texture, dst.w * dst.h, [&] {
                SDL_RenderCopyExF(sdl_, texture.sdl(), &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            });
    } else {
        const Vec2 centre = (p10 + p01) * 0.5f;
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        timed("turned", &texture, dst.w * dst.h, [&] {
            SDL_RenderCopyExF(sdl_, texture.sdl(), &src, &dst, degrees, nullptr,
                              flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        });
    }
    ++drawCalls_;
    return true;
}

bool Renderer::copyPrescaled(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, int flip) {
    // Scaling a copy costs the software renderer a resampling pass every frame; pictures shown
    // at the frame's own scale (nearly all of them) are resampled once instead. A copy at any
    // other scale (a button growing in) takes the ordinary path.
    // A sharper set's picture is drawn at the frame's scale over its own pixel scale.
    const float k = scale_ / static_cast<float>(texture.pixelScale());
    if (!software_ || std::abs(k - 1) < 1e-3f) return false;
    const float fx = dst.w / static_cast<float>(src.w), fy = dst.h / static_cast<float>(src.h);
    if (std::abs(fx - k) > 0.02f * k || std::abs(fy - k) > 0.02f * k) return false;
    const float x0 = std::round(static_cast<float>(src.x) * k), y0 = std::round(static_cast<float>(src.y) * k);
    const SDL_Rect scaledSrc{static_cast<int>(x0), static_cast<int>(y0),
                             static_cast<int>(std::round(static_cast<float>(src.x + src.w) * k) - x0),
                             static_cast<int>(std::round(static_cast<float>(src.y + src.h) * k) - y0)};
    // Only where the resampled source covers the target pixel for pixel.
    if (scaledSrc.w != static_cast<int>(dst.w) || scaledSrc.h != static_cast<int>(dst.h)) return false;
    Texture* scaled = texture.scaledCopy(k);
    if (!scaled || scaledSrc.x + scaledSrc.w > scaled->pixelsWide() || scaledSrc.y + scaledSrc.h > scaled->pixelsHigh())
        return false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture.sdl(), &r, &g, &b);
    SDL_GetTextureAlphaMod(texture.sdl(), &a);
    SDL_GetTextureBlendMode(texture.sdl(), &mode);
    SDL_SetTextureColorMod(scaled->sdl(), r, g, b);
    SDL_SetTextureAlphaMod(scaled->sdl(), a);
    SDL_SetTextureBlendMode(scaled->sdl(), mode);
    timed("prescaled", &texture, dst.w * dst.h, [&] {
        SDL_RenderCopyExF(sdl_, scaled->sdl(), &scaledSrc, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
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
    // A transparent fill changes no pixel (a dim layer at rest is one, over the whole screen).
    if (color.a == 0 || local.size.width == 0 || local.size.height == 0) return;
    if (!clipStack_.empty() && isEmpty(clipStack_.back())) return;
    if (signing_) {
        sign(world);
        sign(local);
        sign(color);
        return;
    }
    const Transform toPixels = designToPixels() * world;
    if (axisAligned(toPixels)) {
        const Rect box = toPixels.applyToRect(local);
        const float x0 = std::round(box.minX()), y0 = std::round(box.minY());
        const SDL_FRect r{x0, y0, std::round(box.maxX()) - x0, std::round(box.maxY()) - y0};
        if (r.w <= 0 || r.h <= 0) return;
        // Opaque colour blends to itself; an unblended fill gives the same pixels for less.
        SDL_SetRenderDrawBlendMode(sdl_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
        timed(color.a == 255 ? "fill" : "fill-blended", nullptr, r.w * r.h, [&] { SDL_RenderFillRectF(sdl_, &r); });
        ++drawCalls_;
        return;
    }
    scratch_.clear();
    scratchIndices_.clear();
    addQuad(toPixels, local, Rect(), 0, 0, toSdl(color));
    submit(nullptr, BlendMode::Normal);
}

void Renderer::drawTriangles(const std::vector<SDL_Vertex>& designVertices, Texture* texture,
                             BlendMode blend) {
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
    submit(texture, blend);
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

    timed("clear", &texture, area.w * area.h, [&] { clearAreaOnCpu(texture, toPixels, quad, alphaScale, area); });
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
