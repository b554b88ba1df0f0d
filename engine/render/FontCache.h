#pragma once
// TrueType faces by (asset name, pixel size, outline), opened once through SDL2_ttf. A missing
// or unreadable font gives one warning naming it and draws in the fallback face instead, so
// no text goes blank; null only when the fallback cannot be read either. Outlined text gets a face
// of its own: changing a face's outline throws its glyph cache away, so one face shared by the ring
// and the fill pass would rasterise every glyph twice per label.
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace engine {

class FontCache {
public:
    static FontCache& instance();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face of `file` at `pixelSize` (at least 1) drawing an `outline` pixels thick ring
    // (0: the glyphs themselves); the fallback's when the file is missing or bad.
    // A face stays valid until the next call opens another one: labels use faces only while
    // they lay out and rasterise, and at most kMaxFaces stay open (the least recently used
    // goes first).
    TTF_Font* font(const std::string& file, int pixelSize, int outline = 0);
    size_t size() const { return fonts_.size(); }
    static constexpr size_t kMaxFaces = 24;
    // Closes every face (labels reopen what they need on their next layout).
    void clear();
    // The font file (a path) that stands in for broken ones; "" for none.
    void setFallback(const std::string& path);
    const std::string& fallback() const { return fallback_; }

private:
    FontCache();
    bool ensureInit();
    TTF_Font* open(const std::string& path, int pixelSize, int outline) const;

    bool initTried_ = false, initOk_ = false;
    struct Entry {
        TTF_Font* face = nullptr;  // null: failed to open
        unsigned long lastUse = 0;
    };
    void evictOne();
    std::map<std::tuple<std::string, int, int>, Entry> fonts_;
    unsigned long uses_ = 0;
    std::string fallback_;
    std::set<std::string> broken_;  // files already reported, drawn in the fallback
};

}  // namespace engine
