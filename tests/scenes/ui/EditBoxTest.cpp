#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/EditBox.h"

using engine::EditBox;

namespace {

// Begin, end and return share one list so that their order can be checked; text changes go into
// their own, one entry per notification.
struct Recorder : engine::EditBoxDelegate {
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { changes.push_back(text); }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
    std::vector<std::string> events, changes;
};

// A 515 x 80 box centred at (384, 640): x 126..641, y 600..680.
struct BoxStage {
    explicit BoxStage(EditBox::InputMode mode = EditBox::InputMode::SingleLine) {
        // Built in the constructor body, when the members are already initialised, so the pointer
        // the lambda stores in box is not overwritten by its nullptr initialiser.
        stage = std::make_unique<WidgetStage>([this, mode](engine::Scene& scene) {
            auto b = EditBox::create({515, 80}, "bermain/bx.png");
            b->setPosition(384, 640);
            b->setFontSize(36);
            b->setFontColor(engine::colors::black);
            b->setPlaceHolder("Nama");
            b->setInputMode(mode);
            b->setReturnType(EditBox::KeyboardReturnType::Done);
            b->setInputFlag(EditBox::InputFlag::Sensitive);
            b->setDelegate(&recorder);
            box = b.get();
            scene.addChild(b);
        });
    }
    void focus() { stage->tap({384, 640}); }

