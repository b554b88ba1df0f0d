/*
 * Shows the profiles as cards and lets the player pick, add or delete one. Picking switches the
 * profile and leaves for the main menu; adding goes through a panel with a name field and
 * pictures, and on success switches to the new profile and leaves the same way. Deleting passes
 * the grown-up check, then a question panel, and afterwards loads the screen afresh instead of
 * rearranging the cards. avatar_ and deleting_ carry the choice from one step to the next, and
 * exit_ lets one departure through.
 */
#include "hub/PilihProfil.h"

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "content/Profiles.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"

using namespace engine;

namespace {

// Cards in two columns under the header, measured from the screen's top and its middle.
constexpr Size kCard{330, 200};
constexpr float kCardsTop = screen::kHeaderHeight + 40;
// Leaves a gap of 30 between the columns and 18 between the rows of cards 330 by 200.
constexpr float kColumnPitch = 360, kRowPitch = 218;
// Both measured from the card's top: the name's centre lies 35 above the lower edge.
constexpr float kAvatarInCardY = 78, kNameInCardY = 165;
constexpr float kCrossInCard = 26;  // the delete cross, from the card's top-right corner
// Keeps 15 free on both sides of the name.
constexpr float kNameWidth = kCard.width - 30;
const Color3 kCurrentColor{255, 236, 150};

// The add panel, in its top-left coordinates.
constexpr Size kAddPanel{640, 720};
// Rows of pictures are centred at 290 and 430. A third would come to 570, only 70 above the save
// button's centre, so more rows need a taller panel.
constexpr float kAddPromptY = 50, kAddInputY = 140, kAvatarsTop = 290, kAvatarPitch = 140, kSaveY = 640;
constexpr Size kAddInput{540, 90};
constexpr float kChosenScale = 1.0f, kOtherScale = 0.8f;
// The delete panel.
constexpr Size kDeletePanel{640, 330};
// Both buttons lie 150 from the middle of the 640 wide panel.
constexpr float kDeleteQuestionY = 40, kDeleteButtonsY = 250, kYaX = 170, kTidakX = 470;
const Color4 kButtonOutline{172, 113, 78, 255};

ButtonPtr panelButton(const std::string& title, std::function<void()> click) {
    return screen::titledButton("mainmenu/btn.png", "mainmenu/btn2.png", title, 44, kButtonOutline, 5, std::move(click));
}

}  // namespace

std::shared_ptr<Scene> PilihProfil::createScene() { return screen::createScene<PilihProfil>(); }

namespace {
// The name MainMenu asks for when its "Ganti" button is tapped.
const screen::Registration kScreen{"PilihProfil", PilihProfil::createScene};
}

// Cards are built once, here. Nothing refreshes them in place, so a change to the list of profiles
// has to be followed by leaving or by loading the screen again.
bool PilihProfil::init() {
    start("PilihProfil", "Pilih Profil", [this] { backKey(); });
    header_ = screen::addHeader(*this, kTitle, [this] { homeClick(); });
    // The false makes the header stand in place from the start, where Setting chooses between that
    // and sliding in.
    screen::enterHeader(header_, false);
    buildCards();
    addModal(addPanel_, buildAddPanel(), {.dimOpacity = 200});
    addModal(deletePanel_, buildDeletePanel(), {.dimOpacity = 200});
    addModal(check_.modal(), check_.build(), {.dimOpacity = 200});
    screen::playBackgroundMusic();
    return true;
}

