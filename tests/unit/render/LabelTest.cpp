#include <algorithm>
#include <fstream>
#include <numeric>

#include "RenderFixture.h"
#include "engine/render/Label.h"

namespace engine::test {
namespace {

const std::string kFont = "font/po.ttf";

class RenderLabel : public RenderFixture {
protected:
    // A zero in `dims` leaves that side to the text: {300, 0} fixes the width while the height
    // follows from the lines.
    static LabelPtr make(const std::string& text, float size = 20, Size dims = {0, 0},
                         TextHAlignment h = TextHAlignment::Left, TextVAlignment v = TextVAlignment::Top) {
        return Label::createWithTTF(text, kFont, size, dims, h, v);
    }
    // Measures with a throwaway label, so an expected width goes through the same layout as the
    // label under test.
    static float widthOf(const std::string& text, float size = 20) {
        return make(text, size)->getContentSize().width;
    }
    // Looks only at how bytes group into letters, which is what a line break in the wrong place
    // would upset.
    static bool validUtf8(const std::string& s) {
        for (size_t i = 0; i < s.size();) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            // The first byte gives the letter's length. 0x80 to 0xBF can only continue a letter
            // and gives 0: ñ is C3 B1, so a line starting with B1 fails here, and one ending in C3
            // fails because two bytes don't fit.
            const size_t n = c < 0x80 ? 1 : c < 0xC0 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (n == 0 || i + n > s.size()) return false;
            for (size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
            i += n;
        }
        return true;
    }
};

TEST_F(RenderLabel, WidthGrowsWithTextAndSize) {
    // Each text extends the one before, so its width has to grow strictly.
    const char* texts[] = {"i", "il", "ilm", "ilmu", "ilmu agama", "ilmu agama islam"};
    float previous = 0;
    for (const char* t : texts) {
        const float w = widthOf(t);
        EXPECT_GT(w, previous) << t;
        previous = w;
    }
    // Doubling the size needn't double the width exactly, as glyph widths are fitted to pixels;
    // 1.8 leaves room for that.
    EXPECT_GT(widthOf("shalat", 40), widthOf("shalat", 20) * 1.8f);
    EXPECT_GT(make("shalat", 40)->getContentSize().height, make("shalat", 20)->getContentSize().height);
}

TEST_F(RenderLabel, EmptyTextIsZeroWideAndOneLineHigh) {
    auto empty = make("");
    auto one = make("Ab");
    EXPECT_EQ(empty->getContentSize().width, 0);
    EXPECT_GT(empty->getContentSize().height, 0);
    EXPECT_FLOAT_EQ(empty->getContentSize().height, one->getContentSize().height);
    // Empty text has no lines although it takes up the height of one, so code that reads lines()
    // must not count on a first entry.
    EXPECT_TRUE(empty->lines().empty());
}

TEST_F(RenderLabel, WrapsAtSpacesWithinTheWidth) {
    const std::string text = "wudhu sebelum shalat itu wajib bagi setiap muslim";
    const float first = widthOf("wudhu sebelum");
    auto label = make(text);
    // Two units of slack keep rounding from pushing the second word down, yet are far too few for
    // a third word.
    label->setWidth(first + 2);
    const auto& lines = label->lines();
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "wudhu sebelum");
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(widthOf(l), first + 2) << l;
        EXPECT_FALSE(l.empty());
        EXPECT_NE(l.front(), ' ');
        EXPECT_NE(l.back(), ' ');
        // The space at a break is dropped from both lines; putting one back at each join must give
        // the text again, which shows that no word was lost or doubled.
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text);
    // A fixed width is the content width; wrapping only keeps that of the longest line.
    EXPECT_FLOAT_EQ(label->getContentSize().width, first + 2);
    auto loose = make(text);
    loose->setMaxLineWidth(first + 2);
    EXPECT_EQ(loose->lines(), lines);
    EXPECT_LE(loose->getContentSize().width, first + 2);
    EXPECT_FLOAT_EQ(loose->getContentSize().height, label->getContentSize().height);
}

