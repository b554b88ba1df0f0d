/*
 * Lays out a scrolling list's subject rows and times their entrance. The caller sizes the inner
 * area with subjectListHeight and passes a height to subjectRow, which places each row down from
 * the top by its index. The rows grow in one after another, and subjectRowsGrownIn tells when the
 * last has finished, using the same delays.
 */
#include "quiz/SubjectRow.h"

#include <algorithm>

#include "app/Screen.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace quiz {

namespace {

// Rows one under the other: the first centre lies kFirstCentre below the top.
constexpr float kPitch = 130, kFirstCentre = 86, kListTrim = 42;
// Inside a row: the icon overhangs the left edge; name and number sit on one line.
constexpr float kIconScale = 0.8f, kIconOverhang = 20;
constexpr float kNameX = 328, kNumberX = 660, kTextBelowTop = 39, kTextSize = 40;
constexpr float kFirstDelay = 0.25f, kDelayStep = 0.125f;

const char* const kPicture = "stage/b_kelas2.png";

}  // namespace

float subjectListHeight(size_t rows, float least) {
    // Five rows need 130 * 5 + 42 = 692; a larger least wins, so a short list still fills its
    // view.
    return std::max(least, kPitch * static_cast<float>(rows) + kListTrim);
}

float subjectRowsGrownIn(size_t rows) {
    // The count becomes a float before 1 is taken off, so zero rows give -1, raised to 0, instead
    // of wrapping round. Four rows start their last growth at 0.25 + 3 * 0.125 = 0.625 s.
    return kFirstDelay + kDelayStep * std::max(static_cast<float>(rows) - 1, 0.0f) +
           screen::kGrowSeconds;
}

std::shared_ptr<Button> subjectRow(const Subject& subject, int index, float innerHeight,
                                   const std::string& number, const std::string& numberName,
                                   bool samePictureWhenDisabled) {
    const Size visible = Director::instance().getVisibleSize();
    auto button = samePictureWhenDisabled
                      ? Button::create(kPicture, "stage/b_kelas2_.png", kPicture)
                      : Button::create(kPicture, "stage/b_kelas2_.png");
    if (!button) return nullptr;
    const Size size = button->getContentSize();
    button->setTag(index);
    button->setPosition(visible.width / 2,
                        innerHeight - kFirstCentre - kPitch * static_cast<float>(index));
    if (!subject.icon.empty()) {
        if (auto icon = Sprite::create(subject.icon)) {
            icon->setScale(kIconScale);
            icon->setPosition(icon->getContentSize().width / 2 - kIconOverhang, size.height / 2);
            button->addChild(icon, 1);
        }
    }
    auto name = screen::label(subject.nama_mapel, kTextSize);
    name->setPosition(kNameX, size.height - kTextBelowTop);
    button->addChild(name, 1);
    auto count = screen::label(number, kTextSize);
    count->setPosition(kNumberX, size.height - kTextBelowTop);
    count->setName(numberName);
    button->addChild(count, 1);
    // Starts at nothing, so the row stays unseen until its delay has passed.
    button->setScale(0);
    button->runAction(screen::growIn(kFirstDelay + kDelayStep * static_cast<float>(index)));
    return button;
}

}  // namespace quiz
