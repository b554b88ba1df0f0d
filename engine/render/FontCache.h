#pragma once
// TrueType faces by (asset name, pixel size), opened once through SDL2_ttf. A missing or
// unreadable font gives null and one warning naming it.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace engine {

class FontCache {
public:
    static FontCache& instance();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face of `file` at `pixelSize` (at least 1); null when the file is missing or bad.
    TTF_Font* font(const std::string& file, int pixelSize);
    size_t size() const { return fonts_.size(); }
    // Closes every face (labels reopen what they need on their next layout).
    void clear();

private:
    FontCache() = default;
    bool ensureInit();

    bool initTried_ = false, initOk_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null: failed to open
};

}  // namespace engine