TEST_F(RenderLabel, NewlinesBreakAndAddLines) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Two newlines in a row leave an empty line between, and a newline at the end opens an empty
    // last line. Both count in the height: "akhir\n" is two lines high.
    const Case cases[] = {
        {"satu\ndua", {"satu", "dua"}},
        {"satu\n\ntiga", {"satu", "", "tiga"}},
        {"akhir\n", {"akhir", ""}},
    };
    const float lineHeight = make("x")->getContentSize().height;
    for (const Case& c : cases) {
        auto label = make(c.text);
        EXPECT_EQ(label->lines(), c.lines) << c.text;
        EXPECT_NEAR(label->getContentSize().height, lineHeight * static_cast<float>(c.lines.size()), 0.01f) << c.text;
    }
    // Line spacing goes between lines only.
    auto spaced = make("a\nb\nc");
    spaced->setLineSpacing(5);
    // Three lines have two gaps, so a spacing of 5 adds 10.
    EXPECT_NEAR(spaced->getContentSize().height, 3 * lineHeight + 2 * 5, 0.01f);
}

TEST_F(RenderLabel, LongWordsBreakBetweenLettersNeverInsideOne) {
    const std::string word = "ññññññññññééééééééééçççççççççç";  // two-byte letters only
    auto label = make(word);
    // With no spaces to break at, the word has to be split between letters, about four to a line.
    label->setWidth(widthOf("éééé"));
    const auto& lines = label->lines();
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_TRUE(validUtf8(l)) << l;
        EXPECT_FALSE(l.empty());
        joined += l;
    }
    // No hyphen or space may be added at such a break, so joining the lines with nothing between
    // gives the word back.
    EXPECT_EQ(joined, word);
    // Narrower than any one letter: one letter a line, still whole letters.
    label->setWidth(1);
    EXPECT_EQ(label->lines().size(), 30u);
    // Two bytes a line is one whole letter, even though it's wider than the width asked for. A
    // layout that waited for a letter to fit would never get on.
    for (const std::string& l : label->lines()) EXPECT_EQ(l.size(), 2u);
}

TEST_F(RenderLabel, HorizontalAlignmentOffsetsLinesInTheBox) {
    const float box = 300;
    struct Case {
        TextHAlignment align;
        float expectedX;  // fraction of the free space left of the line
    };
    const Case cases[] = {{TextHAlignment::Left, 0}, {TextHAlignment::Center, 0.5f}, {TextHAlignment::Right, 1}};
    for (const Case& c : cases) {
        // The two lines differ in width, so each has to be placed by its own width and not by that
        // of the block.
        auto label = make("zakat fitrah\nhaji", 20, {box, 0}, c.align);
        ASSERT_EQ(label->lines().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const Rect r = label->lineBounds(i);
            EXPECT_NEAR(r.minX(), (box - r.size.width) * c.expectedX, 1.0f) << int(c.align) << " line " << i;
        }
    }
}

TEST_F(RenderLabel, VerticalAlignmentPlacesTheBlockInTheBox) {
    const float box = 200;
    struct Case {
        TextVAlignment align;
        // Names the edge to compare, since each alignment pins a different one: the top edge, the
        // middle or the bottom edge of the line.
        float (Rect::*edge)() const;
        float expected;
    };
    // y runs up, so text at the top has its upper edge at 200 and text at the bottom its lower
    // edge at 0.
    const Case cases[] = {{TextVAlignment::Top, &Rect::maxY, box},
                          {TextVAlignment::Center, &Rect::midY, box / 2},
                          {TextVAlignment::Bottom, &Rect::minY, 0}};
    for (const Case& c : cases) {
        auto label = make("puasa", 20, {box, box}, TextHAlignment::Left, c.align);
        EXPECT_EQ(label->getContentSize(), Size(box, box));
        EXPECT_NEAR((label->lineBounds(0).*c.edge)(), c.expected, 0.5f) << int(c.align);
    }
}

