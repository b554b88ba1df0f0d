/*
 * Builds a button and a full-screen panel holding a calculator and a scribble pad, slides them in
 * and out, and shows the calculator's state in two text lines. build() comes first and keeps raw
 * pointers to nodes that the scene tree then owns. A tap on the button goes through open() to
 * slide(), and the close button takes the same path through close(). slide() sets a moving state
 * at once, and the callback at the end of the panel's action sets the resting one, so state_
 * decides which calls are accepted. A key press goes from buttonClick() to the calculator, and
 * showLines() then redraws both lines from it.
 */
#include "quiz/ToolsPanel.h"

#include <algorithm>

#include "app/MyHelper.h"
#include "app/Screen.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/input/TouchListener.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace quiz {

namespace {

// Above the question and its buttons, under the header and the dialogs.
constexpr int kButtonZ = screen::layer::kContent + 5;
constexpr int kPanelZ = screen::layer::kHeader - 1;
// The tools button sits this far in from the right edge and up from the bottom.
constexpr float kButtonRight = 20, kButtonUp = 130;
// The tab strip and the close button.
constexpr float kTabsY = 110, kCloseX = 55, kCloseBelowTop = 185;
const Color3 kTabStrip{141, 81, 23};
// The calculator: its backdrop, the key field and the keys, four to a row.
const Color4 kCalculatorBack(247, 247, 247, 255);
const Color4 kKeyField(217, 217, 217, 255);
constexpr float kKeyFieldBottom = 204, kKeyFieldTop = 865;
// Keys are placed by their centres: column c at 95 + 192c, row r at 797 - 132r. The fifth row is
// therefore at 797 - 528 = 269, which is also the height of the "=" key. Its x of 576 lies about
// midway between the third column at 479 and the fourth at 671.
constexpr float kKeyX = 95, kKeyColumn = 192, kKeyTopRow = 797, kKeyRow = 132;
constexpr float kEqualsX = 576, kEqualsY = 269;
constexpr float kKeyScale = 0.99f, kKeyTitleSize = 60;
const Color3 kOperatorTint{247, 247, 247};
// The two lines: the expression above, the display under it, both flush right.
constexpr float kLineRight = 20, kExpressionBelowTop = 180, kDisplayBelowTop = 310;
constexpr float kExpressionSize = 60, kDisplaySize = 100;
const Color4 kDisplayColour(239, 130, 13, 255);

// The button's way out of a mark's sight: a quick fade each way.
constexpr float kMakeRoomFade = 0.15f;
// The tag lets makeRoomFor() replace its own fade without stopping the button's other actions,
// such as growing in or sliding.
constexpr int kMakeRoomTag = 3301;

// Where `node` lies on the screen at full size, whatever its scale now.
Rect screenBox(const Node& node) {
    // A node's position is in its parent's space, so the parent converts it; a node without a
    // parent is taken to be in screen space already. The point is where the anchor lies, so the
    // corner is found by stepping back by the anchor's share of the size. With the anchor in the
    // middle, a button 124 tall at y 192 spans 130 to 254. Leaving out the node's scale gives a
    // mark that is still growing from 0 its final box.
    const Node* parent = node.getParent();
    const Vec2 centre = parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
    const Size size = node.getContentSize();
    const Vec2 anchor = node.getAnchorPoint();
    return {centre.x - size.width * anchor.x, centre.y - size.height * anchor.y, size.width, size.height};
}

// Decides only the tint in buildCalculator(); "=" is left out because it has its own pictures and
// title colour.
bool isOperatorKey(const std::string& key) { return key == "/" || key == "x" || key == "-" || key == "+"; }

// The end of `text` that fits `room` on the label: a long expression shows what was typed last.
void showEnd(Label& label, const std::string& text, float room) {
    // The whole text is tried first, so a text that fits is left uncut and the loop can rely on
    // cut = 0 being too wide.
    label.setString(text);
    if (label.getContentSize().width <= room) return;
    size_t fits = text.size(), cut = 0;  // text.substr(fits) fits, text.substr(cut) does not
    // Halves the gap between a start that fits and one that does not, measuring with the label
    // itself. If the last 12 of 20 characters fit, the starts tried are 10 (fits), 5 and 7 (too
    // wide), then 8 (fits), which leaves 8 and 7 side by side and ends the search.
    while (fits - cut > 1) {
        const size_t mid = cut + (fits - cut) / 2;
        label.setString(text.substr(mid));
        (label.getContentSize().width <= room ? fits : cut) = mid;
    }
    // The last start tried may have been too wide, so the best one is set again.
    label.setString(text.substr(fits));
}

}  // namespace

