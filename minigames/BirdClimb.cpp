/*
 * Runs one game of squirrel jump, from the title screen to the game-over group. Walls, HUD and
 * backdrop hang on the layer and stay still, while thorns, gems, floor lines and the squirrel live
 * in world_, which update shifts so that the squirrel stays at mid-height. phase_ gates
 * everything: playClick moves it from Waiting to Playing, and die moves it to Caught. Touches and
 * physics contacts change the squirrel between frames; update then moves it, places the camera,
 * adds thorns at the top edge and drops what is far below. Colours pass through the static
 * current_color, which init resets before anything is built.
 */
#include "minigames/BirdClimb.h"

#include <algorithm>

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
#include "engine/input/TouchListener.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "minigames/Bird.h"
#include "minigames/ObstacleFactory.h"

using namespace engine;

const Color3 BirdClimb::colors[4] = {{171, 78, 32}, {255, 165, 0}, {64, 254, 104}, {255, 138, 0}};
// Static, so it outlives a game: a replay would start in the last floor's colour if init did not
// set it back. The array above it must be initialised first, which the order of these two
// definitions ensures.
Color3 BirdClimb::current_color = BirdClimb::colors[0];

namespace {

constexpr const char* kFont = "flappy/flap.ttf";
// Collision values: labels the contact rules read.
constexpr uint32_t kSquirrel = 1, kThorn = 2, kSideWall = 4, kBottomWall = 5, kGem = 6;
const PhysicsMaterial kMaterial{0.1f, 0.5f, 0.5f};
constexpr float kGravity = -980;

// The shaft, from the screen's centre and edges.
constexpr float kTitleRise = 214, kPlayDrop = 185;
constexpr float kSquirrelX = 502, kSquirrelDrop = 61;
// Heights above the top of the starting screen. With a screen 1280 high the first floor line
// stands at 1380, the first left thorns at 1580 and the first right ones at 1880.
constexpr float kFirstLeftThorns = 300, kFirstRightThorns = 600, kFirstFloorLine = 100;
constexpr int kMaxGroup = 4;
// Measured from the end of one thorn group to the start of the next on the same side; the two
// sides are spaced independently.
constexpr int kMinGap = 300, kMaxGap = 800;
// A gem lies in the band from 200 above a floor line, 880 high, and 300 in from each wall.
constexpr float kGemAbove = 200, kGemBand = 880, kGemSide = 300;
// Floor lines wait unlit at this opacity; the floor they number is not reached yet.
constexpr uint8_t kUnlit = 100;
constexpr int kThemeEvery = 10, kLastTheme = 39;
// The backdrop: how much of the floor's colour its shade keeps, how long it takes to change,
// and its light spots (x and y as parts of the screen, radius).
constexpr float kBackdropShade = 0.2f, kThemeSeconds = 0.6f;
constexpr float kBackdropSpots[][3] = {{0.18f, 0.82f, 120}, {0.8f, 0.62f, 160}, {0.3f, 0.36f, 140},
                                       {0.75f, 0.14f, 110}, {0.55f, 0.95f, 90}};
// HUD, from the top corners.
constexpr float kHudDrop = 45, kFloorLeft = 120, kGemCountRight = 184, kGemIconRight = 120;
constexpr float kHudSize = 48, kLineSize = 72, kGemIconScale = 0.75f;
constexpr int kHudZ = 2;
// The game-over group, in top-left design coordinates.
constexpr float kOverX = 384, kOverY = 520, kOverFloorY = 600;
constexpr float kHomeX = 313, kReplayX = 454, kButtonsY = 732;
constexpr uint8_t kFadeOpacity = 200;
constexpr float kPressSeconds = 0.2f, kFadeSeconds = 1.0f;
constexpr int kAdEvery = 4;

// Gives null for a null node and for a node without a body, so callers test the result instead of
// the node.
PhysicsBody* bodyOf(const Node* node) { return node ? static_cast<PhysicsBody*>(node->getPhysicsBody()) : nullptr; }

// Walls and floor must not be pushed by the squirrel, hence not dynamic. The value is a label
// compared for equality in contactBegin, not a set of bits: 4, 5 and 6 share a bit and still mean
// different things.
std::shared_ptr<PhysicsBody> staticBox(Size size, uint32_t value) {
    auto body = PhysicsBody::createBox(size, kMaterial);
    body->setDynamic(false);
    body->setCollisionBitmask(value);
    body->setContactTestBitmask(1);
    return body;
}

std::string floorText(int n) { return "Floor " + MyHelper::ToString(n); }

}  // namespace