TEST_F(RenderLabel, OutlineAddsTwiceItsWidthEachWay) {
    for (int width : {1, 2, 4}) {
        auto plain = make("Tauhid");
        auto outlined = make("Tauhid");
        outlined->enableOutline(Color4(90, 55, 10), width);
        // The ring lies on both sides of the text: a width of 2 makes the label 4 wider and 4
        // higher. Taking the outline off must undo this completely.
        EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 2 * width);
        EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 2 * width);
        outlined->disableOutline();
        EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
    }
}

TEST_F(RenderLabel, OutlineRingSurroundsTheFillInThePixels) {
    auto label = make("H", 40);
    label->setTextColor(Color4(0, 255, 0));
    label->enableOutline(Color4(255, 0, 0), 3);
    label->setAnchorPoint({0, 0});
    render(*label);
    int fill = 0, ring = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color4 p = pixel(x, y);
            // Only nearly opaque, nearly pure colours count, so the soft pixels where fill, ring
            // and background blend belong to neither side.
            if (p.a > 250 && p.g > 240 && p.r < 15) ++fill;
            if (p.a > 250 && p.r > 240 && p.g < 15) ++ring;
        }
    EXPECT_GT(fill, 20);
    EXPECT_GT(ring, 20);
}

TEST_F(RenderLabel, MeasuresInDesignUnitsAtAnyPixelScale) {
    auto atOne = make("Sejarah Islam", 24);
    const Size one = atOne->getContentSize();
    // From here on labels are laid out for two pixels per design unit, while their sizes are still
    // reported in design units.
    renderer_->setMapping(kWidth, kHeight, 2.0f, {});
    auto atTwo = make("Sejarah Islam", 24);
    // Not exactly equal, because glyphs at twice the size are fitted to pixels differently; 4 %
    // allows for that.
    EXPECT_NEAR(atTwo->getContentSize().width, one.width, one.width * 0.04f);
    EXPECT_NEAR(atTwo->getContentSize().height, one.height, one.height * 0.04f);
    // An existing label measures again when drawn at the new scale.
    atOne->setAnchorPoint({0, 0});
    render(*atOne);
    EXPECT_NEAR(atOne->getContentSize().width, atTwo->getContentSize().width, 0.01f);
}

TEST_F(RenderLabel, RasterisesOnlyWhenTheTextChanges) {
    auto label = make("Fiqih");
    for (int frame = 0; frame < 3; ++frame) render(*label);
    // Three frames cost one rasterising. Setting the same string again must not add another, and a
    // new string adds one however often it's drawn afterwards.
    EXPECT_EQ(label->rasterCount(), 1u);
    label->setString("Fiqih");
    render(*label);
    EXPECT_EQ(label->rasterCount(), 1u);
    label->setString("Haji");
    render(*label);
    render(*label);
    EXPECT_EQ(label->rasterCount(), 2u);
    EXPECT_EQ(label->getString(), "Haji");
}

