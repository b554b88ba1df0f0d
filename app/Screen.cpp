#include "app/Screen.h"

#include "app/MyHelper.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

namespace screen {

void ScrollingBackground::add(engine::Node& layer, engine::Color3 color) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    layer.addChild(engine::ColorLayer::create(engine::Color4(color), visible.width, visible.height), -100);
    auto pattern = engine::Sprite::create("mainmenu/texture.png");
    if (!pattern) return;
    pattern->setLinearFilter(true);
    pattern->setRepeat(true);
    pattern->setPosition(visible.width / 2, visible.height / 2);
    pattern_ = pattern.get();
    show();
    layer.addChild(pattern, -99);
}

void ScrollingBackground::step(float dt, bool stageWrap) {
    MyHelper::tx += 16 * dt;
    MyHelper::ty -= 16 * dt;
    if (MyHelper::tx > (stageWrap ? 512.0f : 768.0f)) MyHelper::tx -= 512;
    if (MyHelper::ty < 0) MyHelper::ty += 512;
    show();
}

void ScrollingBackground::show() {
    if (!pattern_) return;
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    pattern_->setTextureRect({MyHelper::tx, MyHelper::ty, visible.width, visible.height});
}

std::shared_ptr<engine::Node> pictureOrStandIn(const std::string& file) {
    if (auto sprite = engine::Sprite::create(file)) return sprite;
    auto standIn = engine::Node::create();
    standIn->setAnchorPoint({0.5f, 0.5f});
    return standIn;
}

Header addHeader(engine::Node& layer, const std::string& title, std::function<void()> homeClick) {
    Header header;
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    if (auto strip = engine::Sprite::create("stage/header.png")) {
        strip->setLinearFilter(true);
        strip->setRepeat(true);
        strip->setTextureRect({0, 0, visible.width, kHeaderHeight});
        strip->setAnchorPoint({0, 1});
        strip->setPosition(0, visible.height);
        header.strip = strip.get();
        layer.addChild(strip, 10);
    }
    engine::Node* parent = header.strip ? static_cast<engine::Node*>(header.strip) : &layer;
    const engine::Vec2 stripOrigin = header.strip ? engine::Vec2{0, 0} : engine::Vec2{0, visible.height - kHeaderHeight};
    if (!title.empty()) {
        auto label = engine::Label::createWithTTF(title, "font/po.ttf", 48);
        label->enableOutline(engine::Color4(150, 89, 17, 255), 6);
        label->setPosition(stripOrigin.x + visible.width / 2, stripOrigin.y + kHeaderHeight / 2);
        header.title = label.get();
        parent->addChild(label, 1);
    }
    if (auto home = engine::Button::create("stage/btn_home.png", "stage/btn_home2.png")) {
        home->setAnchorPoint({0, 0.5f});
        home->setPosition(stripOrigin.x + 10, stripOrigin.y + kHeaderHeight / 2);
        home->addClickEventListener([homeClick = std::move(homeClick)](engine::Button*) {
            if (homeClick) homeClick();
        });
        header.home = home.get();
        parent->addChild(home, 2);
    }
    return header;
}

std::shared_ptr<engine::Button> titledButton(const std::string& normal, const std::string& pressed,
                                             const std::string& title, float size, engine::Color4 outline,
                                             int outlineWidth, std::function<void()> click) {
    auto button = engine::Button::create(normal, pressed);
    if (!button) return nullptr;
    button->setTitleFontName("font/po.ttf");
    button->setTitleFontSize(size);
    button->setTitleText(title);
    button->enableTitleOutline(outline, outlineWidth);
    button->addClickEventListener([click = std::move(click)](engine::Button*) {
        if (click) click();
    });
    return button;
}

void enterHeader(const Header& header, bool slide) {
    const float H = engine::Director::instance().getVisibleSize().height;
    if (header.strip && slide) {
        header.strip->setPosition(0, H + kHeaderHeight);
        header.strip->runAction(engine::MoveTo::create(0.25f, {0, H}));
    }
    if (header.title) {
        header.title->setOpacity(0);
        header.title->runAction(engine::FadeIn::create(0.5f));
    }
}

namespace {
std::shared_ptr<engine::Action> afterDelay(float delay, std::shared_ptr<engine::Action> action) {
    if (delay <= 0) return action;
    return engine::Sequence::create(engine::DelayTime::create(delay), std::move(action));
}
}  // namespace

std::shared_ptr<engine::Action> growIn(float delay) {
    return afterDelay(delay, engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)));
}

std::shared_ptr<engine::Action> shrinkOut(float delay) {
    return afterDelay(delay, engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0)));
}

void playTouchSound() { engine::Audio::instance().playEffect("sound/touch.mp3"); }

void beginLeaving(engine::Node& layer) {
    playTouchSound();
    MyHelper::StopAllChildAction(&layer);
}

void switchTo(engine::Node& layer, int prevScene, const std::function<std::shared_ptr<engine::Scene>()>& next) {
    layer.unscheduleUpdate();
    MyHelper::prevScene = prevScene;
    engine::Director::instance().replaceScene(next());
}

void onBackKey(engine::Node& layer, std::function<void()> handler) {
    auto keys = engine::KeyListener::create();
    keys->onKeyReleased = [handler = std::move(handler)](int code) {
        if (code == engine::KeyCode::Back && handler) handler();
    };
    layer.addKeyListener(keys);
}

void playBackgroundMusic() {
    auto& audio = engine::Audio::instance();
    if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic("sound/bgm.mp3", true);
}

}  // namespace screen
