#include "engine/render/Resampler.h"

#include <SDL.h>

#include <cmath>
#include <iterator>
#include <string>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// A resampled copy drawn in place of `original` takes its tint, opacity and blending.
void drawnAs(const Texture& original, Texture& copy) {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(original.sdl(), &r, &g, &b);
    SDL_GetTextureAlphaMod(original.sdl(), &a);
    SDL_GetTextureBlendMode(original.sdl(), &mode);
    SDL_SetTextureColorMod(copy.sdl(), r, g, b);
    SDL_SetTextureAlphaMod(copy.sdl(), a);
    SDL_SetTextureBlendMode(copy.sdl(), mode);
}

}  // namespace

Resampler::Copy Resampler::find(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, float scale) {
    Copy copy;
    if (!prescaled(texture, src, dst, scale, copy) && !stretched(texture, src, dst, copy)) return Copy{};
    drawnAs(texture, *copy.picture);
    return copy;
}

bool Resampler::prescaled(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, float scale, Copy& out) {
    // Scaling a copy costs the software renderer a resampling pass every frame; pictures shown
    // at the frame's own scale (nearly all of them) are resampled once instead. A copy at any
    // other scale (a button growing in) takes the ordinary path.
    // A sharper set's picture is drawn at the frame's scale over its own pixel scale.
    const float k = scale / texture.texelScale();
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
    out = Copy{scaled, "prescaled", PixelRect{scaledSrc.x, scaledSrc.y, scaledSrc.w, scaledSrc.h}};
    return true;
}

bool Resampler::stretched(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, Copy& out) {
    // A picture (or a piece of one: a nine-slice's edge, a backdrop) shown larger or smaller
    // than its pixels costs the software renderer a resampling pass every frame. Once it has
    // been shown at one size for more than a frame, it is resampled once and kept.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (!software_ || (w == src.w && h == src.h) || w <= 0 || h <= 0 || !texture.pixels()) return false;
    const StretchKey key{&texture, texture.version(), src.x, src.y, src.w, src.h, w, h};
    auto found = stretched_.find(key);
    if (found == stretched_.end()) {
        auto [seen, first] = stretchAsked_.try_emplace(key, frameNumber_);
        if (first || seen->second == frameNumber_) return false;  // not yet steady
        stretchAsked_.erase(seen);
        std::shared_ptr<Texture> picture = makeStretched(texture, src, w, h);
        if (!picture) return false;
        found = stretched_.emplace(key, Stretched{picture, frameNumber_}).first;
        stretchedBytes_ += picture->decodedBytes();
        trimStretched(key);
    }
    found->second.lastUsed = frameNumber_;
    out = Copy{found->second.picture.get(), "stretched", PixelRect{0, 0, w, h}};
    return true;
}

std::shared_ptr<Texture> Resampler::makeStretched(Texture& texture, const SDL_Rect& src, int w, int h) {
    return texture.resampled(PixelRect{src.x, src.y, src.w, src.h}, w, h, texture.name() + " (stretched)");
}

void Resampler::trimStretched(const StretchKey& keep) {
    // Pieces not shown for a while go first, then the longest unused, until within budget.
    while (stretchedBytes_ > kStretchedBudget && stretched_.size() > 1) {
        auto oldest = stretched_.end();
        for (auto it = stretched_.begin(); it != stretched_.end(); ++it)
            if (!(it->first == keep) && (oldest == stretched_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == stretched_.end()) break;
        stretchedBytes_ -= oldest->second.picture->decodedBytes();
        stretched_.erase(oldest);
    }
}

void Resampler::startFrame() {
    ++frameNumber_;
    constexpr uint64_t kUnusedFrames = 120;  // two seconds: a screen that went, a size that changed
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (frameNumber_ - it->second.lastUsed > kUnusedFrames) {
            stretchedBytes_ -= it->second.picture->decodedBytes();
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = stretchAsked_.begin(); it != stretchAsked_.end();)
        it = frameNumber_ - it->second > 1 ? stretchAsked_.erase(it) : std::next(it);
}

}  // namespace engine
