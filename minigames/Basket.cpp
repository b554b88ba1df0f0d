/*
 * Runs one round of a ball-throwing game: a drag sets the throw, physics contacts decide what the
 * ball hit, and a one-second clock ends the round. The ball's body being disabled or enabled is
 * the state everything turns on: disabled means it hangs and can be aimed, enabled means it flies.
 * Contact callbacks only set flags, sounds and score; the per-frame update reads those flags and
 * puts the ball back to hanging. The result and the menu are both reached through leave(), which
 * stops the scheduled work, and touch, clock and contact-begin handlers ignore input once exit_
 * has begun.
 */
#include "minigames/Basket.h"

#include <algorithm>
#include <cmath>

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/Screen.h"
#include "app/ScreenRegistry.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "minigames/Result.h"

using namespace engine;

// Both are static and so outlive a court; init() clears them, or a new game would start with the
// ground contact of the last one.
bool Basket::nyentuhtanah = false;
float Basket::waktu = 0;

namespace {

// Used by the physics world and by the dotted arc in touchMoved(), so the aim and the real flight
// change together.
constexpr float kGravity = -980;
constexpr float kThrowFactor = -2;     // velocity per unit dragged, opposite to the drag
constexpr float kHangAbove = 200;      // the first ball hangs this far below the top
constexpr float kFloorY = 576;         // the shadow line, design y
constexpr float kGroundBelowMiddle = 192, kGroundDepth = 36;
constexpr float kGroundRest = 0.5f;    // seconds on the ground before a new ball comes
constexpr float kStillRest = 1.0f;     // seconds at rest anywhere else
constexpr float kStillSpeed = 5;       // below this the ball counts as at rest
constexpr float kSpawnLeft = 258, kSpawnRight = 200, kSpawnTop = 200, kSpawnBelowMiddle = 9;
constexpr float kPlusRise = 50, kPlusSeconds = 3;
constexpr float kStartDelay = 0.5f;
// The first ball shows how to throw it: a finger draws, again and again, a drag that sends the
// ball into the hoop, until the child throws for the first time.
constexpr Vec2 kHintDrag{190, -330};
constexpr float kHintFingerRadius = 24, kHintDragSeconds = 0.9f, kHintFadeSeconds = 0.2f, kHintPause = 0.5f;
constexpr int kHintDashes = 9;
constexpr float kFadeSeconds = 1;
// Rims and backboard share one sound file; the pitch tells them apart.
constexpr float kRimPitch = 2.0f;
// A landing this fast or faster sounds at full gain, slower ones quieter in proportion, and
// the last small hops of a settling ball (under a tenth of it) make no sound.
constexpr float kLoudLanding = 600;
// A share of kLoudLanding: 0.1 of 600 means landings slower than 60 are silent.
constexpr float kQuietestLanding = 0.1f;

const PhysicsMaterial kBallMaterial{1.0f, 1.6f, 0.5f};
const PhysicsMaterial kCopyMaterial{1.0f, 1.4f, 0.5f};
const PhysicsMaterial kBoardMaterial{0.5f, 0.5f, 0.0f};
const PhysicsMaterial kGroundMaterial{0.5f, 0.2f, 0.5f};
const PhysicsMaterial kHoopMaterial{0.1f, 0.5f, 0.5f};

// Constructed during static initialisation, it enters this screen under its name; backClick() asks
// for the menu by name in the same way.
const screen::Registration kScreen{"Basket", Basket::createScene};

// The collision bitmask serves as an identity here and is compared as a whole value, not bit by
// bit, so each kind of body needs its own number.
uint32_t labelOf(PhysicsShape* shape) { return shape->getBody()->getCollisionBitmask(); }

// An invisible node of `size` whose static body covers its content, whatever its anchor.
void addBodyNode(Node& layer, Size size, Vec2 anchor, Vec2 at, std::shared_ptr<PhysicsBody> body, uint32_t label) {
    auto node = Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(anchor);
    node->setPosition(at);
    body->setDynamic(false);
    body->setCollisionBitmask(label);
    body->setContactTestBitmask(1);
    node->setPhysicsBody(std::move(body));
    layer.addChild(node);
}

// The offset that puts a shape's centre on the content of a node with `anchor` and `size`.
Vec2 contentCentre(Size size, Vec2 anchor) { return {(0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height}; }

}  // namespace

// The scene has to be a PhysicsScene, since init() looks for one as its parent before it listens
// for contacts.
std::shared_ptr<Scene> Basket::createScene() {
    return screen::createScene<Basket>(PhysicsScene::create({0, kGravity}));
}

bool Basket::init() {
    // The per-frame step waits for the opening pause.
    startWithoutBackground("Basket", "Basket", [this] { backClick(); }, false);
    auto& audio = Audio::instance();
    audio.stopAllEffects();
    // The chooser turns the screen before the fade; a court started any other way turns it here.
    minigame::toLandscape();
    AdmobHelper::ChangeOrientation(0);
    const Size visible = Director::instance().getVisibleSize();
    log("Visible Size = %f, %f", static_cast<double>(visible.width), static_cast<double>(visible.height));
    MyHelper::SetDesignResolutionSize({1280, 768});
    nyentuhtanah = false;
    waktu = 0;

    // Kept as a number because endGame() hands the same choice to the result screen.
    background_ = Random::intIn(0, 1);
    minigame::addPicture(*this, background_ == 1 ? "basket/bg2.png" : "basket/bg.png", visible.width / 2,
                         visible.height / 2, -1);
    buildPictures();
    buildBodies();
    buildHud();

    auto touches = TouchListener::createOneByOne();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](const Touch& t) { return touchBegan(t); };
    touches->onTouchMoved = [this](const Touch& t) { touchMoved(t); };
    touches->onTouchEnded = [this](const Touch& t) { touchEnded(t); };
    // A cancelled touch throws nothing: the ball goes on hanging, and the hint returns if no throw
    // has been made yet.
    touches->onTouchCancelled = [this](const Touch&) {
        aiming_ = false;
        showDots(false);
        if (throwHint_) throwHint_->setVisible(true);
    };
    addTouchListener(touches);
    // The layer must already sit in its physics scene at this point; under another kind of parent
    // no contact would be heard, so no basket would count.
    if (auto* physics = dynamic_cast<PhysicsScene*>(getParent())) {
        auto contacts = PhysicsContactListener::create();
        contacts->onContactBegin = [this](PhysicsContact& c) { return contactBegin(c); };
        contacts->onContactSeparate = [this](PhysicsContact& c) { contactSeparate(c); };
        physics->addContactListener(contacts, this);
    }