// Text that changes every frame is written into the label's texture in place: no new texture
// while the text fits, and the picture is that of a label made with the text afresh.
TEST_F(RenderLabel, ChangingTextReusesTheTextureAndLeavesNothingBehind) {
    // Both the reused label and the fresh ones are built here, so a difference in the picture can
    // only come from the reuse.
    auto outlined = [](const std::string& text) {
        auto label = make(text, 20);
        label->enableOutline(Color4(90, 55, 10), 2);
        label->setAnchorPoint({0, 0});
        return label;
    };
    // The widest text comes first, so the texture made for it has room for each text in the loop
    // below.
    auto label = outlined("WWWW");
    render(*label);
    const Texture* first = label->texture();
    ASSERT_NE(first, nullptr);

    // Long and short texts alternate, so that remains of a longer text would show beside a shorter
    // one. The empty text must draw nothing and still keep the texture for the next.
    for (const char* text : {"i", "17", "WW", "", "308", "i"}) {
        auto fresh = outlined(text);
        render(*fresh);
        // A copy, since the next render fills pixels_ anew.
        const std::vector<uint32_t> expected = pixels_;
        label->setString(text);
        render(*label);
        // Comparing the pointers shows that the texture object itself stayed, not just its look.
        EXPECT_EQ(label->texture(), first) << text;
        EXPECT_TRUE(pixels_ == expected) << text;
    }

    // Text wider than the texture gets a bigger one, drawn in full.
    label->setString("WWWWWWWWWWWW");
    render(*label);
    ASSERT_NE(label->texture(), nullptr);
    // At this scale a design unit is one pixel, so the two can be compared directly.
    EXPECT_GE(label->texture()->pixelsWide(), static_cast<int>(label->getContentSize().width));
    int lastColumn = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixel(x, y).a > 0) lastColumn = std::max(lastColumn, x);
    EXPECT_EQ(lastColumn, kWidth - 1);  // runs off the 64-pixel frame
}

// Measured widths and rasterised runs are kept by face, size, ring, direction, colour and
// text: labels that differ in any of them must still show what they would with nothing kept.
TEST_F(RenderLabel, KeptRunsAndWidthsDrawWhatFreshOnesWould) {
    struct Variant {
        const char* text;
        float size;
        Color4 color;
        int outline;
    };
    // The first entry is the baseline; the others change its colour, alpha, size, ring or text.
    // The last mixes in a four-byte character.
    const Variant variants[] = {
        {"Ab", 20, {255, 255, 255, 255}, 0}, {"Ab", 20, {255, 0, 0, 255}, 0},   {"Ab", 20, {255, 0, 0, 128}, 0},
        {"Ab", 21, {255, 255, 255, 255}, 0}, {"Ab", 20, {255, 255, 255, 255}, 2}, {"Ab", 20, {255, 255, 255, 255}, 3},
        {"Ab c", 20, {0, 0, 255, 255}, 2},   {"A\xf0\x9f\x98\x80", 20, {255, 255, 255, 255}, 2},
    };
    auto show = [&](const Variant& v) {
        auto label = make(v.text, v.size);
        label->setTextColor(v.color);
        label->enableOutline(Color4(90, 55, 10), v.outline);
        label->setAnchorPoint({0, 0});
        render(*label);
        return std::make_pair(label->getContentSize().width, pixels_);
    };
    std::vector<std::pair<float, std::vector<uint32_t>>> fresh;
    for (const Variant& v : variants) {
        // Emptying the cache before each variant makes its picture one that no kept run or width
        // can have touched.
        FontCache::instance().clear();
        fresh.push_back(show(v));
    }
    // Everything kept now, shown in the other order.
    for (const Variant& v : variants) show(v);
    // The test comes before the decrement, so the unsigned index ends after 0 without wrapping
    // round.
    for (size_t i = std::size(variants); i-- > 0;) {
        const auto again = show(variants[i]);
        EXPECT_FLOAT_EQ(again.first, fresh[i].first) << i;
        EXPECT_TRUE(again.second == fresh[i].second) << i;
    }
    // Guards the comparison above: if a variant looked like the baseline, a mix-up of their kept
    // runs would go unnoticed.
    for (size_t i = 1; i < fresh.size(); ++i) EXPECT_FALSE(fresh[i].second == fresh[0].second) << i;
}