// The world starts without gravity because the squirrel's flight is computed by Bird::Fall.
// Gravity comes on only while the squirrel rests on the bottom wall.
std::shared_ptr<Scene> BirdClimb::createScene() { return screen::createScene<BirdClimb>(PhysicsScene::create({0, 0})); }

namespace {
const screen::Registration kScreen{"BirdClimb", BirdClimb::createScene};
}

// Defined here, where Bird is a complete type: the header only declares it, and unique_ptr<Bird>
// needs the full type to destroy it.
BirdClimb::BirdClimb() = default;
BirdClimb::~BirdClimb() = default;

Node* BirdClimb::world() const { return world_; }

// The order matters. The colour is reset before the build methods read it, world_ exists before
// buildWorld fills it, and the squirrel exists before listen connects the contacts that use it.
// The count raised here decides in die whether this game ends with an ad.
bool BirdClimb::init() {
    startWithoutBackground("BirdClimb", "Squirrel Jump", [this] { leave(Leave::Home); });
    MyHelper::main_squirrel_count += 1;
    Audio::instance().stopBackgroundMusic();
    // Stays null when the layer is not in a physics scene, so each use of physics_ tests it first.
    if (auto* scene = dynamic_cast<PhysicsScene*>(getScene())) physics_ = scene->getPhysicsWorld();

    const Size visible = Director::instance().getVisibleSize();
    current_color = colors[0];
    buildBackdrop();
    // The shaft scrolls over the backdrop, which stays where it is.
    auto world = ColorLayer::create(Color4(255, 255, 255, 0));
    world->setName("birdclimb-world");
    world_ = world.get();
    addChild(world);

    buildWalls();
    buildWorld();
    if (!squirrel_->hasBody()) {
        log("BirdClimb: the squirrel has no body, back to the menu");
        // Queued as an action instead of called directly, and init carries on, so the labels and
        // buttons that other methods use are still created.
        runAction(CallFunc::create([this] { leave(Leave::Home); }));
    }
    listen();

    // Heights in the shaft's own coordinates. The thorn heights are compared with the top edge of
    // the view, the floor height with the squirrel itself, so thorns are made before they scroll
    // in, while a floor counts only once it is passed.
    nextLeftY_ = visible.height + kFirstLeftThorns;
    nextRightY_ = visible.height + kFirstRightThorns;
    nextFloorY_ = visible.height + kFirstFloorLine;
    addFloorLine(1, nextFloorY_);
    buildHud();
    buildGameOver();
    return true;
}

// Each wall stands just outside the screen with its inner face on the edge: a wall 40 wide has its
// centre at -20 on the left and at the width plus 20 on the right. The bodies are remembered so
// that turnFrom can tell the sides apart; a missing picture leaves that entry null.
void BirdClimb::buildWalls() {
    const Size visible = Director::instance().getVisibleSize();
    for (int side = 0; side < 2; ++side) {
        auto wall = Sprite::create("birdclimb/wall.png");
        if (!wall) continue;
        const float half = wall->getContentSize().width / 2;
        wall->setPosition(side == 0 ? -half : visible.width + half, visible.height / 2);
        auto body = staticBox(wall->getContentSize(), kSideWall);
        walls_[side] = body.get();
        wall->setPhysicsBody(body);
        // Added to the layer, not to world_, so the same two walls serve the whole climb and need
        // no copies higher up.
        addChild(wall);
    }
}

