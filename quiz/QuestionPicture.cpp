/*
 * Loads a question's picture, shrinks it to a width if needed and reports its height before and
 * after; without a usable picture the sprite is null and both heights are 0.
 */
#include "quiz/QuestionPicture.h"

#include "engine/render/Sprite.h"

namespace quiz {

QuestionPicture questionPicture(const std::optional<std::string>& file, float maxWidth) {
    QuestionPicture picture;
    if (file) picture.sprite = engine::Sprite::create(*file);
    if (!picture.sprite) return picture;
    picture.sprite->setName("gambar");
    const engine::Size own = picture.sprite->getContentSize();
    // Scaling keeps the proportions: 800 by 400 with a maxWidth of 600 gets scale 0.75, so
    // ownHeight is 400 and shownHeight 300.
    if (own.width > maxWidth) picture.sprite->setScale(maxWidth / own.width);
    picture.ownHeight = own.height;
    picture.shownHeight = own.height * picture.sprite->getScale();
    return picture;
}

}  // namespace quiz