// The fill is composited over the ring with straight alpha: where a half-covered fill pixel
// lies on the opaque ring, the colour is the mix of both and stays opaque.
TEST_F(RenderLabel, FillOverRingMixesColoursWithoutDarkening) {
    auto label = make("O", 40);
    label->setTextColor(Color4(255, 255, 255));
    label->enableOutline(Color4(0, 0, 255), 4);
    label->setAnchorPoint({0, 0});
    render(*label);
    int mixed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color4 p = pixel(x, y);
            // Pixels below full alpha are the soft outer edge of the ring, where the background
            // shows through and the rule doesn't hold.
            if (p.a < 255) continue;
            // On the ring, red and green come from the fill alone and blue stays full.
            EXPECT_EQ(p.r, p.g) << x << "," << y;
            // One step below full allows for rounding. White covering half a pixel of blue gives
            // about 128, 128, 255; darkening at the seam would pull the blue down.
            EXPECT_GE(p.b, 254) << x << "," << y;
            // Counts pixels that are clearly between ring and fill, so the checks above are known
            // to have met real mixtures.
            if (p.r > 40 && p.r < 215) ++mixed;
        }
    EXPECT_GT(mixed, 10);
}

TEST_F(RenderLabel, AMissingOrBrokenFontIsLoggedOnceAndDrawnInTheFallback) {
    std::filesystem::create_directories(dir_ / "font");
    // This file exists but holds no font, while none.ttf doesn't exist at all, so both ways of
    // failing are tried.
    std::ofstream(dir_ / "font/broken.ttf") << "truncated";
    for (const char* file : {"font/none.ttf", "font/broken.ttf"}) {
        SCOPED_TRACE(file);
        auto a = Label::createWithTTF("teks", file, 20);
        auto b = Label::createWithTTF("teks", file, 30);
        ASSERT_NE(a, nullptr);
        EXPECT_GT(a->getContentSize().width, 0);
        EXPECT_GT(b->getContentSize().width, a->getContentSize().width);
        render(*a);
        EXPECT_EQ(renderer_->drawCallsThisFrame(), 1u);
        // Two labels in two sizes plus a drawing still give one warning: it goes by file, not by
        // label or size.
        EXPECT_EQ(warningsNaming(file), 1u);
    }
}

TEST_F(RenderLabel, ColorTintsTheRasterisedText) {
    auto label = make("M", 40);
    label->setAnchorPoint({0, 0});
    label->setColor({255, 0, 0});
    render(*label);
    int red = 0, other = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color4 p = pixel(x, y);
            if (p.a < 250) continue;
            (p.r > 240 && p.g < 15 && p.b < 15 ? red : other)++;
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

TEST_F(RenderLabel, LinesStepByAboutAFifthMoreThanTheSize) {
    for (float size : {16.0f, 24.0f, 36.0f, 48.0f}) {
        SCOPED_TRACE(size);
        auto label = make("Total Main\nTerakhir Main\nSoal Dikerjakan", size);
        // The first line is the upper one and y runs up, so the difference is positive and gives
        // the distance from line to line.
        const float step = label->lineBounds(0).minY() - label->lineBounds(1).minY();
        EXPECT_GE(step, 1.15f * size);
        // The extra 1 allows for rounding to whole pixels, which weighs most at small sizes: at 16
        // the step may lie between 18.4 and 21.
        EXPECT_LE(step, 1.25f * size + 1);
        EXPECT_FLOAT_EQ(label->getLineHeight(), step);
        EXPECT_NEAR(label->getContentSize().height, 3 * step, 0.01f);
        // Explicit spacing adds to the step; an explicit line height replaces it.
        label->setLineSpacing(4);
        EXPECT_NEAR(label->lineBounds(0).minY() - label->lineBounds(1).minY(), step + 4, 0.01f);
        // Back to no spacing, so that the next check sees the line height alone.
        label->setLineSpacing(0);
        label->setLineHeight(2 * size);
        EXPECT_NEAR(label->lineBounds(0).minY() - label->lineBounds(1).minY(), 2 * size, 0.51f);
    }
}

// The ink of one line ends before the next begins, and the descender of the last line is
// drawn whole although it reaches below the line's box.
TEST_F(RenderLabel, LinesOfTextDoNotTouchAndKeepTheirDescenders) {
    auto label = make("Tj\nTj", 20);
    label->setTextColor(Color4(0, 0, 0));
    label->setAnchorPoint({0, 0});
    // Raises the label so that the descender below its box still lands inside the frame, where it
    // can be seen.
    label->setPosition(0, 16);
    render(*label);
    std::vector<bool> inked(kHeight, false);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixel(x, y).a > 60) inked[static_cast<size_t>(y)] = true;
    std::vector<std::pair<int, int>> bands;  // rows of ink, top to bottom
    for (int y = 0; y < kHeight; ++y) {
        if (!inked[static_cast<size_t>(y)]) continue;
        // Starts a new band when the row doesn't follow on from the last one: rows 3, 4, 5, 9 and
        // 10 give the bands 3 to 5 and 9 to 10.
        if (bands.empty() || bands.back().second != y - 1) bands.push_back({y, y});
        else bands.back().second = y;
    }
    ASSERT_EQ(bands.size(), 2u) << "two lines with clear space between them";
    // Both lines hold the same text, so a cut-off j in the last one would make its band shorter.
    EXPECT_EQ(bands[0].second - bands[0].first, bands[1].second - bands[1].first) << "both lines whole";
    // A difference of 2 means at least one empty row: ink ending in row 20 and starting again in
    // row 22 leaves row 21 clear.
    EXPECT_GE(bands[1].first - bands[0].second, 2);
}

