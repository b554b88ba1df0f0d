// Texts of the hub as a child sees them, at the frame sizes of a small phone, a tall phone and
// a tablet: lines that keep clear of each other and of what lies around them, and names in any
// script drawn whole and inside their box.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "../GameHarness.h"
#include "app/Screen.h"
#include "content/QuestionBank.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextShaper.h"
#include "engine/scene/Director.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Label;
using engine::Node;
using engine::Rect;

struct FrameSize {
    int width, height;
};
// Width to height runs from about 0.46 (1080 x 2340) through 0.6 to 0.75 (1536 x 2048). The tests
// loop over all three and build a fresh game for each, so nothing carries over between sizes.
const FrameSize kSizes[] = {{768, 1280}, {1080, 2340}, {1536, 2048}};

std::string sizeName(FrameSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// One box lies wholly above or below the other (touching is allowed).
bool apartVertically(const Rect& a, const Rect& b) { return a.minY() >= b.maxY() || b.minY() >= a.maxY(); }

// The 0.01 slack absorbs float rounding in the transforms: an edge at 100.005 still counts as
// inside a box that ends at 100, one at 100.02 does not.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - 0.01f && inner.maxX() <= outer.maxX() + 0.01f &&
           inner.minY() >= outer.minY() - 0.01f && inner.maxY() <= outer.maxY() + 0.01f;
}

// Direct children only, in child order. The report card test picks labels by index and so depends
// on that order. The pointers stay owned by the parent and last no longer than its children do.
std::vector<Label*> labelsOf(Node& parent) {
    std::vector<Label*> labels;
    for (const auto& child : parent.getChildren())
        if (auto* l = dynamic_cast<Label*>(child.get())) labels.push_back(l);
    return labels;
}

// A failed ASSERT leaves only this helper; the calling test carries on with its next line.
void toMainMenu(engine::testing::Harness& h) {
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
}

void rename(engine::testing::Harness& h, const std::string& text) {
    h.tap(h.screenCentreOf(*h.findNode("mainmenu/edit_nama.png")));
    h.wait(0.6);
    h.tap(h.screenCentreOf(*h.findNode("nama-input")));
    // More presses than any name typed in these tests has code points, so the previous case's name
    // is gone before the new one goes in. With too few, the new text would join the remains of the
    // old.
    for (int i = 0; i < 20; ++i) h.key("backspace");
    h.type(text);
    h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("OK"))));
    h.wait(0.7);
}

TEST(TextLayout, TheReportCardsLinesKeepClearOfEachOtherAndOfTheBar) {
    for (FrameSize size : kSizes) {
        SCOPED_TRACE(sizeName(size));
        GameHarness game(headlessOptions(size.width, size.height));
        auto& h = game.harness;
        // Every subject gets the same date before the report opens, so whichever card the lookup
        // below returns has a last-played line to check. The stored "23-12-2026" has to come out
        // as "23 Desember 2026".
        for (size_t i = 0; i < QuestionBank::subjects().size(); ++i)
            h.store().setText("latestplay_" + std::to_string(i), "23-12-2026");
        toMainMenu(h);
        h.tap(h.screenCentreOf(*h.findNode("mainmenu/b_setting.png")));
        h.wait(2.0);
        h.tap(h.screenCentreOf(*h.findNode("setting/b_laporan.png")));
        h.wait(2.0);
        ASSERT_EQ(h.sceneClass(), "Laporan");

        Node* track = h.findNode("laporan-track");
        ASSERT_TRUE(track);
        Node& box = *track->getParent();
        // Name, figures and percentage, top to bottom as they are laid out.
        std::vector<Label*> labels = labelsOf(box);
        // ASSERT rather than EXPECT, because the labels are indexed right after it.
        ASSERT_EQ(labels.size(), 3u);
        Label* name = labels[0];
        Label* figures = labels[1];
        ASSERT_EQ(figures->getStringNumLines(), 3u);
        EXPECT_EQ(figures->lines()[1], "Terakhir Main: 23 Desember 2026");
        // The box in its own coordinates, starting at 0,0, the space in which its children's
        // bounding boxes are given.
        const Rect boxRect{0, 0, box.getContentSize().width, box.getContentSize().height};
        EXPECT_TRUE(apartVertically(name->getBoundingBox(), figures->getBoundingBox()));
        EXPECT_TRUE(apartVertically(figures->getBoundingBox(), track->getBoundingBox()));
        for (Label* l : labels) EXPECT_TRUE(inside(l->getBoundingBox(), boxRect)) << l->getString();
        // Lines of the figures read as a block, not spread over the card.
        const float step = figures->lineBounds(0).minY() - figures->lineBounds(1).minY();
        EXPECT_LE(step, 1.25f * figures->getFontSize() + 1);
    }
}