void BirdClimb::buildWorld() {
    const Size visible = Director::instance().getVisibleSize();
    if (auto title = Sprite::create("birdclimb/title.png")) {
        title->setPosition(visible.width / 2, visible.height / 2 + kTitleRise);
        world_->addChild(title);
    }
    // Title, play button and bottom wall are children of world_, so they scroll out of view as the
    // squirrel climbs.
    play_ = addButton(*world_, "birdclimb/play.png", {visible.width / 2, visible.height / 2 - kPlayDrop},
                      &BirdClimb::playClick);
    squirrel_ = std::make_unique<Bird>(world_, Bird::kSquirrel);
    squirrel_->SetPosition({MyHelper::AddX + kSquirrelX, visible.height / 2 - kSquirrelDrop});
    if (auto bottom = Sprite::create("birdclimb/wall-bottom.png")) {
        // Centred half its height below zero, which puts the top face, where the squirrel lands,
        // exactly at height 0 of the shaft.
        bottom->setPosition(visible.width / 2, -bottom->getContentSize().height / 2);
        bottom->setPhysicsBody(staticBox(bottom->getContentSize(), kBottomWall));
        world_->addChild(bottom);
    }
}

void BirdClimb::buildHud() {
    const Size visible = Director::instance().getVisibleSize();
    // Empty until reachFloor writes the first number. The left anchor lets the text grow to the
    // right without moving its start.
    auto floor = Label::createWithTTF("", kFont, kHudSize);
    floor->setAnchorPoint({0, 0.5f});
    floor->setPosition(kFloorLeft, visible.height - kHudDrop);
    floor->setTextColor(Color4(current_color));
    floor->setName("birdclimb-floor");
    floorLabel_ = floor.get();
    addChild(floor, kHudZ);

    auto count = Label::createWithTTF("0", kFont, kHudSize);
    // Anchored on the right, so a longer count grows to the left, away from the icon: the number
    // ends 184 from the edge and the icon ends 120 from it.
    count->setAnchorPoint({1, 0.5f});
    count->setPosition(visible.width - kGemCountRight, visible.height - kHudDrop);
    count->setTextColor(Color4(current_color));
    count->setName("birdclimb-gems");
    gemLabel_ = count.get();
    addChild(count, kHudZ);

    if (auto icon = Sprite::create("birdclimb/gem.png")) {
        icon->setAnchorPoint({1, 0.5f});
        icon->setPosition(visible.width - kGemIconRight, visible.height - kHudDrop);
        icon->setScale(kGemIconScale);
        addChild(icon, kHudZ);
    }
}

// Everything is created in advance but unseen, with the fade at opacity 0 and the rest at scale 0.
// die then only has to start animations, and changeTheme can recolour the group before it has ever
// been shown.
void BirdClimb::buildGameOver() {
    auto fade = ColorLayer::create(Color4(255, 255, 255, 255));
    fade->setOpacity(0);
    fade_ = fade.get();
    addChild(fade, kHudZ);

    if (auto picture = Sprite::create("birdclimb/game-over.png")) {
        picture->setPosition(MyHelper::ToNormal(kOverX, kOverY));
        picture->setColor(current_color);
        picture->setScale(0);
        overPicture_ = picture.get();
        addChild(picture, kHudZ);
    }
    auto floor = Label::createWithTTF("", kFont, kHudSize);
    floor->setPosition(MyHelper::ToNormal(kOverX, kOverFloorY));
    floor->setTextColor(Color4(current_color));
    floor->setScale(0);
    floor->setName("birdclimb-over-floor");
    overFloor_ = floor.get();
    addChild(floor, kHudZ);
    home_ = addButton(*this, "birdclimb/home.png", MyHelper::ToNormal(kHomeX, kButtonsY), &BirdClimb::homeClick);
    replay_ = addButton(*this, "birdclimb/replay.png", MyHelper::ToNormal(kReplayX, kButtonsY),
                        &BirdClimb::reloadClick);
    for (Button* button : {home_, replay_}) {
        button->setColor(current_color);
        button->setScale(0);
        // addButton adds at the default depth, under the fade; without this step the fade would
        // cover both buttons.
        button->setLocalZOrder(kHudZ);
    }
}

// One picture serves all button states because the press is shown by scaling in buttonPhase. The
// parent owns the button; the returned pointer is valid only as long as the button stays in it.
Button* BirdClimb::addButton(Node& parent, const char* picture, Vec2 at,
                             void (BirdClimb::*handler)(Button*, Button::TouchEvent)) {
    auto button = Button::create(picture, picture, picture);
    button->setPosition(at);
    button->addTouchEventListener([this, handler](Button* b, Button::TouchEvent e) { (this->*handler)(b, e); });
    Button* raw = button.get();
    parent.addChild(button);
    return raw;
}