    // Touches already work during this pause, but the ball checks and the clock do not run yet.
    // The clock's first tick comes one second after the pause, about 1.5 seconds from here.
    scheduleOnce(
        [this](float) {
            scheduleUpdate();
            schedule([this](float dt) { updateWaktu(dt); }, 1, "updateWaktu");
        },
        kStartDelay, "start");

    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    screen::startMusic("basket/bgm_game.mp3");
    for (const char* effect : {"basket/sfx_shot.mp3", "basket/sfx_ground.mp3", "basket/sfx_collidebackboard.mp3"})
        audio.preloadEffect(effect);
    return true;
}

// The order of adding is the drawing order: the back of the ring and net come before the ball,
// their front parts after it, so the ball seems to drop through the net. This must run before
// buildHud(), which reads netAt_.
void Basket::buildPictures() {
    const Size visible = Director::instance().getVisibleSize();
    auto design = [](float x, float y) { return MyHelper::ToNormal(x, y); };
    const Vec2 ballStart{visible.width / 2, visible.height - kHangAbove};
    auto at = [this](const char* file, Vec2 p) { return minigame::addPicture(*this, file, p.x, p.y); };

    at("basket/tiangring.png", design(59, 301));
    at("basket/ring lubang2.png", design(142, 176));
    for (auto& dot : dots_) {
        auto sprite = Sprite::create("basket/titik.png");
        // An empty sprite takes the place of a missing picture because showDots() and touchMoved()
        // use each dot without a null check.
        if (!sprite) sprite = Sprite::create();
        sprite->setPosition(ballStart);
        sprite->setVisible(false);
        dot = sprite.get();
        addChild(sprite);
    }
    shadow_ = at("basket/bayangan.png", {visible.width / 2, visible.height - kFloorY - MyHelper::AddY});
    netAt_ = design(145, 230);
    at("basket/jaring2.png", netAt_);

    auto ball = Sprite::create("basket/bola2.png");
    if (!ball) {
        // A stand-in of the picture's size keeps the game playable without its picture.
        ball = Sprite::create();
        ball->setContentSize({64, 64});
    }
    ball->setPosition(ballStart);
    auto body = PhysicsBody::createCircle(ball->getContentSize().width / 2, kBallMaterial);
    body->setCollisionBitmask(kBall);
    body->setContactTestBitmask(1);
    // Disabled means hanging, so the ball stays in place until touchEnded() enables its body.
    body->setEnabled(false);
    ballBody_ = body.get();
    ball->setPhysicsBody(body);
    ball_ = ball.get();
    addChild(ball);

    at("basket/jaring.png", netAt_);
    at("basket/ring lubang1.png", design(142, 191));
    buildThrowHint(ballStart);
}

