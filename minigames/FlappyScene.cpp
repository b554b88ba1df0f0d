/*
 * Runs one game of flappy bee: scrolling background, pipes, score and the game-over panel. The
 * first tap sends the title away and leads through Starting to Playing; each later tap makes the
 * bee fly, until a contact with an obstacle calls crash and the phase becomes Over. Pipes are
 * spawned by a timer and moved by update, while points and crashes come from the physics contacts,
 * told apart by the bodies' labels. Both ways out, replay and the back key, go through leave,
 * which also stops the timers.
 */
#include "minigames/FlappyScene.h"

#include "app/AdmobHelper.h"
#include "app/MyHelper.h"
#include "app/Screen.h"
#include "app/ScreenRegistry.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/TouchListener.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

constexpr const char* kFlapFont = "flappy/flap.ttf";
const Color3 kSchemes[3] = {{85, 223, 255}, {255, 191, 85}, {127, 63, 255}};
// Scroll speeds of the far, middle and ground layers, per second.
constexpr float kLayerSpeeds[3] = {30, 120, Pipe::kSpeed};
constexpr float kTitleX = 384, kTitleY = 456, kTapY = 809;
constexpr float kScoreTop = 95;
constexpr float kSpawnSeconds = 1.5f;
constexpr float kPanelRise = 118;
constexpr float kMedalX = 119, kMedalY = 246, kPanelNumberX = 392, kPanelScoreY = 190, kPanelBestY = 296;
constexpr float kFadeSeconds = 1;
constexpr int kInterstitialEvery = 4;
const PhysicsMaterial kMaterial{0.1f, 0.5f, 0.5f};

const screen::Registration kScreen{"FlappyScene", FlappyScene::createScene};

LabelPtr flapLabel(float size, int outline) {
    auto label = Label::createWithTTF("0", kFlapFont, size);
    label->enableOutline(screen::kBlack, outline);
    return label;
}

// The collision bitmask serves as a plain label here, compared for equality with the constants of
// Bird and Pipe.
uint32_t labelOf(PhysicsShape* shape) { return shape->getBody()->getCollisionBitmask(); }

}  // namespace

// No gravity at first: Bird::Fall moves the bee during play, and crash switches the world's
// gravity on.
std::shared_ptr<Scene> FlappyScene::createScene() {
    return screen::createScene<FlappyScene>(PhysicsScene::create({0, 0}));
}

const char* FlappyScene::medalFor(int score) {
    // Tested from the highest down, so the first match is the best medal: 25 points give medal2.
    // Below 10 the result is null and the panel shows no medal.
    if (score >= 30) return "flappy/medal3.png";
    if (score >= 20) return "flappy/medal2.png";
    if (score >= 10) return "flappy/medal1.png";
    return nullptr;
}

bool FlappyScene::init() {
    startWithoutBackground("FlappyScene", "Flappy Bee", [this] { backKey(); });
    ++MyHelper::main_flappy_count;
    Audio::instance().stopBackgroundMusic();
    auto* physics = dynamic_cast<PhysicsScene*>(getParent());
    // Null when the parent is not a physics scene; the listener below and crash both allow for
    // that.
    world_ = physics ? physics->getPhysicsWorld() : nullptr;

    const int scheme = Random::intIn(1, 3);
    buildBackground(scheme);
    const Size visible = Director::instance().getVisibleSize();

    auto title = screen::pictureOrStandIn("flappy/title.png");
    title->setPosition(MyHelper::ToNormal(kTitleX, kTitleY));
    title_ = title.get();
    addChild(title, 1);
    auto tap = screen::pictureOrStandIn("flappy/tap-to-play.png");
    tap->setPosition(MyHelper::ToNormal(kTitleX, kTapY));
    tapToPlay_ = tap.get();
    addChild(tap, 1);

    auto score = flapLabel(100, 6);
    // Waits above the top edge until startPlaying slides it in.
    score->setPosition(visible.width / 2, visible.height + score->getContentSize().height);
    scoreLabel_ = score.get();
    addChild(score, 1);

    auto contacts = PhysicsContactListener::create();
    contacts->onContactBegin = [this](PhysicsContact& c) { return contactBegin(c); };
    if (physics) physics->addContactListener(contacts, this);
    auto touches = TouchListener::createOneByOne();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](const Touch&) { return touchBegan(); };
    addTouchListener(touches);

    auto batch = Node::create();
    batch->setName("flappy-obstacles");
    batch_ = batch.get();
    // Pipes go into this node at the default depth, added after the far and middle layers and
    // below the ground layer at 1. They therefore show in front of the scenery and behind the
    // ground.
    addChild(batch);
    bee_ = std::make_unique<Bird>(this, Bird::kBee);
    bee_->Animate();

    auto border = Node::create();
    // The box covers the screen above the ground. If the ground were 200 high on a screen of 1280,
    // it would be 1080 high and centred at 740, reaching from 200 to 1280. It carries the obstacle
    // label, so touching the ground or the top edge ends the game just as a pipe does.
    border->setPosition(visible.width / 2, visible.height / 2 + Pipe::kGround / 2);
    auto edges = PhysicsBody::createEdgeBox({visible.width, visible.height - Pipe::kGround}, kMaterial, 3);
    edges->setCollisionBitmask(Pipe::kObstacle);
    edges->setContactTestBitmask(1);
    border->setPhysicsBody(edges);
    addChild(border);

    buildPanel();

    if (!bee_->hasBody()) {
        // Without the bee's outline nothing can hit anything: back to the menu once the scene runs.
        unscheduleUpdate();
        scheduleOnce([this](float) { leave(screen::named("MainMenu")); }, 0, "fallback");
    }
    return true;
}

