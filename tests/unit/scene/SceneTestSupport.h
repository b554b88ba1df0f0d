#pragma once
// Small pieces shared by the scene-graph tests: a node that records what happens to it, a
// headless Director fixture, and a body link that logs its calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scene_test {

// Appends "<name>:<event>" to a shared journal for draw, enter, exit and transition end.
class RecordingNode : public engine::Node {
public:
    RecordingNode(std::string label, std::vector<std::string>* journal) : label_(std::move(label)), journal_(journal) {}
    static std::shared_ptr<RecordingNode> make(const std::string& label, std::vector<std::string>* journal) {
        return std::make_shared<RecordingNode>(label, journal);
    }
    void draw(engine::Renderer&, const engine::Transform&, const engine::DrawState& state) override {
        lastState = state;
        note("draw");
    }
    void onEnter() override {
        engine::Node::onEnter();
        note("enter");
    }
    void onExit() override {
        note("exit");
        engine::Node::onExit();
    }
    void onEnterTransitionDidFinish() override {
        engine::Node::onEnterTransitionDidFinish();
        note("ready");
    }
    engine::DrawState lastState;

private:
    void note(const char* what) {
        if (journal_) journal_->push_back(label_ + ":" + what);
    }
    std::string label_;
    std::vector<std::string>* journal_;
};

// A scene that records the same events and fills its area with one colour.
class RecordingScene : public engine::Scene {
public:
    RecordingScene(std::string label, std::vector<std::string>* journal, engine::Color4 fill = {255, 255, 255, 255})
        : label_(std::move(label)), journal_(journal), fill_(fill) {}
    static std::shared_ptr<RecordingScene> make(const std::string& label, std::vector<std::string>* journal,
                                                engine::Color4 fill = {255, 255, 255, 255}) {
        return std::make_shared<RecordingScene>(label, journal, fill);
    }
    void draw(engine::Renderer& r, const engine::Transform& world, const engine::DrawState&) override {
        r.fillRect(world, engine::Rect{engine::Vec2{}, getContentSize()}, fill_);
    }
    void onEnter() override {
        engine::Scene::onEnter();
        note("enter");
    }
    void onExit() override {
        note("exit");
        engine::Scene::onExit();
    }
    void onEnterTransitionDidFinish() override {
        engine::Scene::onEnterTransitionDidFinish();
        note("ready");
    }
    void stepWorld(float) override { ++worldSteps; }
    int worldSteps = 0;

private:
    void note(const char* what) {
        if (journal_) journal_->push_back(label_ + ":" + what);
    }
    std::string label_;
    std::vector<std::string>* journal_;
    engine::Color4 fill_;
};

// Boots the Director headless at a frame size and takes it down after each test.
class HeadlessDirector : public ::testing::Test {
protected:
    void SetUp() override { boot(768, 1280); }
    void TearDown() override { engine::Director::instance().shutdown(); }
    void boot(int w, int h) {
        engine::Log::clear();
        engine::DirectorConfig config;
        config.headless = true;
        config.frameWidth = w;
        config.frameHeight = h;
        ASSERT_TRUE(engine::Director::instance().init(config));
        engine::Director::instance().setDesignResolutionSize(768, 1280, engine::FitPolicy::FixedWidth);
    }
    engine::Director& director() { return engine::Director::instance(); }
    // Outlives the scenes, which are released only at shutdown.
    std::vector<std::string> journal;
};

}  // namespace scene_test