TEST_F(RenderLabel, TextShrinksToFitAWidthOrANumberOfLines) {
    struct Case {
        const char* text;
        float width;
        bool shrinks;
    };
    const Case cases[] = {
        {"WWWWWWWWWWWW", 190, true},
        {"Ali", 190, false},
        {"أحمد عبد الرحمن بن عوف", 190, true},
        {"😀😀😀😀😀😀😀😀", 190, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = make(c.text, 36);
        const float natural = label->getContentSize().width;
        label->setFitWidth(c.width);
        EXPECT_LE(label->getContentSize().width, c.width);
        EXPECT_EQ(label->getShownFontSize() < 36, c.shrinks);
        EXPECT_EQ(natural > c.width, c.shrinks);
        EXPECT_FLOAT_EQ(label->getFontSize(), 36) << "the size asked for stays";
        // Only as far as needed: a pixel larger would not fit.
        if (c.shrinks) {
            EXPECT_GT(make(c.text, label->getShownFontSize() + 1)->getContentSize().width, c.width);
        }
    }
    // A text set later fits too, and a short one comes back to the full size.
    auto name = make("Ali", 36);
    name->setFitWidth(190);
    name->setString("WWWWWWWWWWWW");
    EXPECT_LE(name->getContentSize().width, 190);
    name->setString("Ali");
    EXPECT_FLOAT_EQ(name->getShownFontSize(), 36);
    // It never shrinks past the smallest share given: then the line ends in "…" in the box.
    name->setFitWidth(60, 0.5f);
    name->setString("WWWWWWWWWWWW");
    EXPECT_FLOAT_EQ(name->getShownFontSize(), 18);
    ASSERT_EQ(name->lines().size(), 1u);
    EXPECT_EQ(name->lines()[0].rfind("WW", 0), 0u);
    EXPECT_TRUE(name->lines()[0].ends_with(Label::kEllipsis)) << name->lines()[0];
    EXPECT_LE(name->getContentSize().width, 60);
    EXPECT_EQ(name->getString(), "WWWWWWWWWWWW") << "the text itself stays whole";

    auto question = make("Kirim Review Untuk Pengembangan Aplikasi ini ?", 48, {600, 0}, TextHAlignment::Center);
    ASSERT_EQ(question->lines().size(), 3u) << "too wide for two lines at full size";
    question->setMaxLines(2);
    EXPECT_EQ(question->lines().size(), 2u);
    EXPECT_GT(question->getShownFontSize(), 40);
}

// --- text beyond the largest texture (8192 pixels a side on the software renderer) ---

// Pixels with any ink in the frame.
size_t inkIn(const std::vector<uint32_t>& pixels) {
    return static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; }));
}

