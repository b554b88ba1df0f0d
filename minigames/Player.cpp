/*
 * Walks, jumps and kicks by writing velocities straight into the physics bodies.
 * SetCurrentMovement only records a wish; Update turns it into a horizontal speed and aims the
 * arrow, while Kick launches the ball at the angle KickAngle derives from the distance between
 * foot and ball. That distance, scaled to k from 0 at the edge of reach to 1 at the foot, drives
 * both the angle and the arrow's size. The raw node pointers stay valid as long as the parent
 * keeps the nodes.
 */
#include "minigames/Player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/MyHelper.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "minigames/MyBodyParser.h"

using namespace engine;

namespace {

const PhysicsMaterial kMaterial{0.1f, 0.0f, 0.5f};
constexpr uint32_t kPlayerValue = 8;
constexpr float kWalkSpeed = 300;
constexpr float kJumpSpeed = 500;
constexpr float kBasePower = 800, kMaxPower = 1400, kChargePerSecond = 1400;
constexpr float kLobBonus = 60;
// Arrow and kick angles: a ground kick turns the ball from flat (k = 0) to straight up (k = 1).
constexpr float kGroundSweep = 90, kHeaderSweep = 85, kLeftWalkCap = 85;
constexpr float kHeaderSpin = 90;
constexpr float kArrowScale = 0.8f;
// The area a walking player may be in before it is put back; generous on every side.
constexpr float kStrayMargin = 1000;
// In the player picture's own top-left coordinates.
constexpr float kFootX = 40, kFootY = 140, kFootSize = 32;
constexpr float kFlashX = 1, kFlashY = 130;
constexpr float kMarkerX = 46, kMarkerY = -10;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

std::unique_ptr<Player> Player::create(Node* parent, const std::string& picture, const std::string& outline) {
    if (!parent) return nullptr;
    auto sprite = Sprite::create(picture);
    if (!sprite) {
        log("Player: no picture %s, the player cannot be made", picture.c_str());
        return nullptr;
    }
    auto body = MyBodyParser::getInstance()->bodyFromJson(sprite.get(), outline, kMaterial);
    if (!body || body->getShapes().empty()) {
        log("Player: no outline %s, the player cannot be made", outline.c_str());
        return nullptr;
    }
    // Without this a collision could tip the figure over, and the foot with it.
    body->setRotationEnable(false);
    body->setCollisionBitmask(kPlayerValue);
    body->setContactTestBitmask(1);
    sprite->setPhysicsBody(body);

    std::unique_ptr<Player> player(new Player());
    player->parent_ = parent;
    player->sprite_ = sprite.get();
    const Size size = sprite->getContentSize();

    auto foot = Node::create();
    foot->setContentSize({kFootSize, kFootSize});
    foot->setAnchorPoint({0.5f, 0.5f});
    // The foot is a child of the picture, so it mirrors along when SetDirection flips the scale.
    foot->setPosition(MyHelper::ToNormal(kFootX, kFootY, size));
    foot->setName("foot");
    player->foot_ = foot.get();
    sprite->addChild(foot);

    if (auto arrow = Sprite::create("soccer/panah.png")) {
        // The arrow turns about its left end, which Update pins to the ball. It hangs on the
        // parent, so the player's mirroring does not flip it.
        arrow->setAnchorPoint({0, 0.5f});
        arrow->setVisible(false);
        player->arrow_ = arrow.get();
        parent->addChild(arrow, 1);
    }
    if (auto flash = Sprite::create("soccer/kick.png")) {
        flash->setPosition(MyHelper::ToNormal(kFlashX, kFlashY, size));
        flash->setOpacity(0);
        player->flash_ = flash.get();
        sprite->addChild(flash);
    }
    parent->addChild(sprite);
    return player;
}

Player::~Player() = default;

void Player::SetPosition(Vec2 position) { sprite_->setPosition(position); }
Vec2 Player::GetPosition() const { return sprite_->getPosition(); }

PhysicsBody* Player::GetBody() const { return static_cast<PhysicsBody*>(sprite_->getPhysicsBody()); }

void Player::SetDirection(Direction direction) {
    direction_ = direction;
    // The picture faces left when unflipped. A player set to face left also gets the marker, and
    // markerAdded_ keeps a second call from adding another.
    if (direction == FACE_RIGHT) {
        sprite_->setScaleX(-1);
        return;
    }
    sprite_->setScaleX(1);
    if (markerAdded_) return;
    markerAdded_ = true;
    if (auto marker = Sprite::create("soccer/player.png")) {
        marker->setAnchorPoint({0.5f, 0});
        marker->setPosition(MyHelper::ToNormal(kMarkerX, kMarkerY, sprite_->getContentSize()));
        sprite_->addChild(marker);
    }
}

void Player::SetBall(Sprite* ball) {
    if (ball) ball_ = ball;
}

PhysicsBody* Player::ballBody() const {
    return ball_ ? static_cast<PhysicsBody*>(ball_->getPhysicsBody()) : nullptr;
}

void Player::SetCurrentMovement(MovementType movement) {
    movement_ = movement;
    movementPending_ = true;
}

void Player::SetLanded(bool landed) {
    landed_ = landed;
    if (landed) jumping_ = false;
}

// Keeps the horizontal speed. landed_ drops at once, so a second jump has to wait for
// SetLanded(true).
void Player::Jump() {
    if (!landed_) return;
    if (PhysicsBody* body = GetBody()) body->setVelocity({body->getVelocity().x, kJumpSpeed});
    jumping_ = true;
    landed_ = false;
}

Vec2 Player::FootPoint() const {
    return parent_->convertToNodeSpace(sprite_->convertToWorldSpace(foot_->getPosition()));
}

float Player::Reach() const {
    // An infinite distance makes KickAngle report a miss when there is no ball.
    if (!ball_) return INFINITY;
    const Vec2 d = ball_->getPosition() - FootPoint();
    return std::hypot(d.x, d.y);
}

bool Player::BallInFront() const {
    if (!ball_) return false;
    const float foot = FootPoint().x, ball = ball_->getPositionX();
    return direction_ == FACE_LEFT ? ball < foot : ball > foot;
}

void Player::Update(float dt) {
    // A left or right walk stays pending and is written again each frame; a stop is written once
    // and then clears movementPending_, leaving the body to the physics. The vertical speed is
    // kept, so jumps and falls go on.
    if (movementPending_) {
        const Size visible = Director::instance().getVisibleSize();
        const Vec2 at = GetPosition();
        if (at.x > -kStrayMargin && at.x < visible.width + kStrayMargin && at.y > -kStrayMargin &&
            at.y < visible.height + kStrayMargin) {
            lastValid_ = at;
        } else {
            SetPosition(lastValid_);
        }
        PhysicsBody* body = GetBody();
        Vec2 v = body ? body->getVelocity() : Vec2{};
        switch (movement_) {
            case MOVE_LEFT:
                v.x = -kWalkSpeed;
                lobBonus_ = 0;
                // From 800, 0.2 s of walking adds 280 to reach 1080; the cap of 1400 comes after
                // about 0.43 s.
                if (direction_ == FACE_LEFT) power_ = std::min(power_ + kChargePerSecond * dt, kMaxPower);
                break;
            case MOVE_RIGHT:
                v.x = kWalkSpeed;
                power_ = kBasePower;
                if (direction_ == FACE_LEFT) lobBonus_ = kLobBonus;
                break;
            case MOVE_STOP:
                v.x = 0;
                power_ = kBasePower;
                lobBonus_ = 0;
                movementPending_ = false;
                break;
        }
        if (dt != 0 && body) body->setVelocity(v);
    }

    if (!arrow_ || !ball_) return;
    arrow_->setPosition(ball_->getPosition());
    const float d = Reach();
    if (d <= kReach && BallInFront()) {
        // A ball 50 from the foot gives k = 0.6, so 51 degrees and a scale of 0.8 * 0.8 = 0.64.
        // The sign is turned because node rotation runs clockwise while these angles run
        // anticlockwise.
        const float k = (kReach - d) / kReach;
        const float degrees = kHeaderSweep * k;
        arrow_->setRotation(direction_ == FACE_RIGHT ? -degrees : -(180 - degrees));
        arrow_->setScale((0.5f * k + 0.5f) * kArrowScale);
        arrow_->setVisible(true);
    } else {
        arrow_->setVisible(false);
    }
}

float Player::forwardOnly(float degrees) const {
    return direction_ == FACE_LEFT ? std::clamp(degrees, 90.0f, 180.0f) : std::clamp(degrees, 0.0f, 90.0f);
}

// Leaves `degrees` untouched when it returns false. For a standing player, a ball 50 away gives k
// = 0.6: 54 degrees facing right, 126 facing left.
bool Player::KickAngle(float& degrees) const {
    const float d = Reach();
    if (d > kReach || !BallInFront()) return false;
    const float k = (kReach - d) / kReach;
    const bool right = direction_ == FACE_RIGHT;
    if (movement_ == MOVE_LEFT) {
        if (!right) return false;
        const float a = kHeaderSweep * k;
        degrees = a + kLobBonus > kLeftWalkCap ? kLeftWalkCap : a;
        return true;
    }
    if (jumping_) {
        // With the lob bonus of 60 and k = 0.6 a left-facing header comes to 180 - 51 - 60 = 69,
        // which would fly backwards, so the clamp lifts it to 90.
        degrees = forwardOnly(right ? kHeaderSweep * k + lobBonus_ : 180 - kHeaderSweep * k - lobBonus_);
    } else {
        degrees = right ? kGroundSweep * k : 180 - kGroundSweep * k;
    }
    return true;
}

void Player::Kick() {
    // The flash plays on a miss too; stopping the old one first keeps quick kicks from
    // overlapping.
    if (flash_) {
        flash_->stopAllActions();
        flash_->runAction(Sequence::create(FadeIn::create(0.05f), DelayTime::create(0.1f), FadeOut::create(0.05f)));
    }
    const bool header = movement_ != MOVE_LEFT && jumping_;
    float degrees = 0;
    PhysicsBody* ball = ballBody();
    if (ball && KickAngle(degrees)) {
        const Vec2 v = MyHelper::Rotate({power_, 0}, radians(degrees), {0, 0});
        // The velocity is replaced, not added to, so the ball's earlier speed does not matter.
        ball->setVelocity(v);
        if (header) {
            ball->setAngularVelocity(kHeaderSpin);
            log("TENDANG MELENTING");
        } else if (movement_ == MOVE_LEFT) {
            log("TENDANG MELENTING");
        } else {
            log("TENDANG x:%f, y:%f. Sudut: %f", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(degrees));
        }
    }
    // The header is spent even when it missed, so another kick in the same jump no longer counts
    // as one. landed_ stays false, so Jump still waits for the ground.
    if (header) jumping_ = false;
}
