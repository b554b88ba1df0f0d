#pragma once
// TrueType faces by (asset name, pixel size, outline), opened once through SDL2_ttf. A missing
// or unreadable font gives one warning naming it and draws in the fallback face instead, so
// no text goes blank; null only when the fallback cannot be read either. Outlined text gets a face
// of its own: changing a face's outline throws its glyph cache away, so one face shared by the ring
// and the fill pass would rasterise every glyph twice per label.
//
// Letter faces stand in for letters a label's own face lacks (Arabic, emoji, other scripts):
// system font files tried in order, each opened only when a text needs it. One that cannot be
// read is logged once and skipped, so its letters show in what there is.
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

class FontCache {
public:
    static FontCache& instance();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face of `file` at `pixelSize` (at least 1) drawing an `outline` pixels thick ring
    // (0: the glyphs themselves); the fallback's when the file is missing or bad.
    // At most maxFaces() faces stay open; opening one more closes the least recently asked for.
    // So a face stays valid while fewer than maxFaces() - 1 others are asked for after it.
    // Labels hold no face across calls: they ask again each time they lay out or rasterise,
    // using at most two faces at once (a run's metrics and its ring or fill), which the
    // smallest limit, 2, keeps.
    TTF_Font* font(const std::string& file, int pixelSize, int outline = 0);
    size_t size() const { return fonts_.size(); }
    // A face costs 0.2-0.35 MiB with the glyphs it has drawn. A screen draws in 8-16 (sizes,
    // outlines, letter faces for other scripts), and fitting a label to its box tries a few
    // sizes once each; a long session opens 60-150 in all. 48 keeps the faces of the last few
    // screens within about 16 MiB.
    static constexpr size_t kMaxFaces = 48;
    void setMaxFaces(size_t count);  // at least 2; closes what is over at once
    size_t maxFaces() const { return maxFaces_; }
    struct Stats {
        size_t open = 0, peakOpen = 0;  // faces open now and at most at once
        size_t opened = 0, evictions = 0;  // faces opened, and closed for the limit
    };
    Stats stats() const;
    // Also lets the next eviction be logged at once.
    void resetStats();
    // Closes every face (labels reopen what they need on their next layout), and forgets the
    // widths and runs measured and rasterised in them.
    void clear();

    // Widths already measured, by a key naming the face, its size, the direction and the text:
    // a label laid out again measures the same words again, and shaping them is what costs.
    // Null when unknown. At most kMaxWidths are kept (all are forgotten when that is reached).
    const int* knownWidth(const std::string& key) const;
    void rememberWidth(std::string key, int width);
    static constexpr size_t kMaxWidths = 8192;

    // Rasterised runs of text by a key naming the face, its size, the ring, the direction, the
    // colour and the text, so a line shown again is not rasterised again (a wrapped text of
    // which one line changed, a score or a word coming back, labels sharing a text). The least
    // recently used go once the runs hold more than kRunBytes of pixels. knownRun is null when
    // the run is unknown; what it gives stays valid until the next rememberRun or clear.
    SDL_Surface* knownRun(const std::string& key);
    // Takes `surface` over and returns true, or returns false (taking nothing) for a surface
    // too large to keep.
    bool rememberRun(std::string key, SDL_Surface* surface);
    size_t runBytes() const { return runBytes_; }
    static constexpr size_t kRunBytes = 4u << 20;
    // The font file (a path) that stands in for broken ones; "" for none.
    void setFallback(const std::string& path);
    const std::string& fallback() const { return fallback_; }

    // The letter faces, tried in this order (paths); replacing them closes every face.
    void setLetterFaces(std::vector<std::string> paths);
    const std::vector<std::string>& letterFaces() const { return letterFaces_; }
    // Letter face `index` at `pixelSize` with an `outline` ring; null when it cannot be read.
    TTF_Font* letterFont(size_t index, int pixelSize, int outline = 0);
    // Pixels per em of letter face `index` when it holds only fixed bitmap sizes (colour
    // emoji), which then have to be scaled to the text; 0 for a scalable face.
    int letterFaceStrike(size_t index);

private:
    FontCache();
    bool ensureInit();
    TTF_Font* open(const std::string& path, int pixelSize, int outline) const;

    bool initTried_ = false, initOk_ = false;
    struct Entry {
        TTF_Font* face = nullptr;  // null: failed to open
        unsigned long lastUse = 0;
    };
    using Key = std::tuple<std::string, int, int>;
    // The face cached under `key`, now the most recently used; false when there is none.
    bool lookup(const Key& key, TTF_Font*& face);
    TTF_Font* remember(Key key, TTF_Font* face);
    // Closes the least recently used faces until `room` more fit within the limit.
    void evict(size_t room);
    size_t openFaces() const;
    std::map<Key, Entry> fonts_;
    unsigned long uses_ = 0;
    size_t maxFaces_ = kMaxFaces;
    Stats stats_;
    static constexpr double kEvictionLogSeconds = 10;
    LogThrottle evictionLog_{kEvictionLogSeconds};
    size_t unlogged_ = 0;
    std::string fallback_;
    std::set<std::string> broken_;  // files already reported, drawn in the fallback
    std::vector<std::string> letterFaces_;
    std::map<std::string, int> strikes_;  // letter face path -> bitmap strike (0: scalable, -1: unreadable)
    std::unordered_map<std::string, int> widths_;
    struct Run {
        SDL_Surface* surface = nullptr;
        std::list<std::string>::iterator use;
    };
    void forgetRuns();
    std::unordered_map<std::string, Run> runs_;
    std::list<std::string> runUses_;  // most recent first
    size_t runBytes_ = 0;
};

}  // namespace engine
