/*
 * Builds the question card in one pass: it measures the text and the picture, derives the card's
 * size from them, then places everything in the card's own coordinates, with y growing upwards. A
 * short question is centred as a block and a long one hangs from a fixed distance below the top.
 */
#include "quiz/QuestionCard.h"

#include <algorithm>

#include "app/Screen.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "quiz/QuestionPicture.h"
#include "quiz/ReadAloud.h"

using namespace engine;

namespace quiz {

namespace {

constexpr float kPadding = 30, kMinHeight = 356, kRoom = 75;
constexpr float kPictureWidth = 600, kPictureGap = 10, kContentBelowTop = 60, kPlateBelowTop = 20;
constexpr float kPlateTextSize = 36, kPlateOutline = 3;

const Color4 kBrown(150, 89, 17, 255);

}  // namespace

// Also returns null when there is no text. A missing plate picture or speaker only leaves that
// part out.
std::shared_ptr<Scale9Sprite> buildCard(CardParts parts) {
    auto card = Scale9Sprite::create("bermain/bx.png");
    if (!card || !parts.text) return nullptr;
    Label& text = *parts.text;
    const Size textSize = text.getContentSize();
    const QuestionPicture fitted = questionPicture(parts.image, kPictureWidth);
    const std::shared_ptr<Sprite>& picture = fitted.sprite;
    const float shown = fitted.shownHeight;

    // The 75 of room is the 60 above the content plus 15 below it. The picture counts at its own
    // height, so a narrowed one leaves extra space at the bottom.
    const float content = textSize.height + kRoom + (picture ? fitted.ownHeight + kPictureGap : 0);
    const Size size{textSize.width + kPadding, std::max(content, kMinHeight)};
    card->setContentSize(size);
    card->setAnchorPoint({0.5f, 1});
    const float midX = size.width / 2;
    // The picture and the text one under the other, from `top` down.
    float top = size.height - kContentBelowTop;
    // Centring uses the shown height. With a text of 100 and an unscaled picture of 150, content
    // is 335, so the card is 356 high; the pair is 260 and top is 178 + 130 = 308. The picture
    // then ends at 158 and the text runs from 148 to 48.
    if (content < kMinHeight) {
        const float pair = picture ? shown + kPictureGap + textSize.height : textSize.height;
        top = size.height / 2 + pair / 2 - (picture ? 0 : parts.centredTextDrop);
    }
    text.setAnchorPoint({0.5f, 1});
    if (picture) {
        picture->setAnchorPoint({0.5f, 1});
        picture->setPosition(midX, top);
        text.setPosition(midX, top - shown - kPictureGap);
        card->addChild(picture, 1);
    } else {
        text.setPosition(midX, top);
    }
    card->addChild(parts.text, 1);

    if (auto plate = Sprite::create("bermain/panelindex.png")) {
        plate->setPosition(midX, size.height - kPlateBelowTop);
        auto label = Label::createWithTTF(parts.plate, screen::kFont, kPlateTextSize);
        label->enableOutline(kBrown, kPlateOutline);
        const Size plateSize = plate->getContentSize();
        label->setPosition(plateSize.width / 2, plateSize.height / 2);
        plate->addChild(label);
        card->addChild(plate, 2);
    }
    if (parts.speaker) {
        parts.speaker->setPosition(ReadAloud::buttonPlace(size));
        card->addChild(parts.speaker, 3);
    }
    return card;
}

}  // namespace quiz
