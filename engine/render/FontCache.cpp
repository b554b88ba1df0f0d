#include "engine/render/FontCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#ifndef NURVELO_FONT_FALLBACK
#define NURVELO_FONT_FALLBACK "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() : fallback_(NURVELO_FONT_FALLBACK) {}

FontCache::~FontCache() { clear(); }

void FontCache::setFallback(const std::string& path) {
    clear();
    fallback_ = path;
}

TTF_Font* FontCache::open(const std::string& path, int pixelSize, int outline) const {
    TTF_Font* face = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (face && outline > 0) TTF_SetFontOutline(face, outline);
    return face;
}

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
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.face;
    }
    TTF_Font* face = nullptr;
    if (!ensureInit()) {
        // Nothing can be drawn; the warning is out already.
    } else if (file.empty()) {
        logWarning("label without a font file");
    } else if (!broken_.contains(file)) {
        // fullPathFor reports a missing file itself, once.
        const std::string path = FileUtils::instance().fullPathFor(file);
        face = path.empty() ? nullptr : open(path, pixelSize, outline);
        if (!face) {
            broken_.insert(file);
            if (!path.empty()) logWarning("cannot read font %s: %s", file.c_str(), TTF_GetError());
            log("font %s: its texts are drawn in %s", file.c_str(), fallback_.c_str());
        }
    }
    if (!face && !file.empty() && broken_.contains(file))
        face = open(fallback_, pixelSize, outline);
    if (face) {
        size_t open = 0;
        for (const auto& [k, entry] : fonts_) open += entry.face ? 1 : 0;
        if (open >= kMaxFaces) evictOne();
    }
    fonts_[key] = Entry{face, ++uses_};
    return face;
}

void FontCache::evictOne() {
    auto oldest = fonts_.end();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
        if (it->second.face && (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
    if (oldest == fonts_.end()) return;
    if (TTF_WasInit()) TTF_CloseFont(oldest->second.face);
    fonts_.erase(oldest);
}

void FontCache::clear() {
    for (auto& [key, entry] : fonts_)
        if (entry.face && TTF_WasInit()) TTF_CloseFont(entry.face);
    fonts_.clear();
    broken_.clear();
}

}  // namespace engine
