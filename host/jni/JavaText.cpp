/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Towards UTF-16, each sequence
 * is decoded and checked, then written as one unit or a surrogate pair. Towards UTF-8, pairs are
 * joined first and then written as one to four bytes. Both directions put U+FFFD in place of what
 * they cannot convert and carry on to the end of the input.
 */
#include "host/jni/JavaText.h"

#include <cstdint>

namespace jnitext {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves past it; a bad sequence gives U+FFFD and moves past
// its longest valid-looking prefix (at least one byte).
char32_t decode(std::string_view s, size_t& i, bool& bad) {
    const auto lead = static_cast<uint8_t>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes. E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    char32_t min = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards only values past U+10FFFF, so they
    // fall to the last branch along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        bad = true;
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes on it: E2 41 gives U+FFFD and
        // then "A".
        if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) {
            bad = true;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        bad = true;
        return kReplacement;
    }
    return cp;
}

// Expects a code point up to U+10FFFF that is no surrogate; toUtf8 replaces lone surrogates before
// calling.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::u16string toUtf16(std::string_view utf8, bool* malformed) {
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    bool bad = false;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = decode(utf8, i, bad);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    if (malformed) *malformed = bad;
    return out;
}

std::string toUtf8(std::u16string_view utf16, bool* malformed) {
    std::string out;
    out.reserve(utf16.size());
    bool bad = false;
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (isHigh(u) && i + 1 < utf16.size() && isLow(utf16[i + 1])) {
            append(out,
                   0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // Steps over the low half, which was already used.
            ++i;
        } else if (isHigh(u) || isLow(u)) {
            // Java strings may hold a lone surrogate; UTF-8 cannot.
            bad = true;
            append(out, kReplacement);
        } else {
            append(out, u);
        }
    }
    if (malformed) *malformed = bad;
    return out;
}

}  // namespace jnitext
