/*
 * Paints pictures, fills and triangles by writing pixels straight into the window surface's
 * memory. The draws share one path: they test whether the case fits, get the surface and its clip
 * from frame(), shift frame coordinates by frameOrigin() into surface coordinates, gather the
 * later covers in hidden_, and hand it all to a soft:: routine under the cost clock. A false
 * return comes before any of these routines runs, so the caller can still draw the same thing
 * another way.
 */
#include "engine/render/CpuBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/render/DrawContext.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

namespace engine {

// Fills `frame` from the window surface, or returns false when there is no such surface to write
// to. With a render target set, the draw belongs in a texture rather than the window, so that case
// is refused first.
bool CpuBackend::frame(soft::Frame& frame) {
    SDL_Renderer* sdl = context_.sdl;
    if (!context_.software || SDL_GetRenderTarget(sdl)) return false;
    SDL_Window* window = SDL_RenderGetWindow(sdl);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // Pixels are addressed as 32-bit words without a lock, and both accepted formats keep red,
    // green and blue in the same bits. They differ only in whether the top byte is alpha, which
    // hasAlpha passes on.
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 && surface->format->format != SDL_PIXELFORMAT_ARGB8888))
        return false;
    SDL_RenderFlush(sdl);  // what was asked before lies under what is drawn now
    frame.pixels = static_cast<uint32_t*>(surface->pixels);
    // SDL gives the pitch in bytes, while the pixel pointer steps in words: 5120 bytes become 1280
    // pixels a row.
    frame.pitch = surface->pitch / 4;
    frame.width = surface->w;
    frame.height = surface->h;
    frame.hasAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    // Within the letterboxed frame and the clip, in the surface's pixels.
    const PixelRect& viewport = context_.viewport;
    SDL_Rect area{0, 0, surface->w, surface->h};
    if (viewport.w > 0 && viewport.h > 0) area = SDL_Rect{viewport.x, viewport.y, viewport.w, viewport.h};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) return false;
    if (const SDL_Rect* top = context_.clip()) {
        // Clips are kept in the frame's pixels, so a copy is moved by the area's corner: with the
        // area at x 160, a clip at x 20 starts at 180 in the surface.
        SDL_Rect clip = *top;
        clip.x += area.x;
        clip.y += area.y;
        // An empty clip still ends in true: the draw then counts as done with nothing to paint,
        // and the caller does not repeat it through SDL.
        if (!SDL_IntersectRect(&area, &clip, &area)) area = SDL_Rect{0, 0, 0, 0};
    }
    frame.clip = PixelRect{area.x, area.y, area.w, area.h};
    return true;
}

bool CpuBackend::copyVisibleRuns(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src,
                                 const SDL_Rect& to) {
    // The software renderer reads and blends every pixel of a translucent copy.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(picture.sdl(), &mode);
    SDL_GetTextureColorMod(picture.sdl(), &r, &g, &b);
    SDL_GetTextureAlphaMod(picture.sdl(), &a);
    // The bitwise and of the four bytes is 255 only when each is 255, so this one test refuses a
    // colour tint as well as a fade.
    if (mode != SDL_BLENDMODE_BLEND || (r & g & b & a) != 255 || picture.isOpaque()) return false;
    // Where the rows copied are mostly visible, the renderer itself blends as fast.
    const Texture::VisibleRuns& runs = picture.visibleRuns();
    // Visible pixels are asked for by rows alone, so they are weighed against the picture's full
    // width, not src.w. For 40 rows of a picture 100 wide, 2000 visible pixels are still accepted
    // and 2001 are not.
    const size_t area = static_cast<size_t>(picture.pixelsWide()) * static_cast<size_t>(src.h);
    soft::Frame out;
    // frame() stands last because it flushes SDL's queued draws, which is wasted when a cheaper
    // test refuses.
    if (runs.rowStart.empty() || runs.visibleIn(src.y, src.y + src.h) * 2 > area || !frame(out)) return false;
    const DrawContext::Origin at = context_.frameOrigin();
    context_.covers.over(static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.x + to.w),
                         static_cast<float>(to.y + to.h), at.x, at.y, hidden_);
    const soft::Picture pixels{picture.pixels(), picture.pixelsWide(), picture.pixelsHigh(),
                               runs.rowStart.data(), runs.runs.data()};
    context_.clock.timed(kind, &named, to.w * to.h, "-cpu", [&] {
        soft::copyPicture(out, pixels, PixelRect{src.x, src.y, src.w, src.h}, to.x + at.x, to.y + at.y, hidden_);
    });
    return true;
}

