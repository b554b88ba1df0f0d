/*
 * Builds the hub screen and moves the player on from it. init() puts up the title, the name box
 * and the four picture buttons, then adds three modals: the exit question, the renaming panel and
 * the grown-up check. Clicks that lead to another screen go through exit_.leave(), and the
 * flying-out starts only if that call accepts. The node tree owns what is shown; the raw pointers
 * kept in members are for later moves and may be null when a picture did not load. backKey() picks
 * its action from which modal is still not closed.
 */
#include "hub/MainMenu.h"

#include <algorithm>
#include <utility>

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
// clear of the avatar framed at its left edge. A name too wide for it widens the box to the
// left (up to kNameBoxMostExtra), so the name and the edit button keep their distance from its
// right edge.
constexpr Size kNameBoxSize{346, 107};
// The box can thus grow from 346 to 506 wide. On a screen 768 wide its left edge then lies at 768
// - 20 - 506 = 242 and the switch button's centre at 102, so a larger limit would push that button
// towards the screen's edge.
constexpr float kNameBoxMostExtra = 160;
// Text is fitted in whole pixels: a little room spare keeps a name that just fits whole.
constexpr float kNameSpare = 6;
// The avatar's centre sits on the box's left edge, half way down, so half of the picture hangs
// outside the box.
constexpr float kAvatarX = 1, kAvatarY = 54;
// The right end of the name: in the unwidened box it lies at 346 - 79 = 267.
constexpr float kNameFromRight = 79, kNameY = 53;
constexpr float kEditFromRight = 43, kEditY = 53;
constexpr float kNameGap = 8;
// A wide name shrinks no further than this share of its size, so it stays readable; what is
// still too wide then ends in "…".
constexpr float kNameSmallest = 0.6f;
// The rename panel's two buttons, side by side under the field.
constexpr float kNamePanelFirstButtonX = 160, kNamePanelButtonPitch = 280, kNamePanelButtonY = 230;
// Applied to the whole button, so its title shrinks along with its picture.
constexpr float kNamePanelButtonScale = 0.8f;
// The switch to another child sits left of the name box, clear of the avatar hanging over
// the box's left edge; its centre lies this far left of the box.
constexpr float kSwitchLeftOfBox = 140;
// Centred 140 left of the box, 120 wide, it reaches from 200 to 80 left of the edge; those last 80
// are what the avatar's outer half may use.
constexpr Size kSwitchButton{120, 84};
// The exit question reads in two lines; a face too wide for that shrinks it a little.
constexpr size_t kQuestionLines = 2;

// Gives both buttons of the exit panel the same look, so that they differ in title and action
// alone.
ButtonPtr exitButton(const std::string& title, std::function<void()> click) {
    return screen::titledButton("mainmenu/button.png", "mainmenu/button2.png", title, 40, Color4(172, 113, 78, 255), 5,
                                std::move(click));
}

}  // namespace

std::shared_ptr<Scene> MainMenu::createScene() { return screen::createScene<MainMenu>(); }

namespace {
// Puts the factory under the name PilihProfil passes to screen::named() on its way back here.
const screen::Registration kScreen{"MainMenu", MainMenu::createScene};
}

