/*
 * Runs one sum-and-answer dialog from opening to verdict. build() makes the panel once and keeps
 * plain pointers to the three labels that change; ask() then opens it, stores the two callbacks
 * and draws a new sum. The pad edits typed_, and confirm() compares it with the sum, ending in a
 * pass, another try or cancel(). decided_ guards the whole path: it is true before the first ask()
 * and again from the verdict on, so input outside a running question does nothing. openCheck
 * points at the check being asked, for the test hook.
 */
#include "app/GrownUpCheck.h"

#include "app/MyHelper.h"
#include "engine/base/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHooks.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace screen {
namespace {

// The check's pictures are its own, so nothing looked up by picture on a screen finds the
// check's closed panel in its place.
// The panel, in its top-left coordinates: title, question, the typed answer, a note, then the
// pad of three columns and four rows (1-9, then "Hapus", 0, "OK") and "Batal" under it.
constexpr Size kPanel{600, 930};
// Heights are measured down from the panel's top edge and turned round by MyHelper::ToNormal when
// a node is placed.
constexpr float kPanelTitleY = 60, kQuestionY = 140, kAnswerY = 235, kNoteY = 305;
constexpr Size kAnswerBox{300, 90};
constexpr float kPadTop = 400, kPadPitchX = 170, kPadPitchY = 105;
// Smaller than the pitch of 170 by 105, which leaves gaps of 20 across and 13 down between keys.
constexpr Size kKey{150, 92};
constexpr float kCancelY = 865;
const Color3 kPanelColor{40, 59, 157};
const Color4 kKeyOutline{172, 113, 78, 255};
const Color4 kNoteColor{255, 230, 120, 255};
// Two-digit numbers whose sum has two digits as well.
constexpr int kSmallest = 10, kLargest = 49;

// The check on screen now, for the exerciser's hook: at most one opens at a time.
GrownUpCheck* openCheck = nullptr;

// Initialising this constant is what registers the hook, so start-up code needs no call for it.
const bool kHooked = [] {
    engine::testing::addTestHook({"grown-up-check", [] { return openCheck && openCheck->isOpen(); },
                                  [] { GrownUpCheck::passOpenForTesting(); }});
    return true;
}();

ButtonPtr key(const std::string& title, float fontSize, std::function<void()> click) {
    auto button = titledButton("cek/tombol.png", "cek/tombol2.png", title, fontSize, kKeyOutline, 5, std::move(click));
    if (!button) return nullptr;
    button->setScale9Enabled(true);
    button->setContentSize(kKey);
    return button;
}

}  // namespace

GrownUpCheck::~GrownUpCheck() {
    // Clears the pointer only if it is this check's own; otherwise destroying an idle check would
    // hide another that is open, and leaving it set would let the hook reach a destroyed object.
    if (openCheck == this) openCheck = nullptr;
}

std::string GrownUpCheck::question(int a, int b) {
    return "Ketik jawaban: " + std::to_string(a) + " + " + std::to_string(b);
}

// Returns null without the panel picture, and the label pointers then stay null, which is why
// their users test them. The panel owns the labels and its buttons capture this, so the check and
// its panel must live equally long while either is in use.
std::shared_ptr<Node> GrownUpCheck::build() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("cek/panel.png");
    if (!panel) return nullptr;
    panel->setContentSize(kPanel);
    panel->setColor(kPanelColor);
    panel->setPosition(visible.width / 2, visible.height / 2);
    panel->setName("cek-orang-tua");

    auto title = label(kTitle, 48, {255, 255, 255, 255});
    title->enableOutline({150, 89, 17, 255}, 5);
    title->setPosition(MyHelper::ToNormal(kPanel.width / 2, kPanelTitleY, kPanel));
    panel->addChild(title);
    // The zeros only fill the label; ask() puts in the real sum through newSum().
    auto sum = label(question(0, 0), 40, {255, 255, 255, 255});
    sum->setPosition(MyHelper::ToNormal(kPanel.width / 2, kQuestionY, kPanel));
    question_ = sum.get();
    panel->addChild(sum);
    if (auto box = Scale9Sprite::create("cek/panel.png")) {
        box->setContentSize(kAnswerBox);
        box->setPosition(MyHelper::ToNormal(kPanel.width / 2, kAnswerY, kPanel));
        panel->addChild(box);
    }
    auto answer = label("", 56);
    answer->setPosition(MyHelper::ToNormal(kPanel.width / 2, kAnswerY, kPanel));
    answer->setName("jawaban-orang-tua");
    answer_ = answer.get();
    panel->addChild(answer, 1);
    auto note = label("", 30, kNoteColor);
    note->setPosition(MyHelper::ToNormal(kPanel.width / 2, kNoteY, kPanel));
    note_ = note.get();
    panel->addChild(note);

    // Column 1 is the middle one. Digit 8 gets column 7 % 3 = 1 and row 7 / 3 = 2, so it sits at x
    // = 300 and 400 + 2 * 105 = 610 below the top, which is y = 320 in the panel.
    auto place = [&](ButtonPtr button, int column, int row) {
        if (!button) return;
        button->setPosition(MyHelper::ToNormal(kPanel.width / 2 + (column - 1) * kPadPitchX, kPadTop + row * kPadPitchY, kPanel));
        panel->addChild(button);
    };
    for (int digit = 1; digit <= 9; ++digit)
        place(key(std::to_string(digit), 48, [this, digit] { typeDigit(digit); }), (digit - 1) % 3, (digit - 1) / 3);
    place(key("Hapus", 36, [this] { erase(); }), 0, 3);
    place(key("0", 48, [this] { typeDigit(0); }), 1, 3);
    place(key("OK", 48, [this] { confirm(); }), 2, 3);
    if (auto cancelButton = titledButton("cek/batal.png", "cek/batal2.png", "Batal", 40, kKeyOutline, 5,
                                         [this] {
                                             // A tap that began under the panel as it grew is no answer.
                                             if (modal_.isOpen()) cancel();
                                         })) {
        cancelButton->setPosition(MyHelper::ToNormal(kPanel.width / 2, kCancelY, kPanel));
        panel->addChild(cancelButton);
    }
    return panel;
}

