#pragma once
// Text between the game (UTF-8) and Java (UTF-16). JNI's own *StringUTF* calls speak modified
// UTF-8, which spells characters outside the basic plane (emoji) as two three-byte surrogates,
// so the bridge converts through UTF-16 instead. Malformed input never fails: each bad sequence
// becomes U+FFFD and `malformed` (when given) is set.
#include <string>
#include <string_view>

namespace jnitext {

std::u16string toUtf16(std::string_view utf8, bool* malformed = nullptr);
std::string toUtf8(std::u16string_view utf16, bool* malformed = nullptr);

}  // namespace jnitext
