#include "hub/MainMenu.h"

#include <algorithm>

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/Profiles.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "hub/Setting.h"

using namespace engine;

namespace {

// Name box, in its top-left coordinates: the name ends left of the edit button and starts
// clear of the avatar framed at its left edge.
constexpr float kAvatarX = 1, kAvatarY = 54;
constexpr float kNameRight = 267, kNameY = 53;
constexpr float kNameGap = 8;
// The switch to another child sits left of the name box, clear of the avatar hanging over
// the box's left edge; its centre lies this far left of the box.
constexpr float kSwitchLeftOfBox = 140;
constexpr Size kSwitchButton{120, 84};
// The exit question reads in two lines; a face too wide for that shrinks it a little.
constexpr size_t kQuestionLines = 2;

ButtonPtr exitButton(const std::string& title, std::function<void()> click) {
    return screen::titledButton("mainmenu/button.png", "mainmenu/button2.png", title, 40, Color4(172, 113, 78, 255), 5,
                                std::move(click));
}

}  // namespace

std::shared_ptr<Scene> MainMenu::createScene() { return screen::createScene<MainMenu>(); }

namespace {
const screen::Registration kScreen{"MainMenu", MainMenu::createScene};
}

bool MainMenu::init() {
    Audio::instance().stopAllEffects();
    start("MainMenu", "Main Menu", [this] { backKey(); });
    buildTitle();
    buildNameBox();
    buildButtons();
    addModal(exitPanel_, buildExitPanel(), {.dimOpacity = 200, .dimIn = 0, .dimOut = 1.0f});
    addModal(namePanel_, buildNamePanel(), {.dimOpacity = 200});
    addModal(check_.modal(), check_.build(), {.dimOpacity = 200});

    screen::playBackgroundMusic();
    Audio::instance().playVoice("sound/title.mp3");
    // Not once the player is leaving: the next screen would cut it off as it begins.
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                   if (!exit_.hasBegun()) Audio::instance().playVoice("sound/subtitle.mp3");
                               })));
    LoadDataLevel();
    return true;
}

void MainMenu::buildTitle() {
    const Size visible = Director::instance().getVisibleSize();
    auto title = screen::pictureOrStandIn("mainmenu/title.png");
    const Vec2 home = screen::titleHome();
    if (MyHelper::prevScene == screen::marker::kBackToMenu) {
        title->setPosition(home);
    } else {
        title->setPosition(visible.width / 2, visible.height + title->getContentSize().height / 2);
        title->setScale(0);
        title->runAction(EaseBackOut::create(Spawn::create(MoveTo::create(0.5f, home), ScaleTo::create(0.5f, 1))));
    }
    title_ = title.get();
    addChild(title, screen::layer::kContent);
}

void MainMenu::buildNameBox() {
    const Size visible = Director::instance().getVisibleSize();
    auto box = Scale9Sprite::create("mainmenu/box_nama.png");
    if (!box) return;
    const Size size{346, 107};
    box->setContentSize(size);
    box->setAnchorPoint({1, 1});
    box->setPosition(visible.width - 20, visible.height + 107 + 20);
    box->runAction(EaseBackOut::create(MoveTo::create(0.5f, {visible.width - 20, visible.height - 20})));

    float avatarRight = kAvatarX;
    const Profile* playing = Profiles::current();
    if (auto avatar = Sprite::create(playing ? Profiles::avatarPicture(playing->avatar) : "mainmenu/avatar.png")) {
        avatar->setPosition(MyHelper::ToNormal(kAvatarX, kAvatarY, size));
        avatarRight = std::max(avatarRight, kAvatarX + avatar->getContentSize().width / 2);
        box->addChild(avatar);
    }
    if (auto frame = Sprite::create("mainmenu/panel_avatar.png")) {
        frame->setPosition(MyHelper::ToNormal(kAvatarX, kAvatarY, size));
        avatarRight = std::max(avatarRight, kAvatarX + frame->getContentSize().width / 2);
        box->addChild(frame, 1);
    }
    auto name = screen::label(MyHelper::ToNamaPendek(StoredKeys::username()), 36, screen::kBlack, {1, 0.5f});
    name->setPosition(MyHelper::ToNormal(kNameRight, kNameY, size));
    // A wide name shrinks rather than run over the avatar.
    name->setFitWidth(kNameRight - avatarRight - kNameGap);
    name->setName("nama");
    nameLabel_ = name.get();
    box->addChild(name);
    if (auto edit = Button::create("mainmenu/edit_nama.png")) {
        edit->setPosition(MyHelper::ToNormal(303, 53, size));
        edit->addClickEventListener([this](Button*) { editName(); });
        box->addChild(edit);
    }
    if (auto ganti = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Ganti", 30, Color4(107, 59, 38, 255),
                                          4, [this] { gantiClick(); })) {
        ganti->setScale9Enabled(true);
        ganti->setContentSize(kSwitchButton);
        ganti->setPosition(MyHelper::ToNormal(-kSwitchLeftOfBox, size.height / 2, size));
        ganti->setName("ganti-profil");
        box->addChild(ganti);
    }
    nameBox_ = box.get();
    addChild(box, screen::layer::kContent);
}

