/*
 * Builds a scene with one layer that shows pictures, text and a tappable button, and optionally
 * fills it with extra moving sprites and changing labels. build() creates everything and starts
 * the opening animations; from then on the button's listener leads to tapped(), which updates the
 * counter label and plays a sound. The extra stars run on their own actions, so update() is
 * scheduled only when there are extra labels to rewrite. The layer keeps raw pointers to the
 * labels it changes, relying on its child list to own them.
 */
#include "examples/sample/SampleScene.h"

#include <string>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/input/TouchListener.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace examples {
namespace {

using namespace engine;

const Color4 kBrown{150, 89, 17, 255};
const Color4 kText{59, 42, 20, 255};

// The layer carries the sample's own state, as a game screen's class would.
class SampleLayer : public Layer {
public:
    explicit SampleLayer(const SampleOptions& options) : options_(options) { setName("SampleScene"); }

    void build() {
        const Size win = Director::instance().getWinSize();
        const float cx = win.width / 2;
        const float top = win.height;

        addChild(ColorLayer::create(Color4{79, 195, 247, 255}, win.width, win.height), -10);

        // Repeat-wrapped band of stars along the bottom.
        if (auto band = Sprite::create(kSampleStar)) {
            // The star's own height is read before the texture rect is replaced, and is used for
            // the new rect.
            const Size star = band->getContentSize();
            band->setRepeat(true);
            // The rect is made wider by the same 0.5 that the scale then takes away: for a width
            // of 768 it is 1536 texels, drawn 768 wide. Changing the scale means changing this
            // divisor too.
            band->setTextureRect({0, 0, win.width / 0.5f, star.height});
            band->setScale(0.5f);
            band->setAnchorPoint({0, 0});
            band->setPosition(0, 24);
            band->setOpacity(160);
            addChild(band, -5);
        }

        auto title = Label::createWithTTF("Nurvelo", kSampleFont, 96);
        title->enableOutline(kBrown, 6);
        title->setPosition(cx, top - 150);
        // Starts at zero so that the action below can pop the title up to full size; without the
        // action it would stay invisible.
        title->setScale(0);
        title->runAction(EaseBackOut::create(ScaleTo::create(0.6f, 1.0f)));
        addChild(title, 1);

        auto panel = Scale9Sprite::create(kSamplePanel);
        if (panel) {
            panel->setContentSize({620, 420});
            panel->setPosition(cx, top - 500);
            addChild(panel);
            // Wraps at 520 units inside a panel 620 wide, which leaves 50 on either side. The
            // height of 0 sets no limit, and the position is in the panel's own coordinates.
            auto text = Label::createWithTTF(
                "Contoh adegan mesin permainan: gambar, panel yang bisa direntangkan, tulisan "
                "bergaris tepi yang turun baris sendiri, tombol, gerakan yang halus, dan suara "
                "saat tombol diketuk.",
                kSampleFont, 34, Size{520, 0}, TextHAlignment::Center);
            text->setTextColor(kText);
            text->setPosition(310, 230);
            panel->addChild(text);
        }

        // Five stars pop in one after another.
        for (int i = 0; i < 5; ++i) {
            auto star = Sprite::create(kSampleStar);
            // All five stars use the same picture, so when one fails to load there is no point in
            // trying the rest.
            if (!star) break;
            star->setPosition(cx + (i - 2) * 120.0f, top - 800);
            // The delays run from 0.2 to 0.6 seconds, so the last star is at full size after 1.0
            // second. Starting at scale 0 hides each star during its delay.
            star->setScale(0);
            star->runAction(Sequence::create(DelayTime::create(0.2f + 0.1f * i),
                                             EaseBackOut::create(ScaleTo::create(0.4f, 0.8f))));
            addChild(star);
        }

        auto counter = Label::createWithTTF("Ketukan: 0", kSampleFont, 44);
        counter->enableOutline(kBrown, 4);
        counter->setPosition(cx, top - 930);
        // Must be set before the button can be tapped, because tapped() uses counter_ without
        // testing it.
        counter_ = counter.get();
        addChild(counter);

        addButton({cx, top - 1080});
        addLoad(win);
    }

private:
    void addButton(Vec2 at) {
        auto button = Sprite::create(kSampleButton);
        if (!button) return;
        button->setName("sample-button");
        button->setPosition(at);
        Sprite* raw = button.get();
        auto listener = TouchListener::createOneByOne();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [raw](const Touch& touch) {
            if (!raw->hitTest(touch.location)) return false;
            // The pressed picture is shown only for a touch that is claimed, and both ways the
            // touch can finish, ended or cancelled, put the normal one back.
            raw->setTexture(kSampleButtonPressed);
            return true;
        };
        listener->onTouchCancelled = [raw](const Touch&) { raw->setTexture(kSampleButton); };
        listener->onTouchEnded = [this, raw](const Touch& touch) {
            raw->setTexture(kSampleButton);
            if (raw->hitTest(touch.location)) tapped(*raw);
        };
        button->addTouchListener(listener);
        addChild(button);
    }

