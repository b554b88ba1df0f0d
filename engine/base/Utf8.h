#pragma once
// UTF-8 reading by letters. A letter here is what a reader sees as one: a code point with the
// marks, variation selectors and skin tones that follow it, a zero-width-joined emoji sequence,
// a flag of two regional indicators or of tag characters. Cutting text only between letters
// never leaves half an emoji or a vowel mark without its consonant.
#include <string>

namespace engine::utf8 {

// Decodes the code point at byte `i`; false (with len 1) for a byte that starts no valid
// sequence.
bool decode(const std::string& s, size_t i, char32_t& cp, size_t& len);

// The byte just past the letter that starts at byte `i` (i < s.size()).
size_t nextLetter(const std::string& s, size_t i);

// Code points written right to left (Hebrew, Arabic, Syriac, Thaana, N'Ko and their
// presentation forms).
bool isRightToLeft(char32_t cp);

// Code points that belong to the letter before them.
bool joinsPrevious(char32_t cp);

// Format characters no face needs a glyph for (joiners, variation selectors, tags).
bool isInvisible(char32_t cp);

// Pictographs that show as colour emoji by default.
bool isEmoji(char32_t cp);

}  // namespace engine::utf8
