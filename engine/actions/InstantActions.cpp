#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
}
std::shared_ptr<Action> CallFunc::clone() const { return create(fn_); }
void CallFunc::execute() {
    if (!fn_) return;
    // The call may stop this action and drop the last owner of its sequence: run a copy so
    // the function object outlives its own call.
    auto fn = fn_;
    fn();
}

std::shared_ptr<Show> Show::create() { return std::make_shared<Show>(); }
std::shared_ptr<Action> Show::clone() const { return create(); }
std::shared_ptr<Action> Show::reverse() const { return Hide::create(); }
void Show::execute() { target_->setVisible(true); }

std::shared_ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }
std::shared_ptr<Action> Hide::clone() const { return create(); }
std::shared_ptr<Action> Hide::reverse() const { return Show::create(); }
void Hide::execute() { target_->setVisible(false); }

std::shared_ptr<RemoveSelf> RemoveSelf::create() { return std::make_shared<RemoveSelf>(); }
std::shared_ptr<Action> RemoveSelf::clone() const { return create(); }
void RemoveSelf::execute() { target_->removeFromParent(); }

}  // namespace engine