bool CpuBackend::drawTurned(Texture& texture, const SDL_Rect& src, Vec2 p00, Vec2 p10, Vec2 p01) {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture.sdl(), &mode);
    // drawPicture() is told only whether to add, so NONE goes the same way as BLEND.
    if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD && mode != SDL_BLENDMODE_NONE) return false;
    soft::Frame out;
    if (!texture.isLinearFilter() || !texture.pixels() || !frame(out)) return false;
    SDL_GetTextureColorMod(texture.sdl(), &r, &g, &b);
    SDL_GetTextureAlphaMod(texture.sdl(), &a);
    const soft::Picture picture{texture.pixels(), texture.pixelsWide(), texture.pixelsHigh()};
    const DrawContext::Origin at = context_.frameOrigin();
    const Vec2 offset(static_cast<float>(at.x), static_cast<float>(at.y));
    // The corner opposite p00. With p00 (0,0), p10 (10,5) and p01 (-4,8) it is (6,13), and the box
    // asked of the covers spans x -4 to 10 and y 0 to 13.
    const Vec2 p11 = p10 + p01 - p00;
    context_.covers.over(std::min({p00.x, p10.x, p01.x, p11.x}), std::min({p00.y, p10.y, p01.y, p11.y}),
                         std::max({p00.x, p10.x, p01.x, p11.x}), std::max({p00.y, p10.y, p01.y, p11.y}), at.x, at.y,
                         hidden_);
    context_.clock.timed("turned-cpu", &texture, 0, [&] {
        soft::drawPicture(out, picture, PixelRect{src.x, src.y, src.w, src.h}, p00 + offset, p10 + offset,
                          p01 + offset, Color4{r, g, b, a}, mode == SDL_BLENDMODE_ADD, hidden_);
    });
    return true;
}

bool CpuBackend::fillBlended(const SDL_FRect& r, Color4 color) {
    // The software renderer blends fills a pixel at a time; the same sums run faster here.
    soft::Frame out;
    if (!frame(out)) return false;
    const DrawContext::Origin at = context_.frameOrigin();
    const PixelRect rect{static_cast<int>(r.x) + at.x, static_cast<int>(r.y) + at.y, static_cast<int>(r.w),
                         static_cast<int>(r.h)};
    // The box goes in as frame pixels, since over() applies the offset itself; `rect` above
    // already includes it.
    context_.covers.over(r.x, r.y, r.x + r.w, r.y + r.h, at.x, at.y, hidden_);
    context_.clock.timed("fill-cpu", nullptr, r.w * r.h,
                         [&] { soft::fillBlended(out, rect, color.r, color.g, color.b, color.a, hidden_); });
    return true;
}

bool CpuBackend::fillShapes(const std::vector<SDL_Vertex>& designVertices, const Transform& toPixels) {
    soft::Frame out;
    if (!frame(out)) return false;
    // Counted only once frame() has agreed, so a refused call leaves both counters alone. All
    // colour runs below share this one draw index.
    context_.covers.countDraw();
    ++context_.drawCalls;
    const DrawContext::Origin at = context_.frameOrigin();
    const Vec2 offset(static_cast<float>(at.x), static_cast<float>(at.y));
    // Each pass takes one run of equal colour. Only the first vertex of each triangle is compared,
    // so a triangle must have a single colour and the vertex count must be a multiple of three.
    // Six red vertices followed by three blue ones give the runs 0 to 6 and 6 to 9.
    for (size_t first = 0; first < designVertices.size();) {
        const SDL_Color c = designVertices[first].color;
        size_t end = first;
        while (end < designVertices.size() && std::memcmp(&designVertices[end].color, &c, sizeof c) == 0) end += 3;
        corners_.clear();
        // The limits start inside out, so the first corner sets all four.
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (size_t i = first; i < end; ++i) {
            const Vec2 p = toPixels.apply({designVertices[i].position.x, designVertices[i].position.y});
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
            corners_.push_back(p + offset);
        }
        // Moved on before the transparency test, or the `continue` would meet the same run
        // forever.
        first = end;
        if (c.a == 0) continue;
        context_.covers.over(x0, y0, x1, y1, at.x, at.y, hidden_);
        context_.clock.timed("smooth-cpu", nullptr, (x1 - x0) * (y1 - y0),
                             [&] { soft::fillTriangles(out, corners_, Color4{c.r, c.g, c.b, c.a}, hidden_); });
    }
    return true;
}

}  // namespace engine