// Lays out one card per profile, and one more for adding while there is room. Places follow from
// the index alone, so a card that cannot be made leaves its cell empty without moving the others.
void PilihProfil::buildCards() {
    const auto& profiles = Profiles::all();
    const Profile* playing = Profiles::current();
    // Hung from the header, whatever the screen's height.
    const Size visible = Director::instance().getVisibleSize();
    const float mid = visible.width / 2;
    // Three profiles give four cells, the last being "Tambah"; once kMaxProfiles is reached that
    // extra cell is gone.
    const size_t cells = profiles.size() + (profiles.size() < Profiles::kMaxProfiles ? 1 : 0);
    for (size_t i = 0; i < cells; ++i) {
        // Reached only by the extra cell, which has no entry in `profiles` to read.
        const bool adding = i == profiles.size();
        auto card = Button::create("laporan/box.png");
        if (!card) continue;
        card->setScale9Enabled(true);
        card->setContentSize(kCard);
        // Even cells go left and odd ones right, 180 from the middle.
        const float x = mid + (i % 2 == 0 ? -0.5f : 0.5f) * kColumnPitch;
        // Whole-number division gives the row: cell 3 is in row 1, its centre 100 + 218 = 318
        // below kCardsTop.
        const float belowTop = kCardsTop + kCard.height / 2 + static_cast<float>(i / 2) * kRowPitch;
        card->setPosition(x, visible.height - belowTop);
        if (adding) {
            card->setName("tambah");
            auto plus = screen::label("+", 110, {11, 191, 31, 255});
            plus->setPosition(MyHelper::ToNormal(kCard.width / 2, kAvatarInCardY, kCard));
            card->addChild(plus, 1);
            auto text = screen::label("Tambah", 40);
            text->setPosition(MyHelper::ToNormal(kCard.width / 2, kNameInCardY, kCard));
            card->addChild(text, 1);
            card->addClickEventListener([this](Button*) { addClick(); });
        } else {
            const Profile& p = profiles[i];
            card->setName("profil-" + std::to_string(p.id));
            // Compared by id, after making sure that a profile is playing at all.
            if (playing && playing->id == p.id) card->setColor(kCurrentColor);
            if (auto avatar = Sprite::create(Profiles::avatarPicture(p.avatar))) {
                avatar->setPosition(MyHelper::ToNormal(kCard.width / 2, kAvatarInCardY, kCard));
                card->addChild(avatar, 1);
            }
            auto name = screen::label(MyHelper::ToNamaPendek(p.name), 36);
            name->setFitWidth(kNameWidth);
            name->setPosition(MyHelper::ToNormal(kCard.width / 2, kNameInCardY, kCard));
            card->addChild(name, 1);
            // The listeners keep the id rather than the reference `p`, which points into a list
            // that adding and deleting change.
            const int id = p.id;
            card->addClickEventListener([this, id](Button*) { profileClick(id); });
            // The last remaining profile gets no cross, so this screen offers no way to end up
            // with none.
            if (profiles.size() > 1) {
                if (auto cross = Button::create("ujian/b_exit.png", "ujian/b_exit2.png")) {
                    cross->setScale(0.4f);
                    cross->setName("hapus-" + std::to_string(id));
                    cross->setPosition(MyHelper::ToNormal(kCard.width - kCrossInCard, kCrossInCard, kCard));
                    cross->addClickEventListener([this, id](Button*) { deleteClick(id); });
                    card->addChild(cross, 2);
                }
            }
        }
        card->setScale(0);
        // Cards appear one after another, 0.1 apart: the fourth starts at 0.3.
        card->runAction(screen::growIn(0.1f * static_cast<float>(i)));
        // Remembered without ownership, for leaveToMenu() to shrink; the layer keeps the cards
        // alive.
        cards_.push_back(card.get());
        addChild(card, screen::layer::kContent);
    }
}

