/*
 * Hands out SDL_ttf faces and keeps the widths and pixel runs made with them, so repeated layouts
 * do little work. font and letterFont share one path: lookup in fonts_, open on a miss, then
 * remember, which first makes room through evict. A failed open is stored as a null face and not
 * tried again until clear. The rising counter uses_ orders faces by last use, while runs have
 * their own list and byte budget. Changing the fallback or the letter faces clears all of these,
 * since earlier results depended on them.
 */
#include "engine/render/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#ifndef NURVELO_FONT_FALLBACK
#define NURVELO_FONT_FALLBACK "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

#ifndef NURVELO_FONT_LETTER_FACES
#define NURVELO_FONT_LETTER_FACES ""
#endif

namespace engine {
namespace {

std::vector<std::string> splitPaths(const std::string& list) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start <= list.size()) {
        // A failed find gives npos, which min turns into the end of the list, so the last path
        // needs no separator after it. Empty pieces are dropped: "a||b" gives a and b.
        const size_t at = std::min(list.find('|', start), list.size());
        if (at > start) paths.push_back(list.substr(start, at - start));
        start = at + 1;
    }
    return paths;
}

// Keys of letter faces cannot clash with asset names.
std::string letterKey(const std::string& path) { return "\x01" + path; }

// The first bitmap strike of a face with fixed sizes only, in pixels per em (SDL_ttf takes the
// point size of such a face as the index of its strike, so 0 opens this one); 0 for a scalable
// face, -1 unreadable.
int strikeOf(const std::string& path) {
    // The probe uses a FreeType library of its own, so it works before SDL_ttf is initialised;
    // letterFaceStrike relies on that.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return -1;
    FT_Face face = nullptr;
    int strike = -1;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
        // y_ppem is in 26.6 fixed point, so 6976 >> 6 gives 109 pixels. A scalable face that also
        // carries strikes counts as scalable.
        strike = FT_IS_SCALABLE(face) || face->num_fixed_sizes <= 0
                     ? 0
                     : static_cast<int>(face->available_sizes[0].y_ppem >> 6);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return strike;
}

}  // namespace

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache()
    : fallback_(NURVELO_FONT_FALLBACK), letterFaces_(splitPaths(NURVELO_FONT_LETTER_FACES)) {}

FontCache::~FontCache() { clear(); }

void FontCache::setFallback(const std::string& path) {
    clear();
    fallback_ = path;
}

void FontCache::setLetterFaces(std::vector<std::string> paths) {
    clear();
    strikes_.clear();
    letterFaces_ = std::move(paths);
}

int FontCache::letterFaceStrike(size_t index) {
    if (index >= letterFaces_.size()) return -1;
    const std::string& path = letterFaces_[index];
    auto it = strikes_.find(path);
    if (it == strikes_.end()) {
        it = strikes_.emplace(path, strikeOf(path)).first;
        if (it->second < 0) log("letter face %s cannot be read: letters only it has show as boxes", path.c_str());
    }
    return it->second;
}

TTF_Font* FontCache::letterFont(size_t index, int pixelSize, int outline) {
    const int strike = letterFaceStrike(index);
    if (strike < 0 || !ensureInit()) return nullptr;
    // A bitmap face has one size; the caller scales it (and draws no ring round a picture).
    if (strike > 0) pixelSize = strike, outline = 0;
    pixelSize = std::max(1, pixelSize);
    outline = std::max(0, outline);
    // Size and ring are settled before the key is made, so all requests for a bitmap face share
    // one entry: with a strike of 109, sizes 20 and 40 both look up 109 with no ring.
    Key key{letterKey(letterFaces_[index]), pixelSize, outline};
    if (TTF_Font* kept = nullptr; lookup(key, kept)) return kept;
    // A bitmap face takes the index of its strike where others take the size.
    TTF_Font* face = strike > 0 ? TTF_OpenFont(letterFaces_[index].c_str(), 0)
                                : open(letterFaces_[index], pixelSize, outline);
    if (!face) {
        log("letter face %s cannot be opened: %s", letterFaces_[index].c_str(), TTF_GetError());
        // Marking the path unreadable makes later calls for it stop at the strike check, whatever
        // size they ask for.
        strikes_[letterFaces_[index]] = -1;
    }
    return remember(std::move(key), face);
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
    Key key{file, pixelSize, outline};
    // A hit may hold null, for a request that failed before, so lookup reports found or not apart
    // from the face.
    if (TTF_Font* kept = nullptr; lookup(key, kept)) return kept;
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
    // Covers a file that failed just now as well as one that failed at another size; an empty name
    // or a failed SDL_ttf start gets no fallback.
    if (!face && !file.empty() && broken_.contains(file))
        face = open(fallback_, pixelSize, outline);
    return remember(std::move(key), face);
}

bool FontCache::lookup(const Key& key, TTF_Font*& face) {
    auto it = fonts_.find(key);
    if (it == fonts_.end()) return false;
    it->second.lastUse = ++uses_;
    face = it->second.face;
    return true;
}

