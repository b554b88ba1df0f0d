/*
 * Builds a one-layer scene with a touch-drawn pad, three tool buttons, a particle emitter,
 * repeating bursts and a moving ball with a trail. build() lays everything out once; after that
 * the layer is driven by touches, a two-second timer and update(). The tool buttons switch
 * erasing_ or clear the pad, and the pad's touch listener turns touches into dots that read
 * erasing_ and brush_ at the moment of stamping. Nodes that later code must reach are kept as raw
 * pointers whose owner is the layer's child list, while the pad and its two stamps are held by
 * owning pointers.
 */
#include "examples/effects/EffectsSample.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/TouchListener.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace examples {
namespace {

using namespace engine;

constexpr const char* kDot = "bermain/dot.png";
constexpr const char* kFont = "font/po.ttf";
constexpr float kPi = 3.14159265358979323846f;

class EffectsLayer : public Layer {
public:
    EffectsLayer() { setName(kEffectsLayer); }

    void build() {
        const Size win = Director::instance().getWinSize();
        addChild(ColorLayer::create(Color4{38, 50, 92, 255}, win.width, win.height), -10);

        auto title = Label::createWithTTF("Efek", kFont, 64);
        title->enableOutline(Color4{150, 89, 17, 255}, 5);
        title->setPosition(win.width / 2, win.height - 90);
        addChild(title);

        buildPad();
        buildTools();
        buildSparkles(win);
        buildBall(win);
        // A burst from the shipped file every two seconds; each removes itself when done.
        schedule([this](float) { burst(); }, 2.0f, "burst");
        // Shows one burst at once instead of leaving the screen without any until the timer fires.
        burst();
    }

private:
    void buildPad() {
        auto sheet = ColorLayer::create(Color4{255, 255, 255, 255}, kPadWidth, kPadHeight);
        sheet->setPosition(kPadLeft, kPadBottom);
        addChild(sheet);
        pad_ = RenderTarget::create(static_cast<int>(kPadWidth), static_cast<int>(kPadHeight));
        // Without a render target no touch listener is registered. The clear button is still built
        // then, which is why its handler tests pad_ itself.
        if (!pad_) return;
        pad_->setName(kEffectsPad);
        // The sheet is placed by its corner and the pad by its centre, (84 + 300, 700 + 200) =
        // (384, 900), so both cover the same rectangle and cleared parts of the pad show the white
        // sheet.
        pad_->setPosition(kPadLeft + kPadWidth / 2, kPadBottom + kPadHeight / 2);
        addChild(pad_);

        // Neither stamp is added to the scene; they serve only as brushes for pad_->stamp(), so
        // these members are what keeps them.
        pen_ = Sprite::create(kDot);
        eraser_ = Sprite::create(kDot);
        if (eraser_) eraser_->setBlendMode(BlendMode::Clear);
        // A few strokes to start with, one of them cut by the eraser.
        const Color3 colours[] = {{255, 0, 0}, {0, 0, 255}, {255, 127, 0}};
        for (int row = 0; row < 3; ++row) {
            brush_ = colours[row];
            const float y = 100 + 100.0f * row;
            line({40, y}, {560, y + 40});
        }
        // The sample strokes borrow erasing_ and brush_. Both must be set back afterwards, or the
        // user would start with the eraser or with the last row's colour.
        erasing_ = true;
        line({300, 20}, {300, 380});
        erasing_ = false;
        brush_ = {0, 0, 0};

        auto listener = TouchListener::createAllAtOnce();
        listener->onTouchesBegan = [this](const std::vector<Touch>& touches) {
            for (const Touch& t : touches) dot(toPad(t.location));
        };
        listener->onTouchesMoved = [this](const std::vector<Touch>& touches) {
            // Joining the previous location to the current one keeps a fast drag continuous, since
            // a move can be much longer than the spacing of the dots.
            for (const Touch& t : touches) line(toPad(t.previousLocation), toPad(t.location));
        };
        listener->onTouchesEnded = [this](const std::vector<Touch>& touches) {
            for (const Touch& t : touches) dot(toPad(t.location));
        };
        addTouchListener(listener);
    }

    void buildTools() {
        const float y = kPadBottom - 60;
        // These first pictures must agree with erasing_ starting as false; they are the same two
        // that choose(false) sets.
        penButton_ = addTool("bermain/b_pensil2.png", kEffectsPen, {kPadLeft + 60, y},
                             [this] { choose(false); });
        eraserButton_ = addTool("bermain/b_penghapus.png", kEffectsEraser, {kPadLeft + 150, y},
                                [this] { choose(true); });
        addTool("bermain/b_clear.png", kEffectsClear, {kPadLeft + kPadWidth - 60, y}, [this] {
            if (pad_) pad_->clear(0, 0, 0, 0);
        });
    }

    // Makes a sprite act as a button: the touch must begin on it and also end on it for `click` to
    // run, so sliding off before release cancels the press. Returns null when the picture can't be
    // loaded, which choose() allows for.
    Sprite* addTool(const char* picture, const char* name, Vec2 at, std::function<void()> click) {
        auto button = Sprite::create(picture);
        if (!button) return nullptr;
        button->setName(name);
        button->setPosition(at);
        // The listener belongs to the button, so it captures a plain pointer rather than an owning
        // one that would tie the button's lifetime to itself. The returned pointer is valid as
        // long as the layer keeps the child.
        Sprite* raw = button.get();
        auto listener = TouchListener::createOneByOne();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [raw](const Touch& t) { return raw->hitTest(t.location); };
        listener->onTouchEnded = [raw, click](const Touch& t) {
            if (raw->hitTest(t.location)) click();
        };
        button->addTouchListener(listener);
        addChild(button);
        return raw;
    }

