#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::setRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    clear();
    renderer_ = renderer;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        logWarning("PNG support unavailable: %s", IMG_GetError());
}

TexturePtr TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.texture;
    }
    if (!renderer_) {
        logWarning("picture %s requested before a renderer exists", name.c_str());
        return nullptr;
    }
    TexturePtr texture;
    // fullPathFor reports a missing file itself.
    std::string path = FileUtils::instance().fullPathFor(name);
    if (!path.empty()) {
        SDL_ClearError();  // a picture refused for its size sets none and is logged already
        if (SDL_Surface* surface = Texture::decodeFile(path, renderer_)) {
            texture = Texture::createFromSurface(renderer_, surface, name, path);
            SDL_FreeSurface(surface);
        } else if (*IMG_GetError()) {
            logWarning("cannot read picture %s: %s", name.c_str(), IMG_GetError());
        }
    }
    textures_[name] = Entry{texture, ++uses_};
    if (texture) trim();
    return texture;
}

TexturePtr TextureCache::addSurface(const std::string& name, SDL_Surface* surface) {
    TexturePtr texture = Texture::createFromSurface(renderer_, surface, name, "", true);
    if (texture) {
        textures_[name] = Entry{texture, ++uses_};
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

void TextureCache::trim() {
    size_t total = bytes();
    while (total > budget_) {
        // Only a picture nothing else holds frees memory by going.
        auto oldest = textures_.end();
        for (auto it = textures_.begin(); it != textures_.end(); ++it) {
            const TexturePtr& t = it->second.texture;
            if (t && t.use_count() == 1 && (oldest == textures_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        if (oldest == textures_.end()) return;
        total -= oldest->second.texture->decodedBytes();
        textures_.erase(oldest);
    }
}

void TextureCache::removeTexture(const std::string& name) { textures_.erase(name); }

void TextureCache::clear() { textures_.clear(); }

}  // namespace engine
