// The kit's dialogs and its way out, on a made-up screen: two dialogs, one whose panel is
// missing, and a button under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../GameHarness.h"
#include "Destination.h"
#include "app/Screen.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/render/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace {

using namespace engine;

using made_up::builtDestinations;
using made_up::Destination;

// The tests drive this screen from outside, so its dialogs, tap counter and node pointers are
// public. The raw pointers do not own their nodes: they are good only while the nodes stay
// children of this layer.
class Dialogs : public screen::ScreenLayer {
public:
    bool init() {
        // DialogsHarness::screen() finds the layer by this same name, so the two must change
        // together.
        start("Dialogs", "", [] {});
        const Size visible = Director::instance().getVisibleSize();
        if (auto button = Button::create("mainmenu/btn.png")) {
            button->setPosition(visible.width / 2, visible.height / 2);
            button->addClickEventListener([this](Button*) { ++taps; });
            under = button.get();
            addChild(button, screen::layer::kContent);
        }
        // Something in motion for the exit tests: 1000 units in 10 s is 100 a second, so a stop or
        // a missing stop shows in its x position within a fraction of a second.
        auto mover = Node::create();
        mover->runAction(MoveBy::create(10, {1000, 0}));
        moving = mover.get();
        addChild(mover, screen::layer::kContent);
        // Both dims end at the same opacity, which lets the hand-over test expect 125 on every
        // frame. The third dialog gets no panel, so its open() must refuse.
        addModal(first, panel(), {.dimOpacity = 125});
        addModal(second, panel(), {.dimOpacity = 125, .dimIn = 0});
        addModal(missing, nullptr);
        return true;
    }
    // Returns whether this press began the exit. The marker is what the tests later read from
    // MyHelper::prevScene, so each press can be told from another by its number.
    bool leave(float seconds, int marker, bool quiet = false) {
        return exit_.leave(*this, seconds, marker, [] { return screen::createScene<Destination>(); }, quiet);
    }
    void holdFor(float seconds) { exit_.holdFor(seconds); }
    bool leaving() const { return exit_.hasBegun(); }

    screen::Modal first, second, missing;
    Button* under = nullptr;
    Node* moving = nullptr;
    int taps = 0;

private:
    // A bare node with a size and no picture is enough, since the tests look only at its scale.
    static std::shared_ptr<Node> panel() {
        auto node = Node::create();
        node->setContentSize({400, 300});
        return node;
    }
};

// Each test, and each case of a table, makes its own, so no dialog state carries over. Call boot()
// before screen() or tapUnder().
struct DialogsHarness {
    DialogsHarness()
        : harness(headlessOptions(), [] {
              auto& d = Director::instance();
              // Set before the scene is created, because Dialogs::init() places its button by the
              // visible size.
              d.setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
              d.runWithScene(screen::createScene<Dialogs>());
          }) {
        // These two outlive a harness. Left alone, a marker or a count from an earlier case could
        // satisfy or spoil the checks of the next.
        MyHelper::prevScene = 0;
        builtDestinations = 0;
    }
    // Null once another scene has replaced the dialogs, so a pointer taken from here should not be
    // used after the exit has finished.
    Dialogs* screen() const {
        return dynamic_cast<Dialogs*>(Director::instance().getRunningScene()->getChildByName("Dialogs"));
    }
    // Taps the button under the dialogs; true when it reacted.
    bool tapUnder() {
        // Compares the counter around the tap, so taps from earlier in the test do not count as a
        // reaction.
        const int before = screen()->taps;
        harness.tap(harness.screenCentreOf(*screen()->under));
        return screen()->taps > before;
    }
    engine::testing::Harness harness;
};

// 'C' closed, 'M' moving (growing or shrinking), 'O' open.
char state(const screen::Modal& m) { return m.isOpen() ? 'O' : m.isMoving() ? 'M' : 'C'; }

// Counts everything recorded since the last clearRecords(), so a test clears the records just
// before the presses it measures.
int touchSounds() {
    const auto records = Audio::instance().records();
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [](const auto& r) { return r.file == "sound/touch.mp3"; }));
}

