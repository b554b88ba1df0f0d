#pragma once
// Where a textured quad lands in the frame, which decides how it is drawn: not at all (out
// of sight or empty), as a straight copy (whole pixels, perhaps mirrored), as a turned copy,
// or only as triangles (a shear, or a source not on whole texels). Copies are exact on every
// SDL backend; the software renderer's textured triangles are off by up to a texel.
#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"

namespace engine {

class Texture;
struct DrawContext;

inline bool isWhole(float v) { return std::abs(v - std::round(v)) < 1e-4f; }

// An edge to the pixel grid, halves always up: a quad moved by any amount keeps its width
// (rounding halves away from zero would widen one that straddles x = 0 by a pixel).
inline float snap(float v) { return std::floor(v + 0.5f); }

struct Placement {
    enum Kind { Triangles, Nothing, Straight, Turned } kind = Triangles;
    PixelRect src;           // texels
    Vec2 p00, p10, p01;      // where the source's top-left, top-right and bottom-left land
    PixelRect dst;           // Straight: whole pixels
    int flip = 0;            // Straight: SDL flip flags
    double degrees = 0;      // Turned: clockwise, after flipV
    bool flipV = false;
    float w = 0, h = 0;      // the lengths of the two edges, pixels
};

Placement place(const Texture& texture, const Transform& toPixels, const TexturedQuad& quad,
                const DrawContext& context);

}  // namespace engine
