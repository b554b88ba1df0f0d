/*
 * Tests the conventions of app/Screen.h on a made-up screen: header, back key, exit, scrolling
 * background, music and background work. The home button and the back key of Leaving both run
 * homeClick, which slides the header strip away and then switches to Destination.
 * ConventionHarness starts that screen and resets the shared MyHelper values and the count of
 * built destinations. The tests step the time and read the scene class, those shared values and
 * the sound records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "../GameHarness.h"
#include "Destination.h"
#include "app/Screen.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/platform/TaskPool.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace {

using namespace engine;

using made_up::builtDestinations;
using made_up::Destination;

// A screen with the shared background and header, leaving as every screen does.
class Leaving : public Layer {
public:
    bool init() {
        setName("Leaving");
        background_.add(*this, Color3{30, 136, 229});
        header_ = screen::addHeader(*this, "Judul", [this] { homeClick(); });
        screen::onBackKey(*this, [this] { homeClick(); });
        scheduleUpdate();
        return true;
    }
    void update(float dt) override { background_.step(dt, stageWrap); }
    // The exit lasts 0.25 s of waiting, 0.25 s of sliding and 0.25 s of waiting, 0.75 s in all,
    // and the scene switches at its end. beginLeaving runs first on each press, also on one made
    // during the exit.
    void homeClick() {
        screen::beginLeaving(*this);
        header_.strip->runAction(Sequence::create(
            DelayTime::create(0.25f), MoveTo::create(0.25f, {0, getContentSize().height + 128}), DelayTime::create(0.25f),
            CallFunc::create([this] { screen::switchTo(*this, 2, [] { return screen::createScene<Destination>(); }); })));
    }
    screen::ScrollingBackground background_;
    screen::Header header_;
    // Picks the wrapping rule handed to the background; a test may change it while the screen
    // runs.
    bool stageWrap = false;
};

struct ConventionHarness {
    ConventionHarness()
        : harness(headlessOptions(), [] {
              auto& d = Director::instance();
              d.setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
              d.runWithScene(screen::createScene<Leaving>());
          }) {
        // These are statics that outlive a test, so each harness sets them back; otherwise a scene
        // number or count from an earlier case could pass for this one's.
        MyHelper::prevScene = 0;
        MyHelper::tx = MyHelper::ty = 0;
        builtDestinations = 0;
    }
    // Gives null when the running scene has no child called "Leaving", so use it before the
    // switch.
    Leaving* screen() const {
        return dynamic_cast<Leaving*>(Director::instance().getRunningScene()->getChildByName("Leaving"));
    }
    engine::testing::Harness harness;
};

TEST(ScreenConventions, HeaderStripTitleAndHomeButtonSitWhereScreensExpectThem) {
    ConventionHarness c;
    ASSERT_TRUE(c.harness.boot());
    const screen::Header& header = c.screen()->header_;
    ASSERT_TRUE(header.strip && header.title && header.home);
    EXPECT_EQ(header.strip->getBoundingBox(), (Rect{0, 1280 - 128, 768, 128}));
    EXPECT_EQ(header.title->getString(), "Judul");
    EXPECT_EQ(header.title->getOutlineWidth(), 6);
    // The middle of the button's left edge: 10 from the screen's side and at 1280 - 64 = 1216,
    // half-way up the 128 high strip.
    const Vec2 homeWorld = header.home->convertToWorldSpace({0, header.home->getContentSize().height / 2});
    EXPECT_FLOAT_EQ(homeWorld.x, 10);
    EXPECT_FLOAT_EQ(homeWorld.y, 1280 - 64);
}

TEST(ScreenConventions, LeavingPlaysTheTouchSoundWritesPrevSceneAndSwitchesAfterTheExit) {
    ConventionHarness c;
    auto& h = c.harness;
    ASSERT_TRUE(h.boot());
    h.tap(h.screenCentreOf(*c.screen()->header_.home));
    const auto records = Audio::instance().records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) { return r.file == "sound/touch.mp3"; }));
    // 0.7 s falls just short of the 0.75 s exit, and the 0.1 s after it goes past the end.
    h.wait(0.7);
    EXPECT_EQ(h.sceneClass(), "Leaving");
    h.wait(0.1);
    EXPECT_EQ(h.sceneClass(), "Destination");
    EXPECT_EQ(MyHelper::prevScene, 2);
    EXPECT_EQ(builtDestinations, 1);
}

TEST(ScreenConventions, PressingAgainDuringTheExitRestartsItAndSwitchesOnce) {
    ConventionHarness c;
    auto& h = c.harness;
    ASSERT_TRUE(h.boot());
    h.key("back");
    h.wait(0.6);  // the strip is on its way up
    const float halfway = c.screen()->header_.strip->getPositionY();
    EXPECT_GT(halfway, 1280);
    h.key("back");  // starts over from here: 0.75 s more
    h.wait(0.6);
    // 1.2 s after the first press, whose own switch was due at 0.75 s: still being here proves
    // that the second press replaced it.
    EXPECT_EQ(h.sceneClass(), "Leaving");
    EXPECT_EQ(builtDestinations, 0);
    h.wait(0.3);
    EXPECT_EQ(h.sceneClass(), "Destination");
    EXPECT_EQ(builtDestinations, 1);
}

TEST(ScreenConventions, TheBackgroundScrollsOnTheSharedOffsetsAndWraps) {
    struct Case {
        bool stageWrap;
        float tx, ty, afterTx, afterTy;  // after one second
    };
    // In one second x grows by 16 and y falls by 16, and a wrap shifts by 512: 760 + 16 - 512 =
    // 264 and 8 - 16 + 512 = 504. With stageWrap x wraps sooner, 500 + 16 - 512 = 4. The last case
    // meets no limit.
    for (const Case& k : {Case{false, 760, 8, 264, 504}, Case{true, 500, 100, 4, 84}, Case{false, 100, 100, 116, 84}}) {
        ConventionHarness c;
        auto& h = c.harness;
        ASSERT_TRUE(h.boot());
        c.screen()->stageWrap = k.stageWrap;
        MyHelper::tx = k.tx;
        MyHelper::ty = k.ty;
        h.wait(1.0);
        EXPECT_NEAR(MyHelper::tx, k.afterTx, 0.05) << k.tx;
        EXPECT_NEAR(MyHelper::ty, k.afterTy, 0.05) << k.ty;
        // The sprite stays put while the part of the texture it shows moves, a window of 768 x
        // 1280 that starts at the shared offset.
        const Rect shown = c.screen()->background_.sprite()->getTextureRect();
        EXPECT_FLOAT_EQ(shown.origin.x, MyHelper::tx);
        EXPECT_FLOAT_EQ(shown.size.width, 768);
        EXPECT_FLOAT_EQ(shown.size.height, 1280);
    }
}

TEST(ScreenConventions, BackgroundMusicStartsOnlyWhenNonePlays) {
    ConventionHarness c;
    ASSERT_TRUE(c.harness.boot());
    Audio::instance().clearRecords();
    screen::playBackgroundMusic();
    // The second call finds the music playing and must add no record.
    screen::playBackgroundMusic();
    const auto records = Audio::instance().records();
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.music; }), 1);
    EXPECT_TRUE(records.front().loop);
}

TEST(ScreenConventions, BackgroundWorkReportsInOrderAndNeverReachesAScreenThatWent) {
    struct Case {
        const char* name;
        bool throws, screenGoes;
        std::vector<std::string> shown;
        int done;  // -1 not called, else the `finished` it was given
    };
    const Case cases[] = {
        {"finished", false, false, {"satu", "dua", "tiga"}, 1},
        {"the task threw", true, false, {"satu", "dua", "tiga"}, 0},
        {"the screen went meanwhile", false, true, {}, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ConventionHarness c;
        auto& h = c.harness;
        ASSERT_TRUE(h.boot());
        std::vector<std::string> shown;
        int done = -1;
        screen::runInBackground(
            *c.screen(),
            [throws = k.throws](const screen::Report& report) {
                for (const char* text : {"satu", "dua", "tiga"}) report(text);
                // Thrown after the reports, so the texts still arrive and the last callback gets
                // false, which done keeps as 0.
                if (throws) throw std::runtime_error("disk full");
            },
            [&](const std::string& text) { shown.push_back(text); }, [&](bool finished) { done = finished; });
        // Taken away before a frame has run: even reports already made must then be dropped, and
        // done stays -1.
        if (k.screenGoes) c.screen()->removeFromParent();
        // The task has to be over before the single frame below, which is all the time its reports
        // get to arrive. The callbacks also write to locals of this loop, so they must not run
        // later.
        TaskPool::instance().waitUntilIdle();
        h.frame();
        EXPECT_EQ(shown, k.shown);
        EXPECT_EQ(done, k.done);
        Log::clear();  // the failed task's warning is this case's own
    }
}

}  // namespace