// The modals are added after the title, box and buttons they cover. The click handlers capture
// `this`, and backKey() asks the modals for their state, so a new modal has to be given a place in
// backKey() as well.
bool MainMenu::init() {
    Audio::instance().stopAllEffects();
    start("MainMenu", "Main Menu", [this] { backKey(); });
    buildTitle();
    buildNameBox();
    buildButtons();
    // The dim appears at once but takes its time to go; the other two modals keep the default
    // times.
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

// Coming back from Setting, the title stands in its place at once, because Setting has already
// flown its own copy there before leaving. From elsewhere it drops in from above while growing.
void MainMenu::buildTitle() {
    const Size visible = Director::instance().getVisibleSize();
    auto title = screen::pictureOrStandIn("mainmenu/title.png");
    const Vec2 home = screen::titleHome();
    if (MyHelper::prevScene == screen::marker::kBackToMenu) {
        title->setPosition(home);
    } else {
        // Half the picture's height above the top edge puts it just out of sight: a picture 300
        // high on a screen 1280 high starts with its centre at 1430 and its lower edge at 1280.
        title->setPosition(visible.width / 2, visible.height + title->getContentSize().height / 2);
        title->setScale(0);
        // Spawn runs the move and the growth together; the ease around both carries them a little
        // past their end and back.
        title->runAction(EaseBackOut::create(Spawn::create(MoveTo::create(0.5f, home), ScaleTo::create(0.5f, 1))));
    }
    // leaveFor() uses title_ without a null test, so it has to be set here, during init().
    title_ = title.get();
    addChild(title, screen::layer::kContent);
}

// Collects the parts of the box and leaves their final places to showName(), which depends on the
// name's width. Without the box picture the members stay null, and showName() and leaveFor() pass
// over them.
void MainMenu::buildNameBox() {
    const Size visible = Director::instance().getVisibleSize();
    auto box = Scale9Sprite::create("mainmenu/box_nama.png");
    if (!box) return;
    box->setContentSize(kNameBoxSize);
    // Anchored at its top-right corner, the box grows to the left when showName() widens it.
    box->setAnchorPoint({1, 1});
    // 107 is the box's height: its lower edge starts 20 above the screen, and the move below
    // brings its upper edge to 20 under the top.
    box->setPosition(visible.width - 20, visible.height + 107 + 20);
    box->runAction(EaseBackOut::create(MoveTo::create(0.5f, {visible.width - 20, visible.height - 20})));

    // If neither avatar picture loads, the name's left limit falls back to the avatar's centre.
    float avatarRight = kAvatarX;
    // The child's avatar, and its frame drawn over it.
    const Profile* playing = Profiles::current();
    // With no profile playing, a general picture stands in for the child's own.
    const std::string picture = playing ? Profiles::avatarPicture(playing->avatar) : "mainmenu/avatar.png";
    const std::pair<std::string, int> avatarParts[] = {{picture, 0}, {"mainmenu/panel_avatar.png", 1}};
    for (const auto& [part, z] : avatarParts) {
        if (auto avatar = Sprite::create(part)) {
            avatar->setPosition(MyHelper::ToNormal(kAvatarX, kAvatarY, kNameBoxSize));
            // The wider of picture and frame decides. A frame 150 wide, centred at 1, ends at 76,
            // which makes nameLeft_ 84.
            avatarRight = std::max(avatarRight, kAvatarX + avatar->getContentSize().width / 2);
            box->addChild(avatar, z);
        }
    }
    nameLeft_ = avatarRight + kNameGap;
    // Anchored at its right middle, so that names of different lengths end at the same place
    // beside the edit button.
    auto name = screen::label("", 36, screen::kBlack, {1, 0.5f});
    name->setName("nama");
    nameLabel_ = name.get();
    box->addChild(name);
    if (auto edit = Button::create("mainmenu/edit_nama.png")) {
        edit->addClickEventListener([this](Button*) { editName(); });
        editButton_ = edit.get();
        box->addChild(edit);
    }
    if (auto ganti = screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", "Ganti", 30, Color4(107, 59, 38, 255),
                                          4, [this] { gantiClick(); })) {
        // Nine-part scaling lets the picture take the size set next without stretching its
        // corners.
        ganti->setScale9Enabled(true);
        ganti->setContentSize(kSwitchButton);
        ganti->setName("ganti-profil");
        switchButton_ = ganti.get();
        box->addChild(ganti);
    }
    nameBox_ = box.get();
    addChild(box, screen::layer::kContent);
    // Comes last, since it needs nameBox_, nameLabel_ and nameLeft_, and gives the edit and switch
    // buttons their first position.
    showName(StoredKeys::username());
}