// All shapes are drawn relative to the ball, which is the hint's origin. The drawn drag of (190,
// -330) stands for a throw velocity of (-380, 660) after kThrowFactor.
void Basket::buildThrowHint(Vec2 ball) {
    auto hint = Node::create();
    hint->setName("basket-petunjuk");
    hint->setPosition(ball);
    // The path of the drag: dashes with an arrowhead at its end.
    auto path = DrawNode::create();
    path->setSmooth(true);
    const Color4F trail(1, 1, 1, 0.75f);
    // Each dash fills 0.2 to 0.7 of its ninth of the path. The path is about 381 long, so dashes
    // are about 21 long with gaps of the same length.
    for (int k = 0; k < kHintDashes; ++k) {
        const float from = (static_cast<float>(k) + 0.2f) / kHintDashes, to = (static_cast<float>(k) + 0.7f) / kHintDashes;
        path->drawSegment(kHintDrag * from, kHintDrag * to, 4, trail);
    }
    const float length = std::hypot(kHintDrag.x, kHintDrag.y);
    const Vec2 along = kHintDrag * (1 / length), across{-along.y, along.x};
    // The tip lies 18 past the end of the drag and the base 10 before it, 32 wide.
    path->drawTriangle(kHintDrag + along * 18, kHintDrag - along * 10 + across * 16, kHintDrag - along * 10 - across * 16,
                       trail);
    hint->addChild(path);
    // The finger: a fingertip pressing the ball, sliding along the path and lifting.
    auto finger = DrawNode::create();
    finger->setSmooth(true);
    finger->drawSolidCircle({0, -3}, kHintFingerRadius + 4, 40, Color4F(0, 0, 0, 0.2f));
    finger->drawSolidCircle({0, 0}, kHintFingerRadius + 4, 40, Color4F(Color4(150, 89, 17, 255)));
    finger->drawSolidCircle({0, 0}, kHintFingerRadius, 40, Color4F(Color4(255, 224, 189, 255)));
    finger->drawSolidCircle({-7, 7}, kHintFingerRadius / 3, 24, Color4F(1, 1, 1, 0.6f));
    finger->setOpacity(0);
    Node* tip = finger.get();
    // One round takes 0.2 + 0.9 + 0.2 + 0.5 = 1.8 seconds. The jump back to the start comes while
    // the finger is fully transparent, so it isn't seen.
    finger->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([tip] { tip->setPosition(0, 0); }), FadeIn::create(kHintFadeSeconds),
        EaseSineInOut::create(MoveTo::create(kHintDragSeconds, kHintDrag)), FadeOut::create(kHintFadeSeconds),
        DelayTime::create(kHintPause))));
    hint->addChild(finger);
    throwHint_ = hint.get();
    addChild(hint, 5);
}

