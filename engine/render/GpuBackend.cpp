/*
 * Draws through the SDL renderer: batches of triangles, straight and turned picture copies, fills,
 * and stamps that erase what they touch. Triangles are gathered by clearGeometry() and addQuad(),
 * then sent by drawGeometry(). Copies take tint and blend from the texture itself, so tintCopies()
 * has to run before them and untintCopies() after. opaqueBand() and opaquePiece() read that same
 * texture state to tell whether blending can be left out, as copyBand() does. Erasing can use a
 * custom blend where hasNativeClearBlend() allows it; clearWithStamp() does the same sums in
 * memory.
 */
#include "engine/render/GpuBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/ClearStamp.h"
#include "engine/render/DrawContext.h"
#include "engine/render/QuadPlacement.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Keeps none of the source and scales what is there, alpha included, by one minus the source
// alpha. A stamp alpha of 51 (0.2) turns a channel of 200 into 160.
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

}  // namespace

GpuBackend::GpuBackend(DrawContext& context) : context_(context) {
    vertices_.reserve(64 * 4);
    indices_.reserve(64 * 6);
}

GpuBackend::~GpuBackend() = default;

bool GpuBackend::hasNativeClearBlend() {
    // Negative means not asked yet. The answer is kept for the life of the backend, and a probe
    // that cannot be created counts as no support.
    if (nativeClear_ < 0) {
        // Ask the backend with a throwaway texture: SDL refuses unsupported modes here.
        SDL_Texture* probe =
            SDL_CreateTexture(context_.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        nativeClear_ = probe && SDL_SetTextureBlendMode(probe, clearBlend()) == 0 ? 1 : 0;
        if (probe) SDL_DestroyTexture(probe);
    }
    return nativeClear_ == 1;
}

void GpuBackend::clearGeometry() {
    vertices_.clear();
    indices_.clear();
}

void GpuBackend::addQuad(const Transform& toPixels, const Rect& local, const Rect& uv, float invW, float invH,
                         SDL_Color color) {
    const float x0 = local.origin.x, x1 = local.origin.x + local.size.width;
    const float y0 = local.origin.y, y1 = local.origin.y + local.size.height;
    // `uv` is in the units that invW and invH divide out: 64 with an invW of 1/256 becomes 0.25.
    const float u0 = uv.origin.x * invW, u1 = (uv.origin.x + uv.size.width) * invW;
    const float v0 = uv.origin.y * invH, v1 = (uv.origin.y + uv.size.height) * invH;
    const int base = static_cast<int>(vertices_.size());
    // Content space is y-up, texture rows go down: the top edge (y1) takes the first row.
    const Vec2 corners[4] = {toPixels.apply({x0, y1}), toPixels.apply({x1, y1}),
                             toPixels.apply({x0, y0}), toPixels.apply({x1, y0})};
    const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, color, uvs[i]});
    // The corners run top left, top right, bottom left, bottom right, and the two triangles share
    // the diagonal from 1 to 2. `base` moves the indices past earlier quads, so a second quad uses
    // 4 to 7.
    for (int i : {0, 1, 2, 1, 3, 2}) indices_.push_back(base + i);
}

// Sends the gathered triangles as one draw call. The lists are not emptied here, so
// clearGeometry() must come before the next batch. Without indices, SDL takes the vertices three
// by three in order.
void GpuBackend::drawGeometry(Texture* texture, BlendMode blend) {
    SDL_Texture* sdlTex = texture ? texture->sdl() : nullptr;
    if (sdlTex)
        SDL_SetTextureBlendMode(sdlTex, sdlBlend(blend));
    else
        SDL_SetRenderDrawBlendMode(context_.sdl, sdlBlend(blend));
    context_.clock.timed("triangles", texture, 0, [&] {
        SDL_RenderGeometry(context_.sdl, sdlTex, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.empty() ? nullptr : indices_.data(), static_cast<int>(indices_.size()));
    });
    ++context_.drawCalls;
}

