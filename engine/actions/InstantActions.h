#pragma once
// Actions that happen at once; mostly useful as steps of a sequence.
#include <functional>
#include <memory>

#include "engine/actions/Action.h"

namespace engine {

// Calls a function. The function may remove the node or stop its actions.
class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::shared_ptr<Action> clone() const override;

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;

protected:
    void execute() override;
};

// Removes the node from its parent (its actions and steps end with it).
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create();
    std::shared_ptr<Action> clone() const override;

protected:
    void execute() override;
};

}  // namespace engine
