#pragma once
// What a draw is made of: textured rectangles and how they blend with what lies under them.
#include "engine/base/Geometry.h"

namespace engine {

enum class BlendMode {
    Normal,    // source over
    Additive,  // glow: source added
    Clear,     // (zero, one minus source alpha): what lies under the stamp is cleared
};

// One textured rectangle: `local` in content space (y up), `uv` in texture pixels (origin
// top-left). A negative width or height in `local` mirrors the picture on that axis.
struct TexturedQuad {
    Rect local;
    Rect uv;
};

}  // namespace engine