void Basket::buildBodies() {
    const Size visible = Director::instance().getVisibleSize();
    auto design = [](float x, float y) { return MyHelper::ToNormal(x, y); };
    const Vec2 centre{0.5f, 0.5f};
    addBodyNode(*this, {42, 200}, centre, design(39, 118), PhysicsBody::createBox({42, 200}, kBoardMaterial),
                kBackboard);
    addBodyNode(*this, {15, 15}, centre, design(193, 183), PhysicsBody::createCircle(7.5f, kHoopMaterial), kRightRim);
    addBodyNode(*this, {15, 15}, centre, design(90, 183), PhysicsBody::createCircle(7.5f, kHoopMaterial), kLeftRim);
    const Size ground{visible.width, kGroundDepth};
    const Vec2 top{0.5f, 1};
    // With the anchor at the top, contentCentre gives (0, -18), so the box reaches from the node's
    // position 36 down. At a visible height of 768 the ground's surface is at 384 - 192 = 192, the
    // shadow line too when AddY is 0.
    addBodyNode(*this, ground, top, {visible.width / 2, visible.height / 2 - kGroundBelowMiddle},
                PhysicsBody::createBox(ground, kGroundMaterial, contentCentre(ground, top)), kGround);
    // The sensors are narrower than their nodes, so a ball on a rim's outer side never meets them.
    const Size sensor{79, 17};
    // Counted in design units, the sensor spans x 102.5 to 181.5, inside the rims' inner edges at
    // 97.5 and 185.5.
    addBodyNode(*this, {110, 17}, centre, design(142, 184), PhysicsBody::createBox(sensor, kHoopMaterial),
                kUpperSensor);
    addBodyNode(*this, {110, 17}, centre, design(142, 247), PhysicsBody::createBox(sensor, kHoopMaterial),
                kLowerSensor);
}

// Laid out from right to left: the score is placed from the home button and the clock from the
// score. A missing icon counts as zero width, so the labels still get a place.
void Basket::buildHud() {
    const Size visible = Director::instance().getVisibleSize();
    const float W = visible.width, H = visible.height;
    float homeX = W - 76;
    if (auto home = Button::create("basket/home_setting.png")) {
        home->setPosition(homeX, H - home->getContentSize().height / 2 - 10);
        home->addClickEventListener([this](Button*) { backClick(); });
        addChild(home, 2);
    }
    auto label = [this](float x, float y, const std::string& text) {
        auto l = screen::label(text, 40);
        l->setPosition(x, y);
        Label* raw = l.get();
        addChild(l, 3);
        return raw;
    };
    auto icon = Sprite::create("basket/score.png");
    const float scoreX = homeX - (icon ? icon->getContentSize().width / 2 : 0) - 100;
    if (icon) {
        icon->setPosition(scoreX, H - 63);
        addChild(icon, 2);
    }
    scoreLabel_ = label(scoreX + 50, H - 62, "0");
    auto clock = Sprite::create("basket/waktu.png");
    const float clockX = scoreX - (clock ? clock->getContentSize().width : 0) + 25;
    if (clock) {
        clock->setPosition(clockX, H - 63);
        addChild(clock, 2);
    }
    // 90 seconds split into 1 minute and 30 seconds; updateWaktu() must keep the same format.
    const int whole = static_cast<int>(kGameSeconds);
    clockLabel_ = label(clockX + 50, H - 62, MyHelper::ToDigits(whole / 60, 2) + ":" + MyHelper::ToDigits(whole % 60, 2));
    plusOne_ = minigame::addPicture(*this, "basket/plus1.png", netAt_.x, netAt_.y, 2);
    if (plusOne_) plusOne_->setVisible(false);
}

bool Basket::isHanging() const { return !ballBody_->isEnabled(); }

void Basket::showDots(bool shown) {
    for (Sprite* dot : dots_) {
        if (shown) dot->setPosition(ball_->getPosition());
        dot->setVisible(shown);
    }
}

bool Basket::touchBegan(const Touch& touch) {
    // The touch is claimed even when it can't aim. As aiming_ stays false, a touch begun during a
    // flight can't throw the ball that respawns under it.
    if (exit_.hasBegun() || !isHanging()) return true;
    aiming_ = true;
    touchStart_ = touch.getLocation();
    showDots(true);
    if (throwHint_) throwHint_->setVisible(false);  // the child's own drag shows now
    return true;
}

