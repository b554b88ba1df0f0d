/*
 * Fills the frame that the notice builds with the subject's name and a row of three star pictures.
 * finishedStars turns the hearts left into a star count, and buildFinishedPanel draws whatever
 * count it is given; showing the panel is left to the notice.
 */
#include "practice/FinishedPanel.h"

#include "app/Screen.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "practice/Lives.h"

using namespace engine;

namespace practice {

namespace {

// The panel, and what is on it by distance from its top.
constexpr float kWidth = 600, kHeight = 520;
constexpr float kNameBelowTop = 150, kStarsBelowTop = 200;
constexpr float kNameSize = 48, kNameWidth = 540;
constexpr float kStarX[3] = {140, 300, 460};
constexpr float kStarScale = 0.8f, kFirstStar = 0.5f, kStarStep = 0.25f, kStarPop = 0.4f;

}  // namespace

// Zero hearts, or even a negative count, still gives one star.
int finishedStars(int heartsLeft) {
    if (heartsLeft >= kMaxLives) return 3;
    if (heartsLeft >= 3) return 2;
    return 1;
}

std::shared_ptr<Node> buildFinishedPanel(quiz::NoticePanel& notice, const std::string& name,
                                         int stars) {
    auto panel = notice.build("selesai", "Selamat!", {kWidth, kHeight});
    // Node heights run upwards from the bottom edge, so a place 150 below the top becomes y = 520
    // - 150 = 370.
    auto at = [](float x, float belowTop) { return Vec2{x, kHeight - belowTop}; };
    auto subject = Label::createWithTTF(name, screen::kFont, kNameSize, Size{kNameWidth, 0},
                                        TextHAlignment::Center);
    subject->setTextColor(screen::kBlack);
    subject->setPosition(at(kWidth / 2, kNameBelowTop));
    panel->addChild(subject, 1);
    for (int k = 0; k < 3; ++k) {
        const bool full = k < stars;
        auto star = Sprite::create(full ? "ujian/bintang1.png" : "ujian/bintang0.png");
        // A star without a picture leaves a gap; the others keep their places because x depends on
        // k alone.
        if (!star) continue;
        star->setAnchorPoint({0.5f, 1});
        star->setPosition(at(kStarX[k], kStarsBelowTop));
        star->setName(full ? "selesai-bintang" : "selesai-bintang-kosong");
        star->setScale(kStarScale);
        if (full) {
            // The earned stars pop in one after the other as the panel settles.
            star->setScale(0);
            // Three earned stars wait 0.5, 0.75 and 1 second; scale 0 hides each one until its
            // turn.
            star->runAction(Sequence::create(
                DelayTime::create(kFirstStar + kStarStep * static_cast<float>(k)),
                screen::pop(kStarPop, kStarScale)));
        }
        panel->addChild(star, 2);
    }
    return panel;
}

}  // namespace practice
