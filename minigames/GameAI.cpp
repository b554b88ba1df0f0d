#include "minigames/GameAI.h"

#include <cmath>

#include "app/MyHelper.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

// Design x of the points past which the computer stops: in front of its own goal when
// defending, and near the child's goal when attacking. Both shift with the field's margin.
constexpr float kOwnGoalStop = 145;
constexpr float kFarGoalStop = 1100;
// Balls within this of its foot make it step back towards its goal while defending.
constexpr float kNear = 200;
// It does not shoot while the child stands this close to the ball.
constexpr float kMarked = 300;
// A ball slower than this lies still, as far as chasing it goes.
constexpr float kStill = 30;

}  // namespace

GameAI* GameAI::getInstance() {
    static GameAI* instance = new GameAI();
    return instance;
}

void GameAI::SetAI(Player* ai) {
    ai_ = ai;
    kicked_ = false;
}
void GameAI::SetUser(Player* user) { user_ = user; }
void GameAI::SetBall(Sprite* ball) { ball_ = ball; }

void GameAI::Release(const Player* ai) {
    if (ai_ != ai) return;
    ai_ = nullptr;
    user_ = nullptr;
    ball_ = nullptr;
    kicked_ = false;
}

bool GameAI::ready() const { return ai_ && user_ && ball_ && ball_->getPhysicsBody(); }

void GameAI::move(Player::MovementType movement, const char* line) {
    ai_->SetCurrentMovement(movement);
    log("%s", line);
}

void GameAI::Update(float) {
    if (!ready()) return;
    const float w = Director::instance().getVisibleSize().width;
    const Vec2 v = static_cast<PhysicsBody*>(ball_->getPhysicsBody())->getVelocity();
    if (ball_->getPositionX() < w / 2 && v.x < 0) {
        defend();
    } else {
        attack();
    }
}

void GameAI::defend() {
    if (!ready()) return;
    log("ai defend");
    const Vec2 ball = ball_->getPosition(), at = ai_->GetPosition();
    const float vx = static_cast<PhysicsBody*>(ball_->getPhysicsBody())->getVelocity().x;
    const float d = ai_->Reach();
    if (at.x <= MyHelper::AddX + kOwnGoalStop) {
        move(Player::MOVE_STOP, "ai none");
    } else if (ai_->GetSprite()->getBoundingBox().intersects(user_->GetSprite()->getBoundingBox())) {
        move(Player::MOVE_STOP, "ai none");
    } else if ((d < kNear && vx < 0) || ball.x < at.x) {
        move(Player::MOVE_LEFT, "ai kiri");
    } else {
        move(Player::MOVE_STOP, "ai none");
    }
    kicked_ = false;

    const float half = ai_->GetSprite()->getContentSize().height / 2;
    if (ball.y > at.y + half && d < kNear && !ai_->IsJumping()) {
        ai_->Jump();
        log("ai jump");
    } else if (d <= Player::kReach && ai_->BallInFront()) {
        log("ai kick");
        ai_->Kick();
        kicked_ = true;
    } else {
        move(Player::MOVE_STOP, "ai none");
    }
}

void GameAI::attack() {
    if (!ready()) return;
    log("ai attack");
    const Vec2 ball = ball_->getPosition(), at = ai_->GetPosition();
    const float vx = static_cast<PhysicsBody*>(ball_->getPhysicsBody())->getVelocity().x;
    if (at.x >= MyHelper::AddX + kFarGoalStop) {
        ai_->SetCurrentMovement(Player::MOVE_STOP);
        kicked_ = false;
        return;
    }
    const float d = ai_->Reach();
    if (d > Player::kReach) {
        if (ball.x > at.x && vx > -kStill) {
            move(Player::MOVE_RIGHT, "ai kanan");
        } else if (d < kNear && ball.x > at.x && vx < 0) {
            move(Player::MOVE_LEFT, "ai kiri");
        } else if (ball.x < at.x) {
            move(Player::MOVE_LEFT, "ai kiri");
        } else {
            move(Player::MOVE_STOP, "ai none");
        }
        kicked_ = false;
    } else if (!ai_->BallInFront() || ball.x >= user_->GetPosition().x) {
        move(Player::MOVE_STOP, "ai none");
        kicked_ = false;
    } else if (std::fabs(user_->GetPosition().x - ball.x) <= kMarked && !ai_->IsJumping()) {
        // Too close to the child for a shot along the ground: it jumps to lob the ball over.
        move(Player::MOVE_STOP, "ai jump");
        ai_->Jump();
        kicked_ = false;
    } else {
        log("ai kick");
        if (!kicked_) {
            ai_->Kick();
            kicked_ = true;
        }
        ai_->SetCurrentMovement(Player::MOVE_STOP);
    }

    const float half = ai_->GetSprite()->getContentSize().height / 2;
    if (ball.y > at.y + half && !ai_->IsJumping()) {
        log("ai jump");
        ai_->Jump();
        kicked_ = false;
    }
    if (ai_->GetSprite()->getBoundingBox().intersects(user_->GetSprite()->getBoundingBox())) {
        move(Player::MOVE_STOP, "ai none");
        kicked_ = false;
    }
}