    // Declared before stage and so destroyed after it: the box is given a plain pointer to this
    // delegate, which has to outlive the scene.
    Recorder recorder;
    std::unique_ptr<WidgetStage> stage;
    EditBox* box = nullptr;
};

TEST(EditBox, TapFocusesAndTypingGoesIntoTheBox) {
    BoxStage s;
    s.stage->harness.type("abc");
    EXPECT_EQ(s.box->getText(), "");  // not focused yet: nothing arrives
    EXPECT_TRUE(s.stage->harness.hasText("Nama"));

    s.focus();
    EXPECT_TRUE(s.box->isEditing());
    EXPECT_TRUE(engine::Director::instance().isTextInputActive());
    s.stage->harness.type("Siti");
    EXPECT_EQ(s.box->getText(), "Siti");
    EXPECT_TRUE(s.stage->harness.hasText("Siti"));
    EXPECT_FALSE(s.stage->harness.hasText("Nama"));  // the placeholder gives way
    EXPECT_EQ(s.recorder.changes.back(), "Siti");

    // A tap elsewhere ends editing; typing then goes nowhere.
    s.stage->tap({384, 200});
    EXPECT_FALSE(s.box->isEditing());
    EXPECT_FALSE(engine::Director::instance().isTextInputActive());
    s.stage->harness.type("x");
    EXPECT_EQ(s.box->getText(), "Siti");
    // Losing the focus to a tap elsewhere gives an end without a return, unlike the return key.
    EXPECT_EQ(s.recorder.events, (std::vector<std::string>{"begin", "end"}));
}

// One backspace takes off a letter as the reader sees it, even when it is made of several code
// points: e with its combining accent is three bytes, the joined emoji eleven, and both times the
// a in front remains.
TEST(EditBox, BackspaceRemovesAWholeLetter) {
    struct Case {
        const char* name;
        std::string typed, left;
    };
    const Case cases[] = {
        {"ascii", "ab", "a"},
        {"two bytes", "a\xC3\xA9", "a"},                     // é
        {"three bytes", "a\xE2\x82\xAC", "a"},                // €
        {"four bytes", "a\xF0\x9F\x98\x80", "a"},             // 😀
        {"letter with a combining mark", "ae\xCC\x81", "a"},  // e + combining acute
        {"joined emoji", "a\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "a"},  // woman + ZWJ + laptop
        {"arabic letter with its vowel marks", "a\xD8\xB1\xD9\x91\xD9\x8E", "a"},       // ra + shadda + fatha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxStage s;
        s.focus();
        s.stage->harness.type(c.typed);
        s.stage->harness.key("backspace");
        EXPECT_EQ(s.box->getText(), c.left);
        s.stage->harness.key("backspace");
        s.stage->harness.key("backspace");  // on an empty box: nothing, no notification
        EXPECT_EQ(s.box->getText(), "");
        EXPECT_EQ(s.recorder.changes.back(), "");
        // One change for the typed string as a whole, one for the removed letter and one for the
        // a; the third backspace adds none.
        EXPECT_EQ(s.recorder.changes.size(), 3u);
    }
}

TEST(EditBox, MaxLengthCountsLettersAndBadBytesAreDropped) {
    BoxStage s;
    s.box->setMaxLength(3);
    s.focus();
    s.stage->harness.type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // four é, two bytes each
    // Three letters take six bytes here; a limit counted in bytes would have had room for a single
    // é.
    EXPECT_EQ(s.box->getText(), "\xC3\xA9\xC3\xA9\xC3\xA9");
    // A limit of 0 does not shut the box: the two letters set next are kept.
    s.box->setMaxLength(0);
    // The byte FF cannot occur in UTF-8, so it is dropped and logged while the valid text before
    // it stays.
    s.box->setText("ok\xFF");
    EXPECT_EQ(s.box->getText(), "ok");
    EXPECT_TRUE(engine::Log::contains("not UTF-8"));
    EXPECT_EQ(s.recorder.changes.size(), 1u);  // setText does not notify
}

TEST(EditBox, ReturnKeyByModeAndKind) {
    // Single line, done: return notifies and ends editing.
    {
        BoxStage s;
        s.focus();
        s.stage->harness.type("Budi\n");
        EXPECT_EQ(s.box->getText(), "Budi");
        EXPECT_FALSE(s.box->isEditing());
        EXPECT_EQ(s.recorder.events, (std::vector<std::string>{"begin", "end", "return"}));
    }
    // Several lines with the default kind: return starts a new line, the text wraps.
    {
        BoxStage s(EditBox::InputMode::Any);
        s.box->setReturnType(EditBox::KeyboardReturnType::Default);
        s.box->setContentSize({515, 200});
        s.focus();
        s.stage->harness.type("satu\ndua");
        EXPECT_EQ(s.box->getText(), "satu\ndua");
        EXPECT_TRUE(s.box->isEditing());
        EXPECT_EQ(s.box->textLabel()->getStringNumLines(), 2u);
        s.box->setText("kata kata kata kata kata kata kata kata kata kata");
        EXPECT_GT(s.box->textLabel()->getStringNumLines(), 1u);
        EXPECT_LE(s.box->textLabel()->getContentSize().width, 515 - 2 * EditBox::kPadding);
    }
}

// What a box does not show it leaves out in whole letters or lines, and says so with "…";
// nothing is cut by the box's edge.
bool insideBox(const engine::Label& label, const EditBox& box) {
    const engine::Rect r = label.getBoundingBox();
    const engine::Size s = box.getContentSize();
    return r.minX() >= EditBox::kPadding - 0.5f && r.maxX() <= s.width - EditBox::kPadding + 0.5f &&
           r.minY() >= EditBox::kPadding - 0.5f && r.maxY() <= s.height - EditBox::kPadding + 0.5f;
}

std::string afterEllipsis(const std::string& shown) {
    const std::string mark = engine::Label::kEllipsis;
    return shown.rfind(mark, 0) == 0 ? shown.substr(mark.size()) : "<no ellipsis>";
}

TEST(EditBox, LongSingleLineKeepsItsEndInView) {
    BoxStage s;
    s.focus();
    const std::string typed = "Muhammad Abdurrahman Al Fatih Ramadhan";
    s.stage->harness.type(typed);
    engine::Label* label = s.box->textLabel();
    EXPECT_EQ(s.box->getText(), typed);
    EXPECT_TRUE(typed.ends_with(afterEllipsis(label->getString()))) << label->getString();
    EXPECT_GT(afterEllipsis(label->getString()).size(), 10u);
    EXPECT_TRUE(insideBox(*label, *s.box));
    EXPECT_TRUE(s.box->isSensitive());
    // Text that fits shows whole, without the mark.
    s.box->setText("Budi");
    EXPECT_EQ(label->getString(), "Budi");
}

// A box of several lines shows the last whole lines that fit under a row reading "…"; a box
// of one row shows the end of the last line after "…".
TEST(EditBox, TallTextShowsItsLastWholeLinesUnderAnEllipsisRow) {
    struct Case {
        float height;
        size_t rowsOfText;  // the lines shown under the "…"
    };
    for (const Case c : {Case{200, 0}, Case{80, 0}}) {  // four rows; one
        SCOPED_TRACE(c.height);
        BoxStage s(EditBox::InputMode::Any);
        s.box->setReturnType(EditBox::KeyboardReturnType::Default);
        s.box->setContentSize({515, c.height});
        s.focus();
        std::string typed;
        for (int line = 1; line <= 9; ++line) typed += "baris " + std::to_string(line) + (line < 9 ? "\n" : "");
        s.stage->harness.type(typed);
        engine::Label* label = s.box->textLabel();
        EXPECT_EQ(s.box->getText(), typed);
        EXPECT_TRUE(insideBox(*label, *s.box)) << label->getString();
        const auto& lines = label->lines();
        ASSERT_FALSE(lines.empty());
        if (lines.size() == 1) {
            EXPECT_EQ(lines[0], std::string(engine::Label::kEllipsis) + "baris 9");
        } else {
            EXPECT_EQ(lines[0], engine::Label::kEllipsis);
            EXPECT_EQ(lines.back(), "baris 9");
            EXPECT_EQ(lines[1], "baris " + std::to_string(9 - (lines.size() - 2)));
        }
        // Short text again: every line, no mark.
        s.box->setText("satu\ndua");
        EXPECT_EQ(label->getString(), c.height > 100 ? "satu\ndua" : std::string(engine::Label::kEllipsis) + "dua");
    }
}

TEST(EditBox, AnyLengthIsKeptWholeWhileOnlyItsEndIsLaidOutOnOneLine) {
    BoxStage s;
    s.focus();
    std::string typed;
    for (int chunk = 0; chunk < 100; ++chunk) {  // a child holding a key down
        const std::string part = std::string(99, static_cast<char>('a' + chunk % 26)) + "\xC3\xA9";
        s.stage->harness.type(part);
        typed += part;
    }
    s.stage->harness.key("backspace");
    typed.resize(typed.size() - 2);  // the last letter, two bytes
    EXPECT_EQ(s.box->getText(), typed);
    engine::Label* label = s.box->textLabel();
    const std::string shown = afterEllipsis(label->getString());
    EXPECT_GT(shown.size(), 10u);  // drawn, not blank
    EXPECT_TRUE(typed.ends_with(shown)) << shown;
    EXPECT_TRUE(insideBox(*label, *s.box));

    // Line breaks in a name set from outside stay in it, shown on one line.
    s.box->setText("Siti\nNurhaliza\nPutri");
    EXPECT_EQ(s.box->getText(), "Siti\nNurhaliza\nPutri");
    EXPECT_EQ(label->getString(), "Siti Nurhaliza Putri");
    EXPECT_EQ(label->getStringNumLines(), 1u);
}

}  // namespace
