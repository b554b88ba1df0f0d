#include "hub/Setting.h"

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "hub/Laporan.h"
#include "hub/MainMenu.h"

using namespace engine;

namespace {

const char* const kFont = "font/po.ttf";
const Color4 kButtonOutline{172, 113, 78, 255};

ButtonPtr panelButton(const std::string& title, std::function<void()> click) {
    return screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", title, 48, kButtonOutline, 5, std::move(click));
}

}  // namespace

std::shared_ptr<Scene> Setting::createScene() { return screen::createScene<Setting>(); }

namespace {
const screen::Registration kScreen{"Setting", Setting::createScene};
}

bool Setting::init() {
    setName("Setting");
    AdmobHelper::setScreenName("[SCENE] Setting");
    screen::onBackKey(*this, [this] {
        if (!resetting_) homeClick();
    });
    scheduleUpdate();

    const Size visible = Director::instance().getVisibleSize();
    const float W = visible.width, H = visible.height;
    const float c = (H - 109) - (H - 220) * 0.5f;
    log("center_y : %f", static_cast<double>(c));

    background_.add(*this, Color3{11, 191, 31});
    header_ = screen::addHeader(*this, "Setting", [this] { homeClick(); });
    screen::enterHeader(header_, MyHelper::prevScene == 1);

    {
        auto title = screen::pictureOrStandIn("mainmenu/title.png");
        title->setPosition(MyHelper::ToNormal(384, 300));
        title->runAction(EaseBackOut::create(MoveTo::create(0.5f, {W / 2, c + 320})));
        title_ = title.get();
        addChild(title);
    }
    buildButtons(c);

    auto dim = ColorLayer::create(Color4(0, 0, 0, 255), W, H);
    dim->setOpacity(0);
    dim_ = dim.get();
    addChild(dim, 20);
    buildConfirmation();
    buildProgress();

    screen::playBackgroundMusic();
    return true;
}

void Setting::buildButtons(float c) {
    const float W = Director::instance().getVisibleSize().width;
    struct Spec {
        const char* normal;
        const char* pressed;
        Vec2 at;
        float delay;
        std::function<void()> click;
    };
    auto touchThen = [](std::function<void()> call) {
        return [call = std::move(call)] {
            screen::playTouchSound();
            call();
        };
    };
    const Spec specs[] = {
        {"setting/b_music-on.png", "setting/b_music-on2.png", {W / 2 - 270, c}, 0.5f, [this] { musicClick(); }},
        {"setting/b_rate.png", "setting/b_rate2.png", {W / 2 - 135, c}, 0.625f, touchThen(AdmobHelper::showRateReview)},
        {"setting/b_add.png", "setting/b_add2.png", {W / 2, c}, 0.75f, touchThen(AdmobHelper::openPublisherPage)},
        {"setting/b_mail.png", "setting/b_mail2.png", {W / 2 + 135, c}, 0.875f, touchThen(AdmobHelper::ShowMail)},
        {"setting/b_fb.png", "setting/b_fb2.png", {W / 2 + 270, c}, 1.0f,
         touchThen([] { OpenUrl::open(NURVELO_SOCIAL_URL); })},
        {"setting/b_laporan.png", "setting/b_laporan2.png", {W / 2, c - 280}, 1.125f, [this] { laporanClick(); }},
        {"setting/b_reset.png", "setting/b_reset2.png", {W / 2, c - 380}, 1.25f, [this] { resetClick(); }},
    };
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (const Spec& s : specs) {
        auto item = MenuItemImage::create(s.normal, s.pressed, [click = s.click](Node*) { click(); });
        if (!item) continue;
        item->setPosition(s.at);
        item->setScale(0);
        item->runAction(screen::growIn(s.delay));
        buttons_.push_back(item.get());
        menu->addItem(item);
    }
    if (buttons_.size() == std::size(specs)) music_ = buttons_[0];
    menu_ = menu.get();
    addChild(menu, 5);
    showMusicState(StoredKeys::musicOff());
}

void Setting::buildConfirmation() {
    const Size visible = Director::instance().getVisibleSize();
    auto question = Label::createWithTTF("Apakah kamu yakin ingin menghapus data levelmu?", kFont, 36, Size{704, 0},
                                         TextHAlignment::Center);
    question->setTextColor(Color4(0, 0, 0, 255));
    question->setAnchorPoint({0.5f, 1});
    const float height = question->getContentSize().height + 110 + 150;
    auto panel = Scale9Sprite::create("bermain/panel_hint.png");
    if (!panel) return;
    panel->setContentSize({714, height});
    panel->setPosition(visible.width / 2, visible.height / 2 - 150);
    panel->setScale(0);
    auto title = Label::createWithTTF("Reset Data?", kFont, 48);
    title->setPosition(357, height - 50);
    panel->addChild(title);
    question->setPosition(357, height - 110);
    panel->addChild(question);
    if (auto yes = panelButton("Ya", [this] { yaClick(); })) {
        yes->setPosition(200, 80);
        panel->addChild(yes);
    }
    if (auto no = panelButton("Tidak", [this] { tidakClick(); })) {
        no->setPosition(514, 80);
        panel->addChild(no);
    }
    confirm_ = panel.get();
    addChild(panel, 21);
}

