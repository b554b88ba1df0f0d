#pragma once
// The short panel that closes a subject whose last question is solved: "Selamat!", the
// subject's name and its stars, before the level grid.
#include <memory>
#include <string>

#include "quiz/NoticePanel.h"

namespace engine {
class Node;
}

namespace practice {

// The stars a finished subject earns by the hearts left: 3 with every heart, 2 with three or
// four, 1 with fewer.
int finishedStars(int heartsLeft);

// The panel for subject `name` with `stars` stars, for `notice` to show.
std::shared_ptr<engine::Node> buildFinishedPanel(quiz::NoticePanel& notice,
                                                 const std::string& name, int stars);

}  // namespace practice
