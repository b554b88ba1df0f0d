/*
 * Plays a soccer match between the user's player and a computer one, from building the field to
 * the result box. init sets everything up, then a delayed action frees the ball and starts update.
 * Frame by frame, update either pins players and ball to their restart spots or steps the AI and
 * both players, and it runs the clock in both cases. Goals arrive through contactBegin and lead to
 * Reset a moment later. phase_ ties this together: Reset enters Holding, update moves on to
 * Playing, and endMatch sets Over, after which input, goals and resets are ignored.
 */
#include "minigames/Soccer.h"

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
#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "minigames/GameAI.h"
#include "minigames/MiniGame.h"
#include "minigames/MyBodyParser.h"

using namespace engine;

namespace {

constexpr Size kDesign{1280, 768};

// Collision values: labels the contact rules read.
constexpr uint32_t kGround = 5, kBall = 7, kPlayer = 8, kLeftLine = 9, kRightLine = 16;
const PhysicsMaterial kFieldMaterial{0.1f, 0.5f, 0.5f};
const PhysicsMaterial kGoalMaterial{0.1f, 0.5f, 1.0f};
const PhysicsMaterial kBallMaterial{0.1f, 1.5f, 0.5f};

// Field layout in top-left design coordinates.
constexpr float kGroundX = 640, kGroundY = 550;
// Both goals stand 565 from the middle at 640, so the mirrored right one matches the left.
constexpr float kLeftGoalX = 75, kRightGoalX = 1205, kGoalY = 450;
constexpr float kLineX = 96, kLineY = 112;  // in the goal picture
constexpr Size kLineSize{1, 200};
constexpr float kBallX = 640, kBallY = 50;
// Both players start 420 from the middle, the user's on the right.
constexpr float kChildX = 1060, kComputerX = 220, kPlayerY = 475;
// Where the ball is put after a goal: in the half of the side that conceded.
constexpr float kLeftRestartX = 325, kRightRestartX = 955, kRestartY = 475;
constexpr float kTimeX = 640, kTimeY = 50, kScoreX = 640, kScoreY = 605;
constexpr float kControlY = 612;
// Runs in step with kControlPicture: one index picks the place, the picture and the entry in
// controls_.
constexpr float kControlX[] = {87, 211, 1068, 1192};
constexpr const char* kControlPicture[] = {"soccer/b_kiri.png", "soccer/b_kanan.png", "soccer/b_sundul.png",
                                           "soccer/b_tendang.png"};
// In the result box.
constexpr float kStarSpots[3][2] = {{283, 183}, {436, 176}, {590, 183}};
constexpr float kPointsX = 429, kPointsY = 357;
constexpr float kMenuX = 342, kReplayX = 503, kButtonsY = 484;

constexpr int kHudZ = 2;
constexpr float kStartDelay = 1.0f;
constexpr float kGoalResetDelay = 0.25f;
constexpr float kHoldSeconds = 0.5f;
// Measured from the ball's centre: on a screen 1280 wide it is out below -16 or above 1296.
constexpr float kOffField = 16;
constexpr float kImpactSpeed = 30;
// A ball that rests on a goal's roof or stays out of the field this long is put back.
constexpr float kStrandedSeconds = 3.0f;
constexpr int kFullMarks = 70;

// touchesMoved recognises a pressed button by comparing its scale with exactly these two values,
// so press has to grow buttons to them.
constexpr float kPressX = 1.1f, kPressY = 0.9f, kPressSeconds = 0.2f;
constexpr float kFadeSeconds = 1.0f;

}  // namespace

// The scene must be a PhysicsScene: listen looks for one to hang the contact listener on, and
// without that listener no goal is counted.
std::shared_ptr<Scene> Soccer::createScene() { return screen::createScene<Soccer>(PhysicsScene::create({0, -980})); }

namespace {
const screen::Registration kScreen{"Soccer", Soccer::createScene};
}

// GameAI is shared and was given raw pointers in init. The destructor body runs before the members
// are destroyed, so computer_ still exists while it is released.
Soccer::~Soccer() { GameAI::getInstance()->Release(computer_.get()); }

