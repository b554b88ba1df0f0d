/*
 * Lets the random-input Monkey loose on three small made-up screens and checks its verdicts: a
 * logged warning, a screen that never reacts, an event that hangs, and a run that ends well.
 * runMonkey builds a fresh headless harness around one screen, sends the events and returns the
 * report. The replay file a run writes is read back, either to play it without the monkey or to
 * compare the events of two runs. brokenGear is shared by the tests and read while Workbench is
 * built, so it has to be set before the screen is made.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "../GameHarness.h"
#include "app/Screen.h"
#include "engine/base/Log.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Monkey.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "tests/support/TempDir.h"
#include "tests/support/Warnings.h"

namespace {

using namespace engine;
using engine::testing::Monkey;
using engine::testing::MonkeyOptions;
using engine::testing::MonkeyReport;

constexpr const char* kPicture = "mainmenu/b_setting.png";

// Wraps a plain callback as a click listener, dropping the Button argument. The position is in the
// parent's coordinates.
ButtonPtr addButton(Node& parent, Vec2 at, std::function<void()> click) {
    ButtonPtr button = Button::create(kPicture);
    button->setPosition(at);
    button->addClickEventListener([click = std::move(click)](Button*) { click(); });
    parent.addChild(button);
    return button;
}

// A bench of switches that each show their state; one of them, when `brokenGear` is on, logs
// a warning instead.
bool brokenGear = false;
class Workbench : public Layer {
public:
    bool init() {
        setName("Workbench");
        for (int i = 0; i < 6; ++i) {
            auto state = Label::createWithTTF("mati", "font/po.ttf", 30);
            // Three columns and two rows: i = 4 gives column 1 and row 1, so its label is at (380,
            // 800) and its button 150 higher, at (380, 950).
            const auto column = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
            state->setPosition({150.0f + 230.0f * column, 300.0f + 500.0f * row});
            // A plain pointer is enough for the click handler, as the label and the button are
            // children of the same layer.
            Label* shown = state.get();
            addChild(state);
            // Fixed when the screen is built; changing brokenGear later does not affect a bench
            // that already exists.
            const bool broken = brokenGear && i == 4;
            addButton(*this, shown->getPosition() + Vec2{0, 150}, [shown, broken] {
                if (broken) logWarning("workbench: the gear slipped");
                // The label switches for the broken gear too, so that button differs from the
                // others only by its warning.
                shown->setString(shown->getString() == "mati" ? "nyala" : "mati");
            });
        }
        return true;
    }
};

// A modal panel whose buttons do nothing: nothing a player does changes the screen.
class Frozen : public Layer {
public:
    bool init() {
        setName("Frozen");
        auto dim = ColorLayer::create(Color4(0, 0, 0, 160));
        auto swallow = TouchListener::createOneByOne();
        swallow->setSwallowTouches(true);
        // Claims each touch it is offered, and with swallowing on the touch goes no further.
        swallow->onTouchBegan = [](const Touch&) { return true; };
        dim->addTouchListener(swallow);
        addChild(dim);
        addButton(*this, {250, 640}, [] {});
        addButton(*this, {518, 640}, [] {});
        return true;
    }
};

// A button whose work never returns.
class Hanging : public Layer {
public:
    bool init() {
        setName("Hanging");
        // The handler runs as part of the tap that triggers it, so that event can never complete.
        addButton(*this, {384, 640}, [] {
            for (;;) std::this_thread::yield();
        });
        return true;
    }
};

template <class Screen>
struct MadeUp {
    MadeUp()
        : harness(headlessOptions(), [] {
              // Set before the scene is made, so that the positions used by the screens above fall
              // within 768 x 1280.
              Director::instance().setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
              Director::instance().runWithScene(screen::createScene<Screen>());
          }) {}
    engine::testing::Harness harness;
};

template <class Screen>
MonkeyReport runMonkey(const MonkeyOptions& options) {
    // Declared before the monkey, which works on its harness, and so destroyed after it. Each run
    // gets its own screen and no label state carries over.
    MadeUp<Screen> made;
    Monkey monkey(made.harness, options);
    return monkey.run();
}

MonkeyOptions options(uint32_t seed, long events, const std::string& replay) {
    MonkeyOptions o;
    o.seed = seed;
    o.events = events;
    o.replayPath = replay;
    return o;
}

// A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Monkey, AWarningFromAButtonFailsTheRunAndItsReplayLogsItAgain) {
    test_support::TempDir dir;
    const std::string replay = dir / "replay.txt";
    brokenGear = true;
    const MonkeyReport report = runMonkey<Workbench>(options(5, 3000, replay));
    // Switched off before the first ASSERT, so a failure there does not leave the gear broken for
    // the tests that follow.
    brokenGear = false;
    ASSERT_EQ(report.end, MonkeyReport::End::Fault);
    EXPECT_NE(report.fault.find("workbench: the gear slipped"), std::string::npos) << report.fault;
    EXPECT_NE(report.fault.find("seed 5"), std::string::npos) << report.fault;
    EXPECT_NE(report.fault.find(replay), std::string::npos) << report.fault;
    EXPECT_LT(report.eventsSent, 3000);

    // A fresh process of the same screen, with no monkey: the replay alone gives the warning,
    // and only on its last line.
    brokenGear = true;
    MadeUp<Workbench> again;
    // Drops the warning logged by the monkey's own run, so the counts below come from the replay
    // alone.
    Log::clear();
    engine::testing::ScenarioRunner runner(again.harness);
    std::string text = readFile(replay);
    // Starting at size - 2 skips the newline that ends the file. For "a\nb\n" the search finds
    // index 1, which splits the text into "a\n" and "b\n".
    const size_t lastLine = text.rfind('\n', text.size() - 2);
    ASSERT_NE(lastLine, std::string::npos);
    EXPECT_TRUE(runner.run(text.substr(0, lastLine + 1)).ok);
    EXPECT_EQ(test_support::warningsNaming("the gear slipped"), 0u);
    // The same runner and screen carry on, so the last line meets the state that the earlier ones
    // built up.
    EXPECT_TRUE(runner.run(text.substr(lastLine + 1)).ok);
    EXPECT_EQ(test_support::warningsNaming("the gear slipped"), 1u);
    brokenGear = false;
}

TEST(Monkey, AScreenWhoseButtonsDoNothingIsStuckWhileOneThatAnswersIsNot) {
    const MonkeyReport frozen = runMonkey<Frozen>(options(9, 3000, ""));
    ASSERT_EQ(frozen.end, MonkeyReport::End::Fault);
    EXPECT_NE(frozen.fault.find("stuck on Frozen: no reaction to 500 events"), std::string::npos) << frozen.fault;
    EXPECT_EQ(frozen.eventsSent, 500);  // from the first event on, nothing changed

    const MonkeyReport working = runMonkey<Workbench>(options(9, 3000, ""));
    EXPECT_EQ(working.end, MonkeyReport::End::Finished) << working.fault;
    EXPECT_EQ(working.eventsSent, 3000);
    // Events are counted under the name the screen gave itself, and all 3000 fell on this one.
    EXPECT_EQ(working.visited.at("Workbench"), 3000);
}

TEST(Monkey, TheSameSeedSendsTheSameEvents) {
    test_support::TempDir dir;
    const auto eventsFor = [&](uint32_t seed, const std::string& name) {
        runMonkey<Workbench>(options(seed, 400, dir / name));
        std::string text = readFile(dir / name);
        // The header names the seed and would make any two seeds differ. If the marker is not
        // found, npos + 1 wraps to 0 and the whole text is kept.
        return text.substr(text.find("\n# Replay") + 1);  // past the header naming the seed
    };
    const std::string first = eventsFor(21, "a.txt");
    EXPECT_EQ(eventsFor(21, "b.txt"), first);
    EXPECT_NE(eventsFor(22, "c.txt"), first);
    // Every kind of event shows up in a few hundred.
    for (const char* verb : {"\ntap ", "\ndrag ", "\nkey ", "\nwait ", "\ntype \"", "\ntouch-down "})
        EXPECT_NE(first.find(verb), std::string::npos) << verb;
}

TEST(MonkeyDeathTest, AnEventThatNeverFinishesIsReportedAsAHang) {
    // This style runs the test binary again for the child process instead of only forking, which
    // suits code that uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MonkeyOptions o = options(3, 1000, "");
    o.hangSeconds = 0.5;
    // The call cannot return, because the click never does, so the exit has to come from the
    // monkey itself. The pattern is matched against what the child wrote to stderr.
    EXPECT_EXIT(runMonkey<Hanging>(o), ::testing::ExitedWithCode(Monkey::kFaultStatus),
                "monkey: hang: \"[a-z-]+ [^\"]*\" did not finish within 0.5 s of real time \\(seed 3");
}

}  // namespace
