#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

struct Run {
    uint32_t* out;
    int count;
    int32_t u, v, stepU, stepV;  // 16.16 texel coordinates of the first sample and their steps
    int32_t lastU, lastV;
    const uint32_t* texels;
    size_t stride;
    Color4 tint;
};

// One run of a row: each pixel samples its four texels smoothly (a flat patch needs no
// mixing) and is blended in. Clamping, tinting and adding are chosen once per run.
template <bool kClamp, bool kTint, bool kAdd>
void drawRun(const Run& r) {
    int32_t u = r.u, v = r.v;
    for (int i = 0; i < r.count; ++i, u += r.stepU, v += r.stepV) {
        int32_t u0 = u >> 16, v0 = v >> 16, u1 = u0 + 1, v1 = v0 + 1;
        if constexpr (kClamp) {
            u0 = std::clamp(u0, 0, r.lastU);
            u1 = std::clamp(u1, 0, r.lastU);
            v0 = std::clamp(v0, 0, r.lastV);
            v1 = std::clamp(v1, 0, r.lastV);
        }
        const uint32_t* top = r.texels + static_cast<size_t>(v0) * r.stride;
        const uint32_t* bottom = r.texels + static_cast<size_t>(v1) * r.stride;
        const uint32_t t00 = top[u0], t10 = top[u1], t01 = bottom[u0], t11 = bottom[u1];
        uint32_t c = t00;
        if ((t10 ^ t00) | (t01 ^ t00) | (t11 ^ t00)) {
            const auto fu = static_cast<uint32_t>(u >> 8) & 0xFF, fv = static_cast<uint32_t>(v >> 8) & 0xFF;
            c = lerp(lerp(t00, t10, fu), lerp(t01, t11, fu), fv);
        }
        if constexpr (kTint) c = tinted(c, r.tint);
        if ((c >> 24) == 0) continue;
        r.out[i] = kAdd ? blendAdd(r.out[i], c) : blendOver(r.out[i], c);
    }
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

// The fill's sums on one pixel.
inline uint32_t blendPixel(uint32_t d, uint32_t inva, uint32_t add, uint32_t keep) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i v = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero),
                                _mm_set1_epi16(static_cast<short>(inva)));
    v = _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
    v = _mm_add_epi16(v, _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(add)), zero));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, zero))) & keep;
#else
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (div255(inva * ((d >> shift) & 0xFF)) + ((add >> shift) & 0xFF)) << shift;
    return out & keep;
#endif
}

// The fill's sums over n pixels: four at a time where the processor has SSE2 (x / 255 as
// (x * 0x8081) >> 23, exact for every product of two bytes).
void blendRow(uint32_t* row, int n, uint32_t inva, uint32_t add, uint32_t keep) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), times = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i plus = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(add)), zero);
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keep));
    for (; x + 4 <= n; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), times);
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), times);
        lo = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(lo, magic), 7), plus);
        hi = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(hi, magic), 7), plus);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(_mm_packus_epi16(lo, hi), mask));
    }
#endif
    for (; x < n; ++x) row[x] = blendPixel(row[x], inva, add, keep);
}

// Which parts of a row are hidden, for parts asked for from left to right: the row's hidden
// spans are gathered once per row and passed by as the parts move right.
class HiddenRow {
public:
    explicit HiddenRow(const Hidden& hidden) : hidden_(hidden) {}

    // Row y's hidden spans, in order, none overlapping.
    const std::vector<std::pair<int, int>>& gaps(int y) {
        if (y != y_ && !hidden_.empty()) gather(y);
        return gaps_;
    }

    // True when nothing of [from, to) on row y is hidden.
    bool clear(int y, int from, int to) {
        if (hidden_.empty()) return true;
        if (y != y_) gather(y);
        while (next_ < gaps_.size() && gaps_[next_].second <= from) ++next_;
        return next_ == gaps_.size() || gaps_[next_].first >= to;
    }

    // draw(a, b) for the parts of [from, to) on row y outside the hidden spans.
    template <class Draw>
    void visibleParts(int y, int from, int to, Draw&& draw) {
        if (from >= to) return;
        if (clear(y, from, to)) {
            draw(from, to);
            return;
        }
        for (size_t k = next_; from < to; ++k) {
            if (k == gaps_.size() || gaps_[k].first >= to) {
                draw(from, to);
                return;
            }
            if (gaps_[k].first > from) draw(from, gaps_[k].first);
            from = std::max(from, gaps_[k].second);
        }
    }

private:
    // Once a row, out of line, so that the check made for every edge pixel stays small.
    __attribute__((noinline)) void gather(int y) {
        y_ = y;
        next_ = 0;
        gaps_.clear();
        for (const PixelRect& h : hidden_)
            if (y >= h.y && y < h.y + h.h && h.w > 0) gaps_.emplace_back(h.x, h.x + h.w);
        std::sort(gaps_.begin(), gaps_.end());
        // Overlapping spans merged, so that each ends before the next begins.
        size_t kept = 0;
        for (const auto& gap : gaps_) {
            if (kept > 0 && gap.first <= gaps_[kept - 1].second)
                gaps_[kept - 1].second = std::max(gaps_[kept - 1].second, gap.second);
            else
                gaps_[kept++] = gap;
        }
        gaps_.resize(kept);
    }

