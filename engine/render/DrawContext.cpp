/*
 * Works out where the frame lies and which part of it can be drawn on, from the render target, the
 * viewport and the clip stack. targetBounds() combines the three, and outsideTarget() tests a quad
 * against the result. Both use coordinates that start at the target's or frame's own corner;
 * frameOrigin() gives the shift into the output.
 */
#include "engine/render/DrawContext.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

DrawContext::DrawContext(SDL_Renderer* renderer, bool isSoftware)
    : sdl(renderer), software(isSoftware), covers(renderer), clock(renderer) {}

DrawContext::~DrawContext() = default;

const SDL_Rect* DrawContext::clip() const { return clips.empty() ? nullptr : &clips.back(); }

DrawContext::Origin DrawContext::frameOrigin() const {
    if (viewport.w > 0 && viewport.h > 0) return {viewport.x, viewport.y};
    return {0, 0};
}

bool DrawContext::targetBounds(SDL_Rect& out) const {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(sdl)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else if (viewport.w > 0 && viewport.h > 0) {
        w = viewport.w;  // the letterboxed frame
        h = viewport.h;
    } else {
        SDL_GetRendererOutputSize(sdl, &w, &h);
    }
    out = SDL_Rect{0, 0, w, h};
    if (!clips.empty() && !SDL_IntersectRect(&out, &clips.back(), &out)) return false;
    return w > 0 && h > 0;
}

bool DrawContext::outsideTarget(Vec2 p00, Vec2 p10, Vec2 p01) const {
    const Vec2 p11 = p10 + p01 - p00;
    const float x0 = std::min({p00.x, p10.x, p01.x, p11.x}), x1 = std::max({p00.x, p10.x, p01.x, p11.x});
    const float y0 = std::min({p00.y, p10.y, p01.y, p11.y}), y1 = std::max({p00.y, p10.y, p01.y, p11.y});
    SDL_Rect bounds;
    if (!targetBounds(bounds)) return true;
    // Compares bounding boxes, so a turned quad may miss the area and still be kept. Merely
    // touching counts as outside: a box ending at x 0 covers no pixel.
    return x1 <= static_cast<float>(bounds.x) || y1 <= static_cast<float>(bounds.y) ||
           x0 >= static_cast<float>(bounds.x + bounds.w) || y0 >= static_cast<float>(bounds.y + bounds.h);
}

}  // namespace engine