bool GrownUpCheck::ask(std::function<void()> passed, Modal* from, std::function<void()> refused) {
    // Opening comes first: when it fails, the callbacks, count and sum of an earlier question stay
    // untouched.
    if (!(from ? from->handOver(modal_) : modal_.open())) return false;
    playTouchSound();
    passed_ = std::move(passed);
    refused_ = std::move(refused);
    wrong_ = 0;
    decided_ = false;
    newSum();
    if (note_) note_->setString("");
    openCheck = this;
    return true;
}

// Both numbers lie between 10 and 49, so the sum is at least 20 and at most 98. The typed answer
// is emptied too, so each try starts blank.
void GrownUpCheck::newSum() {
    a_ = Random::intIn(kSmallest, kLargest);
    b_ = Random::intIn(kSmallest, kLargest);
    typed_.clear();
    if (question_) question_->setString(question(a_, b_));
    show();
}

void GrownUpCheck::show() {
    if (answer_) answer_->setString(typed_);
}

void GrownUpCheck::typeDigit(int digit) {
    // Three digits fit although every sum has two, so the length of the field does not give the
    // answer's length away.
    if (decided_ || !modal_.isOpen() || typed_.size() >= kMaxDigits) return;
    playTouchSound();
    typed_ += static_cast<char>('0' + digit);
    show();
}

void GrownUpCheck::erase() {
    if (decided_ || !modal_.isOpen() || typed_.empty()) return;
    playTouchSound();
    typed_.pop_back();
    show();
}

void GrownUpCheck::confirm() {
    // "OK" on an empty answer is ignored and does not use up a try.
    if (decided_ || !modal_.isOpen() || typed_.empty()) return;
    playTouchSound();
    // Compared as text, so for 27 + 45 only "72" passes and "072" counts as wrong.
    if (typed_ == std::to_string(a_ + b_)) {
        decided_ = true;
        if (openCheck == this) openCheck = nullptr;
        // The callback moves into the closing step, which lets the members be cleared at once
        // while the action still runs when the panel has closed. decided_ is already true, so a
        // second tap during the closing cannot pass twice.
        modal_.close([passed = std::move(passed_)] {
            if (passed) passed();
        });
        passed_ = nullptr;
        refused_ = nullptr;
        return;
    }
    // With three tries, the first wrong answer leaves 2, the second leaves 1 and the third ends in
    // cancel().
    if (++wrong_ >= kTries) {
        cancel();
        return;
    }
    newSum();
    if (note_) note_->setString("Jawaban salah. Sisa " + std::to_string(kTries - wrong_) + " kali lagi.");
}

void GrownUpCheck::cancel() {
    // Whichever verdict comes first stands: cancelling after a right answer must not run refused
    // as well.
    if (decided_) return;
    decided_ = true;
    passed_ = nullptr;
    if (openCheck == this) openCheck = nullptr;
    modal_.close([refused = std::move(refused_)] {
        if (refused) refused();
    });
    refused_ = nullptr;
}

bool GrownUpCheck::passOpenForTesting() {
    (void)kHooked;
    GrownUpCheck* check = openCheck;
    if (!check || check->decided_ || !check->modal_.isOpen()) return false;
    // Fills in the answer and goes through confirm(), so the hook takes the same closing path and
    // callback as a typed answer.
    check->typed_ = std::to_string(check->a_ + check->b_);
    check->confirm();
    return true;
}

}  // namespace screen