TEST(ScreenModal, ItGrowsOverADimThatTakesEveryTouchUntilItHasShrunkAway) {
    DialogsHarness d;
    ASSERT_TRUE(d.harness.boot());
    Dialogs& s = *d.screen();
    ASSERT_TRUE(s.under && s.first.panel());
    // Shows that the button does react with no dialog open; without this, the refusals below would
    // prove nothing.
    EXPECT_TRUE(d.tapUnder());
    EXPECT_EQ(s.first.panel()->getScale(), 0);

    ASSERT_TRUE(s.first.open());
    // The waits bracket the animation: at 0.25 s it must still be growing, and at 0.25 + 0.35 =
    // 0.6 s it must be open. The close below is timed the same way.
    d.harness.wait(0.25);
    EXPECT_EQ(state(s.first), 'M');
    EXPECT_GT(s.first.panel()->getScale(), 0);
    EXPECT_FALSE(d.tapUnder()) << "while it grows";
    d.harness.wait(0.35);
    EXPECT_EQ(state(s.first), 'O');
    EXPECT_FLOAT_EQ(s.first.panel()->getScale(), 1);
    EXPECT_FALSE(d.tapUnder()) << "while it is open";

    int closedCalls = 0;
    bool closedWhenCalled = false;
    ASSERT_TRUE(s.first.close([&] {
        ++closedCalls;
        // Read inside the callback, to prove that the dialog already counts as closed when its
        // callback runs.
        closedWhenCalled = s.first.isClosed();
    }));
    // The refused close must also drop its callback: had it been kept, closedCalls would end at 2
    // instead of 1.
    EXPECT_FALSE(s.first.close([&] { ++closedCalls; })) << "a second close of the same opening";
    d.harness.wait(0.25);
    EXPECT_EQ(state(s.first), 'M');
    EXPECT_FALSE(d.tapUnder()) << "while it shrinks";
    EXPECT_EQ(closedCalls, 0);
    d.harness.wait(0.35);
    EXPECT_EQ(state(s.first), 'C');
    EXPECT_FLOAT_EQ(s.first.panel()->getScale(), 0);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_TRUE(closedWhenCalled);
    EXPECT_TRUE(d.tapUnder());
}

