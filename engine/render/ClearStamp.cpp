#include "engine/render/ClearStamp.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Quad.h"

namespace engine {
namespace {

// floor() for values well inside int's range, without a library call.
int floorToInt(float v) {
    const int t = static_cast<int>(v);
    return static_cast<float>(t) > v ? t - 1 : t;
}

// Each channel times `keep`, rounded half away from zero as lround does: for 0 <= c < 256
// the sum c + 0.5 is exact in double, so truncating it is that rounding.
uint32_t scaled(uint32_t px, float keep) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float c = static_cast<float>((px >> shift) & 0xFF) * keep;
        out |= static_cast<uint32_t>(static_cast<double>(c) + 0.5) << shift;
    }
    return out;
}

}  // namespace

// Target pixel centre (X + 0.5, Y + 0.5) maps to a·X' + c·Y' + tx (and b·X' + d·Y' + ty); the
// products with X' are worked out once per column and those with Y' once per row, summed in
// the same order as Transform::apply, so every pixel lands on the texel it always did. When
// the stamp is only moved and scaled (b = c = 0) the texel column depends on the pixel column
// alone and its row on the pixel row alone, so both are looked up once, and rows and columns
// outside the stamp are skipped.
void applyClearStamp(const ClearStamp& stamp, const Transform& toLocal, const TexturedQuad& quad,
                     const PixelRect& area, uint32_t* pixels) {
    if (area.w <= 0 || area.h <= 0 || stamp.textureWidth <= 0 || stamp.textureHeight <= 0) return;
    const Rect& l = quad.local;
    const float lx0 = std::min(l.minX(), l.maxX()), lx1 = std::max(l.minX(), l.maxX());
    const float ly0 = std::min(l.minY(), l.maxY()), ly1 = std::max(l.minY(), l.maxY());
    const float ps = stamp.pixelScale;
    // Texel column of local x and row of local y; -1 outside the quad.
    auto texelU = [&](float x) {
        if (x < lx0 || x >= lx1) return -1;
        const float fu = (x - l.origin.x) / l.size.width;
        return std::clamp(floorToInt((quad.uv.origin.x + fu * quad.uv.size.width) * ps), 0, stamp.textureWidth - 1);
    };
    auto texelV = [&](float y) {
        if (y < ly0 || y >= ly1) return -1;
        const float fv = (l.origin.y + l.size.height - y) / l.size.height;
        return std::clamp(floorToInt((quad.uv.origin.y + fv * quad.uv.size.height) * ps), 0, stamp.textureHeight - 1);
    };
    std::array<float, 256> keep;
    for (int m = 0; m < 256; ++m) keep[m] = 1.0f - stamp.alphaScale * (m / 255.0f);

    const uint8_t* mask = stamp.mask.data();
    const size_t tw = static_cast<size_t>(stamp.textureWidth);
    const size_t w = static_cast<size_t>(area.w);
    auto column = [&](int x) { return static_cast<float>(area.x + x) + 0.5f; };
    auto rowOf = [&](int y) { return static_cast<float>(area.y + y) + 0.5f; };

    if (toLocal.b == 0 && toLocal.c == 0) {
        // c·Y' and b·X' are zeros, which change no sum (at most the sign of a zero, which no
        // texel depends on).
        std::vector<int> columnU(w);
        int first = area.w, last = -1;
        for (int x = 0; x < area.w; ++x) {
            columnU[x] = texelU(toLocal.a * column(x) + toLocal.tx);
            if (columnU[x] >= 0) first = std::min(first, x), last = x;
        }
        for (int y = 0; y < area.h; ++y) {
            const int v = texelV(toLocal.d * rowOf(y) + toLocal.ty);
            if (v < 0) continue;
            const uint8_t* maskRow = mask + static_cast<size_t>(v) * tw;
            uint32_t* row = pixels + static_cast<size_t>(y) * w;
            for (int x = first; x <= last; ++x) {
                const int u = columnU[x];
                if (u < 0) continue;
                const float k = keep[maskRow[u]];
                if (k < 1.0f) row[x] = scaled(row[x], k);
            }
        }
        return;
    }
    std::vector<float> columnX(w), columnY(w);
    for (int x = 0; x < area.w; ++x) {
        columnX[x] = toLocal.a * column(x);
        columnY[x] = toLocal.b * column(x);
    }
    for (int y = 0; y < area.h; ++y) {
        const float rowX = toLocal.c * rowOf(y), rowY = toLocal.d * rowOf(y);
        uint32_t* row = pixels + static_cast<size_t>(y) * w;
        for (int x = 0; x < area.w; ++x) {
            const int u = texelU(columnX[x] + rowX + toLocal.tx);
            if (u < 0) continue;
            const int v = texelV(columnY[x] + rowY + toLocal.ty);
            if (v < 0) continue;
            const float k = keep[mask[static_cast<size_t>(v) * tw + static_cast<size_t>(u)]];
            if (k < 1.0f) row[x] = scaled(row[x], k);
        }
    }
}

}  // namespace engine
