/*
 * Plays a timed opening and then replaces itself with the scene AppDelegate makes. init() sets up
 * three action sequences that start together, and only their delays keep them in step, so a change
 * to one length must be carried to the others. The product picture's sequence also drives the
 * work: it loads the solved-level table and later changes the scene.
 */
#include "app/Splash.h"

#include "app/AppDelegate.h"
#include "app/MyHelper.h"
#include "app/Screen.h"
#include "app/ScreenRegistry.h"
#include "content/QuestionBank.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/render/ColorLayer.h"
#include "engine/scene/Director.h"

using namespace engine;

std::shared_ptr<Scene> Splash::createScene() { return screen::createScene<Splash>(); }

namespace {
const screen::Registration kScreen{"Splash", Splash::createScene};
}

bool Splash::init() {
    setName("Splash");
    auto& director = Director::instance();
    const Size visible = director.getVisibleSize();
    const Vec2 centre{visible.width / 2, visible.height / 2};

    addChild(ColorLayer::create(Color4(255, 255, 255, 255), visible.width, visible.height), -1);
    Audio::instance().playVoice("sound/tamberlo.mp3");

    {
        auto maker = screen::pictureOrStandIn("splash.png");
        maker->setPosition(centre);
        maker->setScale(0);
        // With the 1.0 given to the pop, 1.0 + 2.0 + 0.5 comes to 3.5, the delay before the
        // product picture and its voice.
        maker->runAction(Sequence::create(screen::pop(1.0f), DelayTime::create(2.0f), FadeOut::create(0.5f)));
        addChild(maker);
    }
    {
        auto product = screen::pictureOrStandIn("nurvelo.png");
        product->setPosition(centre);
        product->setOpacity(0);
        // Loading waits for the end of the fade-in, at 4.0 seconds, so a pause while reading falls
        // on a still picture. The scene changes at 7.5.
        product->runAction(Sequence::create(DelayTime::create(3.5f), FadeIn::create(0.5f),
                                            CallFunc::create([this] { LoadSoal(); }), DelayTime::create(3.0f),
                                            FadeOut::create(0.5f), CallFunc::create([this] { nextCallback(); })));
        addChild(product);
    }
    runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create([this] { playNext(); })));
    return true;
}

void Splash::nextCallback() { Director::instance().replaceScene(AppDelegate::createFirstScreen()); }

void Splash::playNext() { Audio::instance().playVoice("sound/nurvelo.mp3"); }

// The count is added to counter_ and the rows to the shared MyHelper::data_score, so a second call
// would count the same levels again.
void Splash::LoadSoal() { counter_ += LoadCompletionTable(levels_, MyHelper::data_score); }
