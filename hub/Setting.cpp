/*
 * Builds the settings screen: sound switches, outside links, the report, the parents' page and the
 * reset of the solved levels. Links, the parents' page and the reset pass the grown-up check
 * first. The reset goes on through a confirmation and a progress panel while a background worker
 * clears the store, and resetDone() tells the result. resetting_ blocks the back key and the
 * confirmation's buttons meanwhile, and exit_ keeps a departure and a new reset apart. The order
 * of the button table is shared knowledge: the switches and the leaving delays rely on it.
 */
#include "hub/Setting.h"

#include <memory>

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

// The row of five small buttons lies at the middle of the screen (the log shows where).
float rowOfFive(float screenHeight) {
    // Comes to half the height plus 1: for 1280 it is 1171 - 530 = 641.
    constexpr float kAreaTop = 109, kAreaMargins = 220;
    return (screenHeight - kAreaTop) - (screenHeight - kAreaMargins) * 0.5f;
}
constexpr float kTitleAboveRow = 320;
// Two steps to either side put the outer buttons 270 from the middle.
constexpr float kButtonPitch = 135;     // between the centres of the row's buttons
constexpr float kReportBelowRow = 280;  // the report button, under the row
constexpr float kResetBelowRow = 380;   // the reset button, under the report
constexpr float kParentsBelowRow = 500; // the parent's page, under the reset
constexpr Size kParentsButton{360, 92};
// One step of 0.125 after the reset button, the last in the table of buildButtons().
constexpr float kParentsDelay = 1.375f;
// The read-aloud switch, under the music switch: the two sound switches side by side in a column.
constexpr float kReadAloudBelowMusic = 140;
// Where the title flies to when the report opens, top-left coordinates.
constexpr float kTitleGoneY = -285;

// The question's lines wrap 5 short of the panel's edge on both sides.
constexpr float kPanelWidth = 714, kQuestionWidth = 704;
constexpr float kPanelBelowCentre = 150;
// Space above the question and below it; the panel's height is these two plus the text's own.
constexpr float kQuestionTop = 110, kButtonsArea = 150, kPanelTitleTop = 50;
// Both buttons lie 157 from the panel's middle at 357.
constexpr float kYaX = 200, kTidakX = 514, kPanelButtonY = 80;
constexpr float kProgressWidth = 580, kProgressHeight = 190;
const Color3 kProgressColor{40, 59, 157};
const Color4 kButtonOutline{172, 113, 78, 255};

ButtonPtr panelButton(const std::string& title, std::function<void()> click) {
    return screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", title, 48, kButtonOutline, 5, std::move(click));
}

}  // namespace

std::shared_ptr<Scene> Setting::createScene() { return screen::createScene<Setting>(); }

namespace {
const screen::Registration kScreen{"Setting", Setting::createScene};
}

// The title and header continue from where the main menu left them; the buttons are placed from
// rowY, so they shift together with the screen's height.
bool Setting::init() {
    start("Setting", "Setting", [this] {
        // An open check is cancelled first. During a reset the key does nothing, so the screen is
        // not left while the worker runs. Otherwise it goes home, even from an open confirmation.
        if (!check_.modal().isClosed()) check_.cancel();
        else if (!resetting_) homeClick();
    });
    const Size visible = Director::instance().getVisibleSize();
    const float rowY = rowOfFive(visible.height);
    log("center_y : %f", static_cast<double>(rowY));

    header_ = screen::addHeader(*this, "Setting", [this] { homeClick(); });
    const bool slide = MyHelper::prevScene == screen::marker::kMainMenu;
    screen::enterHeader(header_, slide);
    // Holds exit_ for as long as the header slides in, or for no time when it is already in place.
    exit_.holdFor(slide ? screen::kHeaderSlideSeconds : 0);

    {
        auto title = screen::pictureOrStandIn("mainmenu/title.png");
        title->setPosition(screen::titleHome());
        // Starts at the title's place on the main menu and ends 320 above the row: at 961 on a
        // screen 1280 high.
        title->runAction(EaseBackOut::create(MoveTo::create(0.5f, {visible.width / 2, rowY + kTitleAboveRow})));
        title_ = title.get();
        addChild(title, screen::layer::kContent);
    }
    buildButtons(rowY);

    addModal(confirm_, buildConfirmation(), {.dimOpacity = 125});
    addModal(progress_, buildProgress(), {.dimOpacity = 125});
    addModal(check_.modal(), check_.build(), {.dimOpacity = 200});

    screen::playBackgroundMusic();
    return true;
}

