/*
 * Checks number, time, date and name texts, the screen margins, and the stopping of actions in a
 * node tree. Most tests walk a table of inputs and expected results with EXPECT checks, so one
 * wrong row is reported and the rest still run. The helpers are called on the class itself, and
 * some leave state behind: the short-name cache and the layout margins outlive a single test.
 * Tests that touch these clear the cache first or zero the margins at the end, so they don't
 * depend on the order of running.
 */
#include "app/MyHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

namespace {

TEST(MyHelperText, NumbersAsText) {
    struct IntCase {
        int value;
        const char* text;
    };
    // Only the first element names its type: the list's element type is deduced from it, and the
    // bare braces after it then convert. The last value is the largest 32-bit int.
    for (const IntCase& c : {IntCase{0, "0"}, {17, "17"}, {-3, "-3"}, {2147483647, "2147483647"}}) {
        EXPECT_EQ(MyHelper::ToString(c.value), c.text);
    }
    struct FloatCase {
        float value;
        const char* text;
    };
    // Floats show at most six significant digits without trailing zeros. 1234567 has seven digits,
    // so it turns into exponent form, rounded to 1.23457e+06.
    for (const FloatCase& c : {FloatCase{100.0f, "100"}, {33.333332f, "33.3333"}, {2.5f, "2.5"}, {0.0f, "0"},
                               {-1.25f, "-1.25"}, {1234567.0f, "1.23457e+06"}}) {
        EXPECT_EQ(MyHelper::ToString(c.value), c.text) << c.value;
    }
}

TEST(MyHelperText, DigitsKeepTheLastOnesAndPadWithZeros) {
    struct Case {
        int value, width;
        const char* text;
    };
    // The width counts characters, not digits: -5 at width 3 is the two characters "-5" with one
    // zero put before the sign. A width of zero or less gives an empty text.
    for (const Case& c : {Case{5, 2, "05"}, {123, 2, "23"}, {7, 3, "007"}, {1234, 2, "34"}, {0, 1, "0"},
                          {9, 0, ""}, {9, -2, ""}, {-5, 3, "0-5"}}) {
        EXPECT_EQ(MyHelper::ToDigits(c.value, c.width), c.text) << c.value << " width " << c.width;
    }
}

TEST(MyHelperText, TimeAsHoursMinutesSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions of a second are dropped, not rounded: 75.9 shows as 1 minute 15. Hours keep their
    // last two digits, so 363600 s, which is 101 hours, shows as 01.
    for (const Case& c : {Case{75.9f, "00:01:15"}, {3725, "01:02:05"}, {0, "00:00:00"}, {359999, "99:59:59"},
                          {363600, "01:00:00"}, {1800, "00:30:00"}}) {
        EXPECT_EQ(MyHelper::ToTime(c.seconds), c.text) << c.seconds;
    }
}

TEST(MyHelperText, SplitKeepsInnerEmptyPiecesButNoTrailingOne) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V pieces;
    };
    // A separator ends a piece, and nothing is added for an empty rest. Two spaces therefore give
    // two empty pieces, not three, and an empty text gives none.
    for (const Case& c : {Case{"a  b", V{"a", "", "b"}}, {"a b ", V{"a", "b"}}, {"", V{}}, {" a", V{"", "a"}},
                          {"abc", V{"abc"}}, {"  ", V{"", ""}}}) {
        EXPECT_EQ(MyHelper::split(c.text, ' '), c.pieces) << '"' << c.text << '"';
    }
    // The form that takes a vector appends to it, so a caller reusing one must clear it first.
    std::vector<std::string> filled{"kept"};
    MyHelper::split("x#y", '#', filled);
    EXPECT_EQ(filled, (V{"kept", "x", "y"}));
}

