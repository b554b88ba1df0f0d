#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::setRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    // Cached textures belong to the old renderer, so they go before the new one is taken.
    // Remembered failures go too, and those names are tried again.
    clear();
    renderer_ = renderer;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        logWarning("PNG support unavailable: %s", IMG_GetError());
}

std::string TextureCache::keyFor(const std::string& name) const {
    // A sharper set's picture may be fitted to the frame's scale, so that is part of its key.
    if (set_ == 1) return name + "@1";
    char scale[32];
    std::snprintf(scale, sizeof scale, "@%d/%.4f", set_, static_cast<double>(frameScale_));
    return name + scale;
}

TexturePtr TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    // Made in memory under this name, or read before for this set and frame scale. Each set's
    // picture is kept under its own key: a frame that turns passes through another scale for
    // a moment, and reading the old set's pictures again on the way back would be waste.
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.find(keyFor(name));
    if (it != textures_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.texture;
    }
    if (!renderer_) {
        logWarning("picture %s requested before a renderer exists", name.c_str());
        return nullptr;
    }
    TexturePtr texture = load(name);
    textures_[keyFor(name)] = Entry{texture, ++uses_, set_};
    if (texture) trim();
    return texture;
}

void TextureCache::setFrameScale(float frameScale) {
    set_ = pictureSetFor(frameScale);
    frameScale_ = frameScale > 0 ? frameScale : 1;
}

// A scale of 1.1 gives 1, 1.5 gives 2, 2.5 gives 3, and 4 is held at 3. The small amount
// subtracted keeps rounding from pushing an exact 1.1 up to 2. Zero, negative and NaN scales give
// 1.
int TextureCache::pictureSetFor(float frameScale) {
    if (!(frameScale > 0)) return 1;
    return std::clamp(static_cast<int>(std::ceil(frameScale / 1.1f - 1e-4f)), 1, 3);
}

namespace {

// A sharper picture that is not exactly `scale` times its design-size file would change the
// layout; it is not used.
bool matchesBase(const FileUtils::ScaledPath& found) {
    uint32_t w = 0, h = 0, bw = 0, bh = 0;
    // Both files must be readable as PNG; otherwise the design size is used.
    if (!Texture::pngSize(found.path, w, h) || !Texture::pngSize(found.basePath, bw, bh)) return false;
    const auto s = static_cast<uint32_t>(found.scale);
    return w == bw * s && h == bh * s;
}

}  // namespace

TexturePtr TextureCache::load(const std::string& name) {
    // fullPathForScale reports a missing file itself.
    FileUtils::ScaledPath found = FileUtils::instance().fullPathForScale(name, set_);
    if (found.path.empty()) return nullptr;
    if (found.scale > 1 && !matchesBase(found)) {
        logWarning("picture %s: %s is not %d times the size of %s; using the design size",
                   name.c_str(), found.path.c_str(), found.scale, found.basePath.c_str());
        found.path = found.basePath;
        found.scale = 1;
    }
    for (;;) {
        SDL_ClearError();  // a picture refused for its size sets none and is logged already
        if (SDL_Surface* surface = Texture::decodeFile(found.path, renderer_)) {
            // Fitted to the frame where a sharper set is shown smaller (see setFrameScale).
            const float fit = frameScale_ / static_cast<float>(found.scale);
            TexturePtr texture = Texture::createFromSurface(renderer_, surface, name, found.path, false,
                                                            found.scale > 1 ? fit : 1);
            SDL_FreeSurface(surface);
            if (texture) texture->setPixelScale(found.scale);
            if (texture || found.scale == 1) return texture;
        } else if (*IMG_GetError()) {
            logWarning("cannot read picture %s: %s", found.path.c_str(), IMG_GetError());
        }
        if (found.scale == 1) return nullptr;
        found.path = found.basePath;  // the sharper file is unreadable; the design size may do
        found.scale = 1;
    }
}

// There is no file to reread, so the alpha is copied now. Set 0 makes `addImage` reuse the entry
// whatever the current set. On failure an earlier picture of that name stays.
TexturePtr TextureCache::addSurface(const std::string& name, SDL_Surface* surface) {
    TexturePtr texture = Texture::createFromSurface(renderer_, surface, name, "", true);
    if (texture) {
        textures_[name] = Entry{texture, ++uses_, 0};
        trim();
    }
    return texture;
}

