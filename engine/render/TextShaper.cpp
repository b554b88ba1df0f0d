#include "engine/render/TextShaper.h"

#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Utf8.h"
#include "engine/render/FontCache.h"

namespace engine {
namespace {

bool isAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isSpace(char32_t cp) { return cp == ' ' || cp == 0x00A0 || cp == 0x3000; }

// HarfBuzz needs the script of a right-to-left run to join its letters.
const char* scriptOf(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t len = 0;
        utf8::decode(text, i, cp, len);
        i += len;
        if (cp >= 0x0590 && cp <= 0x05FF) return "Hebr";
        if ((cp >= 0x0600 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return "Arab";
        if (cp >= 0xFB1D && cp <= 0xFB4F) return "Hebr";
    }
    return "Zyyy";
}

// Straight-alpha "over" of one source pixel onto one block pixel, in whole numbers:
// (sc·sa + dc·da·(1 − sa)) / oa with oa = sa + da·(1 − sa).
uint32_t over(uint32_t sp, uint32_t dp) {
    const uint32_t sa = sp >> 24, da = dp >> 24;
    if (sa == 0) return dp;
    if (sa == 255 || da == 0) return sp;
    if (da == 255) {
        // The common case, the fill's edge on the ring: oa is 255² and the division by it a
        // multiplication.
        constexpr uint32_t total = 255 * 255;
        const uint32_t under = 255 * (255 - sa);
        uint32_t px = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
            px |= ((sc * sa * 255 + dc * under + total / 2) / total) << shift;
        }
        return px;
    }
    const uint32_t under = da * (255 - sa);   // dc's weight, scaled by 255²
    const uint32_t total = sa * 255 + under;  // oa, scaled by 255²
    uint32_t px = ((total + 127) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
        const uint32_t c = (sc * sa * 255 + dc * under + total / 2) / total;
        px |= std::min<uint32_t>(c, 255) << shift;
    }
    return px;
}

// Four pixels as one value, so the compiler works on them together (SSE2, NEON).
typedef uint32_t Pixels4 __attribute__((vector_size(16)));

Pixels4 load4(const uint32_t* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether any of the 8 pixels from `p` has some alpha.
bool anyAlpha8(const uint32_t* p) {
    const Pixels4 alpha = (load4(p) | load4(p + 4)) >> 24;
    uint64_t halves[2];
    std::memcpy(halves, &alpha, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// One row of `over`, 8 pixels at a time: most of a rasterised line is empty (it is as high
// as the face and as wide as the text), and most of the rest lands on nothing, where the
// source pixel is taken as it is; only pixels over ink need the arithmetic.
void overRow(const uint32_t* in, uint32_t* out, int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        if (!anyAlpha8(in + x)) continue;
        if (!anyAlpha8(out + x)) {
            // A pixel with no alpha in the block is all zero: kept where the source has none.
            for (int k = x; k < x + 8; k += 4) {
                Pixels4 v = load4(in + k);
                v &= reinterpret_cast<Pixels4>((v >> 24) != 0);
                std::memcpy(out + k, &v, sizeof v);
            }
            continue;
        }
        for (int k = x; k < x + 8; ++k) out[k] = over(in[k], out[k]);
    }
    for (; x < n; ++x) out[x] = over(in[x], out[x]);
}

// `src` (any format) composited onto the block at (dx, dy) with `over`.
void composite(SDL_Surface* src, PixelBlock& block, int dx, int dy) {
    SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? src
                         : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    const int x0 = std::max(0, -dx), x1 = std::min(s->w, block.width - dx);
    for (int y = std::max(0, -dy); x0 < x1 && y < s->h && dy + y < block.height; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                           static_cast<size_t>(y) * s->pitch);
        auto* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(block.pixels) +
                                                static_cast<size_t>(dy + y) * block.pitch) + dx;
        overRow(in + x0, out + x0, x1 - x0);
    }
    SDL_UnlockSurface(s);
    if (s != src) SDL_FreeSurface(s);
}

// A copy of `src` scaled by `scale`, smoothly (bitmap emoji are far larger than text).
SDL_Surface* scaled(SDL_Surface* src, float scale) {
    SDL_Surface* in = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!in) return nullptr;
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(in->w) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(in->h) * scale)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out && SDL_SoftStretchLinear(in, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(in);
    return out;
}

}  // namespace

TextShaper::TextShaper(std::string fontFile, int pixelSize) : file_(std::move(fontFile)), pixelSize_(pixelSize) {}

TTF_Font* TextShaper::own() const { return FontCache::instance().font(file_, pixelSize_); }

TTF_Font* TextShaper::font(int face, int outline) const {
    if (face == kOwn) return FontCache::instance().font(file_, pixelSize_, outline);
    if (face < 0) return nullptr;
    return FontCache::instance().letterFont(static_cast<size_t>(face), pixelSize_, outline);
}