TEST(MyHelperText, ShortNames) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // A name over 12 letters is judged by its first 12. "Muhammad Riz" ends inside a second word,
    // which shrinks to its initial; with no space among them, nine letters and three dots remain,
    // 12 in all. In "Ali Bin Abi Thalib" the twelfth is the space before the last word, so there
    // is no initial to show and the text ends in spaces.
    const Case cases[] = {
        {"Ahmad", "Ahmad"},
        {"Muhammad Rizky Pratama", "Muhammad R."},
        {"Siti Nur Aisyah Putri", "Siti Nur A."},
        {"Abdurrahmanwahid Saleh", "Abdurrahm..."},
        {"Ali Bin Abi Thalib", "Ali Bin Abi  "},
        {"Abcdefghijkl", "Abcdefghijkl"},      // exactly 12 letters stays
        {"Abcdefghijklm", "Abcdefghi..."},     // 13 letters in one word
        {"WWWWWWWWWWWW", "WWWWWWWWWWWW"},
        {"", ""},
        // Letters are counted, not bytes, and never cut: "é" is two bytes.
        {"Abcdefghéijklmno", "Abcdefghé..."},
        {"Zoë Anandaku", "Zoë Anandaku"},
        {"Zoe\u0308 Anandaku", "Zoe\u0308 Anandaku"},  // e with a combining diaeresis
        {"Zoe\u0308 Anandita Putri", "Zoe\u0308 A."},
        {"Ali Zain \xD8\xB9\xD9\x85\xD8\xB1", "Ali Zain \xD8\xB9\xD9\x85\xD8\xB1"},
        {"عبد الرحمن", "عبد الرحمن"},
        {"عبدالرحمنوحيدصالح", "عبدالرحمن..."},
        {"عبد الرحمن بن عوف", "عبد الرحمن   "},
        {"عبد عبدالرحمن", "عبد ع."},
        // Whole letters also where a letter is several code points: an Arabic consonant with
        // its vowel mark, an emoji with a skin tone, a variation selector or joiners, a flag.
        {"عَبْدُالرَّحْمَن", "عَبْدُالرَّحْمَن"},
        {"عَبْدُالرَّحْمَنِالصَّالِحُ", "عَبْدُالرَّحْمَنِ..."},
        {"Ali Zain عَلِي", "Ali Zain عَلِي"},
        {"Ali Zain Abdullah عَلِي", "Ali Zain A."},
        {"Aisyah 🌙⭐", "Aisyah 🌙⭐"},
        {"Aisyah ⭐️🌙 Putri", "Aisyah ⭐️🌙 P."},
        {"Ani Putri ⭐️", "Ani Putri ⭐️"},
        {"Ani Putri ⭐️⭐️⭐️⭐️", "Ani Putri ⭐️."},
        {"👍🏽👍🏽👍🏽 Budi", "👍🏽👍🏽👍🏽 Budi"},
        {"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽", "👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽..."},
        {"👨‍👩‍👧‍👦 Keluargaku Besar", "👨‍👩‍👧‍👦 K."},
        {"Ali Zain 👩🏽‍🏫Guru", "Ali Zain 👩🏽‍🏫."},
        {"🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩", "🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩🇮🇩..."},
    };
    // Start with an empty cache, so the counts after the loop come from these names alone.
    MyHelper::nama_pendek.clear();
    for (const Case& c : cases) {
        EXPECT_EQ(MyHelper::ToNamaPendek(c.name), c.shown) << c.name;
        // The same name again gives the same text, cached or not.
        EXPECT_EQ(MyHelper::ToNamaPendek(c.name), c.shown) << c.name << " (again)";
    }
    EXPECT_EQ(MyHelper::nama_pendek.count("Muhammad Rizky Pratama"), 1u);
    // The form that ends with spaces is not cached.
    EXPECT_EQ(MyHelper::nama_pendek.count("Ali Bin Abi Thalib"), 0u);
}

