// The screen kit's pieces for the games, on a made-up game: a start that adds no background,
// and a way out that switches once, through a fade, with the game playing on under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "../GameHarness.h"
#include "app/Screen.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"

namespace {

using namespace engine;

int arrivals = 0;

// Where the made-up game leads.
class Arrival : public Layer {
public:
    bool init() {
        setName("Arrival");
        ++arrivals;
        return true;
    }
};

// How the made-up game starts and leaves; set before it is built.
struct Rules {
    bool stepNow = true;
    float fadeSeconds = 0, exitSeconds = 0;
};
Rules rules;

// A game that draws its own field and leaves on the back key or a call of leave().
class Pitch : public screen::ScreenLayer {
public:
    bool init() {
        startWithoutBackground("Pitch", "Pitch", [this] { leave(); }, rules.stepNow);
        auto runner = Node::create();
        runner->runAction(MoveBy::create(10, {1000, 0}));
        runner_ = runner.get();
        addChild(runner);
        return true;
    }
    void update(float) override { ++steps; }
    bool leave() {
        return exit_.leaveGame(*this, [] { return screen::createScene<Arrival>(); }, rules.fadeSeconds,
                               rules.exitSeconds);
    }
    bool leaveAsAScreen() {
        return exit_.leave(*this, 0.5f, screen::marker::kMainMenu, [] { return screen::createScene<Arrival>(); });
    }
    int steps = 0;
    Node* runner_ = nullptr;
};

struct PitchHarness {
    explicit PitchHarness(Rules r)
        : harness(headlessOptions(), [this] {
              HostBridge::install(host);
              auto& d = Director::instance();
              d.setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
              d.runWithScene(screen::createScene<Pitch>());
          }) {
        rules = r;
        arrivals = 0;
        MyHelper::prevScene = 7;
        MyHelper::tx = MyHelper::ty = 0;
        EXPECT_TRUE(harness.boot());
    }
    ~PitchHarness() { HostBridge::install(nullptr); }
    Pitch* pitch() const {
        return dynamic_cast<Pitch*>(Director::instance().getRunningScene()->getChildByName("Pitch"));
    }
    size_t reports(const std::string& name) const {
        const auto& calls = host->calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const HostCall& c) {
            return c.method == "trackLayar" && !c.args.empty() && std::get<std::string>(c.args[0]) == name;
        }));
    }
    static size_t touchSounds() {
        const auto records = Audio::instance().records();
        return static_cast<size_t>(
            std::count_if(records.begin(), records.end(), [](const auto& r) { return r.file == "sound/touch.mp3"; }));
    }

    std::shared_ptr<DesktopHost> host = std::make_shared<DesktopHost>();
    engine::testing::Harness harness;
};

}  // namespace

TEST(GameKit, StartingWithoutABackgroundNamesReportsAndWiresTheBackKeyAddingNothingBehind) {
    for (const bool stepNow : {true, false}) {
        SCOPED_TRACE(stepNow ? "stepping" : "no step yet");
        PitchHarness p({.stepNow = stepNow});
        auto& h = p.harness;
        EXPECT_EQ(h.sceneClass(), "Pitch");
        EXPECT_EQ(p.reports("[SCENE] Pitch"), 1u);
        // Only the game's own node: no backdrop and no pattern.
        EXPECT_EQ(p.pitch()->getChildrenCount(), 1u);
        h.wait(1);
        EXPECT_EQ(p.pitch()->steps > 0, stepNow);
        // Stepped or not, the shared offsets of the other screens' pattern stay where they are.
        p.pitch()->ScreenLayer::update(1);
        EXPECT_EQ(MyHelper::tx, 0);
        EXPECT_EQ(MyHelper::ty, 0);
        h.key("back");
        h.wait(0.1);
        EXPECT_EQ(h.sceneClass(), "Arrival");
    }
}

struct LeaveCase {
    const char* name;
    Rules rules;
    std::vector<std::string> presses;  // "back" or "call", a frame apart
    double stillThere;                 // seconds after the first press when the game still shows
    double gone;                       // ... and when the next screen has come
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class GameLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(GameLeaving, SwitchesOnceQuietlyKeepingPrevSceneWhileTheGamePlaysOn) {
    const LeaveCase& c = GetParam();
    PitchHarness p(c.rules);
    auto& h = p.harness;
    h.wait(0.5);
    Audio::instance().clearRecords();
    const float before = p.pitch()->runner_->getPositionX();
    const double pressed = Director::instance().totalTime();
    int accepted = 0;
    for (const std::string& press : c.presses) {
        if (press == "back") {
            h.key("back");
        } else {
            accepted += p.pitch()->leave();
        }
        h.frame();
    }
    EXPECT_LE(accepted, 1);
    auto waitUntil = [&](double after) { h.wait(pressed + after - Director::instance().totalTime()); };
    if (c.stillThere > 0) {
        waitUntil(c.stillThere);
        ASSERT_EQ(h.sceneClass(), "Pitch");
        // Nothing of the game was stopped: its step and its actions go on until the switch.
        EXPECT_GT(p.pitch()->runner_->getPositionX(), before + 50 * c.stillThere);
        const int steps = p.pitch()->steps;
        h.frame();
        EXPECT_EQ(p.pitch()->steps > steps, c.rules.stepNow);
    }
    waitUntil(c.gone);
    EXPECT_EQ(h.sceneClass(), "Arrival");
    h.wait(2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(MyHelper::prevScene, 7);
    EXPECT_EQ(PitchHarness::touchSounds(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GameLeaving,
    ::testing::Values(LeaveCase{"at once", {}, {"back", "back"}, 0, 0.05},
                      LeaveCase{"through a fade", {.fadeSeconds = 1}, {"call", "back", "call"}, 0.45, 0.55},
                      LeaveCase{"after an exit", {.exitSeconds = 1.1f}, {"back", "call"}, 1.05, 1.15},
                      LeaveCase{"after an exit, then a fade", {.stepNow = false, .fadeSeconds = 1, .exitSeconds = 0.5f},
                                {"call", "call", "back"}, 0.95, 1.05}),
    [](const auto& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(GameKit, AGameWayOutAndAScreenExitShareOneOnce) {
    {
        PitchHarness p({.fadeSeconds = 1});
        ASSERT_TRUE(p.pitch()->leave());
        EXPECT_FALSE(p.pitch()->leaveAsAScreen());
        p.harness.wait(2);
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(MyHelper::prevScene, 7);
    }
    {
        PitchHarness p({});
        ASSERT_TRUE(p.pitch()->leaveAsAScreen());
        EXPECT_FALSE(p.pitch()->leave());
        p.harness.wait(2);
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(MyHelper::prevScene, screen::marker::kMainMenu);
    }
}