// Can go below zero: 7 goals to 1 make 68, none to 1 makes -2.
int Soccer::pointsFor(int childGoals, int computerGoals) { return 10 * childGoals - 2 * computerGoals; }

// Stays between 1 and 3, which endMatch relies on to index stars_. A match ending 7 to 0 gives 70
// points and three stars, 7 to 1 gives 68 and two, and 1 to 5 gives 0 and one.
int Soccer::starsFor(int points) { return 1 + (points > 0 ? 1 : 0) + (points >= kFullMarks ? 1 : 0); }

bool Soccer::init() {
    // The per-frame step starts with the kick-off.
    startWithoutBackground("Soccer", "", [this] { homeClick(); }, false);
    // The chooser turns the screen before the fade; a match started any other way turns it here.
    minigame::toLandscape();
    AdmobHelper::ChangeOrientation(0);
    const Size visible = Director::instance().getVisibleSize();
    log("Visible Size = %f, %f", static_cast<double>(visible.width), static_cast<double>(visible.height));
    // Set before anything is placed, since the layout constants are written for this 1280 by 768
    // design.
    MyHelper::SetDesignResolutionSize(kDesign);

    if (auto bg = Sprite::create("soccer/bg.png")) {
        bg->setPosition(visible.width / 2, visible.height / 2);
        addChild(bg, -1);
    }
    MyBodyParser::getInstance()->parseJsonFile("data.json");
    const bool fieldBuilt = buildField();
    buildHud();
    // The players need the ball that buildField makes, so they are not tried when the field
    // failed.
    const bool playersBuilt = fieldBuilt && buildPlayers();
    buildResultBox();
    if (!playersBuilt) {
        // Nothing to play with: back to the menu rather than a match that cannot work.
        log("Soccer: the field or a player could not be built, back to the menu");
        // Run as an action, not called directly, so that init can finish first. The method returns
        // before the AI, the kick-off and the input listeners are set up.
        runAction(CallFunc::create([this] { homeClick(); }));
        return true;
    }

    GameAI* ai = GameAI::getInstance();
    ai->SetAI(computer_.get());
    ai->SetUser(child_.get());
    ai->SetBall(ball_);

    // Until this fires the ball hangs still and the clock stands. The check matters when the user
    // leaves within that second: leave has already unscheduled update, and this action would start
    // it again.
    runAction(Sequence::create(DelayTime::create(kStartDelay), CallFunc::create([this] {
                                   if (phase_ == Phase::Over || exit_.hasBegun()) return;
                                   ballBody_->setDynamic(true);
                                   scheduleUpdate();
                               })));
    listen();
    return true;
}