// Touches are swallowed by this layer, and touchBegan claims them in every phase. Without a
// physics scene no contact listener is added, so walls, thorns and gems would have no effect.
void BirdClimb::listen() {
    auto touch = TouchListener::createOneByOne();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](const Touch&) { return touchBegan(); };
    addTouchListener(touch);

    auto contacts = PhysicsContactListener::create();
    contacts->onContactBegin = [this](PhysicsContact& c) { return contactBegin(c); };
    if (auto* scene = dynamic_cast<PhysicsScene*>(getScene())) scene->addContactListener(contacts, this);
}

// --- buttons ---

bool BirdClimb::buttonPhase(Button* button, Button::TouchEvent event, Vec2 pressed) {
    // Began squeezes the button, Ended and Canceled both let it spring back, but only Ended
    // reports true. A finger that slides off therefore restores the button without running its
    // action.
    switch (event) {
        case Button::TouchEvent::Began:
            button->runAction(screen::pop(kPressSeconds, pressed.x, pressed.y));
            return false;
        case Button::TouchEvent::Ended:
            button->runAction(screen::pop(kPressSeconds));
            return true;
        case Button::TouchEvent::Canceled:
            button->runAction(screen::pop(kPressSeconds));
            return false;
        case Button::TouchEvent::Moved:
            return false;
    }
    return false;
}

void BirdClimb::playClick(Button* sender, Button::TouchEvent event) {
    // buttonPhase comes first in the condition because it also plays the animation; the button
    // then reacts even when the press is otherwise ignored.
    if (!buttonPhase(sender, event, {1.1f, 1.0f}) || phase_ != Phase::Waiting || exit_.hasBegun()) return;
    // The jump comes once the button has eased back, as its release animation ends.
    sender->setEnabled(false);
    sender->runAction(Sequence::create(DelayTime::create(kPressSeconds), CallFunc::create([this] {
                                           // Checked again because the game may have been left
                                           // during the 0.2 second delay.
                                           if (phase_ != Phase::Waiting || exit_.hasBegun()) return;
                                           phase_ = Phase::Playing;
                                           squirrel_->Fly();
                                       })));
}

void BirdClimb::homeClick(Button* sender, Button::TouchEvent event) {
    if (!buttonPhase(sender, event, {1.1f, 0.9f})) return;
    // The delay lets the button finish springing back before the screen starts to go.
    runAction(Sequence::create(DelayTime::create(kPressSeconds), CallFunc::create([this] { leave(Leave::Home); })));
}

void BirdClimb::reloadClick(Button* sender, Button::TouchEvent event) {
    if (!buttonPhase(sender, event, {1.1f, 0.9f})) return;
    runAction(Sequence::create(DelayTime::create(kPressSeconds), CallFunc::create([this] { leave(Leave::Replay); })));
}

void BirdClimb::leave(Leave where) {
    // The next scene is passed as a function, so it is built when the exit asks for it and not at
    // the tap. The function captures only the choice, by value, and does not depend on this layer
    // still being alive.
    exit_.leaveGame(
        *this,
        [where]() -> std::shared_ptr<Scene> {
            return where == Leave::Replay ? createScene() : screen::named("MainMenu")();
        },
        kFadeSeconds);
}

void BirdClimb::onExit() {
    // The thorns go with this game, whichever way it is left, while their world still stands.
    ObstacleFactory::getInstance()->Clear();
    Layer::onExit();
}

// --- play ---

bool BirdClimb::touchBegan() {
    if (phase_ != Phase::Playing || exit_.hasBegun()) return true;
    squirrel_->Fly();
    // Undoes what landing on the bottom wall set up in contactBegin. If hold stayed true, update
    // would go on letting the world's velocity act on the squirrel in mid-air.
    squirrel_->hold = false;
    if (physics_) physics_->setGravity({0, 0});
    return true;
}

