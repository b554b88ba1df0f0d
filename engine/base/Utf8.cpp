/*
 * Decodes UTF-8 strictly and finds where a letter, as a reader sees it, ends. nextLetter() decodes
 * one code point and keeps extending it while joinsPrevious() accepts what follows. Positions are
 * byte offsets, not character counts.
 */
#include "engine/base/Utf8.h"

namespace engine::utf8 {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool in(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

bool isRegionalIndicator(char32_t cp) { return in(cp, 0x1F1E6, 0x1F1FF); }

}  // namespace

// On failure len stays 1, so a caller can step over the bad byte and go on, but cp may hold a
// half-built value. The bytes E2 82 AC start with 2, then give 0x82 and finally 0x20AC, with len
// 3.
bool decode(const std::string& s, size_t i, char32_t& cp, size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    len = 1;
    cp = b;
    if (b < 0x80) return true;
    size_t n;
    char32_t min;
    if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07, min = 0x10000;
    else return false;
    // Checked before the loop so that a sequence cut off by the end of the string is not read past
    // it.
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, which belongs in one byte. Surrogates and
    // values above the Unicode range are refused too.
    if (cp < min || cp > 0x10FFFF || in(cp, 0xD800, 0xDFFF)) return false;
    len = n;
    return true;
}

bool joinsPrevious(char32_t cp) {
    return in(cp, 0x0300, 0x036F) || in(cp, 0x0483, 0x0489) ||                       // Latin, Cyrillic marks
           in(cp, 0x0591, 0x05BD) || cp == 0x05BF || in(cp, 0x05C1, 0x05C2) ||        // Hebrew points
           in(cp, 0x05C4, 0x05C5) || cp == 0x05C7 ||                                  //
           in(cp, 0x0610, 0x061A) || in(cp, 0x064B, 0x065F) || cp == 0x0670 ||        // Arabic harakat
           in(cp, 0x06D6, 0x06DC) || in(cp, 0x06DF, 0x06E4) || in(cp, 0x06E7, 0x06E8) ||
           in(cp, 0x06EA, 0x06ED) || in(cp, 0x08D3, 0x08FF) ||                        //
           in(cp, 0x1AB0, 0x1AFF) || in(cp, 0x1DC0, 0x1DFF) || in(cp, 0x20D0, 0x20FF) ||  // marks, keycap
           in(cp, 0xFE00, 0xFE0F) || in(cp, 0xFE20, 0xFE2F) ||                        // variation selectors
           in(cp, 0x1F3FB, 0x1F3FF) ||                                                // skin tones
           in(cp, 0xE0020, 0xE007F) || in(cp, 0xE0100, 0xE01EF) || cp == kZeroWidthJoiner;
}

// Overlaps with joinsPrevious(): the zero-width joiner and the variation selectors satisfy both.
bool isInvisible(char32_t cp) {
    return in(cp, 0x200B, 0x200F) || in(cp, 0x2060, 0x2064) || in(cp, 0xFE00, 0xFE0F) || cp == 0xFEFF ||
           in(cp, 0xE0000, 0xE007F) || in(cp, 0xE0100, 0xE01EF);
}

bool isRightToLeft(char32_t cp) {
    return in(cp, 0x0590, 0x08FF) || in(cp, 0xFB1D, 0xFDFF) || in(cp, 0xFE70, 0xFEFF) ||
           in(cp, 0x10800, 0x10FFF) || in(cp, 0x1E800, 0x1EFFF);
}

bool isEmoji(char32_t cp) {
    return in(cp, 0x1F000, 0x1FAFF) || in(cp, 0x2600, 0x27BF) || in(cp, 0x2B00, 0x2BFF) || in(cp, 0x231A, 0x23FF);
}

// Returns the offset just past the letter that starts at i, which must lie inside the string. A
// malformed byte counts as a letter of its own, so the result always moves forward.
size_t nextLetter(const std::string& s, size_t i) {
    char32_t cp = 0;
    size_t len = 0;
    decode(s, i, cp, len);
    size_t end = i + len;
    // Flags are pairs, so at most one more indicator is taken: four in a row make two letters of 8
    // bytes each.
    if (isRegionalIndicator(cp) && end < s.size()) {
        char32_t next = 0;
        size_t nextLen = 0;
        if (decode(s, end, next, nextLen) && isRegionalIndicator(next)) end += nextLen;
    }
    while (end < s.size()) {
        char32_t next = 0;
        size_t nextLen = 0;
        if (!decode(s, end, next, nextLen) || !joinsPrevious(next)) break;
        end += nextLen;
        // A joiner ties the next pictograph into this letter.
        if (next == kZeroWidthJoiner && end < s.size() && decode(s, end, next, nextLen)) end += nextLen;
    }
    return end;
}

}  // namespace engine::utf8