void GpuBackend::tintCopies(Texture& texture, Color4 tint, BlendMode blend) {
    // Copies take their tint from the texture, triangles from their vertices.
    SDL_SetTextureColorMod(texture.sdl(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture.sdl(), tint.a);
    // An opaque picture blended at full opacity covers what lies under it: copying it
    // unblended gives the same pixels for less.
    const bool cover = blend == BlendMode::Normal && tint.a == 255 && texture.isOpaque();
    SDL_SetTextureBlendMode(texture.sdl(), cover ? SDL_BLENDMODE_NONE : sdlBlend(blend));
}

// The tint stays on the texture until it is changed, so a later copy would inherit it. The blend
// mode is left as it is; tintCopies() and drawGeometry() set it for each use.
void GpuBackend::untintCopies(Texture& texture) {
    SDL_SetTextureColorMod(texture.sdl(), 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.sdl(), 255);
}

// `straight` promises a copy at whole pixels, unscaled and unflipped. The path around a cover
// relies on it: it shifts source and destination by equal amounts and does not look at `flip`.
void GpuBackend::copy(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src,
                      const SDL_FRect& dst, int flip, bool straight) {
    SDL_Renderer* sdl = context_.sdl;
    // A copy pixel for pixel that a later opaque picture partly covers is drawn only around it.
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    PixelRect hidden;
    if (straight && context_.covers.largestOver(PixelRect{to.x, to.y, to.w, to.h}, hidden)) {
        // Four pieces that never overlap, since a translucent pixel drawn twice would blend twice.
        // For a 100 by 100 copy at 0,0 with 50 by 40 hidden at 20,30, they are 100 by 30 above and
        // below, 20 by 40 on the left and 30 by 40 on the right.
        const SDL_Rect around[4] = {
            {to.x, to.y, to.w, hidden.y - to.y},                                        // above
            {to.x, hidden.y + hidden.h, to.w, to.y + to.h - hidden.y - hidden.h},       // below
            {to.x, hidden.y, hidden.x - to.x, hidden.h},                                // left
            {hidden.x + hidden.w, hidden.y, to.x + to.w - hidden.x - hidden.w, hidden.h}  // right
        };
        for (const SDL_Rect& piece : around) {
            // A cover that reaches an edge of the copy leaves nothing on that side.
            if (piece.w <= 0 || piece.h <= 0) continue;
            const SDL_Rect from{src.x + piece.x - to.x, src.y + piece.y - to.y, piece.w, piece.h};
            context_.clock.timed(kind, &named, piece.w * piece.h,
                                 [&] { SDL_RenderCopy(sdl, picture.sdl(), &from, &piece); });
        }
        return;
    }
    context_.clock.timed(kind, &named, dst.w * dst.h, [&] {
        SDL_RenderCopyExF(sdl, picture.sdl(), &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    });
}

// Finds the rows of `src` that lie in the picture's opaque band, `last` excluded: opaque rows 10
// to 200 and a source of 100 rows from 50 give 50 to 150. Both are written even when the answer is
// false, and may then be out of order.
bool GpuBackend::opaqueBand(Texture& picture, const SDL_Rect& src, int& first, int& last) {
    constexpr int kWorthIt = 32;  // rows
    first = std::max(picture.opaqueRows().first, src.y);
    last = std::min(picture.opaqueRows().second, src.y + src.h);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 alpha = 255;
    SDL_GetTextureBlendMode(picture.sdl(), &mode);
    SDL_GetTextureAlphaMod(picture.sdl(), &alpha);
    // Only a plain blend at full alpha can become a copy: a fade or an additive blend would give
    // other pixels, and NONE is a copy already.
    return mode == SDL_BLENDMODE_BLEND && alpha == 255 && last - first >= kWorthIt;
}

// The same test as opaqueBand() for a whole source rectangle, with no least size.
bool GpuBackend::opaquePiece(Texture& picture, const SDL_Rect& src) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 alpha = 255;
    SDL_GetTextureBlendMode(picture.sdl(), &mode);
    SDL_GetTextureAlphaMod(picture.sdl(), &alpha);
    return mode == SDL_BLENDMODE_BLEND && alpha == 255 && picture.opaqueWithin(PixelRect{src.x, src.y, src.w, src.h});
}

void GpuBackend::copyBand(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& from,
                          const SDL_Rect& to) {
    // Opaque rows blended give the same pixels as copied, for more.
    SDL_SetTextureBlendMode(picture.sdl(), SDL_BLENDMODE_NONE);
    context_.clock.timed(kind, &named, to.w * to.h, "-band",
                         [&] { SDL_RenderCopy(context_.sdl, picture.sdl(), &from, &to); });
    // Puts back BLEND, not whatever was set before, so the picture must come here in that mode;
    // opaqueBand() and opaquePiece() both check for it.
    SDL_SetTextureBlendMode(picture.sdl(), SDL_BLENDMODE_BLEND);
}

void GpuBackend::copyTurned(Texture& texture, const Placement& p) {
    const SDL_Rect src{p.src.x, p.src.y, p.src.w, p.src.h};
    // p10 and p01 are opposite corners, so their midpoint is the centre of the turned picture. SDL
    // turns a copy about the centre of `dst` when no pivot is given, so the unturned rectangle
    // only has to be centred there. Corners (10,0) and (0,20) give the centre (5,10).
    const Vec2 centre = (p.p10 + p.p01) * 0.5f;
    const SDL_FRect dst{centre.x - p.w / 2, centre.y - p.h / 2, p.w, p.h};
    context_.clock.timed("turned", &texture, dst.w * dst.h, [&] {
        SDL_RenderCopyExF(context_.sdl, texture.sdl(), &src, &dst, p.degrees, nullptr,
                          p.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    });
}

void GpuBackend::fill(const SDL_FRect& rect, Color4 color) {
    // Opaque colour blends to itself; an unblended fill gives the same pixels for less.
    SDL_SetRenderDrawBlendMode(context_.sdl, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(context_.sdl, color.r, color.g, color.b, color.a);
    context_.clock.timed(color.a == 255 ? "fill" : "fill-blended", nullptr, rect.w * rect.h,
                         [&] { SDL_RenderFillRectF(context_.sdl, &rect); });
}

// Read the covered pixels back, scale every channel by (1 - stamp alpha) as the blend
// function (zero, one minus source alpha) would, and write them back unblended. Slow, but
// only eraser strokes use it.
void GpuBackend::clearWithStamp(Texture& texture, const Transform& toPixels, const TexturedQuad* quads, size_t count,
                                Color4 tint) {
    SDL_Rect bounds;
    if (!context_.targetBounds(bounds)) return;
    if (texture.alphaMask().empty()) {
        logWarning("clearing stamp %s has no readable alpha", texture.name().c_str());
        return;
    }
    // Only the tint's alpha matters for erasing; an alpha of 128 weakens the stamp to about half.
    for (size_t i = 0; i < count; ++i) clearQuad(texture, toPixels, quads[i], tint.a / 255.0f, bounds);
}

void GpuBackend::clearQuad(Texture& texture, const Transform& toPixels, const TexturedQuad& quad, float alphaScale,
                           const SDL_Rect& bounds) {
    const Rect& l = quad.local;
    if (l.size.width == 0 || l.size.height == 0) return;
    Rect box = toPixels.applyToRect(l);
    // Rounded outwards so that pixels the stamp covers only in part are included: x from 10.3 to
    // 20.2 becomes 11 columns starting at 10.
    SDL_Rect area{static_cast<int>(std::floor(box.minX())), static_cast<int>(std::floor(box.minY())),
                  0, 0};
    area.w = static_cast<int>(std::ceil(box.maxX())) - area.x;
    area.h = static_cast<int>(std::ceil(box.maxY())) - area.y;
    // Pixels outside the target or the clip must be neither read nor written back. This also
    // bounds the size of the read buffer.
    if (!SDL_IntersectRect(&area, &bounds, &area)) return;

    context_.clock.timed("clear", &texture, area.w * area.h,
                         [&] { clearArea(texture, toPixels, quad, alphaScale, area); });
}

void GpuBackend::clearArea(Texture& texture, const Transform& toPixels, const TexturedQuad& quad, float alphaScale,
                           const SDL_Rect& area) {
    clearPixels_.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    const int pitch = area.w * 4;
    // Rows are packed without padding, so the pitch follows the area's width. If the read fails,
    // the target stays as it was and no draw is counted.
    if (SDL_RenderReadPixels(context_.sdl, &area, SDL_PIXELFORMAT_ARGB8888, clearPixels_.data(), pitch) != 0)
        return;
    const ClearStamp stamp{texture.alphaMask(), texture.pixelsWide(), texture.pixelsHigh(),
                           texture.texelScale(),  // texture rectangles are in design units
                           alphaScale};
    // The inverse takes each target pixel back to the quad's content space, where the stamp is
    // looked up.
    applyClearStamp(stamp, toPixels.inverse(), quad, {area.x, area.y, area.w, area.h}, clearPixels_.data());

    // The upload texture only grows, each side on its own: after 100 by 40, an area of 60 by 80
    // makes it 100 by 80, which then serves both shapes. If creation fails nothing is written
    // back, and the next clear tries again.
    if (!clearUpload_ || clearUpload_->pixelsWide() < area.w || clearUpload_->pixelsHigh() < area.h) {
        const int w = std::max(area.w, clearUpload_ ? clearUpload_->pixelsWide() : 0);
        const int h = std::max(area.h, clearUpload_ ? clearUpload_->pixelsHigh() : 0);
        clearUpload_ = Texture::create(context_.sdl, w, h, SDL_TEXTUREACCESS_STREAMING, "clear-stamp");
        if (!clearUpload_) return;
    }
    // The texture may be larger than the area, so only its top left corner is filled and copied.
    const SDL_Rect src{0, 0, area.w, area.h};
    SDL_UpdateTexture(clearUpload_->sdl(), &src, clearPixels_.data(), pitch);
    // The scaled pixels have to replace the old ones. Blended, they would be laid over what should
    // be erased.
    SDL_SetTextureBlendMode(clearUpload_->sdl(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(context_.sdl, clearUpload_->sdl(), &src, &area);
    ++context_.drawCalls;
}

}  // namespace engine
