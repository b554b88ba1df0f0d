#include "quiz/NoticePanel.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace quiz {

namespace {

// The title sits on the panel's band; the button this far above the panel's bottom.
constexpr float kTitleBelowTop = 46, kTitleSize = 64, kButtonAboveBottom = 90;
constexpr float kButtonTextSize = 48;
constexpr int kWaitTag = 3401;
const Color4 kTitleOutline(150, 89, 17, 255);
const Color4 kButtonOutline(172, 113, 78, 255);

}  // namespace

std::shared_ptr<Node> NoticePanel::build(const std::string& name, const std::string& title,
                                         Size size) {
    const Size visible = Director::instance().getVisibleSize();
    std::shared_ptr<Node> panel = Scale9Sprite::create("hint/kotak.png");
    if (!panel) panel = Node::create();
    panel->setContentSize(size);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(visible.width / 2, visible.height / 2);
    panel->setName(name);
    auto heading = screen::label(title, kTitleSize, Color4(255, 255, 255, 255));
    heading->enableOutline(kTitleOutline, 5);
    heading->setPosition(size.width / 2, size.height - kTitleBelowTop);
    panel->addChild(heading, 1);
    if (auto lanjut = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Lanjut",
                                           kButtonTextSize, kButtonOutline, 5, [this] {
                                               if (goOn()) screen::playTouchSound();
                                           })) {
        lanjut->setPosition(size.width / 2, kButtonAboveBottom);
        lanjut->setName(name + "-lanjut");
        panel->addChild(lanjut, 2);
    }
    panel_ = panel.get();
    return panel;
}

void NoticePanel::show(std::function<void()> next) {
    if (shown_) return;
    shown_ = true;
    next_ = std::move(next);
    if (!panel_ || !modal_.open()) {
        goOn();
        return;
    }
    // The wait runs on the panel, which lives as long as the screen.
    auto wait = Sequence::create(DelayTime::create(kWaitSeconds),
                                 CallFunc::create([this] { goOn(); }));
    wait->setTag(kWaitTag);
    panel_->runAction(wait);
}

// The panel shrinks away first, so a second press meant for it never reaches the next screen.
bool NoticePanel::goOn() {
    if (!next_) return false;
    auto next = std::move(next_);
    next_ = nullptr;
    if (panel_) panel_->stopActionByTag(kWaitTag);
    if (!modal_.close(next)) next();
    return true;
}

}  // namespace quiz