TEST(ScreenModal, OneDialogAtATimeAndEachCallActsOnlyWhenItsStateAllows) {
    enum Op { OpenFirst, OpenSecond, OpenMissing, CloseFirst, CloseSecond, HandOver, HandOverToItself };
    // `acts` is the value the call must return, which can be true before anything is visible: a
    // close during the growth is accepted at once and carried out later.
    struct Step {
        double after;  // seconds waited before the call
        Op op;
        bool acts;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        char first, second;  // 1.5 s after the last step
        int closedCalls;     // of the first dialog's closes
    };
    // Waits add up along a row. In the shrinking case the first dialog opens at 0 s and closes at
    // 0.6 s; the second is refused at 0.8 s and opens at 1.2 s.
    const Case cases[] = {
        {"open while growing, then while open", {{0, OpenFirst, true}, {0.2, OpenFirst, false}, {0.6, OpenFirst, false}},
         'O', 'C', 0},
        {"another opens neither while one grows nor while it is open",
         {{0, OpenFirst, true}, {0.2, OpenSecond, false}, {0.6, OpenSecond, false}}, 'O', 'C', 0},
        {"nor while it shrinks, and once it has",
         {{0, OpenFirst, true}, {0.6, CloseFirst, true}, {0.2, OpenSecond, false}, {0.4, OpenSecond, true}}, 'C', 'O',
         1},
        {"a close during the growth follows it, once",
         {{0, OpenFirst, true}, {0.2, CloseFirst, true}, {0, CloseFirst, false}}, 'C', 'C', 1},
        {"a closed dialog does not close", {{0, CloseFirst, false}, {0, CloseSecond, false}}, 'C', 'C', 0},
        {"it opens again after a close", {{0, OpenFirst, true}, {0.6, CloseFirst, true}, {0.6, OpenFirst, true}}, 'O',
         'C', 1},
        {"a hand-over shrinks one as the other grows", {{0, OpenFirst, true}, {0.6, HandOver, true}}, 'C', 'O', 0},
        {"a hand-over during the growth follows it",
         {{0, OpenFirst, true}, {0.2, HandOver, true}, {0, CloseFirst, false}}, 'C', 'O', 0},
        {"nothing hands over to itself or from a closed dialog",
         {{0, HandOver, false}, {0, OpenFirst, true}, {0.6, HandOverToItself, false}}, 'O', 'C', 0},
        {"a dialog without its panel never opens, nor blocks another",
         {{0, OpenMissing, false}, {0, OpenSecond, true}}, 'C', 'O', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogsHarness d;
        ASSERT_TRUE(d.harness.boot());
        Dialogs& s = *d.screen();
        int closedCalls = 0;
        auto countClose = [&] { ++closedCalls; };
        for (size_t k = 0; k < c.steps.size(); ++k) {
            const Step& step = c.steps[k];
            d.harness.wait(step.after);
            bool acted = false;
            switch (step.op) {
                case OpenFirst: acted = s.first.open(); break;
                case OpenSecond: acted = s.second.open(); break;
                case OpenMissing: acted = s.missing.open(); break;
                // Only this close passes the counter. A hand-over passes no callback, so those
                // rows expect 0 even though the first dialog ends closed.
                case CloseFirst: acted = s.first.close(countClose); break;
                case CloseSecond: acted = s.second.close(); break;
                case HandOver: acted = s.first.handOver(s.second); break;
                case HandOverToItself: acted = s.first.handOver(s.first); break;
            }
            EXPECT_EQ(acted, step.acts) << "step " << k;
        }
        // Long enough for the rest of a growth and the shrink or hand-over queued behind it.
        d.harness.wait(1.5);
        EXPECT_EQ(state(s.first), c.first);
        EXPECT_EQ(state(s.second), c.second);
        EXPECT_EQ(closedCalls, c.closedCalls);
        EXPECT_EQ(d.tapUnder(), c.first == 'C' && c.second == 'C') << "input under the dialogs";
    }
}

TEST(ScreenModal, TheScreenStaysAsDarkThroughAHandOver) {
    DialogsHarness d;
    ASSERT_TRUE(d.harness.boot());
    Dialogs& s = *d.screen();
    // How dark the dialogs' dims make the screen together.
    auto dimmed = [&] {
        // Opacities are simply added: a cross-fade at 100 + 25 passes, while both dims at full
        // would give 250 and a gap between them 0.
        int sum = 0;
        for (const auto& child : s.getChildren()) {
            auto* dim = dynamic_cast<ColorLayer*>(child.get());
            if (dim && child->getLocalZOrder() == screen::layer::kDim) sum += dim->getOpacity();
        }
        return sum;
    };
    EXPECT_EQ(dimmed(), 0);
    ASSERT_TRUE(s.first.open());
    d.harness.wait(0.6);
    EXPECT_EQ(dimmed(), 125);
    ASSERT_TRUE(s.first.handOver(s.second));
    for (int frame = 0; frame < 40; ++frame) {
        // Checked before the frame advances, so frame 0 is the moment right after handOver()
        // returns.
        EXPECT_EQ(dimmed(), 125) << "frame " << frame << " of the hand-over";
        d.harness.frame();
    }
    EXPECT_EQ(state(s.second), 'O');
    EXPECT_TRUE(s.second.close());
    d.harness.wait(0.6);
    EXPECT_EQ(dimmed(), 0);
}

TEST(ScreenExit, TheFirstPressLeavesOnceAfterItsExitAndLaterPressesAreIgnored) {
    struct Case {
        const char* name;
        bool quiet;
        int sounds;  // for the two presses
    };
    // Two presses give two sounds because the refused one sounds as well; a quiet exit gives none
    // for either.
    for (const Case& c : {Case{"with the touch sound", false, 2}, Case{"quiet", true, 0}}) {
        SCOPED_TRACE(c.name);
        DialogsHarness d;
        auto& h = d.harness;
        ASSERT_TRUE(h.boot());
        Dialogs& s = *d.screen();
        Audio::instance().clearRecords();
        const float movedBefore = s.moving->getPositionX();
        ASSERT_TRUE(s.leave(0.5f, 7, c.quiet));
        EXPECT_TRUE(s.leaving());
        // Its shorter delay and other marker would show if it took effect: the scene would change
        // before 0.45 s, or prevScene would be 9 instead of 7.
        EXPECT_FALSE(s.leave(0.1f, 9, c.quiet)) << "another way out, pressed during the exit";
        EXPECT_EQ(touchSounds(), c.sounds);
        // Just short of the 0.5 s exit; the next wait brings it to 0.55 s, just past it.
        h.wait(0.45);
        EXPECT_FLOAT_EQ(s.moving->getPositionX(), movedBefore) << "what was moving stopped";
        EXPECT_EQ(h.sceneClass(), "Dialogs");
        h.wait(0.1);
        EXPECT_EQ(h.sceneClass(), "Destination");
        EXPECT_EQ(MyHelper::prevScene, 7);
        // Leaves time for a second, late change of scene, which would raise the count to 2.
        h.wait(1.0);
        EXPECT_EQ(builtDestinations, 1);
    }
}

TEST(ScreenExit, PressesDuringTheHoldAreIgnoredAndTheFirstAfterItLeaves) {
    DialogsHarness d;
    auto& h = d.harness;
    ASSERT_TRUE(h.boot());
    Dialogs& s = *d.screen();
    s.holdFor(1.0f);
    Audio::instance().clearRecords();
    h.wait(0.5);
    EXPECT_FALSE(s.leave(0.2f, 3));
    EXPECT_FALSE(s.leaving());
    EXPECT_EQ(touchSounds(), 1) << "an ignored press still sounds";
    // Now 1.1 s in, the hold is over, and so is the 0.2 s exit the ignored press asked for: it was
    // dropped, not postponed.
    h.wait(0.6);
    EXPECT_EQ(h.sceneClass(), "Dialogs");
    // The mover has had about 1.1 s at 100 units a second, so a refused press must not have
    // stopped the screen's actions.
    EXPECT_GT(s.moving->getPositionX(), 0) << "nothing stopped";
    ASSERT_TRUE(s.leave(0.2f, 3));
    h.wait(0.25);
    EXPECT_EQ(h.sceneClass(), "Destination");
    EXPECT_EQ(MyHelper::prevScene, 3);
    EXPECT_EQ(builtDestinations, 1);
}

}  // namespace
