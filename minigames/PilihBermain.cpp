/*
 * Lists the games as rows that grow in one after another and starts the one tapped. A table drives
 * it all: the row index picks the pictures, travels as the button's tag and leads the click
 * handler back to the game's entry. Leaving goes through the shared exit object, and once a game
 * is chosen the way home is shut.
 */
#include "minigames/PilihBermain.h"

#include "app/MyHelper.h"
#include "app/ScreenRegistry.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "minigames/Basket.h"
#include "minigames/FlappyScene.h"
#include "minigames/BirdClimb.h"
#include "minigames/MiniGame.h"
#include "minigames/Soccer.h"

using namespace engine;

namespace {

// The list hangs from the header, 30 in from each side, down to the bottom edge.
constexpr float kListSideMargins = 60;
constexpr float kRowWidth = 704, kRowHeight = 224;
constexpr float kNameLeft = 198;
constexpr float kRowDelay = 0.25f, kRowStagger = 0.05f;
constexpr float kFadeSeconds = 1.0f;

// The games in chooser order; the row index is the button's tag.
struct Game {
    const char* name;
    const char* voice;  // null: no clip
    // Decides whether the frame is turned before the scene is made; false leaves the orientation
    // as it is.
    bool landscape;
    std::shared_ptr<Scene> (*create)();
};
// The order is tied to the picture files, which are numbered from the row index: moving an entry
// here also means renumbering its pictures.
const Game kGames[] = {
    {"BASKET BALL", "sound/basket.mp3", true, &Basket::createScene},
    {"FLAPPY BEE", "sound/flappybee.mp3", false, &FlappyScene::createScene},
    {"SQUIRREL JUMP", "sound/squirrel_jump.mp3", false, &BirdClimb::createScene},
    {"CRAZY SOCCER", nullptr, true, &Soccer::createScene},
};

const screen::Registration kScreen{"PilihBermain", PilihBermain::createScene};

}  // namespace

std::shared_ptr<Scene> PilihBermain::createScene() { return screen::createScene<PilihBermain>(); }

bool PilihBermain::init() {
    start("PilihBermain", "Pilih Bermain", [this] { homeClick(); });
    auto& audio = Audio::instance();
    // Stopped before the voice starts, so the stop cannot cut off the new clip.
    audio.stopAllEffects();
    audio.playVoice("sound/pilih_bermain.mp3");

    header_ = screen::addHeader(*this, "Pilih Bermain", [this] { homeClick(); });
    screen::enterHeader(header_, true);

    const Size visible = Director::instance().getVisibleSize();
    auto list = ListView::create();
    list->setContentSize({visible.width - kListSideMargins, screen::listHeight()});
    list->setAnchorPoint({0.5f, 1});
    list->setPosition(visible.width / 2, visible.height - screen::kHeaderHeight);
    list->setScrollBarEnabled(false);
    list->setBounceEnabled(true);
    list->setName("pilihbermain-list");
    for (int tag = 0; tag < static_cast<int>(std::size(kGames)); ++tag) {
        auto row = buildRow(tag);
        // Starts at nothing, so the row stays unseen until its action enlarges it. The value
        // passed to growIn rises by 0.05 a row, from 0.25 for the first to 0.4 for the fourth.
        row->setScale(0);
        row->runAction(screen::growIn(kRowDelay + kRowStagger * static_cast<float>(tag)));
        // Kept so that homeClick can shrink the rows again.
        rows_.push_back(row);
        list->pushBackCustomItem(row);
    }
    ScrollView& view = *list;
    addChild(list, screen::layer::kContent);
    screen::addMoreBelow(*this, view);
    return true;
}

std::shared_ptr<Node> PilihBermain::buildRow(int tag) {
    auto row = Node::create();
    row->setContentSize({kRowWidth, kRowHeight});
    row->setAnchorPoint({0, 0.5f});
    // File numbers start at 1: tag 0 gives "game/game1.png" and, for the second picture,
    // "game/game1_.png".
    const std::string n = MyHelper::ToString(tag + 1);
    const std::string picture = "game/game" + n + ".png";
    if (auto button = Button::create(picture, "game/game" + n + "_.png", picture)) {
        button->setAnchorPoint({0, 0.5f});
        button->setTag(tag);
        button->setPosition(0, kRowHeight / 2);
        button->addClickEventListener([this](Button* sender) { buttonClick(sender); });
        row->addChild(button);
    }
    // The game's name starts it too: it lies on a button of its own size that shows nothing
    // but the name, so a tap on it counts as a tap on the picture and a drag still scrolls.
    auto name = Label::createWithTTF(kGames[tag].name, screen::kFont, 60);
    // Measured first, because it sets both the width of the tappable area and the name's place in
    // it.
    const Size nameSize = name->getContentSize();
    if (auto nameButton = Button::create("dot.png")) {
        nameButton->setScale9Enabled(true);
        nameButton->setContentSize({nameSize.width, kRowHeight});
        // Only the button's own picture is made transparent; fading the whole button could take
        // the name, its child, along.
        if (nameButton->picture()) nameButton->picture()->setOpacity(0);
        nameButton->setAnchorPoint({0, 0.5f});
        nameButton->setTag(tag);
        nameButton->setPosition(kNameLeft, kRowHeight / 2);
        nameButton->addClickEventListener([this](Button* sender) { buttonClick(sender); });
        name->setPosition(nameSize.width / 2, kRowHeight / 2);
        nameButton->addChild(name);
        row->addChild(nameButton);
    } else {
        // Without the button the name sits directly on the row at the same left edge, and only the
        // picture starts the game.
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(kNameLeft, kRowHeight / 2);
        row->addChild(name);
    }
    return row;
}

void PilihBermain::buttonClick(Node* sender) {
    // A second tap while the screen is already leaving is dropped, so two games cannot start.
    if (!sender || exit_.hasBegun()) return;
    const int tag = sender->getTag();
    // Guards the table index below against a sender whose tag is not a row.
    if (tag < 0 || tag >= static_cast<int>(std::size(kGames))) return;
    const Game& game = kGames[tag];
    Audio::instance().stopAllEffects();
    // Set before the exit begins, so homeClick does nothing from here on.
    starting_ = true;
    exit_.leaveGame(
        *this,
        [&game] {
            // Turned before the scene is created, so that its layout is built from the landscape
            // size. The captured entry lives in a static table and is still valid when this runs
            // after buttonClick has returned.
            if (game.landscape) minigame::toLandscape();
            // A game's screen may stop every effect while it is built, so its name is said after that.
            auto next = game.create();
            if (game.voice) Audio::instance().playVoice(game.voice);
            return next;
        },
        kFadeSeconds);
}

void PilihBermain::homeClick() {
    if (starting_) return;
    // If the exit is refused, nothing below may move: the screen is staying or already on its way
    // out.
    if (!exit_.leave(*this, 0.75f, screen::marker::kPilihBermain, screen::named("MainMenu"))) return;
    const float H = Director::instance().getVisibleSize().height;
    if (header_.strip) {
        // Waits 0.25 and moves for 0.25, so the strip is above the visible area after 0.5 seconds,
        // within the 0.75 given to leave.
        header_.strip->runAction(Sequence::create(DelayTime::create(0.25f),
                                                  MoveTo::create(0.25f, {0, H + screen::kHeaderHeight})));
    }
    for (const auto& row : rows_) row->runAction(screen::shrinkOut());
}