// Dates are stored in English (or in figures) and read in Indonesian; what is not such a date
// shows as stored.
TEST(MyHelperText, StoredDatesShowWithIndonesianMonths) {
    struct Case {
        const char *stored, *shown;
    };
    // April, September and November are spelled alike in both languages, so those rows can't tell
    // a translated date from an untouched one. Figures are read day first, which is why 04-13-2027
    // has no month and stays.
    const Case cases[] = {
        {"04 January 2027", "04 Januari 2027"},   {"29 February 2028", "29 Februari 2028"},
        {"31 March 2027", "31 Maret 2027"},       {"01 April 2027", "01 April 2027"},
        {"15 May 2027", "15 Mei 2027"},           {"30 June 2027", "30 Juni 2027"},
        {"17 July 2027", "17 Juli 2027"},         {"17 August 2045", "17 Agustus 2045"},
        {"09 September 2027", "09 September 2027"}, {"28 October 2027", "28 Oktober 2027"},
        {"10 November 2027", "10 November 2027"}, {"25 December 2027", "25 Desember 2027"},
        {"4 January 2027", "04 Januari 2027"},    {"04-01-2027", "04 Januari 2027"},
        {"31-12-2026", "31 Desember 2026"},
        // Not a stored date: as it is.
        {"", ""},
        {"00-00-0000", "00-00-0000"},
        {"04 Januari 2027", "04 Januari 2027"},
        {"04 january 2027", "04 january 2027"},
        {"32 January 2027", "32 January 2027"},
        {"04 January 27", "04 January 27"},
        {"04-13-2027", "04-13-2027"},
        {"04 January 2027 extra", "04 January 2027 extra"},
        {"x4 May 2027", "x4 May 2027"},
        {"04  May 2027", "04  May 2027"},
        {"Tanggal", "Tanggal"},
    };
    for (const Case& c : cases) EXPECT_EQ(MyHelper::ToTanggal(c.stored), c.shown) << '"' << c.stored << '"';
}

TEST(MyHelperLayout, DesignResolutionMarginsAndNormalPositions) {
    engine::Log::clear();
    // Each margin is half of what the screen has beyond the design size: (1664 - 1280) / 2 = 192
    // here, and (960 - 768) / 2 = 96 in the next call, which must also bring AddY back to 0.
    MyHelper::SetDesignResolutionSize({768, 1280}, {768, 1664});
    EXPECT_FLOAT_EQ(MyHelper::AddX, 0);
    EXPECT_FLOAT_EQ(MyHelper::AddY, 192);
    EXPECT_TRUE(engine::Log::contains("DESIGN RESOLUTION. X: 0.000000, Y: 192.000000"));
    MyHelper::SetDesignResolutionSize({768, 1280}, {960, 1280});
    EXPECT_FLOAT_EQ(MyHelper::AddX, 96);
    EXPECT_FLOAT_EQ(MyHelper::AddY, 0);
    EXPECT_EQ(MyHelper::DesignResolutionSize, (engine::Size{768, 1280}));

    // Only y is flipped, against the parent's height: 200 - 20 = 180. AddX is still 96 here, so x
    // staying 10 shows that the margin isn't mixed in.
    const engine::Vec2 inside = MyHelper::ToNormal(10, 20, engine::Size{300, 200});
    EXPECT_FLOAT_EQ(inside.x, 10);
    EXPECT_FLOAT_EQ(inside.y, 180);
    MyHelper::AddX = MyHelper::AddY = 0;
}

TEST(MyHelperLayout, RotateAboutAPivot) {
    // The point lies (1, 0) from the pivot; a quarter turn makes that (0, 1), giving (1, 2). The
    // tolerance is there because a float can't hold half of pi exactly.
    const engine::Vec2 p = MyHelper::Rotate({2, 1}, static_cast<float>(M_PI / 2), {1, 1});
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    const engine::Vec2 same = MyHelper::Rotate({5, -3}, 0, {1, 1});
    EXPECT_NEAR(same.x, 5, 1e-6);
    EXPECT_NEAR(same.y, -3, 1e-6);
}

TEST(MyHelperNodes, StopAllChildActionStopsDescendantsButNotTheNodeItself) {
    auto root = engine::Node::create();
    auto child = engine::Node::create();
    auto grandchild = engine::Node::create();
    child->addChild(grandchild);
    root->addChild(child);
    for (auto* n : {root.get(), child.get(), grandchild.get()}) {
        // No frame is ticked in this test, so the one-second moves can't end by themselves, and a
        // count of zero below must come from the stop.
        n->runAction(engine::MoveBy::create(1, {10, 0}));
    }
    MyHelper::StopAllChildAction(root.get());
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    MyHelper::StopAllChildAction(nullptr);  // harmless
}

}  // namespace
