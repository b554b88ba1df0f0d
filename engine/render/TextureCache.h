#pragma once
// Pictures by asset name, loaded once per name through SDL2_image and uploaded to the
// Director's renderer. A missing or unreadable file gives null and one warning naming it.
// A frame that enlarges the design picks a sharper set of pictures (see pictureSetFor); a
// picture the set lacks comes at design size. The decoded pictures are bounded: past the budget, pictures no node holds any more go,
// the least recently asked for first (a later request loads them again).
#include <SDL.h>

#include <string>
#include <unordered_map>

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
    // the smallest of 1x, 2x and 3x that enlarges by at most a tenth.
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
    void setBudget(size_t bytes);
    size_t budget() const { return budget_; }
    static constexpr size_t kDefaultBudget = size_t{48} << 20;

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
    void trim();
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::string, Entry> textures_;
    unsigned long uses_ = 0;
    size_t budget_ = kDefaultBudget;
    int set_ = 1;
};

}  // namespace engine