// Returns false as soon as a vital piece is missing, with the earlier pieces already added; init
// then leaves for the menu. Only the impact picture may be absent.
bool Soccer::buildField() {
    if (auto ground = Sprite::create("soccer/tanah.png")) {
        // Anchored at the top edge so that the node's y is the playing surface itself; groundTop_
        // keeps it for ballStranded.
        ground->setAnchorPoint({0.5f, 1});
        ground->setPosition(MyHelper::ToNormal(kGroundX, kGroundY));
        // The box covers the picture, which hangs below its anchor at the top edge.
        const Size size = ground->getContentSize();
        auto body = PhysicsBody::createBox(size, kFieldMaterial, {0, -size.height / 2});
        body->setDynamic(false);
        // The collision bitmask serves as a label here. contactBegin compares whole values, so it
        // does not matter that 5 and 7 share bits.
        body->setCollisionBitmask(kGround);
        body->setContactTestBitmask(1);
        ground->setPhysicsBody(body);
        groundTop_ = ground->getPositionY();
        addChild(ground);
    } else {
        return false;
    }

    const float goalX[2] = {kLeftGoalX, kRightGoalX};
    const uint32_t lineValue[2] = {kLeftLine, kRightLine};
    for (int side = 0; side < 2; ++side) {
        auto goal = Sprite::create("soccer/gawang1.png");
        if (!goal) return false;
        goal->setPosition(MyHelper::ToNormal(goalX[side], kGoalY));
        // The right goal is the left one mirrored; its outline and line mirror with it.
        if (side == 1) goal->setScaleX(-1);
        auto body = MyBodyParser::getInstance()->bodyFromJson(goal.get(), "gawang1", kGoalMaterial);
        if (!body || body->getShapes().empty()) {
            log("Soccer: no outline gawang1 for the goals");
            return false;
        }
        body->setDynamic(false);
        goal->setPhysicsBody(body);

        auto line = Node::create();
        line->setPosition(MyHelper::ToNormal(kLineX, kLineY, goal->getContentSize()));
        line->setName(side == 0 ? "left-goal-line" : "right-goal-line");
        auto lineBody = PhysicsBody::createBox(kLineSize, kFieldMaterial);
        lineBody->setDynamic(false);
        lineBody->setCollisionBitmask(lineValue[side]);
        lineBody->setContactTestBitmask(1);
        // A plain pointer beside the one the line node receives, so that setSensors can switch the
        // line off and on.
        sensors_[side] = lineBody.get();
        line->setPhysicsBody(lineBody);
        goal->addChild(line);
        goals_[side] = goal.get();
        addChild(goal, kHudZ);
    }

    auto ball = Sprite::create("soccer/bola.png");
    if (!ball) return false;
    ball->setPosition(MyHelper::ToNormal(kBallX, kBallY));
    auto body = PhysicsBody::createCircle(ball->getContentSize().width / 2, kBallMaterial);
    // Held still until the kick-off action makes it dynamic.
    body->setDynamic(false);
    body->setCollisionBitmask(kBall);
    body->setContactTestBitmask(1);
    ballBody_ = body.get();
    ball->setPhysicsBody(body);
    ball_ = ball.get();
    addChild(ball, 1);

    // Made without a check because update and Reset use trail_ without testing it.
    auto trail = MotionStreak::create(0.4f, 10, 32, colors::white, "soccer/bayang.png");
    trail->setPosition(ball_->getPosition());
    trail_ = trail.get();
    addChild(trail, 0);

    if (auto impact = Sprite::create("soccer/bentur.png")) {
        impact->setPosition(ball_->getPosition());
        impact->setOpacity(0);
        impact_ = impact.get();
        addChild(impact, 1);
    }
    return true;
}

void Soccer::buildHud() {
    auto time = Label::createWithTTF(MyHelper::ToTime(timeLeft_), screen::kFont, 48);
    time->setPosition(MyHelper::ToNormal(kTimeX, kTimeY));
    time->setName("soccer-time");
    timeLabel_ = time.get();
    addChild(time, kHudZ);

    auto score = Label::createWithTTF("0 : 0", screen::kFont, 60);
    score->enableOutline(screen::kBlack, 3);
    score->setPosition(MyHelper::ToNormal(kScoreX, kScoreY));
    score->setName("soccer-score");
    scoreLabel_ = score.get();
    addChild(score, kHudZ);

    // A missing picture leaves a null entry: controlAt skips that control for touches, while the
    // keys still work.
    for (int i = 0; i < kControls; ++i) {
        if (auto button = Sprite::create(kControlPicture[i])) {
            button->setPosition(MyHelper::ToNormal(kControlX[i], kControlY));
            controls_[i] = button.get();
            addChild(button, 0);
        }
    }
}

bool Soccer::buildPlayers() {
    child_ = Player::create(this, "soccer/player1.png", "player1");
    computer_ = Player::create(this, "soccer/player2.png", "player2");
    // init treats either missing player as a failed match, so the code behind the kick-off may use
    // both without a check.
    if (!child_ || !computer_) return false;
    child_->SetDirection(Player::FACE_LEFT);
    child_->SetPosition(MyHelper::ToNormal(kChildX, kPlayerY));
    child_->SetBall(ball_);
    computer_->SetDirection(Player::FACE_RIGHT);
    computer_->SetPosition(MyHelper::ToNormal(kComputerX, kPlayerY));
    computer_->SetBall(ball_);
    return true;
}