// Makes the picture buttons from a table and the parents' button on its own, then sets both
// switches to the stored state.
void Setting::buildButtons(float rowY) {
    const float mid = Director::instance().getVisibleSize().width / 2;
    struct Spec {
        const char* normal;
        const char* pressed;
        Vec2 at;
        float delay;
        std::function<void()> click;
    };
    const float p = kButtonPitch;
    // The first two entries must stay the music and read-aloud switches, and the order must match
    // kDelays in shrinkButtons(). A new entry needs a delay there, or it will not shrink on
    // leaving.
    const Spec specs[] = {
        {"setting/b_music-on.png", "setting/b_music-on2.png", {mid - 2 * p, rowY}, 0.5f, [this] { musicClick(); }},
        {"setting/b_baca-on.png", "setting/b_baca-on2.png", {mid - 2 * p, rowY - kReadAloudBelowMusic}, 0.5625f,
         [this] { bacaClick(); }},
        {"setting/b_rate.png", "setting/b_rate2.png", {mid - p, rowY}, 0.625f, [this] { linkClick(AdmobHelper::showRateReview); }},
        {"setting/b_add.png", "setting/b_add2.png", {mid, rowY}, 0.75f, [this] { linkClick(AdmobHelper::openPublisherPage); }},
        {"setting/b_mail.png", "setting/b_mail2.png", {mid + p, rowY}, 0.875f, [this] { linkClick(AdmobHelper::ShowMail); }},
        {"setting/b_fb.png", "setting/b_fb2.png", {mid + 2 * p, rowY}, 1.0f,
         [this] { linkClick([] { OpenUrl::open(NURVELO_SOCIAL_URL); }); }},
        {"setting/b_laporan.png", "setting/b_laporan2.png", {mid, rowY - kReportBelowRow}, 1.125f, [this] { laporanClick(); }},
        {"setting/b_reset.png", "setting/b_reset2.png", {mid, rowY - kResetBelowRow}, 1.25f, [this] { resetClick(); }},
    };
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (const Spec& s : specs) {
        // The item gets its own copy of the action, because the table is gone when this method
        // returns.
        auto item = MenuItemImage::create(s.normal, s.pressed, [click = s.click](Node*) { click(); });
        if (!item) continue;
        item->setPosition(s.at);
        item->setScale(0);
        item->runAction(screen::growIn(s.delay));
        buttons_.push_back(item.get());
        menu->addItem(item);
    }
    // With one button missing the indexes would no longer match the table, so the switches are
    // remembered only when the full set was made. Otherwise they stay null and the show methods do
    // nothing.
    if (buttons_.size() == std::size(specs)) {
        music_ = buttons_[0];
        baca_ = buttons_[1];
    }
    addChild(menu, screen::layer::kContent);
    // Kept apart from buttons_, as it is no menu item; shrinkButtons() therefore handles it
    // separately.
    if (auto parents = screen::titledButton("mainmenu/button.png", "mainmenu/button2.png", "Untuk Orang Tua", 34,
                                            kButtonOutline, 5, [this] { orangTuaClick(); })) {
        parents->setScale9Enabled(true);
        parents->setContentSize(kParentsButton);
        parents->setPosition(mid, rowY - kParentsBelowRow);
        parents->setName("untuk-orang-tua");
        parents->setScale(0);
        parents->runAction(screen::growIn(kParentsDelay));
        parents_ = parents.get();
        addChild(parents, screen::layer::kContent);
    }
    // The two settings have opposite senses: the first is true when music is off, the second when
    // reading aloud is on.
    showMusicState(StoredKeys::musicOff());
    showBacaState(StoredKeys::bacaOtomatis());
}