    const Hidden& hidden_;
    int y_ = -1;
    size_t next_ = 0;
    std::vector<std::pair<int, int>> gaps_;
};

// The share of each pixel that a set of edges encloses, found a row at a time. Each edge is
// cut into pieces, one per pixel it crosses, and each piece adds to its pixel's cell the
// height it climbs (`cover`, signed by direction) and that height times where it crosses the
// pixel (`area`: 0 at the left side, 1 at the right). Sweeping a row from the left, a pixel is
// covered by the climbs of every edge to its left plus the part of its own cell's climb that
// lies left of the edge; between cells the share stays the same, so it fills as a span.
class Coverage {
public:
    // Rows [top, bottom) and columns [left, right) are drawn; edges beyond are cut off.
    void reset(int top, int bottom, int left, int right) {
        top_ = top;
        bottom_ = bottom;
        left_ = left;
        right_ = right;
        edges_.clear();
        const auto width = static_cast<size_t>(right - left);
        cover_.assign(width, 0);
        area_.assign(width, 0);
        touched_.assign((width + 63) / 64, 0);
    }

    void addEdge(Vec2 a, Vec2 b) {
        float climb = 1;
        if (a.y == b.y) return;
        if (a.y > b.y) {
            std::swap(a, b);
            climb = -1;
        }
        const float ys = std::max(a.y, static_cast<float>(top_)), ye = std::min(b.y, static_cast<float>(bottom_));
        if (ys >= ye) return;
        const float dxdy = (b.x - a.x) / (b.y - a.y);
        edges_.push_back({a.x + (ys - a.y) * dxdy, ys, ye, dxdy, climb});
    }

    // Calls span(y, from, to, share) for every run of pixels of one covered share, row by row
    // and left to right (the share is signed by the winding), and forgets the edges.
    // Edges' pieces that lie wholly in a hidden part of a row only count for what lies right
    // of it, so they are moved there as one vertical piece.
    template <class Span>
    void sweep(HiddenRow& hidden, Span&& span) {
        std::sort(edges_.begin(), edges_.end(), [](const Edge& p, const Edge& q) { return p.top < q.top; });
        active_.clear();
        size_t next = 0;
        for (int y = top_; y < bottom_; ++y) {
            const auto rowTop = static_cast<float>(y), rowBottom = static_cast<float>(y + 1);
            for (; next < edges_.size() && edges_[next].top < rowBottom; ++next) active_.push_back(&edges_[next]);
            if (active_.empty()) {
                if (next == edges_.size()) break;
                continue;
            }
            const auto& gaps = hidden.gaps(y);
            for (size_t k = 0; k < active_.size();) {
                const Edge& e = *active_[k];
                const float ya = std::max(e.top, rowTop), yb = std::min(e.bottom, rowBottom);
                addPiece(e.x + (ya - e.top) * e.dxdy, e.x + (yb - e.top) * e.dxdy, (yb - ya) * e.climb, gaps);
                if (e.bottom <= rowBottom) {
                    active_[k] = active_.back();
                    active_.pop_back();
                } else {
                    ++k;
                }
            }
            sweepRow(y, span);
        }
        edges_.clear();
    }

private:
    struct Edge {
        float x, top, bottom;  // x where the edge meets y = top
        float dxdy, climb;
    };

    // A piece of an edge within the row, from x = xa to x = xb, climbing `dy`.
    void addPiece(float xa, float xb, float dy, const std::vector<std::pair<int, int>>& gaps) {
        if (xa > xb) std::swap(xa, xb);  // the climb is spread over its width the same way
        for (const auto& [from, to] : gaps) {
            if (xa >= static_cast<float>(from) && xb <= static_cast<float>(to)) {
                if (to < right_) add(to, dy, 0);
                return;
            }
        }
        const auto left = static_cast<float>(left_), right = static_cast<float>(right_);
        if (xb <= left) {  // left of what is drawn: it covers every pixel of the row drawn
            add(left_, dy, 0);
            return;
        }
        if (xa >= right) return;
        // From here on xa >= left >= 0 once clamped, so truncating is flooring.
        if (xa == xb) {
            const auto ix = static_cast<int>(xa);
            add(ix, dy, dy * (xa - static_cast<float>(ix)));
            return;
        }
        const float perX = dy / (xb - xa);
        if (xa < left) {
            add(left_, (left - xa) * perX, 0);
            xa = left;
        }
        xb = std::min(xb, right);
        auto ix = static_cast<int>(xa);
        for (float x = xa; x < xb; ++ix) {
            const float end = std::min(xb, static_cast<float>(ix + 1));
            const float d = (end - x) * perX;
            add(ix, d, d * ((x + end) * 0.5f - static_cast<float>(ix)));
            x = end;
        }
    }