// Measures the name at full size, widens the box just enough for the name at its smallest allowed
// size, then puts the children back in place for the new width and lets the label shrink into the
// room. Called again after renaming, it starts from the base width, so a shorter name narrows the
// box again.
void MainMenu::showName(const std::string& name) {
    if (!nameLabel_ || !nameBox_) return;
    // Lifts the fit of the name shown before; otherwise the width measured below would be that of
    // a label already squeezed.
    nameLabel_->setFitWidth(0);
    nameLabel_->setString(MyHelper::ToNamaPendek(name));
    // With nameLeft_ at 84 this is 346 - 79 - 84 = 183.
    const float room = kNameBoxSize.width - kNameFromRight - nameLeft_;
    const float smallest = nameLabel_->getContentSize().width * kNameSmallest + kNameSpare;
    // With a room of 183, a name 400 wide needs 400 * 0.6 + 6 = 246, so the box grows by 63. One
    // 200 wide needs 126 and adds nothing. One 700 wide needs 426 and would add 243, which is cut
    // to 160.
    const float extra = std::clamp(smallest - room, 0.0f, kNameBoxMostExtra);
    const Size size{kNameBoxSize.width + extra, kNameBoxSize.height};
    nameBox_->setContentSize(size);
    for (const auto& child : nameBox_->getChildren()) {
        // Whatever is not one of the three remembered children counts as avatar or frame. A new
        // child of the box must be excluded here too, or it lands on the avatar.
        if (child.get() != nameLabel_ && child.get() != editButton_ && child.get() != switchButton_)
            child->setPosition(MyHelper::ToNormal(kAvatarX, kAvatarY, size));
    }
    nameLabel_->setPosition(MyHelper::ToNormal(size.width - kNameFromRight, kNameY, size));
    // A wide name shrinks rather than run over the avatar.
    nameLabel_->setFitWidth(room + extra, kNameSmallest);
    if (editButton_) editButton_->setPosition(MyHelper::ToNormal(size.width - kEditFromRight, kEditY, size));
    // The negative x lies outside the box, so the button moves left with the edge as the box
    // widens.
    if (switchButton_) switchButton_->setPosition(MyHelper::ToNormal(-kSwitchLeftOfBox, size.height / 2, size));
}

// The four members stay null for buttons whose pictures fail to load; the leaving code tests for
// that.
void MainMenu::buildButtons() {
    const Size visible = Director::instance().getVisibleSize();
    auto menu = Menu::create();
    // With the menu at the origin, the items' positions are screen positions.
    menu->setPosition(0, 0);
    // Makes one button, hands it to the menu and returns a plain pointer for placing it and
    // shrinking it later. It starts at scale 0 so that growIn() has something to grow from.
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
    // Used for the settings button when the games button is missing. Otherwise both share a row: a
    // games button 120 high gives 60 + 140 = 200, leaving 140 free beneath it.
    float rowY = 140;
    if (games_) {
        const Size s = games_->getContentSize();
        rowY = s.height / 2 + 140;
        // Keeps 25 free at the right edge, as the settings button does at the left, whatever the
        // pictures' widths.
        games_->setPosition(visible.width - s.width / 2 - 25, rowY);
    }
    if (settings_) settings_->setPosition(settings_->getContentSize().width / 2 + 25, rowY);
    addChild(menu, screen::layer::kContent);
}

// Returns null without the panel picture. Neither button closes the panel: "Keluar" ends the app
// at once, "Review" asks the grown-up check first, and the way back to the menu is the back key.
std::shared_ptr<Node> MainMenu::buildExitPanel() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Sprite::create("mainmenu/panel_exit.png");
    if (!panel) return nullptr;
    const Size size = panel->getContentSize();
    // Works out to 55 above the screen's middle, the same height as the renaming panel.
    panel->setPosition(visible.width / 2, (visible.height + 110) / 2);
    auto question = Label::createWithTTF("Kirim Review Untuk Pengembangan Aplikasi ini ?", screen::kFont, 48, Size{600, 0},
                                         TextHAlignment::Center);
    question->setMaxLines(kQuestionLines, 0.8f);
    question->setPosition(MyHelper::ToNormal(313, 137, size));
    panel->addChild(question);
    if (auto later = exitButton("Keluar", [this] { nantiClick(); })) {
        later->setPosition(MyHelper::ToNormal(162, 303, size));
        panel->addChild(later);
    }
    if (auto review = exitButton("Review", [this] { reviewClick(); })) {
        review->setPosition(MyHelper::ToNormal(463, 303, size));
        panel->addChild(review);
    }
    return panel;
}

// Builds the panel editName() opens. The field starts without the player's name, which editName()
// fills in at each opening. If the panel picture is missing, nameInput_ stays null, hence the
// tests where it is used.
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
    // Shares its centre with the input and is 20 larger both ways, which leaves a rim of 10 around
    // the field.
    if (auto frame = Scale9Sprite::create("bermain/bx.png")) {
        frame->setContentSize({535, 100});
        frame->setPosition(MyHelper::ToNormal(300, 120, size));
        panel->addChild(frame);
    }
    auto input = screen::nameField({515, 80});
    input->setPosition(MyHelper::ToNormal(300, 120, size));
    input->setName("nama-input");
    nameInput_ = input.get();
    panel->addChild(input, 1);
    // Batal leaves the name as it was; OK keeps what is typed.
    const std::pair<const char*, std::function<void()>> buttons[] = {{"Batal", [this] { batalClick(); }},
                                                                     {"OK", [this] { okClick(); }}};
    // Gives 160 and then 440, both 140 from the middle of the 600 wide panel.
    float x = kNamePanelFirstButtonX;
    for (const auto& [title, click] : buttons) {
        if (auto button = screen::titledButton("mainmenu/btn.png", "", title, 45, Color4(107, 59, 38, 255), 6, click)) {
            button->setScale(kNamePanelButtonScale);
            button->setPosition(MyHelper::ToNormal(x, kNamePanelButtonY, size));
            panel->addChild(button, 1);
        }
        // Stepped even when a button could not be made, so "OK" keeps its place without "Batal".
        x += kNamePanelButtonPitch;
    }
    return panel;
}