// The calculator's lines are passed as an argument to "%s", so a percent sign in one is printed
// and not read as a format.
ToolsPanel::ToolsPanel() : calc_([](const std::string& line) { engine::log("%s", line.c_str()); }) {}
ToolsPanel::~ToolsPanel() = default;

// The click handlers and actions made here capture this, so the object must outlive the nodes that
// can still call them.
void ToolsPanel::build(screen::ScreenLayer& owner, Node& playLayer, Hooks hooks, bool growButton) {
    hooks_ = std::move(hooks);
    const Size visible = Director::instance().getVisibleSize();
    if (auto button = Button::create("bermain/b_help.png", "bermain/b_help2.png")) {
        const Size size = button->getContentSize();
        // The resting place is kept because slide() moves the button to and from it by absolute
        // position.
        buttonHome_ = {visible.width - kButtonRight - size.width / 2, size.height / 2 + kButtonUp};
        button->setPosition(buttonHome_);
        button->setName("alat");
        button->setScale(0);
        if (growButton) button->runAction(screen::growIn());
        button->addClickEventListener([this](Button*) { open(); });
        button_ = button.get();
        playLayer.addChild(button, kButtonZ);
    }
    buildPanel(owner);
}

void ToolsPanel::buildPanel(Node& owner) {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = ColorLayer::create(Color4(0, 0, 0, 0));
    panel->setPosition(visible.width, 0);
    panel->setName("alat-panel");
    // Off screen it is hidden too, so nothing looks for its keys there.
    panel->setVisible(false);
    // Nothing under the panel hears a touch while it is on screen.
    auto cover = TouchListener::createOneByOne();
    cover->setSwallowTouches(true);
    // Claims the touch during both slides as well as at rest; once closed it returns false and the
    // touch goes on to the screen.
    cover->onTouchBegan = [this](const Touch&) { return !isClosed(); };
    panel->addTouchListener(cover);
    panel_ = panel.get();

    auto calculator = ColorLayer::create(kCalculatorBack);
    calculator->setName("kalkulator");
    calculatorLayer_ = calculator.get();
    // Must run before the close button is made: it gives the expression line the full width, which
    // the close button then narrows. On a screen 768 wide with a close button 70 wide, the room
    // goes from 728 to 768 - 20 - (55 + 35 + 20) = 638. Without the button's picture the full
    // width stays.
    buildCalculator(*calculator);
    panel->addChild(calculator, 0);

    // The condition handed to the pad is false during a slide, since isOpen() holds only at rest.
    // The pad lies above the calculator but below the tabs and the close button, which keep the
    // higher orders 2 and 3.
    panel->addChild(pad_.build([this] { return isOpen() && mode_ == Mode::Scribble; }), 1);
    buildTabs(*panel);

    if (auto exit = Button::create("bermain/b_exit.png")) {
        exit->setPosition(kCloseX, visible.height - kCloseBelowTop);
        exit->setName("alat-tutup");
        exit->addClickEventListener([this](Button*) { close(); });
        panel->addChild(exit, 3);
        // The expression line keeps clear of the close button.
        expressionRoom_ = visible.width - kLineRight - (kCloseX + exit->getContentSize().width / 2 + kLineRight);
    }
    owner.addChild(panel, kPanelZ);
}

void ToolsPanel::buildTabs(Node& panel) {
    const Size visible = Director::instance().getVisibleSize();
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    // The starting pictures must agree with mode_, which begins as Calculator: this tab starts
    // with its "2" picture and the other with its "1", just as showTab() would dress them.
    auto calc = MenuItemImage::create("bermain/b_kalkulator2.png", "bermain/b_kalkulator1.png",
                                      [this](Node*) { CalcClick(); });
    auto coret = MenuItemImage::create("bermain/b_coretan1.png", "bermain/b_coretan2.png",
                                       [this](Node*) { CoretClick(); });
    // Either tab's picture may be missing, so the height comes from whichever exists, or is 0 with
    // neither. Half of it is added to kTabsY to centre the tabs on the strip, whose lower edge is
    // at kTabsY.
    const float tabHeight = calc ? calc->getContentSize().height : coret ? coret->getContentSize().height : 0;
    const float y = tabHeight / 2 + kTabsY;
    if (calc) {
        // Anchored by its right edge, and the other tab by its left, so the two meet at the middle
        // of the screen whatever their widths.
        calc->setAnchorPoint({1, 0.5f});
        calc->setPosition(visible.width / 2, y);
        calc->setName("alat-kalkulator");
        calcTab_ = calc.get();
        menu->addItem(calc);
    }
    if (coret) {
        coret->setAnchorPoint({0, 0.5f});
        coret->setPosition(visible.width / 2, y);
        coret->setName("alat-coretan");
        coretTab_ = coret.get();
        menu->addItem(coret);
    }
    auto strip = ColorLayer::create(Color4(kTabStrip), visible.width, tabHeight);
    strip->setPosition(0, kTabsY);
    panel.addChild(strip, 2);
    panel.addChild(menu, 3);
}

