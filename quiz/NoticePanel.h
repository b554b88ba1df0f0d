#pragma once
// A short panel that marks a moment of play before the next screen (a finished subject, the
// end of an exam's time): a title on its band, what its screen adds, and "Lanjut". It goes on
// at a tap on "Lanjut", the back key, or by itself after a few seconds, whichever comes
// first, and only once: the panel shrinks away, then the next screen comes.
#include <functional>
#include <memory>
#include <string>

#include "app/Screen.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace quiz {

class NoticePanel {
public:
    // How long the panel waits for the player before it goes on by itself.
    static constexpr float kWaitSeconds = 3.0f;

    // The panel named `name`, of `size`, centred on the screen, with `title` on its band and
    // "Lanjut" near its bottom. The screen adds it as a dialog (modal()) and its own parts.
    std::shared_ptr<engine::Node> build(const std::string& name, const std::string& title,
                                        engine::Size size);
    screen::Modal& modal() { return modal_; }

    // Grows the panel in; `next` runs once, after the player goes on or the wait is over and
    // the panel has shrunk away (at once when the panel cannot show).
    void show(std::function<void()> next);
    // The player goes on: false when already gone on or not shown.
    bool goOn();
    bool isShown() const { return shown_; }

private:
    screen::Modal modal_;
    engine::Node* panel_ = nullptr;
    std::function<void()> next_;
    bool shown_ = false;
};

}  // namespace quiz
