/*
 * Builds the parts that screens share and guards the ways out of them. ScreenLayer's start methods
 * name the layer and hook up the back key and the per-frame step; header, lists and dialogs are
 * then added to that layer, while Header and Modal keep plain pointers to their nodes. Modal and
 * Exit are small state machines: a request changes the state or is refused with false, and delayed
 * actions carry the change on. The scroll offsets and prevScene live in MyHelper, so they outlast
 * a scene.
 */
#include "app/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AdmobHelper.h"
#include "app/MessagePanel.h"
#include "app/MyHelper.h"
#include "content/StoredKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace screen {

engine::Vec2 titleHome() { return MyHelper::ToNormal(kTitleX, kTitleY); }

// Without the pattern picture the plain colour stays and step() still advances the offsets, so the
// next screen carries on from the right place.
void ScrollingBackground::add(engine::Node& layer, engine::Color3 color) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    auto backdrop = engine::ColorLayer::create(engine::Color4(color), visible.width, visible.height);
    backdrop_ = backdrop.get();
    layer.addChild(backdrop, layer::kBackground);
    auto pattern = engine::Sprite::create(kBackgroundPattern);
    if (!pattern) return;
    pattern->setLinearFilter(true);
    pattern->setRepeat(true);
    pattern->setPosition(visible.width / 2, visible.height / 2);
    pattern_ = pattern.get();
    show();
    layer.addChild(pattern, layer::kBackground + 1);
}

// Moves both offsets 16 units a second, so 512 units take 32 seconds. With the wide wrap, x going
// from 768 to 768.2 falls back to 256.2; a screen with stageWrap that takes over x at 600 brings
// it to about 88 on its first step. The jump stays unseen as long as the pattern repeats every 512
// units.
void ScrollingBackground::step(float dt, bool stageWrap) {
    if (!backdrop_) return;  // never added: the shared offsets are the other screens'
    MyHelper::tx += 16 * dt;
    MyHelper::ty -= 16 * dt;
    if (MyHelper::tx > (stageWrap ? 512.0f : 768.0f)) MyHelper::tx -= 512;
    if (MyHelper::ty < 0) MyHelper::ty += 512;
    show();
}

// The rectangle is as large as the screen and may reach past the picture's edge, so it relies on
// the repeat mode set in add().
void ScrollingBackground::show() {
    if (!pattern_) return;
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    pattern_->setTextureRect({MyHelper::tx, MyHelper::ty, visible.width, visible.height});
}

// The anchor is the middle of the top edge, so the position names where the list hangs. On a
// screen 1280 high with top 128, the view's top is at 1152 and its height is 1152, which puts its
// foot exactly at 0.
std::shared_ptr<engine::ScrollView> listUnderHeader(const std::string& name, float top) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    auto scroll = engine::ScrollView::create();
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setContentSize({visible.width, listHeight(top)});
    scroll->setAnchorPoint({0.5f, 1});
    scroll->setPosition(visible.width / 2, visible.height - top);
    scroll->setScrollBarEnabled(false);
    scroll->setBounceEnabled(true);
    scroll->setName(name);
    return scroll;
}

float listHeight(float top) {
    return std::max(engine::Director::instance().getVisibleSize().height - top, 0.0f);
}

// On a screen 1280 high with top 128 the view is 1152 high. Content of 1100 with 100 of end room
// gives 1200, so it scrolls by 48; content of 500 gives 1152 and has nothing to scroll.
float listInnerHeight(float contentHeight, float endRoom, float top) {
    return std::max(listHeight(top), contentHeight + endRoom);
}

namespace {

// The arrow: a round badge with a chevron pointing down, bobbing a little.
constexpr float kMoreBelowRadius = 30, kMoreBelowAbove = 44, kMoreBelowBob = 10, kMoreBelowBobSeconds = 0.6f;
// Content hidden by less than this is a bounce settling, not more to see.
constexpr float kMoreBelowSlack = 2;

// The full disc under one 4 units smaller leaves a brown rim, and the faint disc 3 units lower
// serves as a shadow. The two white strokes meet at (0, -8) to form the tip.
std::shared_ptr<engine::DrawNode> moreBelowArrow() {
    auto arrow = engine::DrawNode::create();
    arrow->setSmooth(true);
    const float r = kMoreBelowRadius;
    arrow->drawSolidCircle({0, -3}, r, 48, engine::Color4F(0, 0, 0, 0.18f));
    arrow->drawSolidCircle({0, 0}, r, 48, engine::Color4F(engine::Color4(150, 89, 17, 255)));
    arrow->drawSolidCircle({0, 0}, r - 4, 48, engine::Color4F(engine::Color4(255, 201, 60, 255)));
    const engine::Color4F white(1, 1, 1, 1);
    arrow->drawSegment({-12, 6}, {0, -8}, 4.5f, white);
    arrow->drawSegment({0, -8}, {12, 6}, 4.5f, white);
    return arrow;
}

}  // namespace