// Builds the panel once; addClick() resets its name and picture at each opening. Without the panel
// picture nameInput_ stays null and avatarChoices_ empty, which the methods using them allow for.
std::shared_ptr<Node> PilihProfil::buildAddPanel() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("bermain/bx.png");
    if (!panel) return nullptr;
    panel->setContentSize(kAddPanel);
    panel->setColor(screen::kBackdropGreen);
    panel->setPosition(visible.width / 2, visible.height / 2);
    auto prompt = screen::label("Nama :", 40, {255, 255, 255, 255});
    prompt->setPosition(MyHelper::ToNormal(kAddPanel.width / 2, kAddPromptY, kAddPanel));
    panel->addChild(prompt);
    auto input = screen::nameField(kAddInput);
    input->setPosition(MyHelper::ToNormal(kAddPanel.width / 2, kAddInputY, kAddPanel));
    input->setName("profil-nama");
    nameInput_ = input.get();
    panel->addChild(input, 1);
    auto pick = screen::label("Pilih gambar :", 36, {255, 255, 255, 255});
    pick->setPosition(MyHelper::ToNormal(kAddPanel.width / 2, kAvatarsTop - 80, kAddPanel));
    panel->addChild(pick);
    for (int a = 0; a < Profiles::kAvatars; ++a) {
        auto choice = Button::create(Profiles::avatarPicture(a));
        if (!choice) continue;
        // Four to a row, centred: picture 5 is column 1 of row 1, so x is 320 - 0.5 * 140 = 250
        // and y is 290 + 140 = 430.
        const float x = kAddPanel.width / 2 + (static_cast<float>(a % 4) - 1.5f) * kAvatarPitch;
        choice->setPosition(MyHelper::ToNormal(x, kAvatarsTop + static_cast<float>(a / 4) * kAvatarPitch, kAddPanel));
        choice->setName("gambar-" + std::to_string(a));
        choice->addClickEventListener([this, a](Button*) { chooseAvatar(a); });
        avatarChoices_.push_back(choice.get());
        panel->addChild(choice, 1);
    }
    if (auto save = panelButton("Simpan", [this] { saveClick(); })) {
        save->setPosition(MyHelper::ToNormal(kAddPanel.width / 2, kSaveY, kAddPanel));
        panel->addChild(save, 1);
    }
    return panel;
}

// The question is left empty here because the name is not known until deleteClick() fills it in.
std::shared_ptr<Node> PilihProfil::buildDeletePanel() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = Scale9Sprite::create("bermain/panel_hint.png");
    if (!panel) return nullptr;
    panel->setContentSize(kDeletePanel);
    panel->setPosition(visible.width / 2, visible.height / 2);
    auto question = Label::createWithTTF("", screen::kFont, 36, Size{kDeletePanel.width - 40, 0}, TextHAlignment::Center);
    question->setColor({0, 0, 0});
    // Hung by its top edge, so a long name that wraps into more lines grows down towards the
    // buttons and not out of the panel's top.
    question->setAnchorPoint({0.5f, 1});
    question->setPosition(MyHelper::ToNormal(kDeletePanel.width / 2, kDeleteQuestionY, kDeletePanel));
    deleteQuestion_ = question.get();
    panel->addChild(question);
    if (auto ya = panelButton("Ya", [this] { yaClick(); })) {
        ya->setPosition(MyHelper::ToNormal(kYaX, kDeleteButtonsY, kDeletePanel));
        panel->addChild(ya);
    }
    if (auto tidak = panelButton("Tidak", [this] { tidakClick(); })) {
        tidak->setPosition(MyHelper::ToNormal(kTidakX, kDeleteButtonsY, kDeletePanel));
        panel->addChild(tidak);
    }
    return panel;
}

// The way out shared by the home button, the back key, picking a profile and saving a new one. Its
// marker is not the one Setting uses, so the main menu's title flies in. If the departure is
// refused, the cards stay as they are.
void PilihProfil::leaveToMenu() {
    if (!exit_.leave(*this, 0.5f, screen::marker::kMainMenu, screen::named("MainMenu"))) return;
    for (Node* card : cards_) card->runAction(screen::shrinkOut());
}

void PilihProfil::homeClick() { leaveToMenu(); }

void PilihProfil::profileClick(int id) {
    // The departure is tested first: a tap on a second card while the first is already leading out
    // must not switch the profile again.
    if (exit_.hasBegun() || !Profiles::switchTo(id)) return;
    leaveToMenu();
}

