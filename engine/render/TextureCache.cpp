#include "engine/render/TextureCache.h"

#include <SDL_image.h>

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
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (!renderer_) {
        logWarning("picture %s requested before a renderer exists", name.c_str());
        return nullptr;
    }
    TexturePtr texture;
    // fullPathFor reports a missing file itself.
    std::string path = FileUtils::instance().fullPathFor(name);
    if (!path.empty()) {
        if (SDL_Surface* surface = Texture::decodeFile(path)) {
            texture = Texture::createFromSurface(renderer_, surface, name, path);
            SDL_FreeSurface(surface);
        } else {
            logWarning("cannot read picture %s: %s", name.c_str(), IMG_GetError());
        }
    }
    textures_[name] = texture;
    return texture;
}

TexturePtr TextureCache::addSurface(const std::string& name, SDL_Surface* surface) {
    TexturePtr texture = Texture::createFromSurface(renderer_, surface, name, "", true);
    if (texture) textures_[name] = texture;
    return texture;
}

TexturePtr TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(const std::string& name) { textures_.erase(name); }

void TextureCache::clear() { textures_.clear(); }

}  // namespace engine