// The holder stays put and carries the visibility, while the arrow inside it bobs. The view's box
// is used as layer coordinates, so the view has to lie directly on the layer, already in its final
// place: the box is read once.
void addMoreBelow(engine::Node& layer, engine::ScrollView& view, float raise) {
    auto holder = engine::Node::create();
    holder->setName("lagi-di-bawah");
    const engine::Rect box = view.getBoundingBox();
    holder->setPosition(box.midX(), box.minY() + kMoreBelowAbove + raise);
    auto arrow = moreBelowArrow();
    // Equal moves down and up bring the arrow back to its start every 1.2 seconds, so it doesn't
    // drift. With no raise its centre dips to 34 above the view's edge, and the 30 radius still
    // clears that edge by 4.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(kMoreBelowBobSeconds, {0, -kMoreBelowBob})),
        engine::EaseSineInOut::create(engine::MoveBy::create(kMoreBelowBobSeconds, {0, kMoreBelowBob})))));
    holder->addChild(arrow);
    engine::Node* shown = holder.get();
    // The inner container's bottom lies this far under the view's bottom edge.
    std::weak_ptr<engine::Node> watched = view.shared_from_this();
    // A container at y -120 has 120 units hidden below and shows the arrow; at -1.5 or above 0 it
    // stays hidden. The weak pointer makes the test false once the view is gone.
    auto moreBelow = [watched] {
        auto v = std::static_pointer_cast<engine::ScrollView>(watched.lock());
        return v && -v->getInnerContainerPosition().y > kMoreBelowSlack;
    };
    // Set once here so the arrow is already right before the first scheduled check.
    shown->setVisible(moreBelow());
    shown->schedule([shown, moreBelow](float) { shown->setVisible(moreBelow()); }, 0, "lagi-di-bawah");
    layer.addChild(holder, layer::kContent + 4);
}

std::shared_ptr<engine::EditBox> nameField(engine::Size size) {
    using engine::EditBox;
    auto input = EditBox::create(size, "bermain/bx.png");
    input->setFontName(kFont);
    input->setFontSize(36);
    input->setFontColor(kBlack.rgb());
    input->setReturnType(EditBox::KeyboardReturnType::Done);
    input->setInputFlag(EditBox::InputFlag::Sensitive);
    input->setInputMode(EditBox::InputMode::SingleLine);
    return input;
}

std::shared_ptr<engine::Node> pictureOrStandIn(const std::string& file) {
    if (auto sprite = engine::Sprite::create(file)) return sprite;
    auto standIn = engine::Node::create();
    standIn->setAnchorPoint({0.5f, 0.5f});
    return standIn;
}

Header addHeader(engine::Node& layer, const std::string& title, std::function<void()> homeClick) {
    Header header;
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    if (auto strip = engine::Sprite::create("stage/header.png")) {
        strip->setLinearFilter(true);
        strip->setRepeat(true);
        strip->setTextureRect({0, 0, visible.width, kHeaderHeight});
        strip->setAnchorPoint({0, 1});
        strip->setPosition(0, visible.height);
        header.strip = strip.get();
        layer.addChild(strip, layer::kHeader);
    }
    // With a strip, title and button are its children and slide along with it; without one they go
    // straight on the layer and the origin makes up the difference. On a screen 1280 high the
    // title sits at y 64 inside the strip, or at 1152 + 64 = 1216 on the layer, which is the same
    // spot.
    engine::Node* parent = header.strip ? static_cast<engine::Node*>(header.strip) : &layer;
    const engine::Vec2 stripOrigin = header.strip ? engine::Vec2{0, 0} : engine::Vec2{0, visible.height - kHeaderHeight};
    if (!title.empty()) {
        auto label = engine::Label::createWithTTF(title, kFont, 48);
        label->enableOutline(engine::Color4(150, 89, 17, 255), 6);
        label->setPosition(stripOrigin.x + visible.width / 2, stripOrigin.y + kHeaderHeight / 2);
        header.title = label.get();
        parent->addChild(label, 1);
    }
    if (auto home = engine::Button::create("stage/btn_home.png", "stage/btn_home2.png")) {
        home->setAnchorPoint({0, 0.5f});
        home->setPosition(stripOrigin.x + 10, stripOrigin.y + kHeaderHeight / 2);
        home->addClickEventListener([homeClick = std::move(homeClick)](engine::Button*) {
            if (homeClick) homeClick();
        });
        header.home = home.get();
        parent->addChild(home, 2);
    }
    return header;
}