// The two shapes come in no fixed order, so both are tried as the squirrel; the label and the
// sprite's own body must match. Contacts without the squirrel are let through untouched. The gem
// case alone returns false, so that a gem is collected without the squirrel bumping into it.
bool BirdClimb::contactBegin(PhysicsContact& contact) {
    PhysicsBody* a = contact.getShapeA()->getBody();
    PhysicsBody* b = contact.getShapeB()->getBody();
    if (!a || !b) return true;
    PhysicsBody* other = nullptr;
    if (a->getCollisionBitmask() == kSquirrel && bodyOf(squirrel_->getSprite()) == a) {
        other = b;
    } else if (b->getCollisionBitmask() == kSquirrel && bodyOf(squirrel_->getSprite()) == b) {
        other = a;
    } else {
        return true;
    }
    switch (other->getCollisionBitmask()) {
        case kSideWall:
            turnFrom(other);
            return true;
        case kBottomWall:
            // From here update keeps the body's vertical velocity, and the gravity switched on
            // next presses the squirrel against the floor until the next tap.
            squirrel_->hold = true;
            if (physics_) physics_->setGravity({0, kGravity});
            return true;
        case kThorn:
            die();
            return true;
        case kGem:
            takeGem(other);
            return false;
        default:
            return true;
    }
}

void BirdClimb::turnFrom(const PhysicsBody* wall) {
    if (phase_ == Phase::Caught) return;
    // Away from the wall it touches, whatever way it was going: several pieces touching in
    // one step must not turn it twice.
    const bool left = wall == walls_[0];
    // A negative horizontalSpeed means running left. Touching the left wall at -300 flips the
    // squirrel; a second piece that touches in the same step finds it already running right and
    // does nothing. Any body other than the left wall's counts as the right wall.
    const bool towards = left ? squirrel_->horizontalSpeed < 0 : squirrel_->horizontalSpeed > 0;
    if (towards) squirrel_->Flip();
    log("nubruk cuy");
}

// The phase changes first, so further thorn contacts of the same hit return at once and the ad and
// animations start only once. It also stops update, which freezes the camera and the spawning.
void BirdClimb::die() {
    if (phase_ == Phase::Caught) return;
    phase_ = Phase::Caught;
    squirrel_->dead = true;
    log("BirdClimb: the squirrel is caught on floor %d", floor_ - 1);
    // Frozen where it was hit: nothing pushes the body on.
    if (PhysicsBody* body = bodyOf(squirrel_->getSprite())) {
        body->setVelocity({0, 0});
        body->setEnabled(false);
    }
    if (physics_) physics_->setGravity({0, 0});
    // floor_ is the number of the next line to reach, so the result is one less: a squirrel caught
    // before passing any line gets "Floor 0".
    overFloor_->setString(floorText(floor_ - 1));
    // Games are counted in init, so with the count at 4 or 8 an ad shows, and at 5, 6 or 7 none
    // does.
    if (MyHelper::main_squirrel_count % kAdEvery == 0) AdmobHelper::ShowAdInterstitial();
    fade_->runAction(FadeTo::create(0.5f, kFadeOpacity));
    for (Node* part : std::initializer_list<Node*>{overPicture_, overFloor_, home_, replay_}) {
        // The picture may have failed to load, so null parts are skipped.
        if (part) part->runAction(screen::growIn(0.5f));
    }
}

// gemList_ holds just the gems not yet taken. Several pieces of the squirrel's outline can touch
// one gem, but after the first the gem is no longer in the list, so it counts once.
void BirdClimb::takeGem(PhysicsBody* gem) {
    Node* node = gem->getNode();
    const auto it = std::find_if(gemList_.begin(), gemList_.end(), [node](const auto& g) { return g.get() == node; });
    if (it == gemList_.end() || phase_ == Phase::Caught) return;  // counted already
    gems_ += 1;
    gemLabel_->setString(MyHelper::ToString(gems_));
    gem->setEnabled(false);
    (*it)->runAction(Sequence::create(Spawn::create(FadeOut::create(0.15f), ScaleTo::create(0.15f, 2)), RemoveSelf::create()));
    // Comes after the action is started, since the iterator is needed for that. world_ still owns
    // the sprite, so the animation plays to its end and RemoveSelf then takes it out.
    gemList_.erase(it);
    Audio::instance().playEffect("sound/star.mp3");
}

