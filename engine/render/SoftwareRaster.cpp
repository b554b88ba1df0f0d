#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::soft {
namespace {

// x / 255 for x up to 65535, exactly.
constexpr uint32_t div255(uint32_t x) { return (x * 32897u) >> 23; }

// Two channels at once: a and b hold channels in bits 0-7 and 16-23 (the other bits clear);
// the result is a*(256-f) + b*f, over 256, in the same places.
constexpr uint32_t lerpPair(uint32_t a, uint32_t b, uint32_t f) {
    return ((a * (256 - f) + b * f) >> 8) & 0x00FF00FFu;
}

constexpr uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    return lerpPair(a & 0x00FF00FFu, b & 0x00FF00FFu, f) |
           lerpPair((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, f) << 8;
}

uint32_t tinted(uint32_t c, Color4 tint) {
    const uint32_t a = div255((c >> 24) * tint.a);
    const uint32_t r = div255(((c >> 16) & 0xFF) * tint.r);
    const uint32_t g = div255(((c >> 8) & 0xFF) * tint.g);
    const uint32_t b = div255((c & 0xFF) * tint.b);
    return a << 24 | r << 16 | g << 8 | b;
}

// Source over, keeping the frame's own top byte.
uint32_t blendOver(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) return (s & 0x00FFFFFFu) | (d & 0xFF000000u);
    uint32_t rb = d & 0x00FF00FFu, g = d & 0x0000FF00u;
    rb = (rb + ((((s & 0x00FF00FFu) - rb) * a) >> 8)) & 0x00FF00FFu;
    g = (g + ((((s & 0x0000FF00u) - g) * a) >> 8)) & 0x0000FF00u;
    return rb | g | (d & 0xFF000000u);
}

uint32_t blendAdd(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = std::min(255u, ((d >> shift) & 0xFF) + div255(((s >> shift) & 0xFF) * a));
        out |= c << shift;
    }
    return out;
}

// The x range [from, to) of a row where lo <= k0 + k*x < hi.
void narrow(double k0, double k, double lo, double hi, double& from, double& to) {
    if (std::abs(k) < 1e-12) {
        if (k0 < lo || k0 >= hi) to = from;  // the row misses the picture
        return;
    }
    double a = (lo - k0) / k, b = (hi - k0) / k;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

}  // namespace

void fillBlended(const Frame& frame, PixelRect rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const int x0 = std::max(rect.x, frame.clip.x), x1 = std::min(rect.x + rect.w, frame.clip.x + frame.clip.w);
    const int y0 = std::max(rect.y, frame.clip.y), y1 = std::min(rect.y + rect.h, frame.clip.y + frame.clip.h);
    if (x1 <= x0 || y1 <= y0) return;
    const uint32_t inva = 255u - a;
    const uint32_t pr = div255(uint32_t{r} * a), pg = div255(uint32_t{g} * a), pb = div255(uint32_t{b} * a);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitch);
        for (int x = x0; x < x1; ++x) {
            const uint32_t d = row[x];
            const uint32_t out = (div255(inva * ((d >> 16) & 0xFF)) + pr) << 16 |
                                 (div255(inva * ((d >> 8) & 0xFF)) + pg) << 8 | (div255(inva * (d & 0xFF)) + pb);
            row[x] = frame.hasAlpha ? out | (div255(inva * (d >> 24)) + a) << 24 : out;
        }
    }
}