void MainMenu::buildButtons() {
    const Size visible = Director::instance().getVisibleSize();
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    auto add = [&](const char* normal, const char* pressed, std::function<void()> click) -> MenuItemImage* {
        auto item = MenuItemImage::create(normal, pressed, [click = std::move(click)](Node*) { click(); });
        if (!item) return nullptr;
        item->setScale(0);
        item->runAction(screen::growIn());
        MenuItemImage* raw = item.get();
        menu->addItem(item);
        return raw;
    };
    play_ = add("mainmenu/btn_mulai.png", "mainmenu/btn_mulai2.png", [this] { mainclick(); });
    tryOut_ = add("mainmenu/b_ujian.png", "mainmenu/b_ujian2.png", [this] { tryOutClick(); });
    games_ = add("mainmenu/b_mainGame.png", "mainmenu/b_mainGame2.png", [this] { istirahatClick(); });
    settings_ = add("mainmenu/b_setting.png", "mainmenu/b_setting2.png", [this] { settingClick(); });
    if (play_) play_->setPosition(MyHelper::ToNormal(384, 646));
    if (tryOut_) tryOut_->setPosition(MyHelper::ToNormal(384, 815));
    float rowY = 140;
    if (games_) {
        const Size s = games_->getContentSize();
        rowY = s.height / 2 + 140;
        games_->setPosition(visible.width - s.width / 2 - 25, rowY);
    }
    if (settings_) settings_->setPosition(settings_->getContentSize().width / 2 + 25, rowY);
    addChild(menu, screen::layer::kContent);
}

std::shared_ptr<Node> MainMenu::buildExitPanel() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Sprite::create("mainmenu/panel_exit.png");
    if (!panel) return nullptr;
    const Size size = panel->getContentSize();
    panel->setPosition(visible.width / 2, (visible.height + 110) / 2);
    auto question = Label::createWithTTF("Kirim Review Untuk Pengembangan Aplikasi ini ?", screen::kFont, 48, Size{600, 0},
                                         TextHAlignment::Center);
    question->setMaxLines(kQuestionLines, 0.8f);
    question->setPosition(MyHelper::ToNormal(313, 137, size));
    panel->addChild(question);
    if (auto later = exitButton("Nanti Saja", [this] { nantiClick(); })) {
        later->setPosition(MyHelper::ToNormal(162, 303, size));
        panel->addChild(later);
    }
    if (auto review = exitButton("Review", [this] { reviewClick(); })) {
        review->setPosition(MyHelper::ToNormal(463, 303, size));
        panel->addChild(review);
    }
    return panel;
}