// Fall moves the squirrel first, and the camera and all spawning follow from its new height; using
// the old height would leave the view a frame behind.
void BirdClimb::update(float dt) {
    if (phase_ != Phase::Playing) return;
    squirrel_->Fall(dt);
    // The squirrel's motion is the game's own; only on the bottom wall does the world's
    // gravity hold it. A bounce off a wall or a thorn leaves it no drift.
    if (PhysicsBody* body = bodyOf(squirrel_->getSprite())) {
        body->setVelocity({0, squirrel_->hold ? body->getVelocity().y : 0});
    }
    const Size visible = Director::instance().getVisibleSize();
    const float b = squirrel_->GetPosition().y;
    // Example on a screen 1280 high: with the squirrel at 1000 the view runs from 360 to 1640, and
    // world_ moves to -360 to bring 1000 to the middle. A falling squirrel takes the camera down
    // with it.
    cameraBottom_ = b - visible.height / 2;
    world_->setPosition(0, -cameraBottom_);
    const float top = b + visible.height / 2;

    ObstacleFactory* factory = ObstacleFactory::getInstance();
    // Filled by GenerateObstacle with the height from which the next gap is measured. If it comes
    // back as 2000 and the gap is 500, that side's next group is made when the top of the view
    // reaches 2500.
    float last = 0;
    if (nextLeftY_ <= top) {
        factory->GenerateObstacle(world_, 0, Random::intIn(1, kMaxGroup), nextLeftY_, last);
        nextLeftY_ = last + static_cast<float>(Random::intIn(kMinGap, kMaxGap));
    }
    if (nextRightY_ <= top) {
        factory->GenerateObstacle(world_, 1, Random::intIn(1, kMaxGroup), nextRightY_, last);
        nextRightY_ = last + static_cast<float>(Random::intIn(kMinGap, kMaxGap));
    }
    dropBelowCamera();

    // back() on an empty deque is undefined, so the test must stand before it is used.
    if (floorLabels_.empty() || floor_ < 1) return;
    log("disini 1: %d", floor_);
    // Only an unlit line can be reached, which keeps a lit one from being counted again. At most
    // one floor is counted per frame.
    if (b > nextFloorY_ && floorLabels_.back()->getOpacity() == kUnlit) {
        reachFloor();
    }
    log("after disini 1");
}

void BirdClimb::dropBelowCamera() {
    // A screen below the camera: a short fall still finds its thorns and gems.
    const float below = cameraBottom_ - Director::instance().getVisibleSize().height;
    ObstacleFactory::getInstance()->ClearBelow(below);
    std::erase_if(gemList_, [below](const std::shared_ptr<Sprite>& gem) {
        if (gem->getPositionY() + gem->getContentSize().height >= below) return false;
        // Both owners must let go: the shaft here, and the list through the true returned next.
        gem->removeFromParent();
        return true;
    });
    // The newest line, the one the squirrel climbs to, always stays.
    while (floorLabels_.size() > 1) {
        const auto& line = floorLabels_.front();
        // Lines are stored from lowest to highest, so the first one still in range ends the
        // search.
        if (line->getPositionY() + line->getContentSize().height >= below) break;
        line->removeFromParent();
        floorLabels_.pop_front();
    }
}

// Lights the line just passed, then prepares the next. floor_ and nextFloorY_ must advance before
// addGem, which places its gem relative to the new line, and the theme changes before
// addFloorLine, so the new line starts in the right colour.
void BirdClimb::reachFloor() {
    const int reached = floor_;
    Label* line = floorLabels_.back().get();
    line->setOpacity(255);
    line->runAction(Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1)));
    Audio::instance().playEffect("sound/ceting.mp3");
    // The limit keeps the index inside the four colours: floor 10 gives 1 and floor 30 gives 3,
    // while floor 40 would give 4, past the end. From floor 30 on the colour stays.
    if (reached <= kLastTheme && reached % kThemeEvery == 0) {
        changeTheme(colors[reached / kThemeEvery]);
        log("CHANGE COLOR WOY!!");
    }
    floor_ = reached + 1;
    nextFloorY_ += kFloorHeight;
    floorLabel_->setString(floorText(reached));
    addFloorLine(reached + 1, nextFloorY_);
    addGem();
    log("tambah floor");
}

