/*
 * Builds the row of help buttons and decides which of them may be pressed. Every change after the
 * build goes through setEnabled, which checks the request against two lasting records: the kinds
 * ruled out and whether the one help was used. Callers can therefore switch the whole row on
 * without knowing what the question still allows. The parent node holds the buttons, and the row
 * keeps plain pointers that stay null where a button could not be made.
 */
#include "practice/HelpRow.h"

#include "app/MyHelper.h"
#include "app/Screen.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace practice {

namespace {

// The buttons' centres: the first this far left of the middle, the others a pitch apart.
constexpr float kFirstLeftOfMiddle = 232.5f, kPitch = 150;
// The lamp is wider than the others and hangs a little to the right of its place.
const Vec2 kLampAnchor{0.41f, 0.5f};
// The count on the lamp: its left edge, and how far below the lamp's top its middle is.
constexpr float kCountX = 102, kCountBelowTop = 50, kCountSize = 40;
const Color4 kCountOutline(6, 65, 91, 255);

// Kinds count from 0 but the pictures from 1: kind 2 with "_disable" gives
// "bermain/hint3_disable.png".
std::string picture(int kind, const char* suffix) {
    return "bermain/hint" + MyHelper::ToString(kind + 1) + suffix + ".png";
}

}  // namespace

void HelpRow::build(Node& parent, float y, bool popIn, std::function<void(Button*)> click) {
    const float middle = Director::instance().getVisibleSize().width / 2;
    for (int kind = 0; kind < kButtons; ++kind) {
        auto button =
            Button::create(picture(kind, ""), picture(kind, "_"), picture(kind, "_disable"));
        if (!button) continue;
        button->setTag(kind);
        button->setName("hint" + MyHelper::ToString(kind + 1));
        // With a pitch of 150 the centres lie at -232.5, -82.5, 67.5 and 217.5 from the middle of
        // the screen.
        button->setPosition(middle - kFirstLeftOfMiddle + kPitch * static_cast<float>(kind), y);
        button->addClickEventListener([click](Button* b) { click(b); });
        if (kind == kLamp) {
            button->setAnchorPoint(kLampAnchor);
            auto count = Label::createWithTTF("", screen::kFont, kCountSize);
            count->enableOutline(kCountOutline, 4);
            count->setAnchorPoint({0, 0.5f});
            count->setPosition(kCountX, button->getContentSize().height - kCountBelowTop);
            count->setName("hint-count");
            count_ = count.get();
            button->addChild(count, 1);
        }
        if (popIn) {
            button->setScale(0);
            button->runAction(screen::growIn());
        }
        buttons_[static_cast<size_t>(kind)] = button.get();
        parent.addChild(button, 1);
    }
}

void HelpRow::ruleOut(int kind) {
    if (kind < 0 || kind >= kButtons) return;
    ruledOut_[static_cast<size_t>(kind)] = true;
    setEnabled(kind, false);
}

void HelpRow::markUsed() {
    used_ = true;
    for (int kind : {kHilang2, kHilang1, kPilih2}) setEnabled(kind, false);
}

// The index is not checked here, so callers must pass a kind from 0 to kButtons - 1.
bool HelpRow::allowed(int kind) const {
    if (ruledOut_[static_cast<size_t>(kind)]) return false;
    return kind == kLamp || !used_;
}

// Switching off always works, while switching on is only a request that allowed may refuse.
void HelpRow::setEnabled(int kind, bool on) {
    if (Button* b = buttons_[static_cast<size_t>(kind)]) b->setEnabled(on && allowed(kind));
}

void HelpRow::setHelpsEnabled(bool on) {
    for (int kind : {kHilang2, kHilang1, kPilih2, kLamp}) setEnabled(kind, on);
}

void HelpRow::setLampEnabled(bool on) {
    setEnabled(kLamp, on);
}

bool HelpRow::isEnabled(int kind) const {
    if (kind < 0 || kind >= kButtons) return false;
    const Button* b = buttons_[static_cast<size_t>(kind)];
    return b && b->isEnabled();
}

// Each state must be read before its button is disabled. A second call without a restore between
// them would save every button as off.
HelpRow::State HelpRow::saveAndDisable() {
    State saved;
    for (int kind = 0; kind < kButtons; ++kind) {
        saved.enabled[static_cast<size_t>(kind)] = isEnabled(kind);
        setEnabled(kind, false);
    }
    return saved;
}

// Going through setEnabled lets newer records win: a help saved as on stays off if markUsed ran in
// the meantime.
void HelpRow::restore(const State& saved) {
    for (int kind = 0; kind < kButtons; ++kind)
        setEnabled(kind, saved.enabled[static_cast<size_t>(kind)]);
}

void HelpRow::showCount(int count) {
    if (count_) count_->setString(MyHelper::ToString(count));
}

std::vector<Button*> HelpRow::buttons() const {
    std::vector<Button*> built;
    for (Button* b : buttons_)
        if (b) built.push_back(b);
    return built;
}

}  // namespace practice