float TextShaper::scaleOf(int face) const {
    const int strike = face >= 0 ? FontCache::instance().letterFaceStrike(static_cast<size_t>(face)) : 0;
    return strike > 0 ? static_cast<float>(pixelSize_) / static_cast<float>(strike) : 1.0f;
}

bool TextShaper::provides(int face, char32_t cp) const {
    TTF_Font* f = font(face, 0);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

// The first face, in the order that suits the letter, that has all its visible code points;
// failing that, the first that has its first one. Emoji try the bitmap (colour) faces before
// any other, since plain faces often carry black-and-white forms of them.
int TextShaper::chooseFace(const std::string& line, size_t begin, size_t end, int previous) const {
    std::vector<char32_t> cps;
    bool emoji = false;
    for (size_t i = begin; i < end;) {
        char32_t cp = 0;
        size_t len = 0;
        utf8::decode(line, i, cp, len);
        i += len;
        emoji = emoji || utf8::isEmoji(cp) || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF);
        if (!utf8::isInvisible(cp)) cps.push_back(cp);
    }
    if (cps.empty()) return previous == kNone ? kOwn : previous;
    // A space stays in the face of the text around it, so a shaped run is not cut at each word
    // (but not in a picture face, whose space is as wide as its pictures).
    if (cps.size() == 1 && isSpace(cps[0]) && previous != kNone && scaleOf(previous) == 1.0f &&
        provides(previous, cps[0]))
        return previous;

    const auto& faces = FontCache::instance().letterFaces();
    std::vector<int> order;
    if (emoji)
        for (size_t k = 0; k < faces.size(); ++k)
            if (FontCache::instance().letterFaceStrike(k) > 0) order.push_back(static_cast<int>(k));
    order.push_back(kOwn);
    for (size_t k = 0; k < faces.size(); ++k)
        if (std::find(order.begin(), order.end(), static_cast<int>(k)) == order.end()) order.push_back(static_cast<int>(k));

    for (int face : order)
        if (std::all_of(cps.begin(), cps.end(), [&](char32_t cp) { return provides(face, cp); })) return face;
    for (int face : order)
        if (provides(face, cps[0])) return face;
    return kNone;
}

int TextShaper::faceOf(const std::string& text, size_t at) const {
    if (at >= text.size()) return kNone;
    return chooseFace(text, at, utf8::nextLetter(text, at), kNone);
}

std::vector<char32_t> TextShaper::missing(const std::string& text) const {
    std::vector<char32_t> lost;
    for (size_t i = 0; i < text.size();) {
        const size_t end = utf8::nextLetter(text, i);
        const int face = chooseFace(text, i, end, kNone);
        for (size_t k = i; k < end;) {
            char32_t cp = 0;
            size_t len = 0;
            utf8::decode(text, k, cp, len);
            k += len;
            if (cp == '\n' || utf8::isInvisible(cp)) continue;
            if (face == kNone || !provides(face, cp)) lost.push_back(cp);
        }
        i = end;
    }
    return lost;
}

TTF_Font* TextShaper::prepare(int face, int outline, bool rightToLeft, const std::string& text) const {
    TTF_Font* f = font(face, outline);
    if (!f) return nullptr;
    // Faces are shared by every label: each run sets the direction and script it needs.
    TTF_SetFontDirection(f, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, rightToLeft ? scriptOf(text) : "Zyyy");
    return f;
}

