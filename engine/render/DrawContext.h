#pragma once
// What the draw front shares with its backends: the SDL renderer, where the frame lies in
// the output, the clip in force, this frame's covers, the cost clock and the count of draw
// calls. The front keeps it up to date; the backends read it and count what they draw.
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/CostClock.h"
#include "engine/render/Covers.h"

struct SDL_Rect;
struct SDL_Renderer;

namespace engine {

struct DrawContext {
    DrawContext(SDL_Renderer* renderer, bool isSoftware);
    ~DrawContext();

    SDL_Renderer* sdl;
    bool software;
    // Where in the output the frame is drawn; empty: over the whole output.
    PixelRect viewport{};
    // Nested clips in the frame's pixels, each within the one below it.
    std::vector<SDL_Rect> clips;
    Covers covers;
    CostClock clock;
    size_t drawCalls = 0;

    // The clip in force, or null.
    const SDL_Rect* clip() const;
    // Where the frame's top-left pixel lies in the output: the letterbox's corner.
    struct Origin {
        int x = 0, y = 0;
    };
    Origin frameOrigin() const;
    // What can be drawn on: the target (or the letterboxed frame) within the clip; false
    // when that is nothing.
    bool targetBounds(SDL_Rect& out) const;
    // True when a quad with these corners (pixels) lies wholly outside the target and clip.
    bool outsideTarget(Vec2 p00, Vec2 p10, Vec2 p01) const;
};

}  // namespace engine