void ToolsPanel::buildCalculator(Node& layer) {
    const Size visible = Director::instance().getVisibleSize();
    // On a screen taller than the design the keys and the lines above them close up around
    // its middle, each half the extra height in from its edge; the key field grows up to them.
    const float lift = std::max(MyHelper::AddY, 0.0f);
    // The lower edge stays put while the upper one rises with the keys: a lift of 100 makes the
    // field 865 + 100 - 204 = 761 tall instead of 661.
    auto field = ColorLayer::create(kKeyField, visible.width, kKeyFieldTop + lift - kKeyFieldBottom);
    field->setPosition(0, kKeyFieldBottom);
    layer.addChild(field, 0);

    const float x0 = MyHelper::AddX;
    for (size_t k = 0; k < keys_.size(); ++k) {
        const std::string label = Calculator::kKeys[k];
        const bool equals = label == "=";
        auto key = equals ? Button::create("bermain/b_angkasama.png", "bermain/b_angkasama2.png")
                          : Button::create("bermain/b_angkaKalkulator.png", "bermain/b_angkaKalkulator2.png");
        // Key 6, for example, falls in column 2 of row 1, at x0 + 479 and 665 before the lift. The
        // "=" key ignores this grid.
        const auto column = static_cast<float>(k % 4), row = static_cast<float>(k / 4);
        key->setPosition(equals ? Vec2{x0 + kEqualsX, kEqualsY}
                                : Vec2{x0 + kKeyX + kKeyColumn * column, kKeyTopRow - kKeyRow * row});
        key->setPositionY(key->getPositionY() + lift);
        // key() finds a key by this name, and the click handler hands the same label to the
        // calculator.
        key->setName(label);
        key->setTitleFontName(screen::kFont);
        key->setTitleFontSize(kKeyTitleSize);
        key->setTitleColor(equals ? Color3{255, 255, 255} : Color3{0, 0, 0});
        key->setTitleText(label);
        if (isOperatorKey(label)) key->setColor(kOperatorTint);
        key->setScale(kKeyScale);
        key->addClickEventListener([this, label](Button*) { buttonClick(label); });
        keys_[k] = key.get();
        layer.addChild(key, 1);
    }

    auto expression = Label::createWithTTF("", screen::kFont, kExpressionSize);
    expression->setTextColor(screen::kBlack);
    // Anchored at the right edge, so the text grows to the left as it gets longer.
    expression->setAnchorPoint({1, 0.5f});
    expression->setPosition(visible.width - kLineRight, visible.height - kExpressionBelowTop - lift);
    expression->setName("kalkulator-ekspresi");
    expression_ = expression.get();
    layer.addChild(expression, 1);

    auto display = Label::createWithTTF(calc_.display(), screen::kFont, kDisplaySize);
    display->setTextColor(kDisplayColour);
    display->setAnchorPoint({1, 0.5f});
    display->setPosition(visible.width - kLineRight, visible.height - kDisplayBelowTop - lift);
    display->setName("kalkulator-layar");
    display_ = display.get();
    layer.addChild(display, 1);
    displayRoom_ = expressionRoom_ = visible.width - 2 * kLineRight;
}

// Null for an unknown label, and for every label before the panel is built, as the array starts
// out empty.
Button* ToolsPanel::key(const std::string& label) const {
    for (Button* k : keys_) {
        if (k && k->getName() == label) return k;
    }
    return nullptr;
}

// --- sliding ---

bool ToolsPanel::open() {
    // The state is checked first, so the screen's hook is asked only when the panel could open.
    if (state_ != State::Closed || (hooks_.allowed && !hooks_.allowed())) return false;
    screen::playTouchSound();
    // Runs before slide() changes the state, so the hook still finds isClosed() true.
    if (hooks_.opening) hooks_.opening();
    slide(State::Opening);
    return true;
}

