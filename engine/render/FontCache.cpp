#include "engine/render/FontCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() { clear(); }

bool FontCache::ensureInit() {
    if (!initTried_) {
        initTried_ = true;
        initOk_ = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!initOk_) logWarning("font support unavailable: %s", TTF_GetError());
    }
    return initOk_;
}

TTF_Font* FontCache::font(const std::string& file, int pixelSize, int outline) {
    pixelSize = std::max(1, pixelSize);
    outline = std::max(0, outline);
    const auto key = std::make_tuple(file, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* face = nullptr;
    if (ensureInit() && !file.empty()) {
        // fullPathFor reports a missing file itself, once.
        const std::string path = FileUtils::instance().fullPathFor(file);
        if (!path.empty()) {
            face = TTF_OpenFont(path.c_str(), pixelSize);
            if (!face) logWarning("cannot read font %s: %s", file.c_str(), TTF_GetError());
            if (face && outline > 0) TTF_SetFontOutline(face, outline);
        }
    } else if (file.empty()) {
        logWarning("label without a font file");
    }
    // Remember failures too, so a bad font is reported once and not retried every layout.
    if (!face) {
        for (const auto& [k, f] : fonts_)
            if (std::get<0>(k) == file && !f) {
                fonts_[key] = nullptr;
                return nullptr;
            }
    }
    fonts_[key] = face;
    return face;
}

void FontCache::clear() {
    for (auto& [key, face] : fonts_)
        if (face && TTF_WasInit()) TTF_CloseFont(face);
    fonts_.clear();
}

}  // namespace engine
