#pragma once
// The short panel that closes a subject whose last question is solved: "Selamat!", the
// subject's name and its stars, before the level grid. It goes on at a tap on "Lanjut", the
// back key, or by itself after a few seconds, whichever comes first, and only once.
#include <functional>
#include <memory>
#include <string>

#include "app/Screen.h"

namespace engine {
class Node;
}

namespace practice {

class FinishedPanel {
public:
    // How long the panel waits for the player before it goes on by itself.
    static constexpr float kWaitSeconds = 3.0f;

    // The stars a finished subject earns by the hearts left: 3 with every heart, 2 with three
    // or four, 1 with fewer.
    static int stars(int heartsLeft);

    // The panel for subject `name` with `stars` stars, hidden until shown.
    std::shared_ptr<engine::Node> build(const std::string& name, int stars);
    screen::Modal& modal() { return modal_; }

    // Grows the panel in; `next` runs once, when the player goes on or the wait is over.
    void show(std::function<void()> next);
    // The player goes on (the button or the back key): false when already gone on.
    bool goOn();
    bool isShown() const { return next_ != nullptr || done_; }

private:
    screen::Modal modal_;
    engine::Node* panel_ = nullptr;
    std::function<void()> next_;
    bool done_ = false;
};

}  // namespace practice
