#pragma once
// A running node and the frame clock's action runner, stepped frame by frame, so timing is
// checked without a window.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/actions/ActionRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace actions_test {

class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        runner.clear();
        engine::Log::clear();
        node = engine::Node::create();
        node->onEnter();
    }
    void TearDown() override {
        runner.clear();
        if (node && node->isRunning()) node->onExit();
    }

    // Runs on `target` (the fixture's node by default) the way game code does.
    engine::Action* run(engine::ActionPtr action, engine::Node* target = nullptr) {
        return (target ? target : node.get())->runAction(std::move(action));
    }
    void frames(std::initializer_list<float> steps) {
        for (float dt : steps) runner.tick(dt);
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) runner.tick(dt);
    }
    size_t running(const engine::Node& n) const { return n.getNumberOfRunningActions(); }
    size_t running() const { return running(*node); }

    engine::ActionRunner& runner = engine::Director::instance().scheduler().actions();
    engine::NodePtr node;
};

}  // namespace actions_test