void Soccer::buildResultBox() {
    const Size visible = Director::instance().getVisibleSize();
    auto dim = ColorLayer::create(screen::kBlack, visible.width, visible.height);
    dim->setOpacity(0);
    dim_ = dim.get();
    addChild(dim, kHudZ);

    auto box = Sprite::create("result/box_win.png");
    // Without the box there are no rays, stars or points label either; endMatch stops at the same
    // test.
    if (!box) return;
    box->setPosition(visible.width / 2, visible.height / 2);
    // Scale 0 hides the finished box until endMatch grows it; the rays and filled stars inside
    // start at 0 too and follow in their own time.
    box->setScale(0);
    box->setName("soccer-result");
    box_ = box.get();
    addChild(box, kHudZ);
    const Size size = box->getContentSize();

    auto rays = screen::createRays();
    rays->setPosition(size.width / 2, size.height / 2);
    rays->setScale(0);
    rays_ = rays.get();
    box_->addChild(rays, -1);
    for (int i = 0; i < 3; ++i) {
        const Vec2 at = MyHelper::ToNormal(kStarSpots[i][0], kStarSpots[i][1], size);
        if (auto empty = Sprite::create("result/star1.png")) {
            empty->setPosition(at);
            box_->addChild(empty);
        }
        if (auto filled = Sprite::create("result/star2.png")) {
            filled->setPosition(at);
            filled->setScale(0);
            stars_[i] = filled.get();
            box_->addChild(filled, 1);
        }
    }
    auto points = Label::createWithTTF("0", screen::kFont, 72);
    points->setPosition(MyHelper::ToNormal(kPointsX, kPointsY, size));
    pointsLabel_ = points.get();
    box_->addChild(points, 1);

    auto menu = Button::create("result/b_menu.png", "result/b_menu2.png");
    menu->setPosition(MyHelper::ToNormal(kMenuX, kButtonsY, size));
    menu->addClickEventListener([this](Button*) { homeClick(); });
    box_->addChild(menu, 1);
    auto replay = Button::create("result/b_replay.png");
    replay->setPosition(MyHelper::ToNormal(kReplayX, kButtonsY, size));
    replay->addClickEventListener([this](Button*) { reloadClick(); });
    box_->addChild(replay, 1);
}

void Soccer::listen() {
    auto touches = TouchListener::createAllAtOnce();
    touches->onTouchesBegan = [this](const std::vector<Touch>& t) { touchesBegan(t); };
    touches->onTouchesMoved = [this](const std::vector<Touch>& t) { touchesMoved(t); };
    touches->onTouchesEnded = [this](const std::vector<Touch>& t) { touchesEnded(t); };
    // A cancelled touch is handled as a lifted one, otherwise an interruption by the system would
    // leave the player walking.
    touches->onTouchesCancelled = [this](const std::vector<Touch>& t) { touchesEnded(t); };
    addTouchListener(touches);

    auto keys = KeyListener::create();
    keys->onKeyPressed = [this](int code) { keyPressed(code); };
    keys->onKeyReleased = [this](int code) { keyReleased(code); };
    addKeyListener(keys);

    auto contacts = PhysicsContactListener::create();
    contacts->onContactBegin = [this](PhysicsContact& c) { return contactBegin(c); };
    if (auto* scene = dynamic_cast<PhysicsScene*>(getScene())) scene->addContactListener(contacts, this);
}

// --- contacts ---

Player* Soccer::playerOf(const PhysicsBody* body) const {
    // Matches by identity, as both players carry the same label. Null means the body belongs to
    // neither.
    if (child_ && child_->GetBody() == body) return child_.get();
    if (computer_ && computer_->GetBody() == body) return computer_.get();
    return nullptr;
}

// Returning true lets the two bodies collide, false lets them pass through each other. Either body
// may come first, so pair tests both orders. Players pass through one another and through the goal
// lines, and the ball crosses a line while scoring; pairs not named here collide as usual.
bool Soccer::contactBegin(PhysicsContact& contact) {
    PhysicsBody* a = contact.getShapeA()->getBody();
    PhysicsBody* b = contact.getShapeB()->getBody();
    if (!a || !b) return true;
    const uint32_t va = a->getCollisionBitmask(), vb = b->getCollisionBitmask();
    auto pair = [&](uint32_t x, uint32_t y) { return (va == x && vb == y) || (va == y && vb == x); };
    // Gives the partner of the body with this label: with a player as a and the ball as b,
    // other(kBall) is a.
    auto other = [&](uint32_t value) { return va == value ? b : a; };

    if (pair(kPlayer, kGround)) {
        if (Player* p = playerOf(va == kPlayer ? a : b)) p->SetLanded(true);
        return true;
    }
    if (va == kPlayer && vb == kPlayer) return false;
    if (pair(kPlayer, kBall)) {
        Player* p = playerOf(other(kBall));
        return p ? playerMeetsBall(*p) : true;
    }
    if (pair(kBall, kLeftLine)) {
        goal(true);
        return false;
    }
    if (pair(kBall, kRightLine)) {
        goal(false);
        return false;
    }
    if (pair(kLeftLine, kPlayer) || pair(kRightLine, kPlayer)) return false;
    return true;
}

