#pragma once
// The opaque rectangles of a frame. The dry pass notes each with the index of the draw that
// makes it; while the frame is drawn, what an earlier draw would put under one is never seen,
// so it need not be drawn. Covers apply only to the frame itself, not to a render target.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

struct SDL_Rect;
struct SDL_Renderer;

namespace engine {

class Covers {
public:
    static constexpr int kSmallest = 64 * 64;  // smaller covers save less than they cost

    explicit Covers(SDL_Renderer* sdl) : sdl_(sdl) {}

    // Every draw counts, drawn or skipped, so the dry pass and the frame number them alike.
    void countDraw() { ++drawIndex_; }
    void startDryPass();
    void endDryPass() { recorded_ = true; }
    void startFrame();  // uses what the dry pass just before recorded
    void endFrame();

    // `rect` in the frame's pixels; `clip` (null: none) bounds what of it is seen.
    void note(PixelRect rect, const SDL_Rect* clip);

    // One cover takes the whole output (the frame is not letterboxed within it).
    bool coverWholeOutput(PixelRect viewport) const;
    // A later cover hides all of `r`.
    bool hideWhole(PixelRect r) const;
    // The largest part of `r` a later cover hides, when it is worth drawing around.
    bool largestOver(PixelRect r, PixelRect& hidden) const;
    // The later covers meeting the box, moved by `offset` (the frame's corner in the output).
    void over(float x0, float y0, float x1, float y1, int offsetX, int offsetY, std::vector<PixelRect>& out) const;

private:
    bool apply() const;

    struct Cover {
        PixelRect rect;
        uint32_t index = 0;
    };
    SDL_Renderer* sdl_;
    std::vector<Cover> covers_;
    uint32_t drawIndex_ = 0;
    bool recorded_ = false, active_ = false;
};

}  // namespace engine
