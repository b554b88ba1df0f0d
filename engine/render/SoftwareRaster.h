#pragma once
// Drawing on the CPU straight into a 32-bit frame in memory, for the few operations the
// software renderer does slowly: a translucent fill, a turned picture and large shapes. The
// fill gives the same bytes as the renderer's own; the turned picture samples smoothly as the
// renderer's rotation does (its edges may fall a fraction of a pixel apart).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine::soft {

// A frame in memory, 0xXXRRGGBB pixels (the top byte is kept as alpha when `hasAlpha`).
// `clip` (absolute pixels, within the frame) bounds every write.
struct Frame {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
    bool hasAlpha = false;
    PixelRect clip;
};

// A picture's pixels, 0xAARRGGBB, row by row from the top, and where given, each row's
// runs of pixels that are not fully transparent (row y: runs[rowStart[y]] to runs[rowStart[y+1]]).
struct Picture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    const uint32_t* rowStart = nullptr;
    const std::pair<uint16_t, uint16_t>* runs = nullptr;
};

// Both draws leave alone the pixels inside `hidden` (absolute pixels): what will be covered
// by an opaque picture drawn later.
using Hidden = std::vector<PixelRect>;

// `rect` (absolute pixels) blended with colour (r, g, b) at opacity a, as the renderer's
// blended fill does it.
void fillBlended(const Frame& frame, PixelRect rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                 const Hidden& hidden = {});

// The part `source` (texel rectangle) of `picture` drawn over the parallelogram whose corners
// p00 (the source's top-left), p10 (top-right) and p01 (bottom-left) are given in absolute
// frame pixels, sampled smoothly, tinted by `tint` (colour and opacity multiply the texels) and
// blended source-over, or added when `additive`.
void drawPicture(const Frame& frame, const Picture& picture, PixelRect source, Vec2 p00, Vec2 p10, Vec2 p01,
                 Color4 tint, bool additive, const Hidden& hidden = {});

// The part `source` of `picture` copied pixel for pixel with its top-left at (x, y) (absolute
// pixels), blended source-over as the renderer blends a copy; only its visible runs are read.
void copyPicture(const Frame& frame, const Picture& picture, PixelRect source, int x, int y,
                 const Hidden& hidden = {});

// Triangles (three corners each, absolute frame pixels, either winding) filled with `color`,
// blended source-over with smooth edges: a pixel takes the colour at the share of it the
// triangles cover. Triangles sharing an edge join without a seam, and a pixel wholly inside
// is blended as the renderer's fill does, once even where two triangles overlap (where their
// edges cross inside one pixel, the shares add up).
void fillTriangles(const Frame& frame, const std::vector<Vec2>& corners, Color4 color, const Hidden& hidden = {});

}  // namespace engine::soft
