#pragma once
// A node that counts as running and a runner of its own, driven frame by frame, so timing
// is checked without a window or the Director's clock.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/actions/ActionRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace actions_test {

class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
        node = engine::Node::create();
        node->onEnter();
    }
    void TearDown() override {
        runner.clear();
        if (node && node->isRunning()) node->onExit();
    }

    // Runs on `target` (the fixture's node by default) through the local runner.
    engine::Action* run(engine::ActionPtr action, engine::Node* target = nullptr) {
        engine::Action* raw = action.get();
        runner.add(target ? target : node.get(), std::move(action));
        return raw;
    }
    void frames(std::initializer_list<float> steps) {
        for (float dt : steps) runner.tick(dt);
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) runner.tick(dt);
    }
    size_t running(const engine::Node& n) const { return engine::ActionRunner::runningCount(n); }
    size_t running() const { return running(*node); }

    engine::ActionRunner runner;
    engine::NodePtr node;
};

}  // namespace actions_test