// Each dot shows the ball's place after t seconds, by start + v*t + g*t*t/2. A drag of (100, -300)
// gives v = (-200, 600), so dot 20, at t = 0.5, lies 100 to the left and 300 - 122.5 = 177.5 up.
void Basket::touchMoved(const Touch& touch) {
    if (exit_.hasBegun() || !aiming_ || !isHanging()) return;
    const Vec2 v = (touch.getLocation() - touchStart_) * kThrowFactor;
    const Vec2 from = ball_->getPosition();
    for (int i = 0; i < kDots; ++i) {
        const float t = kDotStep * static_cast<float>(i);
        dots_[static_cast<size_t>(i)]->setPosition(from.x + v.x * t, from.y + v.y * t + 0.5f * kGravity * t * t);
    }
}

// The velocity comes from the same formula as the dots, so the ball sets off along the arc shown.
// A tap without a drag gives zero velocity and the ball simply drops.
void Basket::touchEnded(const Touch& touch) {
    if (exit_.hasBegun() || !aiming_ || !isHanging()) return;
    aiming_ = false;
    ballBody_->setEnabled(true);
    ballBody_->setVelocity((touch.getLocation() - touchStart_) * kThrowFactor);
    Audio::instance().playEffect("basket/sfx_shot.mp3");
    log("ended");
    showDots(false);
    if (throwHint_) {  // the child knows now
        throwHint_->removeFromParent();
        throwHint_ = nullptr;
    }
}

bool Basket::contactBegin(PhysicsContact& contact) {
    if (exit_.hasBegun()) return true;
    const uint32_t a = labelOf(contact.getShapeA());
    const uint32_t b = labelOf(contact.getShapeB());
    // Touching the ground also cancels a half-made basket, so a bounce up into the lower sensor
    // can't score. The gain follows the vertical speed: 300 plays at 0.5, 600 and above at 1.
    if (a == kBall && b == kGround) {
        nyentuhtanah = true;
        hoopEntry_ = false;
        log("nyentuh tanah");
        const float landing = std::fabs(ballBody_->getVelocity().y) / kLoudLanding;
        if (landing >= kQuietestLanding) contactSounds_.play("basket/sfx_ground.mp3", 1, std::min(landing, 1.0f));
    }
    if (a != kBall) return true;
    switch (b) {
    case kRightRim:
    case kLeftRim: contactSounds_.play("basket/sfx_collidebackboard.mp3", kRimPitch); return true;
    // A basket needs the upper sensor first, then the lower; a ball coming from below meets the
    // lower one with hoopEntry_ unset and gets nothing. Returning false lets the ball pass through
    // both sensors.
    case kLowerSensor:
        if (hoopEntry_) scoreBasket();
        return false;
    case kUpperSensor: hoopEntry_ = true; return false;
    case kBackboard: contactSounds_.play("basket/sfx_collidebackboard.mp3"); return true;
    default: return true;
    }
}

void Basket::scoreBasket() {
    Audio::instance().playEffect("basket/sfx_swish.mp3");
    log("cucok!!");
    if (plusOne_) {
        // A second basket within the 3 seconds restarts the rise from the net; otherwise the two
        // moves would run together and add up.
        plusOne_->stopAllActions();
        plusOne_->setPosition(netAt_);
        plusOne_->runAction(Sequence::create(Show::create(), MoveBy::create(kPlusSeconds, {0, kPlusRise}), Hide::create(),
                                             CallFunc::create([this] { plusOne_->setPosition(netAt_); })));
    }
    score_ += kPointsPerBasket;
    scoreLabel_->setString(MyHelper::ToString(score_));
    // Cleared so that one pass through the hoop scores once, even if the ball meets the lower
    // sensor again.
    hoopEntry_ = false;
}

// A bounce sets the time back to zero, so only an unbroken stay on the ground counts towards
// kGroundRest.
void Basket::contactSeparate(PhysicsContact& contact) {
    if (labelOf(contact.getShapeA()) == kBall && labelOf(contact.getShapeB()) == kGround) {
        nyentuhtanah = false;
        waktu = 0;
    }
}

