/*
 * Moves one sprite by its own arithmetic for two games: Fly() sets an upward speed, and each
 * Fall(dt) takes gravity off it, moves the sprite, then picks its picture and tilt. The mode given
 * at construction decides the rest: the bee beats its wings and turns gradually, while the
 * squirrel swaps two pictures and leaves a trail. The owning game steers through the public
 * fields: hold stops vertical motion, and dead stops Fall() from moving anything. hasBody() has to
 * be checked after construction, since without an outline the sprite takes part in no contact.
 */
#include "minigames/Bird.h"

#include <algorithm>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "minigames/MyBodyParser.h"

using namespace engine;

namespace {

constexpr float kBeeFlap = 500, kSquirrelJump = 800;
constexpr float kWingFrameSeconds = 0.2f;
constexpr float kHoverRise = 3, kHoverSeconds = 0.16f;
constexpr float kBeeRiseTilt = -45, kBeeRiseTurn = 180;  // degrees, degrees per second
constexpr float kBeeFallTilt = 90, kBeeFallTurn = 90;
constexpr float kSquirrelFallTilt = 10;
constexpr int kTrailEvery = 5;
constexpr float kTrailSeconds = 2;
const PhysicsMaterial kMaterial{0.1f, 0.5f, 0.5f};

}  // namespace

Bird::Bird(Node* layer, int mode) : mode_(mode), layer_(layer) {
    auto& director = Director::instance();
    visibleSize_ = director.getVisibleSize();
    visibleOrigin_ = director.getVisibleOrigin();
    auto* parser = MyBodyParser::getInstance();
    parser->parseJsonFile("data.json");

    const bool squirrel = mode_ != kBee;
    auto sprite = Sprite::create(squirrel ? "birdclimb/tupai.png" : "flappy/bee1.png");
    if (!sprite) sprite = Sprite::create();
    sprite->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
    const char* outline = squirrel ? "tupai" : "bee";
    // An outline without shapes counts as missing, so hasBody_ turns true only when there is
    // something to collide with.
    if (auto body = parser->bodyFromJson(sprite.get(), outline, kMaterial); body && !body->getShapes().empty()) {
        body->setCollisionBitmask(kCollision);
        body->setContactTestBitmask(kContactTest);
        sprite->setPhysicsBody(body);
        hasBody_ = true;
    } else {
        logWarning("Bird: no outline \"%s\" in data.json", outline);
    }
    sprite_ = sprite.get();
    if (layer_) layer_->addChild(sprite, 1);
    log(squirrel ? "bird" : "bee");
    settled = true;
    if (mode_ == kSquirrel) {
        // Half the width per second to the left, so edge to edge takes two seconds. Scale 1 goes
        // with leftward motion here, in Fall() and in Flip().
        horizontalSpeed = -visibleSize_.width / 2;
        sprite_->setScaleX(1);
    }
}

void Bird::runWings() {
    auto wings = Animation::create({"flappy/bee1.png", "flappy/bee2.png", "flappy/bee3.png", "flappy/bee2.png"},
                                   kWingFrameSeconds);
    sprite_->runAction(RepeatForever::create(Animate::create(wings)));
}

void Bird::show(const char* file) {
    // Fall() asks for a picture frame after frame, so the texture is set only when the file
    // differs.
    if (sprite_->getFileName() != file) sprite_->setTexture(file);
}

void Bird::Fly() {
    auto& audio = Audio::instance();
    if (mode_ != kBee) {
        // The speed is replaced, not added to, so a jump rises about 800 * 800 / (2 * 980) = 327
        // units however fast the squirrel was falling.
        verticalSpeed = kSquirrelJump;
        audio.playEffect("sound/fly.mp3");
        trailOn_ = true;
        trailTimer_ = 0;
        return;
    }
    verticalSpeed = kBeeFlap;
    audio.playEffect("sound/sfx_wing.mp3");
    // Clears the earlier wing loop first, or each flap would stack another one on the sprite.
    sprite_->stopAllActions();
    runWings();
}

void Bird::Fall(float dt) {
    if (dead) {
        if (mode_ == kBee) show("flappy/bee4.png");
        return;
    }
    // The new speed already counts for this frame's step: after a flap at 500, a frame of 0.1 s
    // gives 500 - 98 = 402 and a rise of 40.2.
    verticalSpeed = hold ? 0.0f : static_cast<float>(static_cast<double>(verticalSpeed) + double(dt) * kGravity);
    const Vec2 at = sprite_->getPosition();
    sprite_->setPosition(at.x + horizontalSpeed * dt, at.y + verticalSpeed * dt);
    if (!hold) {
        const bool rising = verticalSpeed > 0;
        if (mode_ != kBee) {
            show(rising ? "birdclimb/tupai1.png" : "birdclimb/tupai2.png");
            sprite_->setRotation(rising ? 0 : (sprite_->getScaleX() == -1 ? kSquirrelFallTilt : -kSquirrelFallTilt));
        } else if (rising) {
            // A frame of 0.1 s turns the bee 18 degrees up, stopping at -45; the falling branch
            // turns half as fast and stops at 90.
            sprite_->setRotation(std::max(sprite_->getRotation() - kBeeRiseTurn * dt, kBeeRiseTilt));
        } else {
            sprite_->setRotation(std::min(sprite_->getRotation() + kBeeFallTurn * dt, kBeeFallTilt));
            settled = true;
            // Ends the wing loop, which would otherwise keep replacing the picture shown next.
            sprite_->stopAllActions();
            show("flappy/bee2.png");
        }
    }
    sprite_->setScaleX(horizontalSpeed > 0 ? -1 : 1);
    if (mode_ != kBee && trailOn_) {
        // The counter runs on from jump to jump, while Fly() restarts the timer, so quick jumps
        // keep the trail unbroken.
        if (frameCounter_ % kTrailEvery == 0) dropTrail();
        ++frameCounter_;
        trailTimer_ += dt;
        if (trailTimer_ >= kTrailSeconds) {
            trailOn_ = false;
            trailTimer_ = 0;
        }
    }
}

void Bird::dropTrail() {
    if (!layer_) return;
    auto square = Sprite::create("birdclimb/square.png");
    if (!square) return;
    // The square belongs to the layer, not to the sprite, so it stays where it was dropped while
    // the squirrel moves on.
    square->setPosition(sprite_->getPosition());
    square->runAction(Sequence::create(Spawn::create(RotateBy::create(1, 360), ScaleTo::create(1, 0)),
                                       RemoveSelf::create()));
    layer_->addChild(square);
}

void Bird::Animate() {
    if (mode_ != kBee) return;
    runWings();
    sprite_->runAction(RepeatForever::create(Sequence::create(MoveBy::create(kHoverSeconds, {0, kHoverRise}),
                                                              MoveBy::create(kHoverSeconds, {0, -kHoverRise}))));
}

void Bird::StopAnimate() {
    if (mode_ != kBee) return;
    sprite_->stopAllActions();
    show("flappy/bee2.png");
}

void Bird::StopFlying() {
    if (mode_ == kBee) {
        sprite_->stopAllActions();
        show("flappy/bee2.png");
    }
    settled = true;
}

void Bird::Flip() {
    const float old = horizontalSpeed;
    horizontalSpeed = -horizontalSpeed;
    // Tests the old sign: a negative old speed means rightward motion now, which gives the same
    // scale as Fall().
    sprite_->setScaleX(old < 0 ? -1 : 1);
}

void Bird::SetPosition(Vec2 position) { sprite_->setPosition(position); }

Vec2 Bird::GetPosition() const { return sprite_->getPosition(); }