    void choose(bool erasing) {
        erasing_ = erasing;
        if (penButton_)
            penButton_->setTexture(erasing ? "bermain/b_pensil.png" : "bermain/b_pensil2.png");
        if (eraserButton_)
            eraserButton_->setTexture(erasing ? "bermain/b_penghapus2.png"
                                              : "bermain/b_penghapus.png");
        log("effects sample: %s", erasing ? "eraser" : "pen");
    }

    // Turns a world position into pad coordinates, with the origin at the pad's lower left corner:
    // a touch at (384, 900) becomes (300, 200), the middle of the pad.
    Vec2 toPad(Vec2 world) const { return {world.x - kPadLeft, world.y - kPadBottom}; }

    void dot(Vec2 at) {
        Sprite* stamp = erasing_ ? eraser_.get() : pen_.get();
        if (!pad_ || !stamp) return;
        // Only the pen takes the brush colour; the eraser's effect comes from its blend mode.
        if (!erasing_) stamp->setColor(brush_);
        pad_->stamp(*stamp, at);
    }

    // A dot every 2 units from `from` towards `to`.
    void line(Vec2 from, Vec2 to) {
        if (!pad_) return;
        const float d = from.distance(to);
        pad_->begin();
        // Equal points would give no pass through the loop below, so a touch that did not move
        // gets its single dot here. It also means the division by d never runs with zero.
        if (d == 0) dot(from);
        // The end point itself is not reached: for d = 5 the dots fall at distances 0, 2 and 4.
        // The next segment starts at `to`, and the end of the touch stamps its own dot.
        for (int e = 0; e < d / 2; ++e)
            dot(from + (to - from) * (2.0f * static_cast<float>(e) / d));
        pad_->end();
    }

    void buildSparkles(Size win) {
        ParticleConfig c;
        c.maxParticles = 60;
        // With the variance a particle lives between 0.9 and 1.5 seconds; the end colour's zero
        // alpha lets it fade out rather than vanish.
        c.life = 1.2f;
        c.lifeVariance = 0.3f;
        c.speed = 60;
        c.speedVariance = 20;
        c.angleVariance = 25;
        c.gravity = {0, -40};
        c.positionVariance = {40, 0};
        c.startColor = {0.6f, 0.9f, 1.0f, 1.0f};
        c.endColor = {0.2f, 0.4f, 1.0f, 0.0f};
        c.startSize = 24;
        c.endSize = 4;
        c.endSpin = 180;
        c.texture = "result/star_particle.png";
        c.blendAdditive = true;
        auto sparkles = ParticleSystem::createWithConfig(c);
        sparkles->setName(kEffectsSparkles);
        sparkles->setPosition(win.width * 0.2f, 470);
        addChild(sparkles);
    }

    void buildBall(Size win) {
        centre_ = {win.width * 0.6f, 400};
        auto trail = MotionStreak::create(0.4f, 10, 32, Color3{255, 255, 255}, "soccer/bayang.png");
        trail->setName(kEffectsTrail);
        addChild(trail);
        trail_ = trail.get();
        auto ball = Sprite::create("soccer/bola.png");
        if (ball) {
            ball->setName(kEffectsBall);
            ball->setScale(0.6f);
            addChild(ball);
            ball_ = ball.get();
        }
        // Puts the ball and the trail on the starting point before the first update, so the trail
        // does not begin at the layer's origin.
        place(0);
        scheduleUpdate();
    }

    // Once round the circle every 3 s; at each lap the ball jumps back to the start and the
    // trail is reset so no band crosses the jump.
    void place(float angle) {
        // Ball and trail always get the same position, 150 units from centre_. Either may be
        // missing without stopping the other.
        const Vec2 at = centre_ + Vec2{std::cos(angle) * 150, std::sin(angle) * 150};
        if (ball_) ball_->setPosition(at);
        if (trail_) trail_->setPosition(at);
    }

    void update(float dt) override {
        lapTime_ += dt;
        if (lapTime_ >= 3.0f) {
            // Time beyond the 3 seconds is dropped rather than carried into the next lap.
            lapTime_ = 0;
            place(0);
            // The reset comes after the move, so the new band starts from the lap's first point.
            if (trail_) trail_->reset();
            return;
        }
        // Three quarters of a circle, then the jump.
        place(lapTime_ / 3.0f * 1.5f * kPi);
    }

    void burst() {
        auto burst = ParticleSystem::create("result/bintang_particle.plist");
        if (!burst) return;
        burst->setName(kEffectsBurst);
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(Director::instance().getWinSize().width * 0.25f, 300);
        addChild(burst, 1);
    }

    RenderTargetPtr pad_;
    SpritePtr pen_, eraser_;
    Sprite* penButton_ = nullptr;
    Sprite* eraserButton_ = nullptr;
    Color3 brush_{0, 0, 0};
    bool erasing_ = false;
    MotionStreak* trail_ = nullptr;
    Sprite* ball_ = nullptr;
    Vec2 centre_{};
    float lapTime_ = 0;
};

}  // namespace

std::shared_ptr<Scene> makeEffectsSample() {
    auto scene = Scene::create();
    auto layer = std::make_shared<EffectsLayer>();
    scene->addChild(layer);
    layer->build();
    return scene;
}

}  // namespace examples
