/*
 * Turns a question's answer texts into a shuffled column of buttons and keeps one record per
 * button for later layout, marking and removal. build() hands the nodes to the container and keeps
 * bare pointers to them, so the records are usable only while the nodes stay there. Touches find
 * their letter by display position, while verdicts can go by source index, which the shuffle
 * leaves unchanged. height() and place() count the same gap and must stay in step.
 */
#include "quiz/OptionList.h"

#include "app/MyHelper.h"
#include "app/Screen.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "quiz/OptionOrder.h"

using namespace engine;

namespace quiz {

namespace {

constexpr float kWidth = 650, kMinHeight = 120, kTallPadding = 40, kGap = 20;
constexpr float kTextWidth = 450, kTextX = 114, kTextSize = 36, kLetterX = 60;
constexpr float kFirstDelay = 0.5f, kDelayStep = 0.125f;

const char* const kNormal = "bermain/btn_pilihan_normal.png";
const char* const kRight = "bermain/btn_pilihan_benar.png";
const char* const kWrong = "bermain/btn_pilihan_salah.png";
const Color4 kRemovedText(150, 150, 150, 255);

// Files count from 1 and positions from 0, so position 0 unpressed gives
// "bermain/btn_1_normal.png".
std::string letterFile(int position, bool pressed) {
    return "bermain/btn_" + MyHelper::ToString(position + 1) +
           (pressed ? "_pressed.png" : "_normal.png");
}

}  // namespace

void OptionList::build(const std::vector<std::string>& texts, Node& container, int z,
                       Chosen chosen) {
    const std::vector<int> order = shuffleOptions(static_cast<int>(texts.size()));
    // With the order {2, 0, 1}, source 0 lands at p = 1: its button is named "0", has tag 1 and
    // shows letter file 2.
    for (size_t p = 0; p < order.size(); ++p) {
        const int position = static_cast<int>(p), source = order[p];
        auto button = Button::create(kNormal, "bermain/btn_pilihan_pressed.png",
                                     "bermain/btn_pilihan_disable.png");
        if (!button) continue;
        const std::string& text = texts[static_cast<size_t>(source)];
        auto label = Label::createWithTTF(text, screen::kFont, kTextSize, Size{kTextWidth, 0});
        label->setTextColor(Color4(0, 0, 0, 255));
        const float labelHeight = label->getContentSize().height;
        // The button's height follows the wrapped text: a label 100 high gets the minimum of 120,
        // one 130 high gets 170.
        const Size size{kWidth, labelHeight > kMinHeight ? labelHeight + kTallPadding : kMinHeight};
        button->setScale9Enabled(true);
        button->setContentSize(size);
        button->setName(MyHelper::ToString(source));
        button->setTag(position);
        // The listener captures this list, so the list must outlive its buttons. The position is
        // read from the tag at the time of the touch.
        button->addTouchEventListener([this, chosen](Button* b, Button::TouchEvent e) {
            const int at = b->getTag();
            if (screen::optionPressed(e, [&](bool pressed) { setLetterPressed(at, pressed); }))
                chosen(*b);
        });
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(kTextX, size.height / 2);
        button->addChild(label, 1);
        Option option{button.get(), nullptr, label.get(), position, source, text};
        if (auto letter = Sprite::create(letterFile(position, false))) {
            letter->setPosition(kLetterX, size.height / 2);
            option.letter = letter.get();
            button->addChild(letter, 1);
        }
        // From here the container keeps the button alive; the local pointer ends with this pass of
        // the loop.
        container.addChild(button, z);
        options_.push_back(option);
    }
}

void OptionList::clear() {
    for (const Option& o : options_) o.button->removeFromParent();
    options_.clear();
}

// Matches by address. The pointer returned leads into options_, so it holds only until build() or
// clear() changes the list.
const Option* OptionList::find(const Button& button) const {
    for (const Option& o : options_)
        if (o.button == &button) return &o;
    return nullptr;
}

Option* OptionList::atPosition(int position) {
    for (Option& o : options_)
        if (o.position == position) return &o;
    return nullptr;
}

float OptionList::height() const {
    float sum = 0;
    for (const Option& o : options_) sum += o.button->getContentSize().height;
    // Three options of 120 give 360 + 2 * 20 = 400. The empty case is split off because size() - 1
    // would wrap round to a huge unsigned number.
    return options_.empty() ? sum : sum + kGap * static_cast<float>(options_.size() - 1);
}

void OptionList::place(float x, float top) {
    for (const Option& o : options_) {
        const float h = o.button->getContentSize().height;
        // The position is the button's centre: with top 500 and a height of 120 it sits at 440,
        // and the next option's top is 360.
        o.button->setPosition(x, top - h / 2);
        top -= h + kGap;
    }
}

void OptionList::growIn() {
    for (const Option& o : options_) {
        o.button->setScale(0);
        // The delay grows with the position: 0.5 s for the first option, 0.875 s for the fourth.
        o.button->runAction(
            screen::growIn(kFirstDelay + kDelayStep * static_cast<float>(o.position)));
    }
}

void OptionList::setEnabled(bool on) {
    // Switching the list back on must not revive an option that remove() took out.
    for (const Option& o : options_) o.button->setEnabled(on && !o.removed);
}

void OptionList::setLetterPressed(int position, bool pressed) {
    for (const Option& o : options_) {
        if (o.position == position && o.letter) o.letter->setTexture(letterFile(position, pressed));
    }
}

void OptionList::showRight(Button& button) {
    button.loadTextureNormal(kRight);
}

void OptionList::showWrong(Button& button) {
    button.loadTextureNormal(kWrong);
}

void OptionList::remove(int position) {
    Option* o = atPosition(position);
    if (!o) return;
    // The flag outlasts this call: setEnabled() and shownTexts() both go by it.
    o->removed = true;
    o->button->setEnabled(false);
    if (o->letter) o->letter->setVisible(false);
    if (o->label) o->label->setTextColor(kRemovedText);
}

void OptionList::resetPictures() {
    for (const Option& o : options_) o.button->loadTextureNormal(kNormal);
}

std::vector<std::string> OptionList::shownTexts() const {
    std::vector<std::string> texts;
    // A removed option keeps its slot as an empty text, so those after it don't move up;
    // ReadAloud::read picks the letter by index and skips empty texts.
    for (const Option& o : options_) texts.push_back(o.removed ? "" : o.text);
    return texts;
}

}  // namespace quiz