// The scheme, 1 to 3, picks both the fill colour and the picture set, so kSchemes must keep the
// order of the files. Each layer gets two copies side by side, which update rolls round without
// end.
void FlappyScene::buildBackground(int scheme) {
    const Size visible = Director::instance().getVisibleSize();
    auto fill = DrawNode::create();
    fill->drawSolidRect({0, 0}, {visible.width, visible.height}, Color4(kSchemes[scheme - 1]));
    addChild(fill, -1);
    const char* parts = "abc";
    for (int l = 0; l < 3; ++l) {
        const std::string file = "flappy/bg" + MyHelper::ToString(scheme) + parts[l] + ".png";
        for (int copy = 0; copy < 2; ++copy) {
            auto sprite = Sprite::create(file);
            // Leaves the layer's entries null when its picture is missing; update then skips that
            // layer.
            if (!sprite) break;
            sprite->setAnchorPoint({0, 0});
            sprite->setPosition(copy * sprite->getContentSize().width, 0);
            layers_[l][copy] = sprite.get();
            addChild(sprite, l == 2 ? 1 : 0);
        }
    }
}

// The panel waits below the screen with its contents already attached, so crash only fills in the
// numbers and moves one node.
void FlappyScene::buildPanel() {
    const Size visible = Director::instance().getVisibleSize();
    auto panel = screen::pictureOrStandIn("flappy/game-over.png");
    const Size size = panel->getContentSize();
    panel->setPosition(visible.width / 2, -size.width);
    panel_ = panel.get();
    addChild(panel, 2);

    if (auto medal = Sprite::create("flappy/medal1.png")) {
        medal->setPosition(MyHelper::ToNormal(kMedalX, kMedalY, size));
        medal->setVisible(false);
        medal_ = medal.get();
        panel_->addChild(medal);
    }
    auto score = flapLabel(40, 3);
    score->setPosition(MyHelper::ToNormal(kPanelNumberX, kPanelScoreY, size));
    panelScore_ = score.get();
    panel_->addChild(score);
    auto best = flapLabel(40, 3);
    best->setPosition(MyHelper::ToNormal(kPanelNumberX, kPanelBestY, size));
    panelBest_ = best.get();
    panel_->addChild(best);
    if (auto play = Button::create("flappy/play.png")) {
        // Places the button's top edge 10 under the panel: a button 100 high is centred at -60. As
        // a child of the panel it rises with it.
        play->setPosition(size.width / 2, -10 - play->getContentSize().height / 2);
        play->addClickEventListener([this](Button*) { replayClick(); });
        panel_->addChild(play);
    }
}

bool FlappyScene::touchBegan() {
    // Over and Starting swallow the touch without acting. A second tap during the half second of
    // the opening animation thus cannot start the game twice.
    if (exit_.hasBegun() || phase_ == Phase::Over || phase_ == Phase::Starting) return true;
    if (phase_ == Phase::Playing) {
        bee_->Fly();
        return true;
    }
    // The tap that starts the game does not lift the bee; the sequence on the title calls
    // startPlaying once the title is gone.
    phase_ = Phase::Starting;
    const Size visible = Director::instance().getVisibleSize();
    title_->runAction(Sequence::create(
        EaseBackIn::create(MoveTo::create(0.5f, {visible.width / 2, visible.height + title_->getContentSize().height})),
        CallFunc::create([this] { startPlaying(); })));
    tapToPlay_->runAction(
        EaseBackIn::create(MoveTo::create(0.5f, {visible.width / 2, -tapToPlay_->getContentSize().height})));
    return true;
}

void FlappyScene::startPlaying() {
    phase_ = Phase::Playing;
    bee_->StopAnimate();
    const Size visible = Director::instance().getVisibleSize();
    scoreLabel_->runAction(EaseBackOut::create(MoveTo::create(0.5f, {visible.width / 2, visible.height - kScoreTop})));
    // The name is the handle by which crash stops the timer.
    schedule([this](float dt) { SpawnPipe(dt); }, kSpawnSeconds, "SpawnPipe");
}