// Returns null when the button cannot be made, so callers must check before placing it. An empty
// click handler is allowed and does nothing.
std::shared_ptr<engine::Button> titledButton(const std::string& normal, const std::string& pressed,
                                             const std::string& title, float size, engine::Color4 outline,
                                             int outlineWidth, std::function<void()> click) {
    auto button = engine::Button::create(normal, pressed);
    if (!button) return nullptr;
    button->setTitleFontName(kFont);
    button->setTitleFontSize(size);
    button->setTitleText(title);
    button->enableTitleOutline(outline, outlineWidth);
    button->addClickEventListener([click = std::move(click)](engine::Button*) {
        if (click) click();
    });
    return button;
}

// The strip hangs from its top edge, so starting one header height above H puts its lower edge
// level with the screen's top, just out of sight. Parts that are null are skipped.
void enterHeader(const Header& header, bool slide) {
    const float H = engine::Director::instance().getVisibleSize().height;
    if (header.strip && slide) {
        header.strip->setPosition(0, H + kHeaderHeight);
        header.strip->runAction(engine::MoveTo::create(kHeaderSlideSeconds, {0, H}));
    }
    if (header.title) {
        header.title->setOpacity(0);
        header.title->runAction(engine::FadeIn::create(0.5f));
    }
}

namespace {
// A delay of zero or less returns the action itself, so it starts without a wait step in front.
std::shared_ptr<engine::Action> afterDelay(float delay, std::shared_ptr<engine::Action> action) {
    if (delay <= 0) return action;
    return engine::Sequence::create(engine::DelayTime::create(delay), std::move(action));
}
}  // namespace

// ScaleTo begins at the node's current scale, so the node must be set to 0 beforehand, as
// Modal::add does with its panel.
std::shared_ptr<engine::Action> growIn(float delay) {
    return afterDelay(delay, pop(kGrowSeconds));
}

std::shared_ptr<engine::Action> shrinkOut(float delay) {
    return afterDelay(delay, popAway(kGrowSeconds));
}

// Back-out easing runs a little past the target scale before settling on it.
std::shared_ptr<engine::Action> pop(float seconds, float scale) {
    return engine::EaseBackOut::create(engine::ScaleTo::create(seconds, scale));
}

std::shared_ptr<engine::Action> pop(float seconds, float scaleX, float scaleY) {
    return engine::EaseBackOut::create(engine::ScaleTo::create(seconds, scaleX, scaleY));
}

// Back-in easing first moves a little the other way, so a panel swells slightly before it shrinks.
std::shared_ptr<engine::Action> popAway(float seconds, float scale) {
    return engine::EaseBackIn::create(engine::ScaleTo::create(seconds, scale));
}

std::shared_ptr<engine::Label> label(const std::string& text, float size, engine::Color4 color, engine::Vec2 anchor) {
    auto made = engine::Label::createWithTTF(text, kFont, size);
    made->setTextColor(color);
    made->setAnchorPoint(anchor);
    return made;
}

// The scale goes on the child picture, leaving the returned node's own scale and rotation free for
// the caller. A picture 500 wide is scaled by 1100 / 500 = 2.2; the width test avoids dividing by
// zero.
std::shared_ptr<engine::Node> createRays() {
    auto rays = engine::Node::create();
    rays->setName("sinar");
    if (auto picture = engine::Sprite::create(kRaysPicture)) {
        picture->setLinearFilter(true);
        const float width = picture->getContentSize().width;
        if (width > 0) picture->setScale(2 * kRaysRadius / width);
        rays->addChild(picture);
    }
    return rays;
}

void playTouchSound() { engine::Audio::instance().playEffect("sound/touch.mp3"); }

// Ended is the one event that leaves the switch and counts as an answer. Moved leaves the picture
// pressed. The picture callback is called unchecked, so it must not be empty.
bool optionPressed(engine::Button::TouchEvent event, const std::function<void(bool pressed)>& picture) {
    switch (event) {
        case engine::Button::TouchEvent::Began:
            picture(true);
            return false;
        case engine::Button::TouchEvent::Canceled:
            picture(false);
            return false;
        case engine::Button::TouchEvent::Moved:
            return false;
        case engine::Button::TouchEvent::Ended:
            break;
    }
    playTouchSound();
    picture(false);
    return true;
}

void beginLeaving(engine::Node& layer) {
    playTouchSound();
    MyHelper::StopAllChildAction(&layer);
}

