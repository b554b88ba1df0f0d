/*
 * Celebrates a right answer with a sound, a banner and a star burst, none of which waits for
 * another. The layer owns the banner and banner_ only borrows it, so show can replay the same
 * sprite for every answer. A missing picture costs only its own part.
 */
#include "quiz/RightAnswer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "quiz/AnswerMark.h"
#include "quiz/QuestionCard.h"

using namespace engine;

namespace quiz {

namespace {

const char* const kBanner = "bermain/j-benar.png";
const char* const kBurst = "result/bintang_particle.plist";
const char* const kSound = "sound/ceting.mp3";

}  // namespace

void RightAnswer::build(Node& layer, Vec2 centre, int z) {
    auto banner = Sprite::create(kBanner);
    if (!banner) return;
    banner->setPosition(centre);
    banner->setScale(0);
    banner->setVisible(false);  // shown only while it pops up and goes
    banner->setName("benar");
    banner_ = banner.get();
    layer.addChild(banner, z);
}

void RightAnswer::place(Vec2 centre) {
    if (banner_) banner_->setPosition(centre);
}

void RightAnswer::show(const Node& option) {
    Audio::instance().playEffect(kSound);
    if (banner_) {
        // An earlier pop, or the fade started by hide, may still be running and would fight over
        // scale and opacity. The fade also leaves the banner transparent, hence the reset to 255.
        banner_->stopAllActions();
        banner_->setOpacity(255);
        banner_->setScale(0);
        banner_->setVisible(true);
        banner_->runAction(Sequence::create(popHoldShrink(), Hide::create()));
    }
    Node* parent = option.getParent();
    if (!parent) return;
    if (auto burst = ParticleSystem::create(kBurst)) {
        // The option's position is in its parent's space, so the burst joins that parent.
        burst->setPosition(option.getPosition());
        burst->setAutoRemoveOnFinish(true);
        burst->setName("benar-partikel");
        parent->addChild(burst, option.getLocalZOrder() + 1);
    }
}

void RightAnswer::hide() {
    if (banner_) banner_->runAction(FadeOut::create(kQuickFade));
}

}  // namespace quiz
