#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Utf8.h"
#include "engine/render/TextShaper.h"

namespace engine::test {
namespace {

const std::string kFont = "font/po.ttf";

class RenderTextShaper : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        faces_ = FontCache::instance().letterFaces();
    }
    void TearDown() override {
        FontCache::instance().setLetterFaces(faces_);
        RenderFixture::TearDown();
    }

    // The index of the first letter face whose path contains `part`.
    int faceNamed(const std::string& part) const {
        for (size_t i = 0; i < faces_.size(); ++i)
            if (faces_[i].find(part) != std::string::npos) return static_cast<int>(i);
        return -3;
    }

    // `line` drawn black at 40 pixels into a block of its own size.
    struct Drawn {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    };
    static Drawn draw(const std::string& line) {
        const TextShaper shaper(kFont, 40);
        const TextShaper::Extent e = shaper.extent(line);
        Drawn d;
        d.width = shaper.width(line) + 8;
        d.height = e.ascent + e.descent + 8;
        d.pixels.assign(static_cast<size_t>(d.width * d.height), 0);
        PixelBlock block{d.pixels.data(), d.width * 4, d.width, d.height};
        shaper.draw(line, Color4(0, 0, 0, 255), 0, block, 4, 4 + e.ascent);
        return d;
    }
    // Mean x of the pixels that are clearly coloured (emoji) and of those that are black ink.
    static std::pair<float, float> colourAndInkX(const Drawn& d) {
        double colourSum = 0, inkSum = 0;
        int colour = 0, ink = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                const uint32_t p = d.at(x, y);
                const int a = static_cast<int>(p >> 24), r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (a < 200) continue;
                if (std::max({r, g, b}) - std::min({r, g, b}) > 80) colourSum += x, ++colour;
                else if (std::max({r, g, b}) < 60) inkSum += x, ++ink;
            }
        return {colour ? static_cast<float>(colourSum / colour) : -1, ink ? static_cast<float>(inkSum / ink) : -1};
    }

    std::vector<std::string> faces_;
};

TEST_F(RenderTextShaper, EveryLetterOfNamesInAnyScriptHasAFace) {
    struct Case {
        const char* text;
        const char* faceOfFirstLetter;  // part of the path of the face drawing it; "" for the own face
    };
    const Case cases[] = {
        {"Ahmad", ""},
        {"أحمد عبد الرحمن", "Arabic"},
        {"عَبْدُالرَّحْمَن", "Arabic"},
        {"😀😎", "Emoji"},
        {"👍🏽 Budi", "Emoji"},
        {"👨‍👩‍👧‍👦", "Emoji"},
        {"🇮🇩 Indonesia", "Emoji"},
        {"1️⃣ Satu", "Emoji"},
        {"❤️ Siti", "Emoji"},
        {"Ali أحمد 😀", ""},
        {"Аиша", ""},        // Cyrillic: the own face has it
        {"שלום", "DejaVu"},  // Hebrew
        {"王小明", "Droid"},
    };
    const TextShaper shaper(kFont, 36);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<char32_t> lost = shaper.missing(c.text);
        EXPECT_TRUE(lost.empty()) << "first missing U+" << std::hex << (lost.empty() ? 0u : unsigned(lost[0]));
        const int expected = *c.faceOfFirstLetter ? faceNamed(c.faceOfFirstLetter) : -1;
        EXPECT_EQ(shaper.faceOf(c.text, 0), expected);
        EXPECT_GT(shaper.width(c.text), 0);
    }
    // A letter that no face has is reported, not hidden.
    EXPECT_EQ(shaper.missing("A\xF3\xB0\x80\x80").size(), 1u);  // a private-use code point
}

TEST_F(RenderTextShaper, ArabicLettersJoinIntoTheirConnectedForms) {
    const TextShaper shaper(kFont, 40);
    // Joined, the letters lose the tails of their isolated forms.
    EXPECT_LT(shaper.width("سسس"), 3 * shaper.width("س") * 9 / 10);
    EXPECT_LT(shaper.width("ببب"), 3 * shaper.width("ب") * 9 / 10);
}

TEST_F(RenderTextShaper, PiecesOfALineAreInReadingOrder) {
    struct Case {
        const char* text;
        bool emojiLeftOfInk;
    };
    const Case cases[] = {
        {"Ali 😀", false},    // left to right: the emoji follows the name on its right
        {"😀 Ali", true},
        {"أحمد 😀", true},   // right to left: what follows the Arabic name is on its left
        {"😀 أحمد", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [colourX, inkX] = colourAndInkX(draw(c.text));
        ASSERT_GE(colourX, 0) << "the emoji is drawn in colour";
        ASSERT_GE(inkX, 0);
        EXPECT_EQ(colourX < inkX, c.emojiLeftOfInk);
    }
}

TEST_F(RenderTextShaper, ColourEmojiAreScaledToTheText) {
    const TextShaper shaper(kFont, 40);
    const int emoji = shaper.width("😀");
    // About as wide as a letter of the text, not the picture's own 136 pixels.
    EXPECT_GT(emoji, 30);
    EXPECT_LT(emoji, 60);
    const TextShaper::Extent e = shaper.extent("😀");
    const TextShaper::Extent latin = shaper.extent("Ab");
    EXPECT_LE(e.ascent, latin.ascent + 4);
    // A space after an emoji is a space of the text, not one as wide as a picture.
    EXPECT_NEAR(shaper.width("😀 A") - shaper.width("😀A"), shaper.width("A A") - shaper.width("AA"), 2);
}

TEST_F(RenderTextShaper, AMissingLetterFaceIsLoggedAndSkipped) {
    const int arabic = faceNamed("Arabic");
    ASSERT_GE(arabic, 0);
    FontCache::instance().setLetterFaces({"/nonexistent/Missing.ttf", faces_[static_cast<size_t>(arabic)]});
    const TextShaper shaper(kFont, 36);
    EXPECT_TRUE(shaper.missing("أحمد").empty());
    EXPECT_EQ(shaper.faceOf("أحمد", 0), 1);
    shaper.width("أحمد 😀");  // asks again for the missing face
    const auto lines = Log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("letter face /nonexistent/Missing.ttf") != std::string::npos; }),
              1);
    EXPECT_EQ(shaper.missing("😀").size(), 1u);

    // With no letter faces at all, such text still measures and draws (as the own face's boxes).
    FontCache::instance().setLetterFaces({});
    EXPECT_EQ(shaper.missing("أحمد").size(), 4u);
    EXPECT_GT(draw("أحمد 😀").width, 8);
}

}  // namespace
}  // namespace engine::test