void drawPicture(const Frame& frame, const Picture& picture, PixelRect source, Vec2 p00, Vec2 p10, Vec2 p01,
                 Color4 tint, bool additive) {
    source.w = std::min(source.w, picture.width - source.x);
    source.h = std::min(source.h, picture.height - source.y);
    if (!picture.pixels || source.x < 0 || source.y < 0 || source.w <= 0 || source.h <= 0 || tint.a == 0) return;
    // Frame pixel -> source texel: q - p00 = alpha * (p10 - p00) + beta * (p01 - p00).
    const double ux = p10.x - p00.x, uy = p10.y - p00.y, vx = p01.x - p00.x, vy = p01.y - p00.y;
    const double det = ux * vy - uy * vx;
    if (std::abs(det) < 1e-9) return;
    const double sw = source.w, sh = source.h;
    // Texel coordinates per frame pixel along x and y, and at the frame's origin.
    const double dudx = vy / det * sw, dudy = -vx / det * sw;
    const double dvdx = -uy / det * sh, dvdy = ux / det * sh;
    const double u00 = -(p00.x * dudx + p00.y * dudy), v00 = -(p00.x * dvdx + p00.y * dvdy);

    const double minX = std::min({p00.x, p10.x, p01.x, p10.x + p01.x - p00.x});
    const double maxX = std::max({p00.x, p10.x, p01.x, p10.x + p01.x - p00.x});
    const double minY = std::min({p00.y, p10.y, p01.y, p10.y + p01.y - p00.y});
    const double maxY = std::max({p00.y, p10.y, p01.y, p10.y + p01.y - p00.y});
    const int y0 = std::max(frame.clip.y, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(frame.clip.y + frame.clip.h, static_cast<int>(std::ceil(maxY)));
    const int clipX0 = std::max(frame.clip.x, static_cast<int>(std::floor(minX)));
    const int clipX1 = std::min(frame.clip.x + frame.clip.w, static_cast<int>(std::ceil(maxX)));
    const bool plain = tint == Color4{255, 255, 255, 255};
    constexpr double kOne = 65536.0;
    const auto stepU = static_cast<int32_t>(std::lround(dudx * kOne));
    const auto stepV = static_cast<int32_t>(std::lround(dvdx * kOne));
    const int32_t lastU = source.w - 1, lastV = source.h - 1;
    const uint32_t* texels = picture.pixels + static_cast<size_t>(source.y) * static_cast<size_t>(picture.width) +
                             static_cast<size_t>(source.x);
    const auto stride = static_cast<size_t>(picture.width);

    // Rows go in bands and each band in short runs, so the texels one run reads (a turned
    // strip of the picture) are still in the cache for the run below it.
    constexpr int kBand = 16, kRun = 32;
    struct Span {
        int from = 0, to = 0;
        int32_t u = 0, v = 0;  // 16.16 texel coordinates at `from`, half a texel in
    };
    Span spans[kBand];
    for (int band = y0; band < y1; band += kBand) {
        const int rows = std::min(kBand, y1 - band);
        int bandFrom = clipX1, bandTo = clipX0;
        for (int k = 0; k < rows; ++k) {
            // Texel coordinates of this row's pixel centres: u = ru + dudx * x, v = rv + dvdx * x.
            const double cy = band + k + 0.5;
            const double ru = u00 + cy * dudy + 0.5 * dudx, rv = v00 + cy * dvdy + 0.5 * dvdx;
            double from = clipX0, to = clipX1;
            narrow(ru, dudx, 0, sw, from, to);
            narrow(rv, dvdx, 0, sh, from, to);
            Span& span = spans[k];
            span.from = std::max(clipX0, static_cast<int>(std::ceil(from - 1e-9)));
            span.to = std::min(clipX1, static_cast<int>(std::ceil(to - 1e-9)));
            span.u = static_cast<int32_t>(std::lround((ru + dudx * span.from - 0.5) * kOne));
            span.v = static_cast<int32_t>(std::lround((rv + dvdx * span.from - 0.5) * kOne));
            if (span.to > span.from) {
                bandFrom = std::min(bandFrom, span.from);
                bandTo = std::max(bandTo, span.to);
            }
        }
        for (int run = bandFrom; run < bandTo; run += kRun) {
            for (int k = 0; k < rows; ++k) {
                const Span& span = spans[k];
                const int xa = std::max(run, span.from), xb = std::min(run + kRun, span.to);
                if (xb <= xa) continue;
                int32_t u = span.u + stepU * (xa - span.from), v = span.v + stepV * (xa - span.from);
                uint32_t* row = frame.pixels + static_cast<size_t>(band + k) * static_cast<size_t>(frame.pitch);
                for (int x = xa; x < xb; ++x, u += stepU, v += stepV) {
                    const int32_t iu = u >> 16, iv = v >> 16;
                    const int32_t u0 = std::clamp(iu, 0, lastU), u1 = std::clamp(iu + 1, 0, lastU);
                    const int32_t v0 = std::clamp(iv, 0, lastV), v1 = std::clamp(iv + 1, 0, lastV);
                    const uint32_t* top = texels + static_cast<size_t>(v0) * stride;
                    const uint32_t* bottom = texels + static_cast<size_t>(v1) * stride;
                    const uint32_t t00 = top[u0], t10 = top[u1], t01 = bottom[u0], t11 = bottom[u1];
                    uint32_t c = t00;
                    if (t10 != t00 || t01 != t00 || t11 != t00) {
                        const auto fu = static_cast<uint32_t>(u >> 8) & 0xFF, fv = static_cast<uint32_t>(v >> 8) & 0xFF;
                        c = lerp(lerp(t00, t10, fu), lerp(t01, t11, fu), fv);
                    }
                    if (!plain) c = tinted(c, tint);
                    if ((c >> 24) == 0) continue;
                    row[x] = additive ? blendAdd(row[x], c) : blendOver(row[x], c);
                }
            }
        }
    }
}

}  // namespace engine::soft