// data_score is shared with other screens: Setting hands it to the reset. It is emptied first so
// that entries of an earlier load do not linger.
void MainMenu::LoadDataLevel() {
    MyHelper::data_score.clear();
    counter_ = LoadCompletionTable(levels_, MyHelper::data_score);
}

void MainMenu::leaveFor(std::function<std::shared_ptr<Scene>()> next, bool moveNameBox) {
    // A refused departure, such as a second tap, stops here before any animation is started again.
    // The 0.6 leaves the movements of 0.5 below time to finish.
    if (!exit_.leave(*this, 0.6f, screen::marker::kMainMenu, std::move(next))) return;
    const Size visible = Director::instance().getVisibleSize();
    title_->runAction(
        EaseBackIn::create(MoveTo::create(0.5f, {visible.width / 2, visible.height + title_->getContentSize().height / 2})));
    for (MenuItemImage* item : {play_, tryOut_, games_, settings_}) {
        if (item) item->runAction(screen::shrinkOut());
    }
    // The box goes back to the height it dropped in from in buildNameBox(), keeping its x.
    if (moveNameBox && nameBox_) {
        nameBox_->runAction(EaseBackIn::create(
            MoveTo::create(0.5f, {nameBox_->getPositionX(), visible.height + nameBox_->getContentSize().height + 20})));
    }
}

void MainMenu::mainclick() { leaveFor(screen::named("Stage"), false); }
void MainMenu::tryOutClick() { leaveFor(screen::named("Riwayat"), true); }
void MainMenu::istirahatClick() { leaveFor(screen::named("PilihBermain"), false); }

// Unlike leaveFor(), this leaves the title where it is: Setting starts its own title at the same
// place and moves it from there, so the picture seems to carry on.
void MainMenu::settingClick() {
    if (!exit_.leave(*this, 0.6f, screen::marker::kMainMenu, [] { return Setting::createScene(); })) return;
    for (MenuItemImage* item : {play_, tryOut_, games_, settings_}) {
        if (item) item->runAction(screen::shrinkOut());
    }
}

void MainMenu::editName() {
    // If the panel does not open, the field is left alone, so text being typed is not overwritten.
    if (!namePanel_.open()) return;
    // The label shows a shortened name; the box holds the stored one whole, so OK keeps it.
    if (nameInput_) nameInput_->setText(StoredKeys::username());
}

// Storing and showing the name are handed to close(), so they happen only if the panel accepts the
// closing. A repeated tap that close() refuses gives neither a sound nor a second save.
void MainMenu::okClick() {
    const bool closing = namePanel_.close([this] {
        const std::string typed = nameInput_ ? nameInput_->getText() : "";
        StoredKeys::setUsername(typed);
        showName(typed);
    });
    if (!closing) return;
    screen::playTouchSound();
    if (nameInput_) nameInput_->closeKeyboard();
}

void MainMenu::batalClick() {
    if (!namePanel_.close()) return;
    screen::playTouchSound();
    if (nameInput_) nameInput_->closeKeyboard();
}

// Asks in order of what may lie on top: the check can stand over the exit question, so it comes
// first. In the renaming panel the back key counts as OK and keeps the typed name. With nothing
// showing it brings up the exit question.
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

// Reached from the exit panel, which is why that modal is passed along to the check. Only a passed
// check opens the review and then ends the app.
void MainMenu::reviewClick() {
    check_.ask(
        [] {
            AdmobHelper::showRateReview();
            Director::instance().end();
        },
        &exitPanel_);
}

void MainMenu::gantiClick() {
    // Any modal that is not yet closed blocks the switch, so the child cannot change while a typed
    // name is still waiting to be stored.
    if (!namePanel_.isClosed() || !exitPanel_.isClosed() || !check_.modal().isClosed()) return;
    leaveFor(screen::named("PilihProfil"), true);
}
