/*
 * Keeps rectangles noted in a dry pass, each with the draw index of that moment, so the real pass
 * can tell what a later draw will paint over. startDryPass empties the list, note fills it,
 * startFrame puts it to use and endFrame drops it. Both passes must number their draws alike,
 * since hiding is decided by comparing indices.
 */
#include "engine/render/Covers.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void Covers::startDryPass() {
    covers_.clear();
    active_ = false;
    drawIndex_ = 0;
}

// Clearing recorded_ makes a recording good for one frame only.
void Covers::startFrame() {
    drawIndex_ = 0;
    active_ = recorded_;
    recorded_ = false;
}

void Covers::endFrame() {
    active_ = false;
    covers_.clear();
}

void Covers::note(PixelRect rect, const SDL_Rect* clip) {
    SDL_Rect visible{rect.x, rect.y, rect.w, rect.h};
    if (clip && !SDL_IntersectRect(&visible, clip, &visible)) return;
    if (visible.w * visible.h < kSmallest) return;
    covers_.push_back(Cover{PixelRect{visible.x, visible.y, visible.w, visible.h}, drawIndex_});
}

// A single cover must span the output; two halves that fill it together do not count.
bool Covers::coverWholeOutput(PixelRect viewport) const {
    if (!active_ || SDL_GetRenderTarget(sdl_)) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) return false;
    if (viewport.w > 0 && viewport.h > 0 && !(viewport == PixelRect{0, 0, w, h})) return false;
    return std::any_of(covers_.begin(), covers_.end(), [&](const Cover& c) {
        return c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.w >= w && c.rect.y + c.rect.h >= h;
    });
}

bool Covers::apply() const { return active_ && !covers_.empty() && !SDL_GetRenderTarget(sdl_); }

bool Covers::hideWhole(PixelRect r) const {
    if (!apply()) return false;
    for (const Cover& c : covers_)
        if (c.index > drawIndex_ && r.x >= c.rect.x && r.y >= c.rect.y && r.x + r.w <= c.rect.x + c.rect.w &&
            r.y + r.h <= c.rect.y + c.rect.h)
            return true;
    return false;
}

bool Covers::largestOver(PixelRect r, PixelRect& hidden) const {
    if (!apply() || r.w * r.h < kSmallest) return false;
    const SDL_Rect area{r.x, r.y, r.w, r.h};
    int best = 0;
    for (const Cover& c : covers_) {
        const SDL_Rect cover{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
        SDL_Rect both;
        if (c.index <= drawIndex_ || !SDL_IntersectRect(&area, &cover, &both)) continue;
        if (both.w * both.h > best) {
            best = both.w * both.h;
            hidden = PixelRect{both.x, both.y, both.w, both.h};
        }
    }
    // A 200x100 area needs an overlap of at least 5000 pixels, a quarter of its 20000. `hidden`
    // may be written even when this returns false.
    return best * 4 >= r.w * r.h;  // worth splitting the copy for
}

void Covers::over(float x0, float y0, float x1, float y1, int offsetX, int offsetY,
                  std::vector<PixelRect>& out) const {
    out.clear();
    if (!apply()) return;
    // Covers that only touch the box's edge are left out; the others are added whole, shifted by
    // the offset.
    for (const Cover& c : covers_)
        if (c.index > drawIndex_ && static_cast<float>(c.rect.x) < x1 && static_cast<float>(c.rect.x + c.rect.w) > x0 &&
            static_cast<float>(c.rect.y) < y1 && static_cast<float>(c.rect.y + c.rect.h) > y0)
            out.push_back(PixelRect{c.rect.x + offsetX, c.rect.y + offsetY, c.rect.w, c.rect.h});
}

}  // namespace engine