// The question is created before the panel because its wrapped height decides the panel's: text 80
// high gives 80 + 110 + 150 = 340.
std::shared_ptr<Node> Setting::buildConfirmation() {
    const Size visible = Director::instance().getVisibleSize();
    auto question = Label::createWithTTF("Apakah kamu yakin ingin menghapus data levelmu?", screen::kFont, 36,
                                         Size{kQuestionWidth, 0}, TextHAlignment::Center);
    question->setTextColor(screen::kBlack);
    question->setAnchorPoint({0.5f, 1});
    const float height = question->getContentSize().height + kQuestionTop + kButtonsArea;
    auto panel = Scale9Sprite::create("bermain/panel_hint.png");
    if (!panel) return nullptr;
    panel->setContentSize({kPanelWidth, height});
    panel->setPosition(visible.width / 2, visible.height / 2 - kPanelBelowCentre);
    auto title = Label::createWithTTF("Reset Data?", screen::kFont, 48);
    title->setPosition(kPanelWidth / 2, height - kPanelTitleTop);
    panel->addChild(title);
    // Its top hangs 110 below the panel's top, so its lower end lies 150 above the panel's bottom,
    // clear of the buttons centred at 80.
    question->setPosition(kPanelWidth / 2, height - kQuestionTop);
    panel->addChild(question);
    if (auto yes = panelButton("Ya", [this] { yaClick(); })) {
        yes->setPosition(kYaX, kPanelButtonY);
        panel->addChild(yes);
    }
    if (auto no = panelButton("Tidak", [this] { tidakClick(); })) {
        no->setPosition(kTidakX, kPanelButtonY);
        panel->addChild(no);
    }
    return panel;
}

// Has no button: it stays until resetDone() closes it. The worker's reports replace its text
// through progressLabel_.
std::shared_ptr<Node> Setting::buildProgress() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("bermain/bx.png");
    if (!panel) return nullptr;
    panel->setContentSize({kProgressWidth, kProgressHeight});
    panel->setColor(kProgressColor);
    panel->setPosition(visible.width / 2, visible.height / 2);
    auto label = Label::createWithTTF("Menghapus Data\n.....", screen::kFont, 48, Size{}, TextHAlignment::Center);
    label->setPosition(kProgressWidth / 2, kProgressHeight / 2);
    progressLabel_ = label.get();
    panel->addChild(label);
    return panel;
}

// The off state has a single picture, used for pressed as well.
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
    // Stored before applyMusicSwitch(), which is given no argument and so has to find the new
    // state already set.
    StoredKeys::setMusicOff(!wasOff);
    screen::applyMusicSwitch();
    showMusicState(!wasOff);
}

void Setting::showBacaState(bool on) {
    if (!baca_) return;
    baca_->setNormalImage(on ? "setting/b_baca-on.png" : "setting/b_baca-off.png");
    baca_->setSelectedImage(on ? "setting/b_baca-on2.png" : "setting/b_baca-off.png");
}

void Setting::bacaClick() {
    screen::playTouchSound();
    // The new state is worked out once and used for both the store and the picture, so the two
    // agree.
    const bool on = !StoredKeys::bacaOtomatis();
    StoredKeys::setBacaOtomatis(on);
    showBacaState(on);
}

// Clears the row from right to left, the social button at once and the music switch after 0.5;
// report, reset and the parents' button follow at 1.0.
void Setting::shrinkButtons() {
    // music, read aloud, rate, more apps, mail, social, report, reset
    static constexpr float kDelays[] = {0.5f, 0.5f, 0.375f, 0.25f, 0.125f, 0.0f, 1.0f, 1.0f};
    // Bounded by both lengths, so neither a missing button nor an extra one reads past the end.
    for (size_t i = 0; i < buttons_.size() && i < std::size(kDelays); ++i) {
        buttons_[i]->runAction(screen::shrinkOut(kDelays[i]));
    }
    if (parents_) parents_->runAction(screen::shrinkOut(1.0f));
}