void Basket::update(float dt) {
    const Size visible = Director::instance().getVisibleSize();
    if (shadow_) shadow_->setPosition(ball_->getPositionX(), visible.height - kFloorY - MyHelper::AddY);
    if (nyentuhtanah) {
        // The test comes before the time is added, so the new ball appears on a frame after the
        // total has passed 0.5 seconds.
        if (waktu > kGroundRest) {
            nyentuhtanah = false;
            waktu = 0;
            leaveFadingCopy();
            respawn();
            return;
        }
        waktu += dt;
    }
    const float x = ball_->getPositionX(), half = ball_->getContentSize().width / 2;
    // The whole ball is past the side edge here, so no fading copy is left. There is no such test
    // for the top, as gravity brings the ball back.
    if (x <= -half || x >= visible.width + half) {
        nyentuhtanah = false;
        waktu = 0;
        respawn();
        return;
    }
    // A ball come to rest on the rim or the backboard would never leave: after a while it goes.
    if (!isHanging()) {
        const Vec2 v = ballBody_->getVelocity();
        // One faster frame starts the count again. At the peak of a straight throw the speed stays
        // under 5 for only about a hundredth of a second, far from the full second needed.
        stillFor_ = std::hypot(v.x, v.y) < kStillSpeed ? stillFor_ + dt : 0;
        if (stillFor_ >= kStillRest) {
            leaveFadingCopy();
            respawn();
        }
    }
}

// Must be called before respawn(), which moves the ball and resets its rotation. The copy carries
// on with the ball's motion while it fades for a second, then removes itself.
void Basket::leaveFadingCopy() {
    auto copy = Sprite::create("basket/bola2.png");
    if (!copy) return;
    copy->setPosition(ball_->getPosition());
    copy->setRotation(ball_->getRotation());
    auto body = PhysicsBody::createCircle(copy->getContentSize().width / 2, kCopyMaterial);
    PhysicsBody* raw = body.get();
    copy->setPhysicsBody(body);
    copy->runAction(Sequence::create(FadeOut::create(1), RemoveSelf::create()));
    addChild(copy);
    raw->setVelocity(ballBody_->getVelocity());
    raw->setAngularVelocity(ballBody_->getAngularVelocity());
}

// Turns the flying ball back into a hanging one and clears what belonged to the last throw; a
// leftover hoopEntry_ could let the next ball score without the upper sensor.
void Basket::respawn() {
    const Size visible = Director::instance().getVisibleSize();
    ballBody_->setEnabled(false);
    ball_->setRotation(0);
    // With a visible size of 1280 by 768 and AddX at 0, x falls between 258 and 1080 and y between
    // 375 and 568.
    const float left = MyHelper::AddX + kSpawnLeft, right = visible.width - kSpawnRight;
    const float low = visible.height / 2 - kSpawnBelowMiddle, high = visible.height - kSpawnTop;
    const float x = left + (right - left) * static_cast<float>(Random::real01());
    const float y = low + (high - low) * static_cast<float>(Random::real01());
    ball_->setPosition(x, y);
    hoopEntry_ = false;
    aiming_ = false;
    stillFor_ = 0;
    showDots(false);
}

// Called once a second. The tick that reaches 0 still shows 00:00, and the game ends on the tick
// after it.
void Basket::updateWaktu(float) {
    if (exit_.hasBegun()) return;
    if (timeLeft_ > 0) {
        timeLeft_ -= 1;
        const int s = static_cast<int>(timeLeft_);
        // Beeps from 10 down to 0, which makes eleven beeps.
        if (s <= 10) Audio::instance().playEffect("basket/beep.mp3");
        clockLabel_->setString(MyHelper::ToDigits(s / 60, 2) + ":" + MyHelper::ToDigits(s % 60, 2));
        return;
    }
    endGame();
}

// The next scene is built by a callback that reads the score and background from this layer, so
// the layer must still exist when it runs.
void Basket::endGame() {
    leave([this] { return Result::createScene(score_, minigame::starsFor(score_), background_); }, 0);
}

void Basket::backClick() {
    // Stopping the music and turning the screen sit inside the callback, so they happen when the
    // menu is built and not at the click.
    leave(
        [] {
            Audio::instance().stopBackgroundMusic();
            minigame::toPortrait();
            return screen::named("MainMenu")();
        },
        kFadeSeconds);
}

void Basket::leave(std::function<std::shared_ptr<Scene>()> next, float fadeSeconds) {
    if (!exit_.leaveGame(*this, std::move(next), fadeSeconds)) return;
    // Leaving during the opening pause also drops the pending "start" callback, so the clock never
    // begins on a court that is on its way out.
    unscheduleUpdate();
    unscheduleAllCallbacks();
}