// prevScene is written before next() runs, because building the next screen may already read it.
void switchTo(engine::Node& layer, int prevScene, const std::function<std::shared_ptr<engine::Scene>()>& next) {
    layer.unscheduleUpdate();
    MyHelper::prevScene = prevScene;
    engine::Director::instance().replaceScene(next());
}

void onBackKey(engine::Node& layer, std::function<void()> handler) {
    auto keys = engine::KeyListener::create();
    keys->onKeyReleased = [handler = std::move(handler)](int code) {
        if (code == engine::KeyCode::Back && handler) handler();
    };
    layer.addKeyListener(keys);
}

void applyMusicSwitch() { engine::Audio::instance().setBackgroundMusicVolume(StoredKeys::musicOff() ? 0.0f : kMusicOn); }

// The level is set before playback starts, so a switched-off track is not heard for a moment.
void startMusic(const std::string& file) {
    applyMusicSwitch();
    engine::Audio::instance().playBackgroundMusic(file, true);
}

void playBackgroundMusic() {
    if (!engine::Audio::instance().isBackgroundMusicPlaying()) startMusic("sound/bgm.mp3");
}

// Stores a point in time, not a countdown: called at 12.0 with 0.5, it refuses presses until 12.5.
// A later call replaces the earlier hold.
void Exit::holdFor(float seconds) { readyAt_ = engine::Director::instance().totalTime() + seconds; }

// A press refused during the hold doesn't use up the exit, so a later one can still win. Nothing
// here sets begun_ back, so an Exit serves one departure.
bool Exit::begin() {
    if (begun_ || engine::Director::instance().totalTime() < readyAt_) return false;
    begun_ = true;
    return true;
}

// The sound comes before the check, so a refused press is still heard. Exit animations must be
// started after this returns true, since it stops whatever runs below the layer.
bool Exit::leave(engine::Node& layer, float seconds, int marker, std::function<std::shared_ptr<engine::Scene>()> next,
                 bool quiet) {
    if (!quiet) playTouchSound();
    if (!begin()) return false;
    MyHelper::StopAllChildAction(&layer);
    layer.runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                             engine::CallFunc::create([&layer, marker, next = std::move(next)] {
                                                 switchTo(layer, marker, next);
                                             })));
    return true;
}

// The first press through here or through leave() blocks the other, as both go through begin().
// With seconds at 0 the replacement is requested before this returns.
bool Exit::leaveGame(engine::Node& layer, std::function<std::shared_ptr<engine::Scene>()> next, float fadeSeconds,
                     float seconds) {
    if (!begin()) return false;
    auto go = [next = std::move(next), fadeSeconds] { engine::Director::instance().replaceScene(next(), fadeSeconds); };
    if (seconds > 0) {
        layer.runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(go)));
    } else {
        go();
    }
    return true;
}

// Keeps the address of the screen's dialog list, not a copy, so dialogs added later are seen too.
// The callbacks hold `this`, so the Modal must stay at its address while its nodes live. Without a
// panel the dialog can never open, and its clear dim lets touches through.
void Modal::add(engine::Node& layer, std::shared_ptr<engine::Node> panel, Look look, const std::vector<Modal*>& group) {
    look_ = look;
    group_ = &group;
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    auto dim = engine::ColorLayer::create(kBlack, visible.width, visible.height);
    dim->setOpacity(0);
    auto swallow = engine::TouchListener::createOneByOne();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [this](const engine::Touch&) { return !isClosed(); };
    // Nor does the wheel scroll what lies under an open dialog.
    swallow->onWheel = [this](engine::Vec2, engine::Vec2) { return !isClosed(); };
    dim->addTouchListener(swallow);
    dim_ = dim.get();
    layer.addChild(dim, layer::kDim);
    if (!panel) return;
    panel->setScale(0);
    panel_ = panel.get();
    layer.addChild(panel, layer::kPanel);
}

bool Modal::othersAtRest() const {
    return std::all_of(group_->begin(), group_->end(), [this](const Modal* m) { return m == this || m->isClosed(); });
}

// Checks everything before changing anything, so a refused call leaves both panel and dim as they
// were.
bool Modal::open() {
    if (!panel_ || !isClosed() || !othersAtRest()) return false;
    if (look_.dimIn > 0) {
        dim_->runAction(engine::FadeTo::create(look_.dimIn, look_.dimOpacity));
    } else {
        dim_->setOpacity(look_.dimOpacity);
    }
    grow();
    return true;
}

