/*
 * Animates the marks beside judged options. One sprite is built at scale 0 and reused by show(),
 * while showAnother() makes a throwaway sprite for a second mark at the same time. Both use the
 * same timed sequence and report to the onShow listener, if one is set. build() has to come first,
 * since without its sprite show() does nothing but return false.
 */
#include "quiz/AnswerMark.h"

#include "app/Screen.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "quiz/QuestionCard.h"

using namespace engine;

namespace quiz {

namespace {

// The mark's centre lies this far right of the option's.
constexpr float kOffset = 270;
constexpr float kPopSeconds = 0.5f, kHoldSeconds = 0.5f, kShrinkSeconds = 0.5f;

}  // namespace

std::shared_ptr<Action> popAndHold() {
    return Sequence::create(screen::pop(kPopSeconds), DelayTime::create(kHoldSeconds));
}

std::shared_ptr<Action> popHoldShrink() {
    return Sequence::create(screen::pop(kPopSeconds), DelayTime::create(kHoldSeconds),
                            screen::popAway(kShrinkSeconds));
}

void AnswerMark::build(Node& container, const std::string& name, int z) {
    auto mark = Sprite::create("bermain/j_true.png");
    if (!mark) return;
    mark->setScale(0);
    mark->setName(name);
    sprite_ = mark.get();
    z_ = z;
    container.addChild(mark, z);
}

float AnswerMark::seconds() {
    // Adds the three steps of popHoldShrink(), 1.5 seconds in all; a step added there must be
    // counted here too.
    return kPopSeconds + kHoldSeconds + kShrinkSeconds;
}

bool AnswerMark::show(const std::string& picture, const Node& option,
                      std::shared_ptr<Action> then) {
    if (!sprite_) return false;
    sprite_->setTexture(picture);
    // Uses the option's own position, so the mark lines up only if its container shares the
    // coordinates of the option's parent.
    sprite_->setPosition(option.getPosition() + Vec2{kOffset, 0});
    sprite_->runAction(then ? Sequence::create(popHoldShrink(), std::move(then))
                            : popHoldShrink());
    if (shown_) shown_(*sprite_);
    return true;
}

void AnswerMark::showAnother(const std::string& picture, const Node& option) const {
    auto mark = Sprite::create(picture);
    if (!mark || !option.getParent()) return;
    mark->setScale(0);
    mark->setPosition(option.getPosition() + Vec2{kOffset, 0});
    mark->runAction(Sequence::create(popHoldShrink(), RemoveSelf::create()));
    option.getParent()->addChild(mark, z_);
    if (shown_) shown_(*mark);
}

void AnswerMark::hide() {
    if (sprite_) sprite_->runAction(ScaleTo::create(kQuickFade, 0));
}

}  // namespace quiz