void Setting::homeClick() {
    // The confirmation may still be open (back key): exit_ then keeps the reset from starting.
    if (!exit_.leave(*this, 1.75f, screen::marker::kBackToMenu, [] { return MainMenu::createScene(); })) return;
    const float H = Director::instance().getVisibleSize().height;
    if (header_.strip) {
        header_.strip->runAction(
            Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.5f, {0, H + screen::kHeaderHeight})));
    }
    // Returns the title to its main menu place by 1.5, before the 1.75 given to leave(). The
    // marker kBackToMenu then makes the main menu show its title there without flying it in.
    title_->runAction(Sequence::create(DelayTime::create(1.0f), EaseBackIn::create(MoveTo::create(0.5f, screen::titleHome()))));
    shrinkButtons();
}

// Passes prevScene on unchanged, so opening the report does not alter where this screen was
// entered from. The title flies out over the top edge instead of to its menu place.
void Setting::laporanClick() {
    if (!exit_.leave(*this, 2.0f, MyHelper::prevScene, [] { return Laporan::createScene(); })) return;
    title_->runAction(Sequence::create(DelayTime::create(1.0f), EaseBackIn::create(MoveTo::create(
                                                                    0.5f, MyHelper::ToNormal(screen::kTitleX, kTitleGoneY)))));
    shrinkButtons();
}

// The first step of a chain: check, confirmation, yaClick(), background work, resetDone(). Nothing
// is deleted before "Ya".
void Setting::resetClick() {
    if (exit_.hasBegun()) return;
    check_.ask([this] { confirm_.open(); });
}

// The action is handed to the check, so the link opens only once that is passed.
void Setting::linkClick(std::function<void()> link) {
    if (exit_.hasBegun()) return;
    check_.ask(std::move(link));
}

void Setting::orangTuaClick() {
    if (exit_.hasBegun()) return;
    check_.ask([this] {
        // Asked again inside the step, since a departure may have begun while the check was
        // showing.
        if (!exit_.leave(*this, 0.5f, MyHelper::prevScene, screen::named("OrangTua"))) return;
        shrinkButtons();
    });
}

void Setting::tidakClick() {
    screen::playTouchSound();
    // Once the reset runs, the confirmation has already been handed over to the progress panel and
    // there is nothing left to decline.
    if (!resetting_) confirm_.close();
}

void Setting::yaClick() {
    screen::playTouchSound();
    // The tests run from left to right, so the panels change over only when no reset is running
    // and no departure has begun.
    if (resetting_ || exit_.hasBegun() || !confirm_.handOver(progress_)) return;
    resetting_ = true;
    // Written by the worker before it returns, read by the completion step after.
    auto stored = std::make_shared<bool>(false);
    // The first function does the work and captures no `this`, so it touches no part of the
    // screen; the other two update the label and finish up. The shared flag lives as long as
    // either side holds it.
    screen::runInBackground(
        *this,
        [stored](const screen::Report& report) {
            *stored = StoredKeys::resetSolved(MyHelper::data_score, report);
        },
        [this](const std::string& text) {
            if (progressLabel_) progressLabel_->setString(text);
        },
        [this, stored](bool finished) { resetDone(finished && *stored); });
}

// Success needs both a finished worker and a store that kept the change: finished but not stored
// gives the failure message. resetting_ is cleared first, so the back key works again whatever the
// outcome.
void Setting::resetDone(bool stored) {
    resetting_ = false;
    // A reset the store did not keep is not reported as done: the levels come back solved.
    AdmobHelper::ShowToast(stored ? "Data Berhasil Dihapus!"
                                  : "Data Gagal Dihapus! Penyimpanan tidak bisa ditulis.");
    progress_.close();
}
