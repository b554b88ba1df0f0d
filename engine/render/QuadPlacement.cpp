#include "engine/render/QuadPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/render/Texture.h"

namespace engine {

Placement place(const Texture& texture, const Transform& toPixels, const TexturedQuad& quad,
                const DrawContext& context) {
    Placement p;
    const float ps = static_cast<float>(texture.pixelScale());
    const Rect uv(quad.uv.origin.x * ps, quad.uv.origin.y * ps, quad.uv.size.width * ps,
                  quad.uv.size.height * ps);
    if (!isWhole(uv.origin.x) || !isWhole(uv.origin.y) || !isWhole(uv.size.width) ||
        !isWhole(uv.size.height) || uv.size.width <= 0 || uv.size.height <= 0)
        return p;
    // Whole texels of the picture as read; a fitted picture holds fewer, its edges rounded.
    const float fx = texture.fitX(), fy = texture.fitY();
    const auto held = [](float read, float fit) { return static_cast<int>(std::lround(read * fit)); };
    const int left = held(uv.origin.x, fx), top = held(uv.origin.y, fy);
    p.src = PixelRect{left, top, held(uv.origin.x + uv.size.width, fx) - left, held(uv.origin.y + uv.size.height, fy) - top};
    if (p.src.w <= 0 || p.src.h <= 0) return p;
    if (p.src.x < 0 || p.src.y < 0 || p.src.x + p.src.w > texture.pixelsWide() ||
        p.src.y + p.src.h > texture.pixelsHigh())
        return p;
    // Where the texture's top-left, top-right and bottom-left corners land. The first texture
    // row belongs at the top edge (origin.y + height) of the content rectangle; a negative
    // extent mirrors.
    const Rect& l = quad.local;
    p.p00 = toPixels.apply({l.origin.x, l.origin.y + l.size.height});
    p.p10 = toPixels.apply({l.origin.x + l.size.width, l.origin.y + l.size.height});
    p.p01 = toPixels.apply({l.origin.x, l.origin.y});
    const Vec2 eu = p.p10 - p.p00, ev = p.p01 - p.p00;
    p.w = eu.length();
    p.h = ev.length();
    p.kind = Placement::Nothing;
    if (p.w < 1e-4f || p.h < 1e-4f) return p;  // nothing to cover
    if (context.outsideTarget(p.p00, p.p10, p.p01)) return p;  // nothing to see (scrolled away, clipped)
    // SDL's copy mirrors vertically, then turns clockwise (pixel rows run down) about the
    // centre. Express the quad that way: its u axis gives the angle; v must then be
    // perpendicular (otherwise the transform shears and only triangles can draw it).
    const double angle = std::atan2(static_cast<double>(eu.y), static_cast<double>(eu.x));
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double vAcross = cs * ev.x + sn * ev.y, vAlong = -sn * ev.x + cs * ev.y;
    if (std::abs(vAcross) > 1e-3 * p.h) {
        p.kind = Placement::Triangles;
        return p;
    }
    p.flipV = vAlong < 0;
    p.degrees = angle * 180.0 / 3.14159265358979323846;
    if (std::abs(std::remainder(p.degrees, 180.0)) >= 1e-3) {
        p.kind = Placement::Turned;
        return p;
    }
    // Axis-aligned: edges snap to whole pixels so neighbouring quads (nine-slices, tiles)
    // share them exactly; the software backend would otherwise truncate each size on its
    // own and leave gaps.
    const Vec2 p11 = p.p10 + ev;
    if (p.p00.x > p11.x) p.flip |= SDL_FLIP_HORIZONTAL;
    if (p.p00.y > p11.y) p.flip |= SDL_FLIP_VERTICAL;
    const float x0 = snap(std::min(p.p00.x, p11.x)), x1 = snap(std::max(p.p00.x, p11.x));
    const float y0 = snap(std::min(p.p00.y, p11.y)), y1 = snap(std::max(p.p00.y, p11.y));
    if (x1 <= x0 || y1 <= y0) return p;
    p.dst = PixelRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    p.kind = Placement::Straight;
    return p;
}

}  // namespace engine