    void tapped(Sprite& button) {
        ++taps_;
        log("sample: tapped %d", taps_);
        Audio::instance().playEffect(kSampleSound);
        counter_->setString("Ketukan: " + std::to_string(taps_));
        // A quick second tap may arrive during the 0.35 second pulse. Stopping the old actions and
        // restoring the scale keeps two pulses from working on it together and makes each start
        // from the same size.
        button.stopAllActions();
        button.setScale(1);
        button.runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.1f, 1.12f)),
                                          EaseBackOut::create(ScaleTo::create(0.25f, 1.0f))));
    }

    // The benchmark's load: stars that keep turning and labels that change every frame.
    void addLoad(Size win) {
        const int columns = 20;
        for (int i = 0; i < options_.extraSprites; ++i) {
            auto star = Sprite::create(kSampleStar);
            if (!star) break;
            star->setScale(0.3f);
            // Fills rows of 20 from the top, 70 units apart. At a width of 768, star 25 is in
            // column 5 of row 1, at x = 5.5 * 768 / 20 = 211.2.
            star->setPosition((i % columns + 0.5f) * win.width / columns, win.height - 40 - (i / columns) * 70.0f);
            // One full turn ends at the angle it began with, so the repeat shows no jump.
            star->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
            addChild(star, 2);
        }
        for (int i = 0; i < options_.extraLabels; ++i) {
            auto label = Label::createWithTTF("0", kSampleFont, 28);
            label->enableOutline(kBrown, 2);
            // Five labels to a row, with rows going upwards from 120: label 7 is in column 2 of
            // row 1, at y = 170.
            label->setPosition((i % 5 + 0.5f) * win.width / 5, 120.0f + (i / 5) * 50.0f);
            loadLabels_.push_back(label.get());
            addChild(label, 3);
        }
        if (!loadLabels_.empty()) scheduleUpdate();
    }

    void update(float) override {
        ++frames_;
        for (size_t i = 0; i < loadLabels_.size(); ++i) {
            // Adding the index makes neighbouring labels differ, and the remainder keeps the text
            // to three digits at most: in frame 999 label 0 shows 999 and label 1 shows 0.
            loadLabels_[i]->setString(std::to_string((frames_ + static_cast<int>(i)) % 1000));
        }
    }

    // Held as a copy, since the default argument of makeSampleScene() is a temporary that doesn't
    // outlive the call.
    SampleOptions options_;
    Label* counter_ = nullptr;
    std::vector<Label*> loadLabels_;
    int taps_ = 0;
    int frames_ = 0;
};

}  // namespace

std::shared_ptr<engine::Scene> makeSampleScene(const SampleOptions& options) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<SampleLayer>(options);
    scene->addChild(layer);
    layer->build();
    return scene;
}

}  // namespace examples