// The growth and the timed state change run side by side for the same 0.5 seconds. State becomes
// Open first, because the waiting close or hand-over requires it. At most one of them can be
// waiting, since each request checks for the other.
void Modal::grow() {
    state_ = State::Opening;
    panel_->runAction(growIn());
    panel_->runAction(engine::Sequence::create(engine::DelayTime::create(kGrowSeconds), engine::CallFunc::create([this] {
                                                   state_ = State::Open;
                                                   if (handOverTo_) {
                                                       // The slot is emptied before the call. If the next
                                                       // dialog is no longer closed by then, the hand-over
                                                       // is refused and this panel stays open.
                                                       handOver(*std::exchange(handOverTo_, nullptr));
                                                   } else if (std::exchange(closeAsked_, false)) {
                                                       close(std::move(closed_));
                                                   }
                                               })));
}

// Asked 0.2 seconds into the growth, the close waits until 0.5, the panel is gone at 1.0, and only
// then does `closed` run. A second request meanwhile returns false and its callback is dropped.
bool Modal::close(std::function<void()> closed) {
    if (state_ == State::Opening && !closeAsked_ && !handOverTo_) {
        closeAsked_ = true;
        closed_ = std::move(closed);
        return true;
    }
    if (!isOpen()) return false;
    dim_->runAction(engine::FadeOut::create(look_.dimOut));
    closed_ = std::move(closed);
    shrink();
    return true;
}

// Calls next.grow() rather than open(), which would refuse while this dialog is still closing. The
// dim's opacity moves from one layer to the other in one go, so the screen neither flashes nor
// darkens twice.
bool Modal::handOver(Modal& next) {
    if (&next == this || !next.isClosed() || !next.panel_) return false;
    if (state_ == State::Opening && !closeAsked_ && !handOverTo_) {
        handOverTo_ = &next;
        return true;
    }
    if (!isOpen()) return false;
    next.dim_->setOpacity(dim_->getOpacity());
    dim_->setOpacity(0);
    shrink();
    next.grow();
    return true;
}

// The state is Closed and the callback is taken out of its slot before it runs, so the callback
// may open this dialog or another one at once.
void Modal::shrink() {
    state_ = State::Closing;
    panel_->runAction(engine::Sequence::create(shrinkOut(), engine::CallFunc::create([this] {
                                                   state_ = State::Closed;
                                                   if (auto closed = std::exchange(closed_, nullptr)) closed();
                                               })));
}

void ScreenLayer::start(const std::string& name, const std::string& reported, std::function<void()> back,
                        engine::Color3 backdrop) {
    startWithoutBackground(name, reported, std::move(back));
    background_.add(*this, backdrop);
}

// The message test runs at each key release, not at set-up, so the key works for the screen again
// once the message has gone.
void ScreenLayer::startWithoutBackground(const std::string& name, const std::string& reported,
                                         std::function<void()> back, bool step) {
    setName(name);
    if (!reported.empty()) AdmobHelper::setScreenName("[SCENE] " + reported);
    // A message over the screen takes the back key for itself.
    onBackKey(*this, [back = std::move(back)] {
        if (!messageShowing() && back) back();
    });
    if (step) scheduleUpdate();
}

// The list keeps the Modal's address, so the Modal should be a member of the screen. One without a
// panel stays closed and never blocks the others.
void ScreenLayer::addModal(Modal& modal, std::shared_ptr<engine::Node> panel, Modal::Look look) {
    modal.add(*this, std::move(panel), look, modals_);
    modals_.push_back(&modal);
}

// The owner must already be held by a shared pointer, as it is during init() under createScene.
// Only a weak one is kept, so running work doesn't keep a left screen alive.
void runInBackground(engine::Node& owner, std::function<void(const Report& report)> task, Report progress,
                     std::function<void(bool finished)> done, engine::TaskKind kind) {
    std::weak_ptr<engine::Node> self = owner.shared_from_this();
    auto shown = std::make_shared<Report>(std::move(progress));
    // Texts cross to the frame thread one by one, in order; nothing here touches a node.
    Report report = [self, shown](const std::string& text) {
        // The text is copied, so the worker may reuse its string. The owner is checked when the
        // post runs, on the frame thread, so the worker never holds a reference that could destroy
        // the node there.
        engine::Director::instance().post([self, shown, text] {
            if (self.lock() && *shown) (*shown)(text);
        });
    };
    // Set by the worker before its completion is posted, read only by that completion.
    auto finished = std::make_shared<bool>(false);
    engine::TaskPool::instance().enqueue(
        kind,
        [task = std::move(task), report, finished] {
            // If the task throws, the next line is skipped and the flag stays false.
            task(report);
            *finished = true;
        },
        [self, finished, done = std::move(done)](void*) {
            if (self.lock() && done) done(*finished);
        });
}

}  // namespace screen
