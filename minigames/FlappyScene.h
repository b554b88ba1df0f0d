#pragma once
// Flappy bee: taps flap the bee through the gaps of scrolling obstacle pairs; a crash shows
// the score, the best score and a medal.
#include <functional>
#include <memory>

#include "app/Screen.h"
#include "minigames/Bird.h"
#include "minigames/Pipe.h"

namespace engine {
class Button;
class Label;
class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsWorld;
class Scene;
class Sprite;
}  // namespace engine

class FlappyScene : public screen::ScreenLayer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();
    void update(float dt) override;

    void SpawnPipe(float dt);
    void replayClick();
    void backKey();

    // The medal picture for a final score, or null below 10.
    static const char* medalFor(int score);

    bool isReady() const { return phase_ == Phase::Ready || phase_ == Phase::Starting; }
    bool isOver() const { return phase_ == Phase::Over; }
    int getScore() const { return score_; }
    Bird* getBee() const { return bee_.get(); }
    const Pipe& getPipe() const { return pipe_; }

private:
    // Ready: the title shows and the bee hovers. Starting: the title is moving away. Playing:
    // the bee falls and flaps, obstacles come. Over: the bee has crashed and the panel shows.
    enum class Phase { Ready, Starting, Playing, Over };

    void buildBackground(int scheme);
    void buildPanel();
    bool touchBegan();
    void startPlaying();
    bool contactBegin(engine::PhysicsContact& contact);
    void crash();
    void passGate(engine::PhysicsBody* gate);
    void leave(std::function<std::shared_ptr<engine::Scene>()> next);

    Phase phase_ = Phase::Ready;
    int score_ = 0;
    engine::PhysicsWorld* world_ = nullptr;
    Pipe pipe_;
    std::unique_ptr<Bird> bee_;
    engine::Sprite* layers_[3][2] = {};  // a, b, c; two copies each
    engine::Node* title_ = nullptr;
    engine::Node* tapToPlay_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    engine::Node* batch_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Sprite* medal_ = nullptr;
    engine::Label* panelScore_ = nullptr;
    engine::Label* panelBest_ = nullptr;
};