std::shared_ptr<Node> MainMenu::buildNamePanel() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("bermain/bx.png");
    if (!panel) return nullptr;
    const Size size{600, 296};
    panel->setContentSize(size);
    panel->setColor(screen::kBackdropGreen);
    panel->setPosition(visible.width / 2, visible.height / 2 + 55);

    auto prompt = Label::createWithTTF("Nama Pengguna :", screen::kFont, 36);
    prompt->setPosition(MyHelper::ToNormal(300, 35, size));
    panel->addChild(prompt);
    if (auto frame = Scale9Sprite::create("bermain/bx.png")) {
        frame->setContentSize({535, 100});
        frame->setPosition(MyHelper::ToNormal(300, 120, size));
        panel->addChild(frame);
    }
    auto input = EditBox::create({515, 80}, "bermain/bx.png");
    input->setFontName(screen::kFont);
    input->setFontSize(36);
    input->setFontColor(screen::kBlack.rgb());
    input->setReturnType(EditBox::KeyboardReturnType::Done);
    input->setInputFlag(EditBox::InputFlag::Sensitive);
    input->setInputMode(EditBox::InputMode::SingleLine);
    input->setPosition(MyHelper::ToNormal(300, 120, size));
    input->setName("nama-input");
    nameInput_ = input.get();
    panel->addChild(input, 1);
    if (auto ok = screen::titledButton("mainmenu/btn.png", "", "OK", 45, Color4(107, 59, 38, 255), 6,
                                       [this] { okClick(); })) {
        ok->setScale(0.8f);
        ok->setPosition(MyHelper::ToNormal(300, 230, size));
        panel->addChild(ok, 1);
    }
    return panel;
}

void MainMenu::LoadDataLevel() {
    MyHelper::data_score.clear();
    counter_ = LoadCompletionTable(levels_, MyHelper::data_score);
}

void MainMenu::leaveFor(std::function<std::shared_ptr<Scene>()> next, bool moveNameBox) {
    if (!exit_.leave(*this, 0.6f, screen::marker::kMainMenu, std::move(next))) return;
    const Size visible = Director::instance().getVisibleSize();
    title_->runAction(
        EaseBackIn::create(MoveTo::create(0.5f, {visible.width / 2, visible.height + title_->getContentSize().height / 2})));
    for (MenuItemImage* item : {play_, tryOut_, games_, settings_}) {
        if (item) item->runAction(screen::shrinkOut());
    }
    if (moveNameBox && nameBox_) {
        nameBox_->runAction(EaseBackIn::create(
            MoveTo::create(0.5f, {nameBox_->getPositionX(), visible.height + nameBox_->getContentSize().height + 20})));
    }
}

void MainMenu::mainclick() { leaveFor(screen::named("Stage"), false); }
void MainMenu::tryOutClick() { leaveFor(screen::named("Riwayat"), true); }
void MainMenu::istirahatClick() { leaveFor(screen::named("PilihBermain"), false); }

void MainMenu::settingClick() {
    if (!exit_.leave(*this, 0.6f, screen::marker::kMainMenu, [] { return Setting::createScene(); })) return;
    for (MenuItemImage* item : {play_, tryOut_, games_, settings_}) {
        if (item) item->runAction(screen::shrinkOut());
    }
}

void MainMenu::editName() {
    if (!namePanel_.open()) return;
    // The label shows a shortened name; the box holds the stored one whole, so OK keeps it.
    if (nameInput_) nameInput_->setText(StoredKeys::username());
}

void MainMenu::okClick() {
    const bool closing = namePanel_.close([this] {
        const std::string typed = nameInput_ ? nameInput_->getText() : "";
        StoredKeys::setUsername(typed);
        if (nameLabel_) nameLabel_->setString(MyHelper::ToNamaPendek(typed));
    });
    if (!closing) return;
    screen::playTouchSound();
    if (nameInput_) nameInput_->closeKeyboard();
}

void MainMenu::backKey() {
    if (!check_.modal().isClosed()) {
        check_.cancel();
    } else if (!namePanel_.isClosed()) {
        okClick();
    } else if (!exitPanel_.isClosed()) {
        tidakClick();
    } else if (exitPanel_.open()) {
        screen::playTouchSound();
    }
}

void MainMenu::tidakClick() { exitPanel_.close(); }

void MainMenu::nantiClick() { Director::instance().end(); }

void MainMenu::reviewClick() {
    check_.ask(
        [] {
            AdmobHelper::showRateReview();
            Director::instance().end();
        },
        &exitPanel_);
}

void MainMenu::gantiClick() {
    if (!namePanel_.isClosed() || !exitPanel_.isClosed() || !check_.modal().isClosed()) return;
    leaveFor(screen::named("PilihProfil"), true);
}