bool ToolsPanel::close() {
    if (state_ != State::Open) return false;
    screen::playTouchSound();
    slide(State::Closing);
    return true;
}

void ToolsPanel::makeRoomFor(const Node& mark, float seconds) {
    if (!button_ || !screenBox(mark).intersects(screenBox(*button_))) return;
    // A second mark restarts the wait rather than leaving two fades working on the same opacity.
    button_->stopActionByTag(kMakeRoomTag);
    // The two fades count towards the time: for 1 second the button fades for 0.15, waits 0.7 and
    // fades back for 0.15. Anything under 0.3 gets no wait, and the fades alone then take 0.3.
    auto away = Sequence::create(FadeTo::create(kMakeRoomFade, 0),
                                 DelayTime::create(std::max(seconds - 2 * kMakeRoomFade, 0.0f)),
                                 FadeTo::create(kMakeRoomFade, 255));
    away->setTag(kMakeRoomTag);
    button_->runAction(away);
}

void ToolsPanel::slide(State to) {
    state_ = to;
    const bool in = to == State::Opening;
    const float width = Director::instance().getVisibleSize().width;
    auto ease = [in](std::shared_ptr<ActionInterval> move) -> std::shared_ptr<ActionInterval> {
        if (in) return EaseBackIn::create(std::move(move));
        return EaseBackInOut::create(std::move(move));
    };
    if (button_) {
        // Stopping the growing in or a fade half way would leave the button small or faint, so its
        // scale and opacity are put back before it moves.
        button_->stopAllActions();
        button_->setScale(1);
        button_->setOpacity(255);
        // Button and panel travel one screen width in the same direction. When opening, the button
        // leaves to the left while the panel comes in from the right.
        button_->runAction(ease(MoveTo::create(kSlideSeconds, in ? buttonHome_ - Vec2{width, 0} : buttonHome_)));
    }
    if (!panel_) {
        state_ = in ? State::Open : State::Closed;
        return;
    }
    panel_->stopAllActions();
    // The panel is hidden whenever it is closed, so it has to be shown before it moves.
    panel_->setVisible(true);
    panel_->runAction(Sequence::create(ease(MoveTo::create(kSlideSeconds, in ? Vec2{0, 0} : Vec2{width, 0})),
                                       CallFunc::create([this, in] {
                                           // Only here does a slide count as finished; until then
                                           // open() and close() both refuse.
                                           state_ = in ? State::Open : State::Closed;
                                           engine::log(in ? "tools: the panel is open" : "tools: the panel is closed");
                                           if (in) return;
                                           // The panel is hidden and the state already Closed when
                                           // the hook runs, so the screen restores its nodes with
                                           // nothing left on top.
                                           panel_->setVisible(false);
                                           if (hooks_.closed) hooks_.closed();
                                       })));
}

// --- tabs and keys ---

void ToolsPanel::CalcClick() { showTab(Mode::Calculator); }

void ToolsPanel::CoretClick() {
    engine::log("tools: the scribble tab");
    showTab(Mode::Scribble);
}

void ToolsPanel::showTab(Mode mode) {
    screen::playTouchSound();
    // The pad's condition reads mode_, so this changes more than which layer is seen.
    mode_ = mode;
    const bool calculator = mode == Mode::Calculator;
    if (calculatorLayer_) calculatorLayer_->setVisible(calculator);
    if (pad_.layer()) pad_.layer()->setVisible(!calculator);
    // A tab's pictures: "2" shows it chosen, "1" not; pressed, each shows the other.
    const auto dress = [](engine::MenuItemImage* tab, const std::string& picture, bool chosen) {
        if (!tab) return;
        tab->setNormalImage(picture + (chosen ? "2.png" : "1.png"));
        tab->setSelectedImage(picture + (chosen ? "1.png" : "2.png"));
    };
    dress(calcTab_, "bermain/b_kalkulator", calculator);
    dress(coretTab_, "bermain/b_coretan", !calculator);
}

void ToolsPanel::buttonClick(const std::string& key) {
    Audio::instance().playEffect("sound/click.mp3");
    // The press comes before the redraw, because both lines are read back from the calculator.
    calc_.press(key);
    showLines();
}

// Each line starts again from the calculator's full text, not from the shortened one on the label,
// so the hidden beginning returns once the text fits.
void ToolsPanel::showLines() {
    if (display_) showEnd(*display_, calc_.display(), displayRoom_);
    if (expression_) showEnd(*expression_, calc_.expression(), expressionRoom_);
}

}  // namespace quiz