// Decides whether the ball bounces off a player. Take one at x 500 facing left, with the foot at y
// 150 and the top at 280: a ball at y 220 is at body height and bounces at x 460 but passes at x
// 540, or at exactly 500. At y 300 it is over the head and bounces on either side.
bool Soccer::playerMeetsBall(const Player& player) {
    const Vec2 ball = ball_->getPosition(), at = player.GetPosition();
    const float top = at.y + player.GetSprite()->getContentSize().height / 2;
    // Below the foot or over the head the ball always meets the player; at body height only
    // its front does, so a ball from behind passes through.
    if (player.FootPoint().y > ball.y || top < ball.y) {
        ShowKena();
        return true;
    }
    const bool facingSide = player.GetDirection() == Player::FACE_LEFT ? ball.x < at.x : ball.x > at.x;
    if (!facingSide) return false;
    ShowKena();
    return true;
}

// The score changes at once and only the restart waits, so a goal just before the whistle counts
// although endMatch cancels the pending Reset.
void Soccer::goal(bool forChild) {
    if (phase_ == Phase::Over || goalPending_ || !sensorsOn_) return;
    goalPending_ = true;
    (forChild ? childGoals_ : computerGoals_) += 1;
    refreshScore();
    const int kind = forChild ? 1 : 2;
    runAction(Sequence::create(DelayTime::create(kGoalResetDelay), CallFunc::create([this, kind] {
                                   goalPending_ = false;
                                   Reset(kind);
                               })));
    // The ball rolls on inside the goal until Reset; with the lines off it cannot score again on
    // the way.
    setSensors(false);
}

void Soccer::setSensors(bool on) {
    // Reset asks for the lines in every frame of the hold, so the bodies are touched only on a
    // real change.
    if (sensorsOn_ == on) return;
    sensorsOn_ = on;
    for (PhysicsBody* line : sensors_) {
        if (line) line->setEnabled(on);
    }
}

void Soccer::refreshScore() {
    // Each number stands on the side where that player starts: the computer on the left.
    scoreLabel_->setString(MyHelper::ToString(computerGoals_) + " : " + MyHelper::ToString(childGoals_));
}

void Soccer::ShowKena() {
    if (!impact_ || !ballBody_) return;
    const Vec2 v = ballBody_->getVelocity();
    // Slow touches, such as a ball resting against a player, show nothing: a velocity of (18, 24)
    // has speed 30 and is still too slow, (30, 40) has 50 and flashes.
    if (std::hypot(v.x, v.y) <= kImpactSpeed) return;
    impact_->setOpacity(0);
    impact_->setPosition(ball_->getPosition());
    impact_->runAction(Sequence::create(FadeIn::create(0.05f), DelayTime::create(0.2f), FadeOut::create(0.05f)));
}