void FlappyScene::SpawnPipe(float) { pipe_.SpawnPipe(batch_, this); }

// Before play only the background scrolls; during play the pipes and the bee move as well. Once
// the game is over, background and pipes stand still and only the bee goes on falling.
void FlappyScene::update(float dt) {
    if (phase_ != Phase::Over) {
        if (layers_[2][0]) {
            log("posx: %f, posy: %f", static_cast<double>(layers_[2][0]->getPositionX()),
                static_cast<double>(layers_[2][0]->getPositionY()));
        }
        for (int l = 2; l >= 0; --l) {
            Sprite** copies = layers_[l];
            if (!copies[0] || !copies[1]) continue;
            // Both copies move before either is wrapped, so the wrap uses the other's position
            // from the same frame. With pictures 800 wide, copies at -803 and -3 become 797 and
            // -3: they still touch, and the overshoot of 3 is kept.
            for (int c = 0; c < 2; ++c) copies[c]->setPositionX(copies[c]->getPositionX() - kLayerSpeeds[l] * dt);
            for (int c = 0; c < 2; ++c) {
                Sprite* other = copies[1 - c];
                if (copies[c]->getPositionX() <= -copies[c]->getContentSize().width)
                    copies[c]->setPositionX(other->getPositionX() + other->getContentSize().width);
            }
        }
        if (isReady()) return;
        pipe_.update(dt);
    }
    if (!isReady()) bee_->Fall(dt);
}

bool FlappyScene::contactBegin(PhysicsContact& contact) {
    if (exit_.hasBegun()) return true;
    PhysicsShape* a = contact.getShapeA();
    PhysicsShape* b = contact.getShapeB();
    // The shapes come in either order; after the swap a is the bee, and a pair without the bee is
    // left alone.
    if (labelOf(b) == Bird::kCollision) std::swap(a, b);
    if (labelOf(a) != Bird::kCollision) return true;
    const uint32_t other = labelOf(b);
    if (other == Pipe::kObstacle) {
        crash();
        return true;
    }
    if (other == Pipe::kGate) {
        passGate(b->getBody());
        // Returning false lets the bee fly through the gate instead of bouncing off it.
        return false;
    }
    return true;
}

void FlappyScene::passGate(PhysicsBody* gate) {
    // Each piece of the bee's outline meets the gate on its own; the gate's tag marks it counted.
    if (phase_ == Phase::Over || gate->getTag() != 0) return;
    gate->setTag(1);
    // The score must not change once the panel has shown it, hence the phase test above; a gate
    // counts only while its tag is 0.
    gate->setEnabled(false);
    ++score_;
    scoreLabel_->setString(MyHelper::ToString(score_));
    Audio::instance().playEffect("sound/sfx_point.mp3");
}

// Ends the game once. The falling bee goes on touching pipes and ground, and the dead flag turns
// those later contacts away, so the sound, the ad and the saved score are not repeated.
void FlappyScene::crash() {
    if (bee_->dead) return;
    Audio::instance().playEffect("sound/sfx_hit.mp3");
    phase_ = Phase::Over;
    if (world_) world_->setGravity({0, Bird::kGravity});
    bee_->StopFlying();
    bee_->dead = true;
    if (MyHelper::main_flappy_count % kInterstitialEvery == 0) AdmobHelper::ShowAdInterstitial();

    int best = StoredKeys::flappy();
    // Only a higher score is stored. With 9 stored and 12 reached, 12 is saved and shown as both
    // score and best; with 15 stored, the panel shows 12 and 15.
    if (best < score_) {
        StoredKeys::setFlappy(score_);
        best = score_;
    }
    panelScore_->setString(MyHelper::ToString(score_));
    panelBest_->setString(MyHelper::ToString(best));
    if (const char* medal = medalFor(score_); medal && medal_) {
        medal_->setTexture(medal);
        medal_->setVisible(true);
    }
    const Size visible = Director::instance().getVisibleSize();
    panel_->runAction(EaseBackOut::create(MoveTo::create(1, {visible.width / 2, visible.height / 2 + kPanelRise})));
    unschedule("SpawnPipe");
}

void FlappyScene::leave(std::function<std::shared_ptr<Scene>()> next) {
    // Only the call that really starts the exit goes on to stop update and the timers, which
    // leaves the game still during the fade. A refused call changes nothing here.
    if (!exit_.leaveGame(*this, std::move(next), kFadeSeconds)) return;
    unscheduleUpdate();
    unscheduleAllCallbacks();
}

// createScene is static and the function captures nothing, so the new game can be built without
// reference to the old one.
void FlappyScene::replayClick() { leave([] { return createScene(); }); }

void FlappyScene::backKey() { leave(screen::named("MainMenu")); }
