#pragma once
// The mark beside a judged option: a tick or a cross that pops up, holds and shrinks away.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Action;
class Node;
class Sprite;
}  // namespace engine

namespace quiz {

// Pops up to full size and holds there.
std::shared_ptr<engine::Action> popAndHold();
// popAndHold, then shrinks away.
std::shared_ptr<engine::Action> popHoldShrink();

class AnswerMark {
public:
    // The mark waits in `container` at scale 0 under `name`.
    void build(engine::Node& container, const std::string& name, int z);
    // Hears each mark as it shows, for what floats over the options to keep out of its way.
    void onShow(std::function<void(const engine::Node& mark)> shown) { shown_ = std::move(shown); }
    // Shows `picture` beside `option`, then runs `then` (when given) once it has gone.
    // False when the mark's picture is missing: the caller times what follows itself.
    bool show(const std::string& picture, const engine::Node& option,
              std::shared_ptr<engine::Action> then = nullptr);
    // A second mark beside `option`, which goes away for good once shown.
    void showAnother(const std::string& picture, const engine::Node& option) const;
    // How long a mark shows, from the tap to its end.
    static float seconds();
    // Gone quickly, as the screen leaves.
    void hide();

private:
    engine::Sprite* sprite_ = nullptr;
    int z_ = 0;
    std::function<void(const engine::Node&)> shown_;
};

}  // namespace quiz
