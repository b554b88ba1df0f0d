/*
 * Shows a finished game's score and stars in a box that drops in over a dimmed background, then
 * leads back to the main menu. createScene parks its three arguments in statics because init takes
 * none; init reads them while it builds the layer and queues a timed reveal for the earned stars.
 * The back key, backspace and the menu button all end in levelClick, which sends the box up while
 * exit_ changes the scene.
 */
#include "minigames/Result.h"

#include <algorithm>

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/Screen.h"
#include "app/ScreenRegistry.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "minigames/MiniGame.h"

using namespace engine;

int Result::score_result = 0;
int Result::bintang_result = 0;
int Result::bg_result = 0;

namespace {

// Inside the box, top-down.
constexpr float kStarSpots[3][2] = {{283, 183}, {436, 176}, {590, 183}};
constexpr float kScoreX = 429, kScoreY = 357;
constexpr float kMenuX = 422, kMenuY = 484;
constexpr uint8_t kDimOpacity = 200;
// The box's way up, then a moment before the switch.
constexpr float kBoxLeaves = 1, kLeaveSeconds = kBoxLeaves + 0.1f;

// Opening the screen by name hands the statics back in, so it shows whatever they hold: the last
// result, or zeros if nothing has set them.
const screen::Registration kScreen{"Result", [] {
                                       return Result::createScene(Result::score_result, Result::bintang_result,
                                                                  Result::bg_result);
                                   }};

}  // namespace

std::shared_ptr<Scene> Result::createScene(int score, int stars, int bg) {
    score_result = score;
    bintang_result = stars;
    bg_result = bg;
    return screen::createScene<Result>();
}

bool Result::init() {
    startWithoutBackground("Result", "", [this] { levelClick(); }, false);
    // A desktop keyboard's backspace leaves as the back key does.
    auto keys = KeyListener::create();
    keys->onKeyReleased = [this](int code) {
        if (code == KeyCode::Backspace) levelClick();
    };
    addKeyListener(keys);
    minigame::toLandscape();  // already so after a game; a result opened any other way turns here
    const Size visible = Director::instance().getVisibleSize();

    // Only the value 1 picks the second picture; 0 and anything else get the first.
    minigame::addPicture(*this, bg_result == 1 ? "basket/bg2.png" : "basket/bg.png", visible.width / 2,
                         visible.height / 2);
    auto dim = ColorLayer::create(screen::kBlack, visible.width, visible.height);
    dim->setOpacity(0);
    dim->runAction(FadeTo::create(1, kDimOpacity));
    addChild(dim, screen::layer::kDim);

    auto box = screen::pictureOrStandIn("result/box_win.png");
    const Size boxSize = box->getContentSize();
    // Starts a whole box height above the top edge. It lands after 0.5 s of waiting and 0.5 s of
    // moving, at 1 s, just when the first star may begin.
    box->setPosition(visible.width / 2, visible.height + boxSize.height);
    box->runAction(Sequence::create(DelayTime::create(0.5f),
                                    EaseBackOut::create(MoveTo::create(0.5f, {visible.width / 2, visible.height / 2}))));
    box_ = box.get();
    addChild(box, screen::layer::kPanel);

    for (int i = 0; i < 3; ++i) {
        const Vec2 at = MyHelper::ToNormal(kStarSpots[i][0], kStarSpots[i][1], boxSize);
        minigame::addPicture(*box_, "result/star1.png", at.x, at.y);
        // The filled star lies over the empty one at scale 0, unseen until revealStar pops it up.
        // When no picture comes back, its entry in stars_ stays null.
        if (auto filled = minigame::addPicture(*box_, "result/star2.png", at.x, at.y, 1)) {
            filled->setScale(0);
            stars_[i] = filled;
        }
    }
    auto score = Label::createWithTTF(MyHelper::ToString(score_result), screen::kFont, 72);
    score->setPosition(MyHelper::ToNormal(kScoreX, kScoreY, boxSize));
    box_->addChild(score, 2);

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    if (auto item = MenuItemImage::create("result/b_menu.png", "result/b_menu2.png", [this](Node*) { levelClick(); })) {
        item->setPosition(MyHelper::ToNormal(kMenuX, kMenuY, boxSize));
        menu->addItem(item);
    }
    box_->addChild(menu, 2);

    // Clamped because stars_ has three entries: 5 would still reveal three, and zero or a negative
    // count skips the loop.
    for (int k = 1; k <= std::min(bintang_result, 3); ++k) revealStar(k);

    auto& audio = Audio::instance();
    // The star sounds come from actions that run later, so this silence does not cut them off.
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    return true;
}

// k counts from 1 and serves twice, as index k - 1 and as the delay in seconds: star 2 sits at
// index 1 and starts at 2 s. Sparks and sound wait in the sequence until the pop is done.
void Result::revealStar(int k) {
    Sprite* star = stars_[k - 1];
    if (!star) return;
    star->runAction(Sequence::create(DelayTime::create(static_cast<float>(k)),
                                     screen::pop(1), CallFunc::create([this, star] {
                                         if (auto sparks = ParticleSystem::create("result/bintang_particle.plist")) {
                                             sparks->setPosition(star->getPosition());
                                             box_->addChild(sparks, 3);
                                         }
                                         Audio::instance().playEffect("sound/star.mp3");
                                     })));
}

void Result::levelClick() {
    const bool leaving = exit_.leaveGame(
        *this,
        [] {
            minigame::toPortrait();
            AdmobHelper::ShowAdInterstitial();
            return screen::named("MainMenu")();
        },
        0, kLeaveSeconds);
    if (!leaving) return;
    const Size visible = Director::instance().getVisibleSize();
    const float out = visible.height + box_->getContentSize().height;
    // A click during the first second finds the drop still running; without this stop two moves
    // would fight over the box's position.
    box_->stopAllActions();
    box_->runAction(EaseBackIn::create(MoveTo::create(kBoxLeaves, {visible.width / 2, out})));
}
