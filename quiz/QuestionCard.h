#pragma once
// The question card of a quiz screen: the question's text with its picture above it, the
// "Soal n dari m" plate on its top edge and the speaker in its corner, and the layout both
// question screens share around it.
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Label;
class Node;
class Scale9Sprite;
}  // namespace engine

namespace quiz {

// The question's text wraps at this width, with this much room between its lines.
constexpr float kTextWidth = 600, kLineSpacing = 7;
// How long the marks and feedback take to go when the screen leaves.
constexpr float kQuickFade = 0.125f;

struct CardParts {
    std::shared_ptr<engine::Label> text;  // the question, in the size and width its screen gives
    std::optional<std::string> image;     // the question's picture, if it has one
    std::string plate;                    // what the plate on top says
    std::shared_ptr<engine::Node> speaker;  // the read-aloud button, or null
    // A short text without a picture sits this far below the card's middle.
    float centredTextDrop = 0;
};

// The card hangs from its top centre. It is at least a fixed height; a short question (with
// its picture) sits in the middle, a long one starts under the plate. The card is sized by
// the picture's own height even where the picture is drawn narrower. Null without the card's
// picture.
std::shared_ptr<engine::Scale9Sprite> buildCard(CardParts parts);

}  // namespace quiz