TEST(TextLayout, TheExitQuestionFitsItsPanelInTwoLinesAboveTheButtons) {
    for (FrameSize size : kSizes) {
        SCOPED_TRACE(sizeName(size));
        GameHarness game(headlessOptions(size.width, size.height));
        auto& h = game.harness;
        toMainMenu(h);
        h.key("back");
        h.wait(0.6);
        Label* question = h.findLabel("Kirim Review Untuk");
        ASSERT_TRUE(question);
        // Compares the lines after wrapping, so a break at another word or a third line fails even
        // when the text itself is unchanged.
        EXPECT_EQ(question->lines(), (std::vector<std::string>{"Kirim Review Untuk", "Pengembangan Aplikasi ini ?"}));
        Node& panel = *question->getParent();
        const Rect panelRect{0, 0, panel.getContentSize().width, panel.getContentSize().height};
        EXPECT_TRUE(inside(question->getBoundingBox(), panelRect));
        for (const char* button : {"Keluar", "Review"}) {
            Node* target = h.tapTargetFor(h.findLabel(button));
            ASSERT_TRUE(target);
            // The question's lower edge must be at or above the button's upper edge; touching
            // passes.
            EXPECT_GE(question->getBoundingBox().minY(), target->getBoundingBox().maxY()) << button;
        }
    }
}

// The name label ends at the edit button and starts right of the framed avatar, whatever
// the name; every letter of it has a face, and the picture shows it.
class NameBox : public ::testing::Test {
protected:
    struct Seen {
        int ink = 0, colour = 0;  // dark pixels and clearly coloured ones inside the label
    };
    // Pixels of the label's box on a screenshot.
    static Seen look(engine::testing::Harness& h, const Label& label, const std::string& file) {
        Seen seen;
        // A failed screenshot or load returns zero counts, which fail the caller's "more than 40"
        // checks instead of passing unnoticed.
        if (!h.shot(file)) return seen;
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return seen;
        // One known format, whatever the image was saved as, lets the loop read each pixel as a
        // 32-bit value with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        const engine::Size c = label.getContentSize();
        // The node-to-world transform takes the label's own space, hence a rectangle from 0,0 and
        // not the bounding box, which already includes the label's position in its parent.
        const Rect world = label.getNodeToWorldTransform().applyToRect({0, 0, c.width, c.height});
        auto& director = engine::Director::instance();
        const engine::Vec2 a = director.designToWindow({world.minX(), world.minY()});
        const engine::Vec2 b = director.designToWindow({world.maxX(), world.maxY()});
        SDL_LockSurface(s);
        // Window y may run against design y, so min and max sort the two corners. Clamping to the
        // surface keeps a label that reaches past the screen from reading outside the pixels.
        for (int y = std::max(0, int(std::min(a.y, b.y))); y < std::min(s->h, int(std::max(a.y, b.y))); ++y)
            for (int x = std::max(0, int(std::min(a.x, b.x))); x < std::min(s->w, int(std::max(a.x, b.x))); ++x) {
                // The pitch is the row length in bytes and may include padding, so the row step is
                // pitch / 4 pixels, not the width.
                const uint32_t p = static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
                // Darkness is tested first: (60, 0, 0) is ink, (250, 200, 40) with a spread of 210
                // is colour, and a light grey such as (200, 200, 200) is neither.
                if (std::max({r, g, bl}) < 70) ++seen.ink;
                else if (std::max({r, g, bl}) - std::min({r, g, bl}) > 100) ++seen.colour;
            }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return seen;
    }
    test_support::TempDir temp_;
};