void PilihProfil::addClick() {
    // The limit is checked before open(), so a full list does not bring up the panel.
    if (static_cast<int>(Profiles::all().size()) >= Profiles::kMaxProfiles || !addPanel_.open()) return;
    screen::playTouchSound();
    if (nameInput_) nameInput_->setText("");
    // Preselects the picture numbered like the new profile, starting over after the last: with
    // three profiles it is picture 3, provided kAvatars is larger than that.
    chooseAvatar(static_cast<int>(Profiles::all().size()) % Profiles::kAvatars);
}

// Keeps the choice for saveClick() and marks it by size and opacity. The whole row is set again
// each time, so the earlier choice fades without being remembered.
void PilihProfil::chooseAvatar(int avatar) {
    avatar_ = avatar;
    for (size_t a = 0; a < avatarChoices_.size(); ++a) {
        const bool chosen = static_cast<int>(a) == avatar;
        avatarChoices_[a]->setScale(chosen ? kChosenScale : kOtherScale);
        avatarChoices_[a]->setOpacity(chosen ? 255 : 150);
    }
}

// Checks the name, closes the panel and creates the profile in the closing step. If adding or
// switching fails, a warning is logged and the screen stays, with the panel closed.
void PilihProfil::saveClick() {
    const std::string name = nameInput_ ? nameInput_->getText() : "";
    // A profile needs a name to be told apart on this screen.
    if (name.find_first_not_of(" \t") == std::string::npos) {
        if (nameInput_) nameInput_->setPlaceHolder("Tulis namamu");
        return;
    }
    // Stops a second tap while the panel is already closing, which would otherwise risk adding the
    // same profile twice.
    if (!addPanel_.isOpen()) return;
    const int avatar = avatar_;
    // Name and picture are captured by value, so what gets saved is what was there at the tap,
    // whatever changes before the step runs.
    addPanel_.close([this, name, avatar] {
        const auto made = Profiles::add(name, avatar);
        if (!made || !Profiles::switchTo(*made)) {
            logWarning("profiles: \"%s\" could not be added", name.c_str());
            return;
        }
        leaveToMenu();
    });
    screen::playTouchSound();
    if (nameInput_) nameInput_->closeKeyboard();
}

// The first of two hurdles: the grown-up check, then the question panel, whose "Ya" does the
// deleting. deleting_ is set once the check is passed, so a cancelled check leaves it unchanged.
void PilihProfil::deleteClick(int id) {
    if (exit_.hasBegun()) return;
    check_.ask([this, id] {
        deleting_ = id;
        std::string name;
        // Looks the name up again by id, since time has passed since the cards were built.
        for (const Profile& p : Profiles::all())
            if (p.id == id) name = p.name;
        if (deleteQuestion_)
            deleteQuestion_->setString("Hapus profil " + name + "? Semua kemajuannya akan hilang.");
        deletePanel_.open();
    });
}

// Removes the profile as the panel closes, then replaces the screen with a fresh one. That happens
// after a failed removal too; the cards then simply show the profile again. Passing prevScene on
// unchanged keeps the record of where the player came from.
void PilihProfil::yaClick() {
    // A copy, so the closing step does not depend on deleting_ staying the same.
    const int id = deleting_;
    deletePanel_.close([this, id] {
        if (!Profiles::remove(id)) logWarning("profiles: profile %d could not be deleted", id);
        // The cards are laid out anew without it.
        screen::switchTo(*this, MyHelper::prevScene, [] { return PilihProfil::createScene(); });
    });
}

void PilihProfil::tidakClick() { deletePanel_.close(); }

// Closes what is open, the check first because it is asked before the delete panel opens. In the
// add panel this drops the typed name, unlike the main menu's renaming, where the back key saves.
// With nothing open it goes home, keeping the current profile.
void PilihProfil::backKey() {
    if (!check_.modal().isClosed()) {
        check_.cancel();
    } else if (!addPanel_.isClosed()) {
        addPanel_.close();
    } else if (!deletePanel_.isClosed()) {
        tidakClick();
    } else {
        homeClick();
    }
}