std::vector<TextShaper::Run> TextShaper::runs(const std::string& line) const {
    std::vector<Run> result;
    if (line.empty()) return result;
    if (isAscii(line)) {
        result.push_back({0, line.size(), kOwn, 0, 0});
    } else {
        // Letters, each with its face and the level of its first code point.
        std::vector<FriBidiChar> cps;
        std::vector<size_t> letterStart, letterCp;
        bool anyRtl = false;
        for (size_t i = 0; i < line.size();) {
            letterStart.push_back(i);
            letterCp.push_back(cps.size());
            const size_t end = utf8::nextLetter(line, i);
            for (size_t k = i; k < end;) {
                char32_t cp = 0;
                size_t len = 0;
                utf8::decode(line, k, cp, len);
                k += len;
                cps.push_back(cp);
                anyRtl = anyRtl || utf8::isRightToLeft(cp);
            }
            i = end;
        }
        std::vector<FriBidiLevel> levels(cps.size(), 0);
        if (anyRtl) {
            const auto n = static_cast<FriBidiStrIndex>(cps.size());
            std::vector<FriBidiCharType> types(cps.size());
            std::vector<FriBidiBracketType> brackets(cps.size());
            fribidi_get_bidi_types(cps.data(), n, types.data());
            fribidi_get_bracket_types(cps.data(), n, types.data(), brackets.data());
            FriBidiParType base = FRIBIDI_PAR_ON;
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
                std::fill(levels.begin(), levels.end(), 0);
        }
        int previous = kNone;
        for (size_t l = 0; l < letterStart.size(); ++l) {
            const size_t begin = letterStart[l];
            const size_t end = l + 1 < letterStart.size() ? letterStart[l + 1] : line.size();
            int face = chooseFace(line, begin, end, previous);
            if (face == kNone) face = kOwn;  // drawn as the own face's box
            const int level = levels[letterCp[l]];
            if (!result.empty() && result.back().face == face && result.back().level == level)
                result.back().end = end;
            else
                result.push_back({begin, end, face, level, 0});
            previous = face;
        }
        // Reading order: from the highest level down to the lowest odd one, reverse every
        // stretch of runs at that level or above.
        int highest = 0, lowestOdd = 255;
        for (const Run& r : result) {
            highest = std::max(highest, r.level);
            if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
        }
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (size_t i = 0; i < result.size();) {
                if (result[i].level < level) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < result.size() && result[j].level >= level) ++j;
                std::reverse(result.begin() + static_cast<std::ptrdiff_t>(i), result.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
    }
    for (Run& r : result) r.width = runWidth(line.substr(r.begin, r.end - r.begin), r.face, r.level % 2 == 1);
    return result;
}

std::string TextShaper::runKey(const std::string& text, int face, bool rightToLeft) const {
    return (face == kOwn ? file_ : "\x01" + std::to_string(face)) + '\0' + std::to_string(pixelSize_) +
           (rightToLeft ? 'r' : 'l') + text;
}

int TextShaper::runWidth(const std::string& text, int face, bool rightToLeft) const {
    std::string key = runKey(text, face, rightToLeft);
    FontCache& cache = FontCache::instance();
    if (const int* known = cache.knownWidth(key)) return *known;
    TTF_Font* f = prepare(face, 0, rightToLeft, text);
    int w = 0;
    if (f && TTF_SizeUTF8(f, text.c_str(), &w, nullptr) != 0) w = 0;
    const int width = static_cast<int>(std::lround(static_cast<float>(w) * scaleOf(face)));
    // A face that cannot be opened now may open later (a font file put in place).
    if (f) cache.rememberWidth(std::move(key), width);
    return width;
}

int TextShaper::width(const std::string& line) const {
    int w = 0;
    for (const Run& r : runs(line)) w += r.width;
    return w;
}

TextShaper::Extent TextShaper::extent(const std::string& line) const {
    Extent e;
    auto take = [&](int face) {
        if (TTF_Font* f = font(face, 0)) {
            const float s = scaleOf(face);
            e.ascent = std::max(e.ascent, static_cast<int>(std::ceil(static_cast<float>(TTF_FontAscent(f)) * s)));
            e.descent = std::max(e.descent, static_cast<int>(std::ceil(static_cast<float>(-TTF_FontDescent(f)) * s)));
        }
    };
    take(kOwn);
    if (!isAscii(line))
        for (const Run& r : runs(line)) take(r.face);
    return e;
}

void TextShaper::draw(const std::string& line, Color4 color, int ring, PixelBlock& block, int x, int baseline) const {
    FontCache& cache = FontCache::instance();
    for (const Run& r : runs(line)) {
        const float scale = scaleOf(r.face);
        const bool picture = scale != 1.0f;
        TTF_Font* metrics = font(r.face, 0);
        if ((ring > 0 && picture) || !metrics) {
            x += r.width;
            continue;
        }
        // Read before opening the ring's face, which may close the least recently used one.
        const int ascent = TTF_FontAscent(metrics);
        const std::string text = line.substr(r.begin, r.end - r.begin);
        const bool rightToLeft = r.level % 2 == 1;
        std::string key = runKey(text, r.face, rightToLeft) + '\0' + std::to_string(ring) + '\0' +
                          std::string{static_cast<char>(color.r), static_cast<char>(color.g),
                                      static_cast<char>(color.b), static_cast<char>(color.a)};
        SDL_Surface* surface = cache.knownRun(key);
        bool owned = false;
        if (!surface) {
            TTF_Font* f = prepare(r.face, ring, rightToLeft, text);
            surface = f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a}) : nullptr;
            if (surface && picture) {
                SDL_Surface* smaller = scaled(surface, scale);
                SDL_FreeSurface(surface);
                surface = smaller;
            }
            owned = surface && !cache.rememberRun(std::move(key), surface);
        }
        if (surface) {
            // SDL_ttf's ring surface is the fill's grown by the ring width on every side.
            const int top = baseline - static_cast<int>(std::lround(static_cast<float>(ascent) * scale));
            composite(surface, block, x - ring, top - ring);
            if (owned) SDL_FreeSurface(surface);
        }
        x += r.width;
    }
}

}  // namespace engine
