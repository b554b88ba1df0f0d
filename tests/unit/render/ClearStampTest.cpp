/*
 * Checks applyClearStamp, which fades pixels by a mask drawn through a transformed quad, against a
 * slow reference that works out each pixel by itself. For each case both start from the same
 * random pixels and get the same stamp, inverse transform, quad and area, and the results must
 * agree bit for bit. Random numbers come from one generator with a fixed seed, drawn first for the
 * mask and then for the pixels case by case, so adding or moving a case changes the pixels of
 * those after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/render/ClearStamp.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The clearing stamp worked out pixel by pixel, straight from its definition: map the pixel
// centre into the quad, sample the stamp there and scale every channel, rounded.
void referenceStamp(const ClearStamp& stamp, const Transform& toLocal, const TexturedQuad& quad,
                    const PixelRect& area, std::vector<uint32_t>& pixels) {
    const Rect& l = quad.local;
    // Sorting the edges lets a quad of negative width, as in the mirrored case, still have a low
    // and a high side for the inside test.
    const float lx0 = std::min(l.minX(), l.maxX()), lx1 = std::max(l.minX(), l.maxX());
    const float ly0 = std::min(l.minY(), l.maxY()), ly1 = std::max(l.minY(), l.maxY());
    for (int y = 0; y < area.h; ++y) {
        for (int x = 0; x < area.w; ++x) {
            const Vec2 p = toLocal.apply({area.x + x + 0.5f, area.y + y + 0.5f});
            // The low edges belong to the quad and the high ones don't, so a centre lying exactly
            // on an edge has one defined answer.
            if (p.x < lx0 || p.x >= lx1 || p.y < ly0 || p.y >= ly1) continue;
            // Measured from the origin with the signed width, so mirroring needs no special case:
            // with origin 0 and width -23, a point at -5.75 gives 0.25.
            const float fu = (p.x - l.origin.x) / l.size.width;
            // Local y runs up while mask rows run down, so the top edge of the quad gives 0 and
            // the bottom edge 1.
            const float fv = (l.origin.y + l.size.height - p.y) / l.size.height;
            // The uv rectangle is in design units and pixelScale turns it into mask pixels: 11.5
            // units at scale 2 are 23 columns. The clamp matters at the edges: a centre on the low
            // edge of the mirrored quad gives exactly 23, one past the last column, 22.
            const int u = std::clamp(static_cast<int>(std::floor((quad.uv.origin.x + fu * quad.uv.size.width) * stamp.pixelScale)),
                                     0, stamp.textureWidth - 1);
            const int v = std::clamp(static_cast<int>(std::floor((quad.uv.origin.y + fv * quad.uv.size.height) * stamp.pixelScale)),
                                     0, stamp.textureHeight - 1);
            // A mask value of 255 at alphaScale 0.5 keeps half of the pixel; a mask value of 0
            // keeps all of it.
            const float keep = 1.0f - stamp.alphaScale * (stamp.mask[static_cast<size_t>(v) * stamp.textureWidth + u] / 255.0f);
            if (keep >= 1.0f) continue;
            uint32_t& px = pixels[static_cast<size_t>(y) * area.w + x];
            uint32_t out = 0;
            // All four bytes are scaled alike, alpha included, so the channel order doesn't
            // matter. Halves round away from zero: 101 kept by half is 50.5 and becomes 51.
            for (int shift = 0; shift < 32; shift += 8)
                out |= static_cast<uint32_t>(std::lround(static_cast<float>((px >> shift) & 0xFF) * keep)) << shift;
            px = out;
        }
    }
}

// A uniform scale and a rotation, moved to `at`. Its off-diagonal terms make a row of pixels cross
// the mask at a slant, or along a column for a quarter turn.
Transform turned(float degrees, float scale, Vec2 at) {
    const float r = degrees * 3.14159265f / 180;
    return {scale * std::cos(r), scale * std::sin(r), -scale * std::sin(r), scale * std::cos(r), at.x, at.y};
}

// Every pixel must come out exactly as the definition has it, for stamps moved by fractions of
// a pixel, scaled, mirrored, turned, sampling part of their texture, half-transparent, and
// reaching past the area read back.
TEST(ClearStamp, MatchesThePixelByPixelDefinitionExactly) {
    // Unequal sides make a mix-up of width and height show.
    constexpr int kTexW = 23, kTexH = 17;
    std::vector<uint8_t> mask(kTexW * kTexH);
    std::mt19937 rng(7);
    // About a quarter of the mask is 0, three sixteenths are forced to 255 and the rest is random,
    // so untouched, fully cleared and partly faded pixels all occur.
    for (uint8_t& m : mask) m = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng() % 4 == 0 ? 255 : rng() % 256);
    struct Case {
        const char* name;
        Transform toPixels;
        Rect local, uv;
        float pixelScale, alphaScale;
        PixelRect area;
    };
    const Rect whole(0, 0, kTexW, kTexH);
    // The negative fourth number flips y, as pixel rows run down. In the first case the quad
    // covers rows 33.61 to 50.61, inside the area's rows 30 to 54, so its borders are tested as
    // well.
    const Case cases[] = {
        {"moved by fractions", {1, 0, 0, -1, 10.37f, 50.61f}, {0, 0, kTexW, kTexH}, whole, 1, 1, {8, 30, 30, 24}},
        {"scaled up", {2.8125f, 0, 0, -2.8125f, 3.2f, 70.9f}, {0, 0, kTexW, kTexH}, whole, 1, 1, {0, 20, 70, 55}},
        {"scaled down, design-unit texture", {0.7f, 0, 0, -0.7f, 5.5f, 20.25f}, {-4, -3, 11.5f, 8.5f},
         {0, 0, 11.5f, 8.5f}, 2, 1, {0, 10, 16, 14}},
        {"mirrored", {-1.5f, 0, 0, 1.5f, 40.1f, 2.3f}, {0, 0, -kTexW, kTexH}, whole, 1, 1, {30, 0, 50, 30}},
        {"part of the texture", {1.25f, 0, 0, -1.25f, 0.5f, 30}, {0, 0, 10, 8}, {5, 4, 10, 8}, 1, 1, {0, 15, 16, 16}},
        {"half transparent", {1.4f, 0, 0, -1.4f, 2.7f, 40.2f}, {0, 0, kTexW, kTexH}, whole, 1, 0.5f, {0, 10, 40, 32}},
        {"clipped by the area", {2, 0, 0, -2, -6.3f, 30.8f}, {0, 0, kTexW, kTexH}, whole, 1, 1, {0, 0, 20, 12}},
        {"turned", turned(33, 1.7f, {30.4f, 12.9f}), {0, 0, kTexW, kTexH}, whole, 1, 1, {0, 0, 70, 70}},
        {"turned a quarter", turned(90, 1.2f, {40, 5.5f}), {-2, -2, kTexW, kTexH}, whole, 1, 0.8f, {0, 0, 50, 50}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels(static_cast<size_t>(c.area.w) * c.area.h);
        for (uint32_t& p : pixels) p = static_cast<uint32_t>(rng());
        const std::vector<uint32_t> before = pixels;
        std::vector<uint32_t> expected = pixels;
        const ClearStamp stamp{mask, kTexW, kTexH, c.pixelScale, c.alphaScale};
        const Transform toLocal = c.toPixels.inverse();
        const TexturedQuad quad{c.local, c.uv};
        referenceStamp(stamp, toLocal, quad, c.area, expected);
        applyClearStamp(stamp, toLocal, quad, c.area, pixels.data());
        size_t differing = 0, stamped = 0, kept = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            differing += pixels[i] != expected[i];
            stamped += expected[i] != before[i];
            kept += expected[i] == before[i];
        }
        // No tolerance is given: the tested code has to pick the same mask pixel and round the
        // same way as the reference everywhere.
        EXPECT_EQ(differing, 0u) << c.name;
        // Each case clears some pixels and leaves others, so both sides are checked.
        EXPECT_GT(stamped, pixels.size() / 10) << c.name;
        EXPECT_GT(kept, 0u) << c.name;
    }
}

}  // namespace
}  // namespace engine
