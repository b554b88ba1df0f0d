#pragma once
// Pictures by asset name, loaded once per name through SDL2_image and uploaded to the
// Director's renderer. A missing or unreadable file gives null and one warning naming it.
// A frame that enlarges the design picks a sharper set of pictures (see pictureSetFor); a
// picture the set lacks comes at design size.
//
// The decoded pixels are bounded by a budget (bytes, scaled copies included). Past it, the
// pictures no node holds any more go, the least recently used first (asked for, or found
// still shown when the cache last counted); a later request loads them again. A picture a
// node still holds is never let go, nor is its scaled copy: the screen shows it every frame,
// and dropping the copy would only decode the file again on the next draw. So a screen that
// alone needs more than the budget keeps what it shows and the cache holds nothing else.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // The renderer pictures are uploaded to. Binding another one empties the cache.
    void setRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }

    // The picture of an asset name (or a path), loading it on first use; null when it is
    // missing or unreadable or no renderer is bound. Failures are remembered, so each is
    // reported once.
    TexturePtr addImage(const std::string& name);
    // The set of pictures a frame of `frameScale` pixels per design unit loads from now on:
    // the smallest of 1x, 2x and 3x that enlarges by at most a tenth. On the software
    // renderer a picture of a set sharper than the frame is held fitted to the frame's scale
    // (Texture's `fit`), a fraction of its pixels; such a picture is read again for another
    // frame scale.
    void setFrameScale(float frameScale);
    static int pictureSetFor(float frameScale);
    int pictureSet() const { return set_; }

    // A picture made in memory, cached under `name` (replacing an earlier one).
    TexturePtr addSurface(const std::string& name, SDL_Surface* surface);
    // A white rounded square drawn in memory, nine-sliced into what stands in for a picture
    // that cannot be read. Its corners are kStandInCorner pixels.
    TexturePtr standInShape();
    static constexpr int kStandInCorner = 16;
    // Only what is already cached; never loads.
    TexturePtr getTextureForKey(const std::string& name) const;
    void removeTexture(const std::string& name);
    size_t size() const { return textures_.size(); }
    // Bytes of decoded pixels the cache holds (scaled copies included).
    size_t bytes() const;
    // The budget in bytes; setting it lets go at once of what is over. At 1080x2340 (the 2x
    // set fitted to the frame) a menu screen shows 5-10 MiB of pictures and a game 15-30 MiB;
    // the settings, the menu and the four games come to about 80 MiB. 64 MiB keeps the menus
    // and the last games, so returning to a menu reads nothing again, while the process stays
    // within 150 MB; visiting every game in turn reads some of them again.
    void setBudget(size_t bytes);
    size_t budget() const { return budget_; }
    static constexpr size_t kDefaultBudget = size_t{64} << 20;

    // For tests and benchmarks. Peaks are sampled whenever a picture is loaded and when the
    // counters are read.
    struct Stats {
        size_t bytes = 0, entries = 0;  // in the cache now (pictures; failed names not counted)
        size_t peakBytes = 0;           // the most in the cache at once
        size_t peakHeldBytes = 0;       // the most of it nodes held at once (never let go)
        size_t evictions = 0, evictedBytes = 0;  // pictures let go for the budget
    };
    Stats stats();
    // Also lets the next eviction be logged at once.
    void resetStats();

    // Drops every cached picture (on shutdown, and between tests). Pictures still held by
    // nodes stay alive until those let go.
    void clear();

private:
    TextureCache() = default;
    struct Entry {
        TexturePtr texture;  // null: failed to load
        unsigned long lastUse = 0;
        int set = 0;  // the picture set it was loaded for; 0 for pictures made in memory
    };
    TexturePtr load(const std::string& name);
    // The key of a picture read from a file: its name, set and (for a sharper set) the frame
    // scale it may be fitted to. Pictures made in memory are kept under their name alone.
    std::string keyFor(const std::string& name) const;
    using Map = std::unordered_map<std::string, Entry>;
    // Bytes of the cached pictures, and of those nodes hold; the pictures nothing else holds.
    struct Tally {
        size_t total = 0, held = 0, entries = 0;
        std::vector<Map::iterator> unheld;
    };
    Tally tally();  // samples the peaks too
    // Lets go of unheld pictures, oldest first, until the budget is kept.
    void trim();
    void sample(size_t total, size_t held);
    SDL_Renderer* renderer_ = nullptr;
    Map textures_;
    unsigned long uses_ = 0;
    size_t budget_ = kDefaultBudget;
    int set_ = 1;
    float frameScale_ = 1;
    Stats stats_;
    // Evictions are logged in one line a while, not one each.
    static constexpr double kEvictionLogSeconds = 10;
    LogThrottle evictionLog_{kEvictionLogSeconds};
    size_t unlogged_ = 0, unloggedBytes_ = 0;
};

}  // namespace engine
