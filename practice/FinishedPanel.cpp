#include "practice/FinishedPanel.h"

#include "app/MyHelper.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "practice/Lives.h"

using namespace engine;

namespace practice {

namespace {

// The panel, and what is on it by distance from its top.
constexpr float kWidth = 600, kHeight = 520;
constexpr float kTitleBelowTop = 46, kNameBelowTop = 150, kStarsBelowTop = 200,
                kButtonBelowTop = 430;
constexpr float kTitleSize = 64, kNameSize = 48, kNameWidth = 540, kButtonTextSize = 48;
constexpr float kStarX[3] = {140, 300, 460};
constexpr float kStarScale = 0.8f, kFirstStar = 0.5f, kStarStep = 0.25f, kStarPop = 0.4f;
const Color4 kTitleOutline(150, 89, 17, 255);
const Color4 kButtonOutline(172, 113, 78, 255);

}  // namespace

int FinishedPanel::stars(int heartsLeft) {
    if (heartsLeft >= kMaxLives) return 3;
    if (heartsLeft >= 3) return 2;
    return 1;
}

std::shared_ptr<Node> FinishedPanel::build(const std::string& name, int stars) {
    const Size visible = Director::instance().getVisibleSize();
    std::shared_ptr<Node> panel = Scale9Sprite::create("hint/kotak.png");
    if (!panel) panel = Node::create();
    panel->setContentSize({kWidth, kHeight});
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(visible.width / 2, visible.height / 2);
    panel->setName("selesai");
    auto at = [](float x, float belowTop) { return Vec2{x, kHeight - belowTop}; };

    // On the panel's band, as the other panels' titles are.
    auto title = screen::label("Selamat!", kTitleSize, Color4(255, 255, 255, 255));
    title->enableOutline(kTitleOutline, 5);
    title->setPosition(at(kWidth / 2, kTitleBelowTop));
    panel->addChild(title, 1);
    auto subject = Label::createWithTTF(name, screen::kFont, kNameSize, Size{kNameWidth, 0},
                                        TextHAlignment::Center);
    subject->setTextColor(screen::kBlack);
    subject->setPosition(at(kWidth / 2, kNameBelowTop));
    panel->addChild(subject, 1);

    for (int k = 0; k < 3; ++k) {
        const bool full = k < stars;
        auto star = Sprite::create(full ? "ujian/bintang1.png" : "ujian/bintang0.png");
        if (!star) continue;
        star->setAnchorPoint({0.5f, 1});
        star->setPosition(at(kStarX[k], kStarsBelowTop));
        star->setName(full ? "selesai-bintang" : "selesai-bintang-kosong");
        star->setScale(kStarScale);
        if (full) {
            // The earned stars pop in one after the other as the panel settles.
            star->setScale(0);
            star->runAction(Sequence::create(
                DelayTime::create(kFirstStar + kStarStep * static_cast<float>(k)),
                screen::pop(kStarPop, kStarScale)));
        }
        panel->addChild(star, 2);
    }
    if (auto lanjut = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Lanjut",
                                           kButtonTextSize, kButtonOutline, 5, [this] {
                                               screen::playTouchSound();
                                               goOn();
                                           })) {
        lanjut->setPosition(at(kWidth / 2, kButtonBelowTop));
        lanjut->setName("selesai-lanjut");
        panel->addChild(lanjut, 2);
    }
    panel_ = panel.get();
    return panel;
}

void FinishedPanel::show(std::function<void()> next) {
    if (isShown()) return;
    next_ = std::move(next);
    modal_.open();
    Audio::instance().playEffect("sound/star.mp3");
    // The wait runs on the panel, which lives as long as the screen.
    if (panel_) {
        panel_->runAction(Sequence::create(DelayTime::create(kWaitSeconds),
                                           CallFunc::create([this] { goOn(); })));
    } else {
        goOn();
    }
}

bool FinishedPanel::goOn() {
    if (!next_ || done_) return false;
    done_ = true;
    auto next = std::move(next_);
    next_ = nullptr;
    next();
    return true;
}

}  // namespace practice