// A line far wider than a texture holds ends in "…" where the texture ends and is drawn, with
// no warning however many frames show it; a box of one line ends it at the box.
TEST_F(RenderLabel, ALineTooLongForATextureOrItsBoxEndsInAnEllipsisAndIsDrawn) {
    std::string name;
    while (name.size() < 5200) name += "Muhammad Abdurrahman ";  // some 520 words
    struct Case {
        const char* what;
        float fitWidth;  // 0: no box, only the texture's limit
    };
    const Case cases[] = {{"free line", 0}, {"one-line box", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clear();
        auto label = make(name, 20);
        if (c.fitWidth > 0) label->setFitWidth(c.fitWidth, 0.5f);
        label->setAnchorPoint({0, 0});
        label->setPosition(2, 20);
        ASSERT_EQ(label->lines().size(), 1u);
        const std::string& shown = label->lines()[0];
        EXPECT_TRUE(shown.ends_with(Label::kEllipsis)) << shown.substr(shown.size() - 20);
        EXPECT_EQ(shown.rfind("Mu", 0), 0u);
        EXPECT_TRUE(validUtf8(shown));
        const float limit = c.fitWidth > 0 ? c.fitWidth : 8192;
        EXPECT_LE(label->getContentSize().width, limit);
        EXPECT_GT(label->getContentSize().width, limit - 40) << "shortened only as far as needed";
        for (int frame = 0; frame < 3; ++frame) {
            render(*label);
            EXPECT_GT(inkIn(pixels_), 50u) << "frame " << frame;
        }
        EXPECT_EQ(label->rasterCount(), 1u);
        EXPECT_LE(Log::warningCount(), 1u);
    }
}

// Wrapped text taller than a texture holds is drawn in bands: wherever the frame looks into it,
// every line there is drawn (no band edge drops one), and only the bands on screen hold pixels.
TEST_F(RenderLabel, TextTallerThanATextureIsDrawnInBandsMadeOnlyOnScreen) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += (i % 2 ? "ilmu " : "fiqih ");
    auto label = make(text, 20, {60, 0});
    label->setAnchorPoint({0, 1});
    const float height = label->getContentSize().height;
    ASSERT_GT(height, 2 * 8192) << "the text must outgrow the largest texture";
    const int lineHeight = static_cast<int>(label->getLineHeight());
    std::vector<float> offsets;  // how far the label's top stands above the frame's top
    for (float d = 0; d < height - kHeight; d += 587) offsets.push_back(d);
    offsets.push_back(height - kHeight);  // the last lines, as a text box keeps them in view
    for (float d : offsets) {
        SCOPED_TRACE("top " + std::to_string(d) + " above the frame");
        label->setPosition(0, kHeight + d);
        render(*label);
        // Letters fill the frame line by line: a blank band taller than a line is a lost one.
        int blank = 0, longestBlank = 0;
        for (int y = 0; y < kHeight; ++y) {
            bool ink = false;
            for (int x = 0; x < kWidth && !ink; ++x) ink = pixel(x, y).a > 0;
            blank = ink ? 0 : blank + 1;
            longestBlank = std::max(longestBlank, blank);
        }
        EXPECT_LT(longestBlank, lineHeight);
        EXPECT_GT(label->bandCount(), 16u);
        EXPECT_LE(label->bandsHeld(), 2u);
        EXPECT_LE(renderer_->textTexturesThisFrame(), 2u);
    }
    EXPECT_EQ(Log::warningCount(), 0u);
    // Drawn again where it stands, nothing is made anew.
    const unsigned made = label->rasterCount();
    render(*label);
    EXPECT_EQ(label->rasterCount(), made);
}

}  // namespace
}  // namespace engine::test
