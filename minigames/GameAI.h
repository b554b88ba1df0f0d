#pragma once
// The computer's side of the soccer match: every frame it walks its player towards the ball,
// defends its goal or attacks the child's, jumps for high balls and kicks.
#include "minigames/Player.h"

namespace engine {
class Sprite;
}

class GameAI {
public:
    // The one instance of the process, made on first use and kept to the end.
    static GameAI* getInstance();

    // Setting the computer's player starts a new match: the kick latch opens again.
    void SetAI(Player* ai);
    void SetUser(Player* user);
    void SetBall(engine::Sprite* ball);
    // A match that goes lets go of its players and ball (if they are still the ones held),
    // so nothing here points into a scene that is gone.
    void Release(const Player* ai);

    void Update(float dt);
    void defend();
    void attack();

private:
    GameAI() = default;
    bool ready() const;
    void move(Player::MovementType movement, const char* line);

    Player* ai_ = nullptr;
    Player* user_ = nullptr;
    engine::Sprite* ball_ = nullptr;
    bool kicked_ = false;  // the latch: one kick per approach while attacking
};
