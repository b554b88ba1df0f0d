#pragma once
// A question's picture as both play screens show it: narrowed to a width when wider. Their
// panels are sized by its own height and laid out by the height it is shown at.
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Sprite;
}

namespace quiz {

struct QuestionPicture {
    std::shared_ptr<engine::Sprite> sprite;  // null for a question without one
    float ownHeight = 0, shownHeight = 0;
};

// The sprite is named "gambar".
QuestionPicture questionPicture(const std::optional<std::string>& file, float maxWidth);

}  // namespace quiz