// kind 1 follows a goal by the user, 2 one by the computer, and any other value drops the ball
// from the top middle. It is called once to start a hold and then again by update in each held
// frame, so it must be repeatable. That is why holdTimer_ is not cleared here: the hold would
// never end.
void Soccer::Reset(int kind) {
    if (phase_ == Phase::Over || !child_ || !computer_) return;
    refreshScore();
    child_->SetPosition(MyHelper::ToNormal(kChildX, kPlayerY));
    computer_->SetPosition(MyHelper::ToNormal(kComputerX, kPlayerY));
    for (Player* p : {child_.get(), computer_.get()}) {
        if (PhysicsBody* body = p->GetBody()) body->setVelocity({0, 0});
        p->SetCurrentMovement(Player::MOVE_STOP);
    }
    const float x = kind == 1 ? kLeftRestartX : kind == 2 ? kRightRestartX : kBallX;
    ball_->setPosition(MyHelper::ToNormal(x, kind == 1 || kind == 2 ? kRestartY : kBallY));
    // Without this the ball would keep its old speed and spin, and gravity would add to it during
    // the hold.
    ballBody_->setVelocity({0, 0});
    ballBody_->setAngularVelocity(0);
    log("player1 x:%f, y:%f", static_cast<double>(child_->GetPosition().x), static_cast<double>(child_->GetPosition().y));
    log("player2 x:%f, y:%f", static_cast<double>(computer_->GetPosition().x),
        static_cast<double>(computer_->GetPosition().y));
    phase_ = Phase::Holding;
    // Remembered so that update can repeat the same restart while the hold lasts.
    resetKind_ = kind;
    strandedFor_ = 0;
    setSensors(true);
    trail_->setPosition(ball_->getPosition());
    // Clears the streak, which would otherwise stretch across the field from the ball's old place.
    trail_->reset();
}

// --- the match ---

void Soccer::update(float dt) {
    if (phase_ == Phase::Over) return;
    if (phase_ == Phase::Holding) {
        // Putting everything back each frame is what freezes the play, since physics goes on
        // moving the bodies in between.
        Reset(resetKind_);
        holdTimer_ += dt;
        // With steps of 0.2 s the timer reads 0.2, 0.4 and 0.6, so the third frame ends the hold.
        if (holdTimer_ > kHoldSeconds) {
            phase_ = Phase::Playing;
            holdTimer_ = 0;
            // The players walk on as their fingers and keys still say.
            applyWalk();
        }
    } else {
        // The AI goes first so that the players' updates in this frame already follow its
        // decision.
        GameAI::getInstance()->Update(dt);
        child_->Update(dt);
        computer_->Update(dt);
        const float w = Director::instance().getVisibleSize().width;
        if (ball_->getPositionX() < -kOffField || ball_->getPositionX() > w + kOffField) {
            Reset(0);
        } else {
            watchStrandedBall(dt);
        }
    }

    // The clock also runs during a hold. With 0.01 s left, a step of 0.016 s ends the match in
    // this frame.
    const float t = timeLeft_ - dt;
    if (t > 0) {
        timeLeft_ = t;
        timeLabel_->setString(MyHelper::ToTime(t));
    } else {
        endMatch();
        return;
    }
    trail_->setPosition(ball_->getPosition());
}

bool Soccer::ballStranded() const {
    const Vec2 at = ball_->getPosition();
    const float size = ball_->getContentSize().width;
    const Size visible = Director::instance().getVisibleSize();
    // One ball width of slack below the surface and above the screen. A high lob can pass this
    // limit too, which is why watchStrandedBall waits before acting.
    if (at.y < groundTop_ - size || at.y > visible.height + size) return true;
    for (Sprite* goal : goals_) {
        const Rect box = goal->getBoundingBox();
        // A band around the top edge of the goal's box. For a ball 60 wide and an edge at y 400 it
        // runs from 370 to 460, and a ball lying on the roof has its centre near 430.
        if (at.x >= box.minX() && at.x <= box.maxX() && at.y >= box.maxY() - size / 2 &&
            at.y <= box.maxY() + size) {
            return true;
        }
    }
    return false;
}

void Soccer::watchStrandedBall(float dt) {
    // Only unbroken time counts: one frame in a normal place starts the count again from 0, so a
    // ball that merely bounces over a goal is left alone.
    strandedFor_ = ballStranded() ? strandedFor_ + dt : 0;
    if (strandedFor_ >= kStrandedSeconds) {
        log("Soccer: the ball was stuck for %.0f s, it is put back", static_cast<double>(kStrandedSeconds));
        Reset(0);
    }
}