TexturePtr TextureCache::standInShape() {
    const std::string key = "(stand-in shape)";
    if (TexturePtr kept = getTextureForKey(key)) return kept;
    constexpr int side = 3 * kStandInCorner;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    const float r = kStandInCorner;
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < side; ++x) {
            // Distance outside the rounded corner's circle, for a smooth edge.
            const float cx = std::clamp(x + 0.5f, r, side - r),
                        cy = std::clamp(y + 0.5f, r, side - r);
            // The nearest point of the inner square, 16 to 32, serves as centre, so edges and
            // corners share one formula. Pixel (24, 0) lies 15.5 away, d = 0.5, alpha 127; (24, 1)
            // is solid; (0, 0) is clear.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - (r - 1);
            const auto alpha = static_cast<uint32_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255);
            row[x] = alpha << 24 | 0xFFFFFF;
        }
    }
    SDL_UnlockSurface(surface);
    TexturePtr shape = addSurface(key, surface);
    SDL_FreeSurface(surface);
    return shape;
}

TexturePtr TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.texture;
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (const auto& [name, entry] : textures_)
        if (entry.texture) total += entry.texture->decodedBytes();
    return total;
}

void TextureCache::setBudget(size_t bytes) {
    budget_ = bytes;
    trim();
}

namespace {

double mebibytes(size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

}  // namespace

TextureCache::Tally TextureCache::tally() {
    Tally t;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        // Must stay a reference: a copy would raise `use_count` and make each picture look held.
        const TexturePtr& texture = it->second.texture;
        if (!texture) continue;
        ++t.entries;
        t.total += texture->decodedBytes();
        // Only a picture nothing else holds frees memory by going. One still shown counts as
        // used now, so once let go it is kept longer than those that went before it.
        if (texture.use_count() > 1) {
            t.held += texture->decodedBytes();
            it->second.lastUse = ++uses_;
        } else {
            t.unheld.push_back(it);
        }
    }
    // Sampled before `trim` drops anything, so the peaks include the moment over budget.
    sample(t.total, t.held);
    return t;
}

void TextureCache::trim() {
    Tally t = tally();
    if (t.total <= budget_) return;
    std::sort(t.unheld.begin(), t.unheld.end(),
              [](const auto& a, const auto& b) { return a->second.lastUse < b->second.lastUse; });
    // Erasing from an unordered_map leaves iterators to other entries valid, so the list can be
    // used to its end. At 60 MiB with a budget of 48 and unheld pictures of 5, 10 and 8, oldest
    // first, the first two go and the third stays at 45.
    for (auto it : t.unheld) {
        if (t.total <= budget_) break;
        // Measured before the erase, which destroys the picture.
        const size_t freed = it->second.texture->decodedBytes();
        t.total -= freed;
        ++stats_.evictions;
        stats_.evictedBytes += freed;
        ++unlogged_;
        unloggedBytes_ += freed;
        textures_.erase(it);
    }
    // Evictions add up until a line is due, so one line covers all since the last.
    if (unlogged_ > 0 && evictionLog_.due()) {
        log("pictures: let go of %zu (%.1f MiB) to keep within %.1f MiB; %.1f MiB kept, %.1f MiB of it shown",
            unlogged_, mebibytes(unloggedBytes_), mebibytes(budget_), mebibytes(t.total), mebibytes(t.held));
        unlogged_ = unloggedBytes_ = 0;
    }
}

void TextureCache::sample(size_t total, size_t held) {
    stats_.peakBytes = std::max(stats_.peakBytes, total);
    stats_.peakHeldBytes = std::max(stats_.peakHeldBytes, held);
}

// Not a plain read: the tally also raises the peaks and marks shown pictures as just used.
TextureCache::Stats TextureCache::stats() {
    const Tally t = tally();
    stats_.bytes = t.total;
    stats_.entries = t.entries;
    return stats_;
}

void TextureCache::resetStats() {
    stats_ = Stats{};
    unlogged_ = unloggedBytes_ = 0;
    evictionLog_ = LogThrottle(kEvictionLogSeconds);
}

void TextureCache::removeTexture(const std::string& name) {
    textures_.erase(name);
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->first.size() > name.size() && it->first.compare(0, name.size() + 1, name + "@") == 0
                 ? textures_.erase(it)
                 : std::next(it);
}

void TextureCache::clear() { textures_.clear(); }

}  // namespace engine