void Setting::buildProgress() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("bermain/bx.png");
    if (!panel) return;
    panel->setContentSize({580, 190});
    panel->setColor(Color3{40, 59, 157});
    panel->setPosition(visible.width / 2, visible.height / 2);
    panel->setScale(0);
    auto label = Label::createWithTTF("Menghapus Data\n.....", kFont, 48, Size{}, TextHAlignment::Center);
    label->setPosition(290, 95);
    progressLabel_ = label.get();
    panel->addChild(label);
    progress_ = panel.get();
    addChild(panel, 21);
}

void Setting::update(float dt) { background_.step(dt); }

void Setting::showMusicState(bool off) {
    if (!music_) return;
    if (off) {
        music_->setNormalImage("setting/b_music-off.png");
        music_->setSelectedImage("setting/b_music-off.png");
    } else {
        music_->setNormalImage("setting/b_music-on.png");
        music_->setSelectedImage("setting/b_music-on2.png");
    }
}

void Setting::musicClick() {
    screen::playTouchSound();
    const bool wasOff = StoredKeys::musicOff();
    StoredKeys::setMusicOff(!wasOff);
    Audio::instance().setBackgroundMusicVolume(wasOff ? 0.4f : 0.0f);
    showMusicState(!wasOff);
}

void Setting::shrinkButtons() {
    // music, rate, more apps, mail, social, report, reset
    static constexpr float kDelays[] = {0.5f, 0.375f, 0.25f, 0.125f, 0.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < buttons_.size() && i < std::size(kDelays); ++i) {
        buttons_[i]->runAction(screen::shrinkOut(kDelays[i]));
    }
}

void Setting::homeClick() {
    screen::playTouchSound();
    if (!header_.strip || header_.strip->getNumberOfRunningActions() > 0) return;
    leaving_ = true;  // the confirmation may still be open (back key): no reset from here on
    MyHelper::StopAllChildAction(this);
    const float H = Director::instance().getVisibleSize().height;
    header_.strip->runAction(Sequence::create(
        DelayTime::create(1.0f), MoveTo::create(0.5f, {0, H + screen::kHeaderHeight}), DelayTime::create(0.25f),
        CallFunc::create([this] { screen::switchTo(*this, -1, [] { return MainMenu::createScene(); }); })));
    if (title_) {
        title_->runAction(
            Sequence::create(DelayTime::create(1.0f), EaseBackIn::create(MoveTo::create(0.5f, MyHelper::ToNormal(384, 300)))));
    }
    shrinkButtons();
}

void Setting::laporanClick() {
    screen::playTouchSound();
    if (!header_.strip || header_.strip->getNumberOfRunningActions() > 0) return;
    MyHelper::StopAllChildAction(this);
    if (title_) {
        title_->runAction(Sequence::create(
            DelayTime::create(1.0f), EaseBackIn::create(MoveTo::create(0.5f, MyHelper::ToNormal(384, -285))),
            DelayTime::create(0.5f), CallFunc::create([this] {
                screen::switchTo(*this, MyHelper::prevScene, [] { return Laporan::createScene(); });
            })));
    }
    shrinkButtons();
}

void Setting::setButtonsEnabled(bool enabled) {
    if (menu_) menu_->setEnabled(enabled);
    if (header_.home) header_.home->setEnabled(enabled);
}

void Setting::resetClick() {
    screen::playTouchSound();
    setButtonsEnabled(false);
    if (confirm_) confirm_->runAction(screen::growIn());
    if (dim_) dim_->runAction(FadeTo::create(0.5f, 125));
}

void Setting::tidakClick() {
    screen::playTouchSound();
    if (resetting_) return;  // the buttons stay off until the reset's completion
    if (dim_) dim_->runAction(FadeOut::create(0.5f));
    if (confirm_) {
        confirm_->runAction(Sequence::create(screen::shrinkOut(), CallFunc::create([this] {
                                                 if (!resetting_) setButtonsEnabled(true);
                                             })));
    }
}

void Setting::yaClick() {
    screen::playTouchSound();
    if (resetting_ || leaving_) return;
    resetting_ = true;
    if (confirm_) confirm_->runAction(screen::shrinkOut());
    if (progress_) progress_->runAction(screen::growIn());

    // The label belongs to the frame thread: the worker only hands texts over, in order.
    std::weak_ptr<Node> label = progressLabel_ ? progressLabel_->shared_from_this() : nullptr;
    std::weak_ptr<Node> self = shared_from_this();
    auto finished = std::make_shared<bool>(false);
    TaskPool::instance().enqueue(
        TaskKind::Other,
        [label, finished] {
            StoredKeys::resetSolved(MyHelper::data_score, [label](const std::string& text) {
                Director::instance().post([label, text] {
                    if (auto node = label.lock()) static_cast<Label*>(node.get())->setString(text);
                });
            });
            *finished = true;
        },
        [self, finished](void*) {
            if (auto screen = self.lock()) static_cast<Setting*>(screen.get())->resetDone(*finished);
        },
        finished.get());
}

void Setting::resetDone(bool finished) {
    resetting_ = false;
    if (!finished) {
        setButtonsEnabled(true);
        return;
    }
    AdmobHelper::ShowToast("Data Berhasil Dihapus!");
    if (dim_) dim_->runAction(FadeOut::create(0.5f));
    if (progress_) {
        progress_->runAction(Sequence::create(screen::shrinkOut(), CallFunc::create([this] { setButtonsEnabled(true); })));
    } else {
        setButtonsEnabled(true);
    }
}