    void add(int x, float cover, float area) {
        const auto i = static_cast<size_t>(x - left_);
        cover_[i] += cover;
        area_[i] += area;
        touched_[i / 64] |= uint64_t{1} << (i % 64);
    }

    // The row's cells in order, each pixel with a cell alone and the pixels up to the next
    // cell as a span; the cells are cleared for the next row.
    template <class Span>
    void sweepRow(int y, Span& span) {
        float left = 0;  // the climbs of every edge left of the pixel
        int spanFrom = left_;
        for (size_t w = 0; w < touched_.size(); ++w) {
            for (uint64_t bits = std::exchange(touched_[w], 0); bits; bits &= bits - 1) {
                const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(bits));
                const int x = left_ + static_cast<int>(i);
                if (x > spanFrom) span(y, spanFrom, x, left);
                span(y, x, x + 1, left + cover_[i] - area_[i]);
                left += cover_[i];
                cover_[i] = 0;
                area_[i] = 0;
                spanFrom = x + 1;
            }
        }
        if (spanFrom < right_) span(y, spanFrom, right_, left);
    }

    int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
    std::vector<Edge> edges_;
    std::vector<const Edge*> active_;
    std::vector<float> cover_, area_;
    std::vector<uint64_t> touched_;
};

// What blendRow adds to every pixel for colour (r, g, b) at opacity a, and the bits it keeps.
struct FillSums {
    uint32_t inva, add, keep;
    FillSums(const Frame& frame, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : inva(255u - a),
          // Every channel becomes channel * (255 - a) / 255 + colour * a / 255; a frame without
          // alpha keeps its top byte clear, one with alpha blends it like the colours.
          add((frame.hasAlpha ? uint32_t{a} << 24 : 0) | div255(uint32_t{r} * a) << 16 | div255(uint32_t{g} * a) << 8 |
              div255(uint32_t{b} * a)),
          keep(frame.hasAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu) {}
};

}  // namespace

void fillBlended(const Frame& frame, PixelRect rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a, const Hidden& hidden) {
    const int x0 = std::max(rect.x, frame.clip.x), x1 = std::min(rect.x + rect.w, frame.clip.x + frame.clip.w);
    const int y0 = std::max(rect.y, frame.clip.y), y1 = std::min(rect.y + rect.h, frame.clip.y + frame.clip.h);
    if (x1 <= x0 || y1 <= y0) return;
    const FillSums sums(frame, r, g, b, a);
    HiddenRow hiddenRow(hidden);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitch);
        hiddenRow.visibleParts(
            y, x0, x1, [&](int from, int to) { blendRow(row + from, to - from, sums.inva, sums.add, sums.keep); });
    }
}

