/*
 * Holds the two converters between UTF-8 and Java's UTF-16 to exact results, first on valid text
 * in both directions and then on malformed input from either side. The tests run tables of cases
 * and check two things for a conversion: the text returned and the flag set through the pointer
 * argument. Malformed input still yields text, with U+FFFD where something could not be converted.
 */
#include "host/jni/JavaText.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(JavaText, ValidTextConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The moon shows how a pair is formed: U+1F319 less 0x10000 is 0xF319, whose upper bits 0x3C
    // give D83C and whose lower ten bits 0x319 give DF19.
    const Case cases[] = {
        {"", u""},
        {"Ayo belajar", u"Ayo belajar"},
        {"a\0b"s, u"a\0b"s},                                     // JNI's modified UTF-8 cannot carry this
        {"\xC3\xA9", u"\u00E9"},                                  // é
        {"\xE1\xB9\xA3" "alat", u"\u1E63alat"},                   // ṣalat
        {"\xD8\xA8\xD8\xB3\xD9\x85", u"\u0628\u0633\u0645"},      // Arabic letters
        {"\xEF\xBF\xBF", u"\uFFFF"},                              // last of the basic plane
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},                    // first beyond it
        {"\xF0\x9F\x8C\x99!", u"\xD83C\xDF19!"},                  // crescent moon emoji
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},                    // last code point
    };
    for (const Case& c : cases) {
        // Both start as true, so the test passes only if the converters themselves write false.
        // The malformed cases start from false for the same reason.
        bool bad16 = true, bad8 = true;
        EXPECT_EQ(jnitext::toUtf16(c.utf8, &bad16), c.utf16) << c.utf8;
        EXPECT_EQ(jnitext::toUtf8(c.utf16, &bad8), c.utf8) << c.utf8;
        EXPECT_FALSE(bad16) << c.utf8;
        EXPECT_FALSE(bad8) << c.utf8;
    }
}

TEST(JavaText, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // The number of replacements matters too: C0 and the 80 after it count separately, while E0 80
    // AF becomes a single one, as does each surrogate spelt in three bytes.
    const Case cases[] = {
        {"lone continuation byte", "a\x80" "b", u"a\uFFFDb"},
        {"overlong NUL of modified UTF-8", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD"},
        {"surrogate spelt as three bytes", "\xED\xA0\xBC\xED\xBC\x99", u"\uFFFD\uFFFD"},
        {"beyond the last plane", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"cut short at the end", "ok\xE2\x82", u"ok\uFFFD"},
        {"cut short before ASCII", "\xE2\x82" "A", u"\uFFFD" "A"},
        {"byte never used", "\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        bool bad = false;
        EXPECT_EQ(jnitext::toUtf16(c.utf8, &bad), c.utf16) << c.what;
        EXPECT_TRUE(bad) << c.what;
    }
}

TEST(JavaText, LoneSurrogatesFromJavaBecomeReplacementCharacters) {
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    // A unit that cannot pair is replaced alone, so the letter after an unfinished high surrogate
    // must survive.
    const Case cases[] = {
        {"high surrogate at the end", u"x\xD83C", "x\xEF\xBF\xBD"},
        {"high surrogate before a letter", u"\xD83C" "A", "\xEF\xBF\xBD" "A"},
        {"low surrogate alone", u"\xDF19", "\xEF\xBF\xBD"},
        {"pair in the wrong order", u"\xDF19\xD83C", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        bool bad = false;
        EXPECT_EQ(jnitext::toUtf8(c.utf16, &bad), c.utf8) << c.what;
        EXPECT_TRUE(bad) << c.what;
    }
}

}  // namespace
