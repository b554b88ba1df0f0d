#pragma once
// Resampled pictures for the software renderer, which would otherwise resample a picture
// shown larger or smaller than its pixels on every frame. A picture shown at the frame's own
// scale uses its scaled copy; a piece shown steadily at another size (a nine-slice's edge, a
// backdrop) is resampled once and kept, within a memory budget, until it goes unused.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/base/Geometry.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;

namespace engine {

class Texture;

class Resampler {
public:
    Resampler(SDL_Renderer* /*sdl*/, bool software) : software_(software) {}

    // Counts frames, and forgets pieces unused for a while.
    void startFrame();

    // What to copy instead of `src` of `texture` to fill `dst` (whole pixels) at the frame's
    // `scale`: a picture already resampled, with `from` in its pixels, drawn with the
    // original's tint, opacity and blending. `kind` names the way, for the cost profile.
    struct Copy {
        Texture* picture = nullptr;  // null: copy the original
        const char* kind = nullptr;
        PixelRect from;
    };
    Copy find(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, float scale);

private:
    bool prescaled(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, float scale, Copy& out);
    bool stretched(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, Copy& out);

    struct StretchKey {
        const Texture* texture;
        unsigned long version;
        int x, y, w, h;     // the piece of the picture
        int width, height;  // the size it is shown at
        bool operator==(const StretchKey&) const = default;
        bool operator<(const StretchKey& o) const {
            return std::tie(texture, version, x, y, w, h, width, height) <
                   std::tie(o.texture, o.version, o.x, o.y, o.w, o.h, o.width, o.height);
        }
    };
    struct Stretched {
        std::shared_ptr<Texture> picture;
        uint64_t lastUsed = 0;
    };
    std::shared_ptr<Texture> makeStretched(Texture& texture, const SDL_Rect& src, int w, int h);
    void trimStretched(const StretchKey& keep);

    bool software_;
    static constexpr size_t kStretchedBudget = size_t{32} << 20;
    // Pieces kept, and pieces asked for once so far.
    std::map<StretchKey, Stretched> stretched_;
    std::map<StretchKey, uint64_t> stretchAsked_;
    size_t stretchedBytes_ = 0;
    uint64_t frameNumber_ = 0;
};

}  // namespace engine