// However wide its letters, a name shows at a size a child reads; only what does not fit
// even then ends in "…".
TEST_F(NameBox, AWideNameKeepsAReadableSizeAndEndsInAnEllipsisOnlyBeyondIt) {
    struct Case {
        const char* name;
        bool whole;  // shown whole, without "…"
    };
    const Case cases[] = {
        {"Aisyah", true},
        {"WWWWWWWWWWWW", true},
        {"Aisyah 🌙⭐", true},
        {"عبد الرحمن", true},
        {"😀😀😀😀😀😀😀😀😀😀😀😀", true},
        {"﷽﷽﷽﷽﷽﷽﷽﷽﷽﷽﷽﷽", false},  // the widest letters there are
    };
    for (FrameSize size : kSizes) {
        GameHarness game(headlessOptions(size.width, size.height));
        auto& h = game.harness;
        toMainMenu(h);
        for (const Case& c : cases) {
            SCOPED_TRACE(sizeName(size) + " " + c.name);
            rename(h, c.name);
            auto* name = dynamic_cast<Label*>(h.findNode("nama"));
            ASSERT_TRUE(name);
            // The label keeps the full name even when the line it draws is cut; the cut shows only
            // in lines().
            EXPECT_EQ(name->getString(), c.name);
            // The text may shrink to 60% of its nominal size and no further: a label set at 50
            // must show at 30 or more.
            EXPECT_GE(name->getShownFontSize(), 0.6f * name->getFontSize() - 0.01f);
            ASSERT_EQ(name->getStringNumLines(), 1u);
            const std::string& shown = name->lines()[0];
            // "…" takes three bytes in UTF-8. The length test comes first because size() - 3 would
            // wrap around on a shorter string.
            const bool ellipsis = shown.size() >= 3 && shown.compare(shown.size() - 3, 3, Label::kEllipsis) == 0;
            // Checks both ways: a name that should fit must not be cut, and the one too wide must
            // be.
            EXPECT_EQ(!ellipsis, c.whole) << shown;
            if (c.whole) {
                EXPECT_EQ(shown, c.name);
            }
            // However far the name widens the box, "Ganti" keeps clear of it and of the avatar
            // hanging over its left edge, and stays on screen.
            Node& box = *name->getParent();
            const Node* ganti = h.findNode("ganti-profil");
            ASSERT_TRUE(ganti);
            const Rect button = box.getNodeToWorldTransform().applyToRect(ganti->getBoundingBox());
            // Only the left edge is used, so the height of 1 is arbitrary. If the box starts at
            // 200 and the avatar panel at 170, the button must end before 170.
            float left = box.getNodeToWorldTransform().applyToRect({0, 0, box.getContentSize().width, 1}).minX();
            for (const auto& child : box.getChildren())
                if (child->describe().find("panel_avatar.png") != std::string::npos)
                    left = std::min(left, box.getNodeToWorldTransform().applyToRect(child->getBoundingBox()).minX());
            EXPECT_LT(button.maxX(), left) << "Ganti runs into the name box";
            EXPECT_GE(button.minX(), 0) << "Ganti is cut at the screen's edge";
        }
    }
}

TEST_F(NameBox, NamesOfAnyScriptAndLengthFitTheBoxAndShowEveryLetter) {
    struct Case {
        const char* name;
        bool emoji;
    };
    const Case cases[] = {
        {"WWWWWWWWWWWW", false},
        {"أحمد عبد الرحمن", false},
        {"عَبْدُالرَّحْمَن", false},
        {"😀🌙⭐👍🏽", true},
        {"Siti 👩🏽‍🏫 Guru", true},
        {"Ali 😀 أحمد", true},
    };
    for (FrameSize size : kSizes) {
        GameHarness game(headlessOptions(size.width, size.height));
        auto& h = game.harness;
        toMainMenu(h);
        for (const Case& c : cases) {
            SCOPED_TRACE(sizeName(size) + " " + c.name);
            rename(h, c.name);
            auto* name = dynamic_cast<Label*>(h.findNode("nama"));
            ASSERT_TRUE(name);
            // The expected text is the shortened form from ToNamaPendek, not the name as typed.
            EXPECT_EQ(name->getString(), MyHelper::ToNamaPendek(c.name));

            Node& box = *name->getParent();
            const Rect label = name->getBoundingBox();
            for (const char* avatar : {"mainmenu/avatar.png", "mainmenu/panel_avatar.png"}) {
                const Node* picture = nullptr;
                for (const auto& child : box.getChildren())
                    if (child->describe().find(avatar) != std::string::npos) picture = child.get();
                // A picture that is not a direct child of the box is skipped rather than reported.
                if (picture) {
                    EXPECT_GE(label.minX(), picture->getBoundingBox().maxX()) << avatar;
                }
            }
            // The edit node may sit deeper in the tree. Climbing to the box's direct child puts
            // its bounding box in the same coordinates as the label's; a node outside the box ends
            // as null and fails the ASSERT.
            const Node* edit = h.findNode("mainmenu/edit_nama.png");
            while (edit && edit->getParent() != &box) edit = edit->getParent();
            ASSERT_TRUE(edit);
            EXPECT_LE(label.maxX(), edit->getBoundingBox().minX() + 0.5f);

            // Glyphs are looked up at the pixel size on screen: 30 units at a scale of 1.25 give
            // 37.5, rounded to 38.
            const int px = static_cast<int>(std::lround(name->getShownFontSize() *
                                                        engine::Renderer::active()->pixelScale()));
            EXPECT_TRUE(engine::TextShaper(screen::kFont, px).missing(name->getString()).empty());
            const Seen seen = look(h, *name, temp_ / "menu.png");
            EXPECT_GT(seen.ink, 40) << "the letters are drawn";
            // Ink is required of every name, colour only of those with emoji; the others have no
            // upper limit on colour.
            if (c.emoji) {
                EXPECT_GT(seen.colour, 40) << "emoji in colour";
            }
        }
    }
}

}  // namespace