TTF_Font* FontCache::remember(Key key, TTF_Font* face) {
    if (face) {
        // Room is made before the new entry goes in, so the new face cannot be picked for closing.
        // A null face takes no room and closes nothing.
        evict(1);
        ++stats_.opened;
    }
    fonts_[std::move(key)] = Entry{face, ++uses_};
    stats_.peakOpen = std::max(stats_.peakOpen, openFaces());
    return face;
}

size_t FontCache::openFaces() const {
    size_t open = 0;
    for (const auto& [key, entry] : fonts_) open += entry.face ? 1 : 0;
    return open;
}

void FontCache::evict(size_t room) {
    size_t open = openFaces();
    if (open + room <= maxFaces_) return;
    // Erasing from a std::map leaves iterators to the other entries valid, so they can be gathered
    // and sorted first. With 48 open, a limit of 48 and room for 1, a single face goes: 47 + 1
    // fits.
    std::vector<std::map<Key, Entry>::iterator> faces;
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
        if (it->second.face) faces.push_back(it);
    std::sort(faces.begin(), faces.end(),
              [](const auto& a, const auto& b) { return a->second.lastUse < b->second.lastUse; });
    for (auto it : faces) {
        if (open + room <= maxFaces_) break;
        if (TTF_WasInit()) TTF_CloseFont(it->second.face);
        fonts_.erase(it);
        --open;
        ++stats_.evictions;
        ++unlogged_;
    }
    // unlogged_ keeps adding up while the throttle holds the message back, so the next line logged
    // counts those closings too.
    if (unlogged_ > 0 && evictionLog_.due()) {
        log("fonts: closed %zu faces to keep at most %zu open", unlogged_, maxFaces_);
        unlogged_ = 0;
    }
}

void FontCache::setMaxFaces(size_t count) {
    maxFaces_ = std::max<size_t>(2, count);
    evict(0);
}

FontCache::Stats FontCache::stats() const {
    Stats s = stats_;
    s.open = openFaces();
    return s;
}

void FontCache::resetStats() {
    stats_ = Stats{};
    stats_.peakOpen = openFaces();
    unlogged_ = 0;
    evictionLog_ = LogThrottle(kEvictionLogSeconds);
}

void FontCache::clear() {
    // The static cache may be destroyed after TTF_Quit, when a face can no longer be closed; the
    // entries are then just dropped.
    for (auto& [key, entry] : fonts_)
        if (entry.face && TTF_WasInit()) TTF_CloseFont(entry.face);
    fonts_.clear();
    broken_.clear();
    widths_.clear();
    forgetRuns();
}

namespace {
size_t bytesOf(const SDL_Surface* s) { return static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h); }
}  // namespace

SDL_Surface* FontCache::knownRun(const std::string& key) {
    const auto it = runs_.find(key);
    if (it == runs_.end()) return nullptr;
    // splice moves the node without copying it, so the iterator kept in the Run stays valid.
    runUses_.splice(runUses_.begin(), runUses_, it->second.use);
    return it->second.surface;
}

bool FontCache::rememberRun(std::string key, SDL_Surface* surface) {
    // One run may take a quarter of the budget, 1 MiB: 1024 by 256 pixels of 4 bytes just pass. On
    // false the caller still owns the surface.
    if (!surface || bytesOf(surface) > kRunBytes / 4) return false;
    if (auto it = runs_.find(key); it != runs_.end()) {
        runBytes_ -= bytesOf(it->second.surface);
        SDL_FreeSurface(it->second.surface);
        runUses_.erase(it->second.use);
        runs_.erase(it);
    }
    runBytes_ += bytesOf(surface);
    // The new surface is counted but not yet listed, so this loop cannot free it; older runs go
    // until the total fits.
    while (runBytes_ > kRunBytes && !runUses_.empty()) {
        const auto oldest = runs_.find(runUses_.back());
        runBytes_ -= bytesOf(oldest->second.surface);
        SDL_FreeSurface(oldest->second.surface);
        runs_.erase(oldest);
        runUses_.pop_back();
    }
    runUses_.push_front(key);
    runs_[std::move(key)] = Run{surface, runUses_.begin()};
    return true;
}

void FontCache::forgetRuns() {
    for (auto& [key, run] : runs_) SDL_FreeSurface(run.surface);
    runs_.clear();
    runUses_.clear();
    runBytes_ = 0;
}

const int* FontCache::knownWidth(const std::string& key) const {
    const auto it = widths_.find(key);
    return it == widths_.end() ? nullptr : &it->second;
}

void FontCache::rememberWidth(std::string key, int width) {
    // Checked before inserting, so the table stays within kMaxWidths; pointers from knownWidth die
    // with this clear.
    if (widths_.size() >= kMaxWidths) widths_.clear();
    widths_[std::move(key)] = width;
}

}  // namespace engine