// A pale shade of `color`: what stands in that colour on it (floor lines, thorns) still reads.
Color3 BirdClimb::backdropShade(Color3 color) {
    // Each channel keeps a fifth of its value on top of 204, and the 0.5 rounds to nearest. The
    // first theme, 171, 78, 32, becomes 238, 220, 210. Results lie between 204 and 255, so the
    // cast cannot overflow.
    auto pale = [](uint8_t c) { return static_cast<uint8_t>(c * kBackdropShade + 255 * (1 - kBackdropShade) + 0.5f); };
    return {pale(color.r), pale(color.g), pale(color.b)};
}

// The shaft's backdrop: a pale shade of the floor's colour with soft light spots over it, still
// while the shaft scrolls, changing colour with the floors.
void BirdClimb::buildBackdrop() {
    const Size visible = Director::instance().getVisibleSize();
    auto backdrop = ColorLayer::create(Color4(backdropShade(current_color)), visible.width, visible.height);
    backdrop->setName("birdclimb-latar");
    backdrop_ = backdrop.get();
    auto spots = DrawNode::create();
    spots->setSmooth(true);
    for (const auto& spot : kBackdropSpots) {
        const Vec2 at{visible.width * spot[0], visible.height * spot[1]};
        // Three translucent discs on one centre make a soft edge. A spot of radius 120 gets discs
        // of 120, 93.6 and 67.2; the rim is 16% white, and the middle, under all three, about 41%.
        for (int ring = 0; ring < 3; ++ring) {
            const float r = spot[2] * (1 - 0.22f * static_cast<float>(ring));
            spots->drawSolidCircle(at, r, 48, Color4F(1, 1, 1, 0.16f));
        }
    }
    backdrop->addChild(spots);
    addChild(backdrop, -1);
}

// Recolours everything that already exists; whatever is created later reads current_color. The
// backdrop blends over 0.6 seconds, while labels and pictures switch at once.
void BirdClimb::changeTheme(Color3 color) {
    current_color = color;
    if (backdrop_) backdrop_->runAction(TintTo::create(kThemeSeconds, backdropShade(color)));
    for (Label* label : {floorLabel_, gemLabel_, overFloor_}) label->setTextColor(Color4(color));
    for (const auto& line : floorLabels_) line->setTextColor(Color4(color));
    for (Node* tinted : std::initializer_list<Node*>{overPicture_, home_, replay_}) {
        if (tinted) tinted->setColor(color);
    }
    ObstacleFactory::getInstance()->ChangeColor();
}

void BirdClimb::addFloorLine(int number, float y) {
    auto line = Label::createWithTTF(floorText(number), kFont, kLineSize);
    line->setPosition(Director::instance().getVisibleSize().width / 2, y);
    line->setTextColor(Color4(current_color));
    line->setOpacity(kUnlit);
    // Must come before the move below, which leaves the local pointer empty. Afterwards the shaft
    // and floorLabels_ share the line, and dropBelowCamera releases both.
    world_->addChild(line);
    floorLabels_.push_back(std::move(line));
}

void BirdClimb::addGem() {
    auto gem = Sprite::create("birdclimb/gem.png");
    if (!gem) return;
    const float w = Director::instance().getVisibleSize().width;
    // On a screen 768 wide x falls between 300 and 468, where the squirrel passes as it crosses
    // the shaft.
    const float x = kGemSide + (w - 2 * kGemSide) * static_cast<float>(Random::real01());
    // nextFloorY_ is already the coming line, so the gem lies 200 to 1080 above it and stays short
    // of the line after that, 1280 higher.
    const float y = nextFloorY_ + kGemAbove + kGemBand * static_cast<float>(Random::real01());
    gem->setPosition(x, y);
    auto body = PhysicsBody::createCircle(gem->getContentSize().width / 2, kMaterial);
    body->setDynamic(false);
    body->setCollisionBitmask(kGem);
    body->setContactTestBitmask(1);
    gem->setPhysicsBody(body);
    world_->addChild(gem);
    gemList_.push_back(std::move(gem));
}
