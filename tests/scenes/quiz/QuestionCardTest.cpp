// The question card both quiz screens show: where its text and picture sit for short and long
// questions, with and without a picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../ui/WidgetFixture.h"
#include "app/Screen.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "quiz/QuestionCard.h"

namespace {

struct Box {
    float bottom, top;
    float middle() const { return (bottom + top) / 2; }
};

// A node's extent in its card's own coordinates (the card's bottom is 0).
Box extent(const engine::Node& node) {
    const engine::Rect r = node.getBoundingBox();
    return {r.minY(), r.maxY()};
}

engine::LabelPtr questionText(const std::string& text) {
    auto label = engine::Label::createWithTTF(text, screen::kFont, 36,
                                              engine::Size{quiz::kTextWidth, 0},
                                              engine::TextHAlignment::Center);
    label->setName("text");
    return label;
}

const std::string kShort = "Berapa 2 + 3?";
const std::string kLong(400, 'a');  // a text far taller than the card's least height

TEST(QuestionCard, TheTextAndPictureSitWhereTheCardHasRoomForThem) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> picture;
        float drop;
    };
    const Case cases[] = {
        {"short, centred", kShort, std::nullopt, 0},
        {"short, dropped", kShort, std::nullopt, 10},
        {"long", kLong, std::nullopt, 10},
        {"short with a wide picture", kShort, "birdclimb/wall-bottom.png", 10},
        {"long with a picture", kLong, "soal/gambar/haji_kabah.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<engine::Scale9Sprite> card;
        WidgetStage stage([&](engine::Scene& scene) {
            card = quiz::buildCard({questionText(c.text), c.picture, "Soal 1 dari 3", nullptr,
                                    c.drop});
            if (card) scene.addChild(card);
        });
        ASSERT_TRUE(card);
        const float height = card->getContentSize().height;
        engine::Node* text = card->getChildByName("text");
        engine::Node* picture = card->getChildByName("gambar");
        ASSERT_TRUE(text);
        ASSERT_EQ(picture != nullptr, c.picture.has_value());
        const Box t = extent(*text);
        // Top and bottom: what is shown starts under the plate and stays inside the card.
        const Box shown = picture ? Box{t.bottom, extent(*picture).top} : t;
        EXPECT_GE(height, 356);
        EXPECT_GE(shown.bottom, 0);
        EXPECT_LE(shown.top, height - 60 + 0.01f);
        if (picture) {
            EXPECT_NEAR(extent(*picture).bottom - t.top, 10, 0.01f);  // never overlapping
        }
        if (height > 356) {
            // A tall card hangs its content from under the plate.
            EXPECT_NEAR(shown.top, height - 60, 0.01f);
        } else {
            // A short one centres it, a text without a picture dropped as its screen asks.
            const float drop = picture ? 0 : c.drop;
            EXPECT_NEAR(shown.middle(), height / 2 - drop, 0.01f);
        }
    }
}

}  // namespace
