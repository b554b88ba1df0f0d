#pragma once
// The clearing stamp worked out on pixels read back from the target, for renderers that do not
// take the clearing blend function: every pixel the stamp covers has each of its channels
// scaled by (1 - alphaScale · stamp alpha / 255), rounded to the nearest.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct TexturedQuad;

struct ClearStamp {
    const std::vector<uint8_t>& mask;  // the stamp's alpha, texture rows from the top
    int textureWidth = 0, textureHeight = 0;
    float pixelScale = 1;   // texture pixels per unit of the quad's uv
    float alphaScale = 1;   // 0..1, the tint's alpha
};

// `pixels` hold `area` of the target (ARGB8888, area.w to a row); `toLocal` maps target pixel
// coordinates to the quad's content space. Pixels whose centre falls outside `quad.local` are
// left alone.
void applyClearStamp(const ClearStamp& stamp, const Transform& toLocal, const TexturedQuad& quad,
                     const PixelRect& area, uint32_t* pixels);

}  // namespace engine