// Runs from update when the time is up. Setting the phase first makes it a one-time step and shuts
// out later goals and resets.
void Soccer::endMatch() {
    if (phase_ == Phase::Over) return;
    phase_ = Phase::Over;
    log("Soccer: the final whistle, %d to %d", childGoals_, computerGoals_);
    unscheduleUpdate();
    stopAllActions();  // a goal's pending reset
    // The world stops: nothing moves under the result box.
    for (PhysicsBody* body : {ballBody_, child_->GetBody(), computer_->GetBody()}) {
        if (body) body->setEnabled(false);
    }
    for (Player* p : {child_.get(), computer_.get()}) p->SetCurrentMovement(Player::MOVE_STOP);
    // Fingers lifted from now on are ignored by touchesEnded, so their entries would never be
    // dropped.
    walkers_.clear();
    walkOrder_.clear();

    dim_->runAction(FadeTo::create(0.5f, 100));
    if (!box_) return;
    box_->runAction(screen::growIn(0.5f));
    if (rays_) {
        Node* rays = rays_;
        // The rays wait until the box has grown, open by 1.5 s and then turn once every 3 s. The
        // endless turn starts from a callback because a sequence needs steps that end.
        rays_->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(0.5f, 1), CallFunc::create([rays] {
                                              rays->runAction(RepeatForever::create(RotateBy::create(3, 360)));
                                          })));
    }
    const int points = pointsFor(childGoals_, computerGoals_);
    pointsLabel_->setString(MyHelper::ToString(points));
    const int stars = starsFor(points);
    // Star k has index k - 1 and waits k seconds, so the first one comes after the box is fully
    // open.
    for (int k = 1; k <= stars; ++k) revealStar(k - 1, static_cast<float>(k));
}

void Soccer::revealStar(int index, float delay) {
    // Null when the filled picture was missing; that star is skipped and the others keep their
    // times.
    Sprite* star = stars_[index];
    if (!star) return;
    star->runAction(Sequence::create(DelayTime::create(delay), screen::pop(1),
                                     CallFunc::create([this, star] {
                                         if (auto sparks = ParticleSystem::create("result/bintang_particle.plist")) {
                                             sparks->setPosition(star->getPosition());
                                             sparks->setAutoRemoveOnFinish(true);
                                             box_->addChild(sparks, 2);
                                         }
                                         Audio::instance().playEffect("sound/star.mp3");
                                     })));
}

void Soccer::homeClick() {
    leave([] {
        minigame::toPortrait();
        // named gives the function that builds the screen, and the second pair of brackets calls
        // it.
        return screen::named("MainMenu")();
    });
}

void Soccer::reloadClick() {
    leave([] { return createScene(); });
}

void Soccer::leave(std::function<std::shared_ptr<Scene>()> next) {
    // Once leaving has begun the match stands still: no clock, AI or final whistle during the
    // fade.
    if (exit_.leaveGame(*this, std::move(next), kFadeSeconds)) unscheduleUpdate();
}

// --- controls ---

int Soccer::controlAt(Vec2 point) const {
    for (int i = 0; i < kControls; ++i) {
        // Takes the first control under the point; -1 tells the callers that the touch hit none.
        if (controls_[i] && controls_[i]->hitTest(point)) return i;
    }
    return -1;
}

void Soccer::press(int control) {
    Sprite* button = controls_[control];
    // A button that is still moving is left alone, so quick taps do not restart its pop.
    if (button && button->getNumberOfRunningActions() == 0) {
        button->runAction(screen::pop(kPressSeconds, kPressX, kPressY));
    }
}

void Soccer::release(int control) {
    Sprite* button = controls_[control];
    if (!button) return;
    // Stops an unfinished press first, or both pops would change the scale at once.
    button->stopAllActions();
    button->runAction(screen::pop(kPressSeconds));
}

// Makes who the newest walker. Dropping it first keeps one entry per id in walkOrder_ and moves it
// to the end, even when it only changes direction.
void Soccer::holdWalk(int who, Player::MovementType walk) {
    dropWalk(who);
    walkers_[who] = walk;
    walkOrder_.push_back(who);
    applyWalk();
}

// Keeps walkers_ and walkOrder_ in step, as applyWalk looks up the last id of one in the other. An
// id that is not held is harmless: nothing is erased.
void Soccer::dropWalk(int who) {
    walkers_.erase(who);
    std::erase(walkOrder_, who);
    applyWalk();
}