void fillTriangles(const Frame& frame, const std::vector<Vec2>& corners, Color4 color, const Hidden& hidden) {
    if (corners.size() < 3 || color.a == 0) return;
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int x0 = std::max(frame.clip.x, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(frame.clip.x + frame.clip.w, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(frame.clip.y, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(frame.clip.y + frame.clip.h, static_cast<int>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return;

    // Every triangle wound one way, so that where two overlap their shares add up past whole.
    // An edge two neighbouring triangles share (in a fan or a polygon) is met once each way:
    // such pairs cancel, and are dropped before they cost a pass along their pixels.
    struct Edge {
        Vec2 from, to;
        bool alive;
    };
    thread_local std::vector<Edge> edges;
    edges.clear();
    for (size_t i = 0; i + 3 <= corners.size(); i += 3) {
        Vec2 a = corners[i], b = corners[i + 1], c = corners[i + 2];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(b, c);
        const size_t previous = edges.size() >= 3 ? edges.size() - 3 : edges.size();
        const size_t own = edges.size();
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            bool alive = true;
            for (size_t k = previous; k < own && alive; ++k)
                if (edges[k].alive && edges[k].from == to && edges[k].to == from) alive = edges[k].alive = false;
            edges.push_back({from, to, alive});
        }
    }
    thread_local Coverage coverage;
    coverage.reset(y0, y1, x0, x1);
    for (const Edge& e : edges)
        if (e.alive) coverage.addEdge(e.from, e.to);

    // What each opacity adds, for the edge pixels.
    std::array<uint32_t, 256> add{};
    for (int a = 1; a <= color.a; ++a)
        add[static_cast<size_t>(a)] = FillSums(frame, color.r, color.g, color.b, static_cast<uint8_t>(a)).add;
    const uint32_t keep = frame.hasAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const auto full = static_cast<float>(color.a);
    HiddenRow hiddenRow(hidden);
    coverage.sweep(hiddenRow, [&](int y, int from, int to, float share) {
        const int a = std::min(static_cast<int>(color.a), static_cast<int>(std::abs(share) * full + 0.5f));
        if (a <= 0) return;
        const auto inva = static_cast<uint32_t>(255 - a);
        const uint32_t plus = add[static_cast<size_t>(a)];
        uint32_t* row = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitch);
        if (to - from == 1) {
            if (hiddenRow.clear(y, from, to)) row[from] = blendPixel(row[from], inva, plus, keep);
            return;
        }
        hiddenRow.visibleParts(y, from, to, [&](int p, int q) { blendRow(row + p, q - p, inva, plus, keep); });
    });
}

void drawPicture(const Frame& frame, const Picture& picture, PixelRect source, Vec2 p00, Vec2 p10, Vec2 p01,
                 Color4 tint, bool additive, const Hidden& hidden) {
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

    HiddenRow hiddenRow(hidden);
    for (int y = y0; y < y1; ++y) {
        // Texel coordinates of this row's pixel centres: u = ru + dudx * x, v = rv + dvdx * x.
        const double cy = y + 0.5;
        const double ru = u00 + cy * dudy + 0.5 * dudx, rv = v00 + cy * dvdy + 0.5 * dvdx;
        double from = clipX0, to = clipX1;
        narrow(ru, dudx, 0, sw, from, to);
        narrow(rv, dvdx, 0, sh, from, to);
        const int rowFrom = std::max(clipX0, static_cast<int>(std::ceil(from - 1e-9)));
        const int rowTo = std::min(clipX1, static_cast<int>(std::ceil(to - 1e-9)));
        if (rowTo <= rowFrom) continue;
        uint32_t* row = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitch);
        hiddenRow.visibleParts(y, rowFrom, rowTo, [&](int xa, int xb) {
            // Samples sit half a texel in from the texel grid's corners.
            const auto u = static_cast<int32_t>(std::lround((ru + dudx * xa - 0.5) * kOne));
            const auto v = static_cast<int32_t>(std::lround((rv + dvdx * xa - 0.5) * kOne));
            // Runs whose samples all have their four texels inside skip the edge clamping.
            const int32_t ue = u + stepU * (xb - 1 - xa), ve = v + stepV * (xb - 1 - xa);
            const bool inside = std::min(u, ue) >= 0 && std::min(v, ve) >= 0 && (std::max(u, ue) >> 16) < lastU &&
                                (std::max(v, ve) >> 16) < lastV;
            const Run run{row + xa, xb - xa, u, v, stepU, stepV, lastU, lastV, texels, stride, tint};
            if (additive)
                drawRun<true, true, true>(run);
            else if (!plain)
                drawRun<true, true, false>(run);
            else if (inside)
                drawRun<false, false, false>(run);
            else
                drawRun<true, false, false>(run);
        });
    }
}

void copyPicture(const Frame& frame, const Picture& picture, PixelRect source, int x, int y, const Hidden& hidden) {
    if (!picture.pixels || !picture.rowStart || source.x < 0 || source.y < 0 ||
        source.x + source.w > picture.width || source.y + source.h > picture.height)
        return;
    const int clipX0 = frame.clip.x, clipX1 = frame.clip.x + frame.clip.w;
    const int row0 = std::max(0, frame.clip.y - y), row1 = std::min(source.h, frame.clip.y + frame.clip.h - y);
    HiddenRow hiddenRow(hidden);
    for (int k = row0; k < row1; ++k) {
        const int sy = source.y + k;
        const uint32_t* texels = picture.pixels + static_cast<size_t>(sy) * static_cast<size_t>(picture.width);
        uint32_t* row = frame.pixels + static_cast<size_t>(y + k) * static_cast<size_t>(frame.pitch);
        for (uint32_t r = picture.rowStart[sy]; r < picture.rowStart[sy + 1]; ++r) {
            // The run in frame pixels, within the source part and the clip.
            const int from = std::max({static_cast<int>(picture.runs[r].first), source.x}) - source.x + x;
            const int to = std::min({static_cast<int>(picture.runs[r].second), source.x + source.w}) - source.x + x;
            hiddenRow.visibleParts(y + k, std::max(from, clipX0), std::min(to, clipX1), [&](int a, int b) {
                const uint32_t* s = texels + (a - x + source.x);
                for (int px = a; px < b; ++px, ++s)
                    if (*s >> 24) row[px] = blendOver(row[px], *s);
            });
        }
    }
}

}  // namespace engine::soft
