#pragma once
// Draws on the CPU straight into the software renderer's frame in memory, where that is
// faster than SDL's own way and gives the same picture: a translucent picture's visible runs,
// a turned picture, a translucent fill and smooth-edged shapes. Each draw says false when it
// cannot be drawn here (a window on the graphics card, a render target, a blend it lacks),
// and the caller draws it through the SDL renderer instead.
#include <vector>

#include "engine/base/Geometry.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {

class Texture;
struct DrawContext;
namespace soft {
struct Frame;
}

class CpuBackend {
public:
    explicit CpuBackend(DrawContext& context) : context_(context) {}

    // `src` of `picture` copied pixel for pixel to `to`, untinted and blended: only the visible
    // runs are read and blended (a faint pattern is mostly empty).
    bool copyVisibleRuns(const char* kind, const Texture& named, Texture& picture, const SDL_Rect& src,
                         const SDL_Rect& to);
    // `src` of `texture` turned onto the parallelogram p00, p10, p01 (frame pixels).
    bool drawTurned(Texture& texture, const SDL_Rect& src, Vec2 p00, Vec2 p10, Vec2 p01);
    // A translucent rectangle, in frame pixels.
    bool fillBlended(const SDL_FRect& rect, Color4 color);
    // Triangles in design space, three vertices of one colour each, mapped by `toPixels`:
    // each run of one colour filled as one shape with smooth edges. Counts as one draw.
    bool fillShapes(const std::vector<SDL_Vertex>& designVertices, const Transform& toPixels);

private:
    // The frame in memory within the letterbox and the clip; flushes what was asked before.
    bool frame(soft::Frame& frame);

    DrawContext& context_;
    std::vector<PixelRect> hidden_;  // the later covers over what is drawn
    std::vector<Vec2> corners_;
};

}  // namespace engine
