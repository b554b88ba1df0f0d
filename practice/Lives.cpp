/*
 * Lays out the row of hearts and animates the loss of one. addLives makes the sprites once and
 * sets only their height; showLives then centres the first few and hides the rest. loseHeart
 * starts from that resting layout, so a loss that interrupts an earlier animation still begins
 * from the right places.
 */
#include "practice/Lives.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"

namespace practice {

namespace {

constexpr float kHeartLostScale = 1.5f;

// Actions are stopped first, or a running one would go on changing the scale and opacity set here.
void rest(engine::Sprite& heart) {
    heart.stopAllActions();
    heart.setScale(1);
    heart.setOpacity(255);
}

}  // namespace

// Five hearts start two spacings left of the centre; four start at -2 + 0.5 = -1.5 spacings and
// end at +1.5.
float lifeX(int k, int lives, float centre) {
    // An even count has no heart in the middle, so it moves over by half a heart.
    const float even = lives % 2 == 0 ? kLifeSpacing / 2 : 0;
    return centre - static_cast<float>(lives / 2) * kLifeSpacing +
           kLifeSpacing * static_cast<float>(k) + even;
}

std::vector<engine::Sprite*> addLives(engine::Node& parent, float y, int z) {
    std::vector<engine::Sprite*> hearts;
    for (int k = 0; k < kMaxLives; ++k) {
        auto heart = engine::Sprite::create("level/life.png");
        if (!heart) continue;
        heart->setPositionY(y);
        hearts.push_back(heart.get());
        parent.addChild(heart, z);
    }
    return hearts;
}

void showLives(const std::vector<engine::Sprite*>& hearts, int lives, float centre) {
    for (size_t k = 0; k < hearts.size(); ++k) {
        const int i = static_cast<int>(k);
        rest(*hearts[k]);
        hearts[k]->setPositionX(lifeX(i, lives, centre));
        hearts[k]->setVisible(i < lives);
    }
}

// `lives` is the count before the loss. With 3, the heart at index 2 goes, and the other two then
// slide from -1 and 0 spacings to -0.5 and +0.5.
void loseHeart(const std::vector<engine::Sprite*>& hearts, int lives, float centre) {
    using namespace engine;
    if (lives < 1 || static_cast<size_t>(lives) > hearts.size()) return;
    showLives(hearts, lives, centre);
    Sprite* lost = hearts[static_cast<size_t>(lives - 1)];
    lost->setName("hati-hilang");
    lost->runAction(Sequence::create(
        Spawn::create(EaseOut::create(ScaleTo::create(kHeartLostSeconds, kHeartLostScale)),
                      FadeOut::create(kHeartLostSeconds)),
        CallFunc::create([lost] {
            // The sprite is only hidden, so its looks are put back for the next time it is shown.
            lost->setVisible(false);
            lost->setScale(1);
            lost->setOpacity(255);
            lost->setName("");
        })));
    for (int k = 0; k + 1 < lives; ++k) {
        Sprite* heart = hearts[static_cast<size_t>(k)];
        // The wait lasts as long as the lost heart's fade, so the row closes up only once the gap
        // is empty.
        heart->runAction(Sequence::create(
            DelayTime::create(kHeartLostSeconds),
            EaseSineInOut::create(MoveTo::create(
                kRowCloseSeconds, {lifeX(k, lives - 1, centre), heart->getPositionY()}))));
    }
}

}  // namespace practice