// The newest holder wins and the older ones wait. With left held by one finger and right added by
// a second, the player goes right; when the second lifts, it goes left again. A repeated stop is
// not sent on, a repeated walk is.
void Soccer::applyWalk() {
    if (phase_ == Phase::Over || !child_) return;
    const Player::MovementType walk = walkOrder_.empty() ? Player::MOVE_STOP : walkers_[walkOrder_.back()];
    if (walk != child_->GetCurrentMovement() || walk != Player::MOVE_STOP) child_->SetCurrentMovement(walk);
}

// A walk pressed during a hold is remembered and starts when the hold ends; a jump or kick in that
// time is lost, though its button still reacts.
void Soccer::touchesBegan(const std::vector<Touch>& touches) {
    if (phase_ == Phase::Over || exit_.hasBegun() || !child_) return;
    for (const Touch& touch : touches) {
        const int control = controlAt(touch.location);
        if (control < 0) continue;
        if (control == kLeft) holdWalk(touch.id, Player::MOVE_LEFT);
        if (control == kRight) holdWalk(touch.id, Player::MOVE_RIGHT);
        if (control == kJump && phase_ != Phase::Holding) child_->Jump();
        if (control == kKick && phase_ != Phase::Holding) child_->Kick();
        press(control);
    }
}

// Sliding onto an arrow starts or turns a walk, even for a finger that came down elsewhere.
// Sliding onto jump or kick does nothing but end that finger's walk.
void Soccer::touchesMoved(const std::vector<Touch>& touches) {
    if (phase_ == Phase::Over || exit_.hasBegun() || !child_) return;
    for (const Touch& touch : touches) {
        const int control = controlAt(touch.location);
        const auto held = walkers_.find(touch.id);
        if (control == kLeft || control == kRight) {
            const auto walk = control == kLeft ? Player::MOVE_LEFT : Player::MOVE_RIGHT;
            // Acts only on a change, otherwise each small movement on the same arrow would reorder
            // the walkers.
            if (held == walkers_.end() || held->second != walk) {
                holdWalk(touch.id, walk);
                press(control);
            }
        } else if (held != walkers_.end()) {
            // Only the finger that walks stops the walk when it slides off.
            dropWalk(touch.id);
        }
        for (int i = 0; i < kControls; ++i) {
            Sprite* button = controls_[i];
            // A button back at its normal size does not match, so it is not released again with
            // every move.
            if (i != control && button && button->getScaleX() == kPressX && button->getScaleY() == kPressY) {
                release(i);
            }
        }
    }
}

// Does not ask whether leaving has begun, so a finger lifted during the fade still ends its walk.
void Soccer::touchesEnded(const std::vector<Touch>& touches) {
    if (phase_ == Phase::Over || !child_) return;
    for (const Touch& touch : touches) {
        // Dropped wherever the finger lifts, because it may have left the arrow without a move
        // being reported.
        dropWalk(touch.id);
        const int control = controlAt(touch.location);
        if (control >= 0) release(control);
    }
}

void Soccer::keyPressed(int code) {
    if (phase_ == Phase::Over || exit_.hasBegun() || !child_) return;
    // Every key gets an id of its own, so the left arrow and the letter a count as two holders:
    // releasing one keeps the walk of the other.
    if (code == KeyCode::Left || code == KeyCode::letter('a')) holdWalk(kKeyWalker - code, Player::MOVE_LEFT);
    if (code == KeyCode::Right || code == KeyCode::letter('d')) holdWalk(kKeyWalker - code, Player::MOVE_RIGHT);
    // Placed after the walking keys so that these are still recorded during a hold.
    if (phase_ == Phase::Holding) return;
    if (code == KeyCode::Up || code == KeyCode::letter('w')) child_->Jump();
    if (code == KeyCode::Space || code == KeyCode::letter('j')) child_->Kick();
}

// Only the walking keys need a release; jump and kick act once on the press.
void Soccer::keyReleased(int code) {
    if (phase_ == Phase::Over || !child_) return;
    if (code == KeyCode::Left || code == KeyCode::Right || code == KeyCode::letter('a') ||
        code == KeyCode::letter('d')) {
        dropWalk(kKeyWalker - code);
    }
}
