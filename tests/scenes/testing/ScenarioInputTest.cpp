// The scenario runner's held keys, held fingers and its wait for background work, on a
// made-up screen that writes down what reaches it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/TaskPool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScenarioRunner.h"

namespace {

using namespace engine;

// Everything the screen heard, one line per event, and how many frames saw each key held.
struct Journal {
    std::vector<std::string> lines;
    // Counts the updates in which the d key is down and no other key, so a script that means to
    // use this count has to hold d.
    int framesHeld = 0;
};

class Listening : public Layer {
public:
    // Keeps a reference and not a copy, so the journal has to outlive the layer.
    explicit Listening(Journal& journal) : journal_(journal) {}
    // Hooks up the listeners that turn each event into one line of text. The area is sized from
    // the visible size, so the design resolution has to be set before this runs.
    bool init() {
        setName("Listening");
        setContentSize(Director::instance().getVisibleSize());
        auto keys = KeyListener::create();
        keys->onKeyPressed = [this](int code) { journal_.lines.push_back("down " + std::to_string(code)); };
        keys->onKeyReleased = [this](int code) { journal_.lines.push_back("up " + std::to_string(code)); };
        addKeyListener(keys);
        auto touches = TouchListener::createOneByOne();
        // The comma runs note(), which returns nothing, and then yields true, the answer that
        // takes the touch so that its moves and its end follow.
        touches->onTouchBegan = [this](const Touch& t) { return note("began", t), true; };
        touches->onTouchMoved = [this](const Touch& t) { note("moved", t); };
        touches->onTouchEnded = [this](const Touch& t) { note("ended", t); };
        // The pointer's place is rounded, while the steps are cut to whole notches: two notches
        // down read "by 0,-2".
        touches->onWheel = [this](Vec2 at, Vec2 steps) {
            journal_.lines.push_back("wheel " + std::to_string(static_cast<int>(std::lround(at.x))) + "," +
                                     std::to_string(static_cast<int>(std::lround(at.y))) + " by " +
                                     std::to_string(static_cast<int>(steps.x)) + "," +
                                     std::to_string(static_cast<int>(steps.y)));
            return true;
        };
        addTouchListener(touches);
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        // Asks the input state and not the key events, so a key can be checked as held between its
        // one "down" line and its one "up" line.
        if (Director::instance().input().isKeyDown(KeyCode::letter('d'))) ++journal_.framesHeld;
    }

private:
    // Rounds and does not cut, so a coordinate that comes out of the float conversion as 1079.99
    // is still written as 1080.
    void note(const char* phase, const Touch& t) {
        const Vec2 p = t.getLocation();
        // Fingers are told apart by their ids; the screen's y runs up from the bottom.
        journal_.lines.push_back(std::string(phase) + " #" + std::to_string(t.id) + " " +
                                 std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                                 std::to_string(static_cast<int>(std::lround(p.y))));
    }
    Journal& journal_;
};

// The frame has the same 768 x 1280 as the design set in the fixture, so one pixel is one design
// unit and the tests can expect exact coordinates until a script resizes it.
RuntimeOptions headless() {
    RuntimeOptions o;
    o.headless = true;
    o.mute = true;
    o.width = 768;
    o.height = 1280;
    return o;
}

class ScenarioInput : public ::testing::Test {
protected:
    ScenarioInput()
        : harness(headless(), [this] {
              Director::instance().setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
              auto scene = Scene::create();
              auto layer = std::make_shared<Listening>(journal);
              scene->addChild(layer);
              // make_shared only constructs the layer; without this call it would have no
              // listeners and the journal would stay empty.
              layer->init();
              Director::instance().runWithScene(scene);
          }) {}

    // A new runner each time, on the same harness: line numbers in messages start again at 1,
    // while the screen and the journal carry over from one call to the next.
    engine::testing::ScenarioOutcome run(const std::string& script) {
        return engine::testing::ScenarioRunner(harness).run(script);
    }

    // Declared before the harness, so it is built first and destroyed last: the layer that the
    // harness's start function makes writes into it by reference.
    Journal journal;
    engine::testing::Harness harness;
};

TEST_F(ScenarioInput, AHeldKeyIsPressedOnceReleasedOnceAndHeldEveryFrameBetween) {
    const auto outcome = run("key-down d\nwait 0.5\nkey up\nkey-up d\nwait 0.5\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const int d = KeyCode::letter('d');
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"down " + std::to_string(d), "down 28", "up 28",
                                                       "up " + std::to_string(d)}));
    // The frame of the press, half a second of frames, the up key's frame: nothing after.
    EXPECT_GE(journal.framesHeld, 30);
    // Half a second is about 30 frames. Had key-up not let go of d, the second wait would add
    // about 30 more and break this bound.
    EXPECT_LE(journal.framesHeld, 33);
}

TEST_F(ScenarioInput, TwoFingersMoveAtOnceAndEachEndsWhereItWasLifted) {
    // The last touch-up names no finger and is expected to lift finger 1.
    const auto outcome = run(
        "touch-down 100 200 1\n"
        "touch-down 600 1000 2\n"
        "touch-move 150 250 1\n"
        "wait 0.2\n"
        "touch-move 500 900 2\n"
        "touch-up 500 900 2\n"
        "touch-up 150 250\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // A finger's id is its script number plus one, so finger 1 is #2. Scripts measure y from the
    // top and the journal from the bottom: 200 becomes 1280 - 200 = 1080.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"began #2 100,1080", "began #3 600,280", "moved #2 150,1030",
                                                       "moved #3 500,380", "ended #3 500,380", "ended #2 150,1030"}));
}

// A frame wider than the design's shape letterboxes the design, a taller one shows more of it
// above; once a frame of that size has been drawn, a finger and the mouse still land on the
// design point they were put on (the mouse to within a window pixel).
TEST_F(ScenarioInput, FingersAndTheMouseLandOnTheirDesignPointWhateverTheFrame) {
    // Only the 600 x 1600 frame is taller in shape than the design: 768 units across 600 pixels
    // makes 1600 pixels 768 * 1600 / 600 = 2048 units high. The two wider shapes keep the design's
    // 1280.
    const struct {
        int width, height;
        float visibleHeight;  // the design units from the bottom to the top of the visible area
    } frames[] = {{1024, 600, 1280}, {1536, 2048, 1280}, {600, 1600, 2048}, {768, 1280, 1280}};
    for (const auto& f : frames) {
        SCOPED_TRACE(std::to_string(f.width) + "x" + std::to_string(f.height));
        // One layer listens through all the frames, so the lines of the previous size have to go
        // first.
        journal.lines.clear();
        // The short wait lets a frame be drawn at the new size before anything is pressed. Finger
        // 3 shows up as #4, and the tap as the mouse with id 0.
        const auto outcome = run("resize " + std::to_string(f.width) + " " + std::to_string(f.height) +
                                 "\nwait 0.1\ntouch-down 100 200 3\ntouch-move 700 1200 3\ntouch-up 700 1200 3\n"
                                 "tap 300 400\n");
        ASSERT_TRUE(outcome.ok) << outcome.message;
        const struct {
            const char* phase;
            int id;
            float x, fromTop;
        } expected[] = {{"began", 4, 100, 200}, {"moved", 4, 700, 1200}, {"ended", 4, 700, 1200},
                        {"began", 0, 300, 400}, {"ended", 0, 300, 400}};
        // Stops the test here if the count differs, since the loop below indexes the journal by
        // the expected entries.
        ASSERT_EQ(journal.lines.size(), std::size(expected));
        for (size_t i = 0; i < std::size(expected); ++i) {
            char phase[16] = {};
            int id = -1, x = 0, y = 0;
            // %15s leaves room for the closing zero in phase[16]. A line of another kind, such as
            // a key or the wheel, does not fill all four values and fails here.
            ASSERT_EQ(std::sscanf(journal.lines[i].c_str(), "%15s #%d %d,%d", phase, &id, &x, &y), 4);
            EXPECT_EQ(std::string(phase) + " #" + std::to_string(id),
                      std::string(expected[i].phase) + " #" + std::to_string(expected[i].id));
            // At 1024 x 600 a window pixel covers 1280 / 600, about 2.1 design units, so the mouse
            // cannot hit every point exactly.
            EXPECT_NEAR(x, expected[i].x, 2) << journal.lines[i];
            // For the tall frame a finger 200 from the top is expected at 2048 - 200 = 1848.
            EXPECT_NEAR(y, f.visibleHeight - expected[i].fromTop, 2) << journal.lines[i];
        }
    }
}

TEST_F(ScenarioInput, TheWheelArrivesAtThePointerAndTheWindowsKeysAreNotTheGames) {
    // F11 and Alt+Enter change the window (there is none to fill headless); Enter alone is the game's.
    const auto outcome = run("wheel 100 200 0 -2\nkey f11\nkey alt+return\nexpect-fullscreen off\nkey return\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // Comparing the whole journal also shows that F11 and Alt+Enter left no line at all.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"wheel 100,1080 by 0,-2", "down " + std::to_string(KeyCode::Enter),
                                                       "up " + std::to_string(KeyCode::Enter)}));
}

TEST_F(ScenarioInput, BadInputLinesFailNamingTheLine) {
    using namespace std::string_literals;
    // Each message is a fragment to be found in the real one. The script is a std::string because
    // one case holds a NUL byte, where a plain C string would end. The huge resize is 2^32 + 64,
    // which would pass as the permitted 64 if it were cut to 32 bits.
    const struct {
        std::string script;
        const char* message;
    } cases[] = {
        {"touch-move 10 10 1\n", "line 1: finger 1 is not down"},
        {"touch-down 10 10 11\n", "line 1: a finger is a number from 1 to 10"},
        {"touch-down 10 10 0\n", "line 1: a finger is a number from 1 to 10"},
        {"wait 0.1\nkey-down shift\n", "line 2: unknown key \"shift\" (back, escape, backspace"},
        {"touch-down 10\n", "line 1:"},
        {"wait 1e308\n", "line 1: wait needs a number of seconds from 0 to 86400"},
        {"drag 0 0 10 10 1e300\n", "line 1: a drag lasts from 0 to 86400 seconds"},
        {"tap-node \"\"\n", "line 1: tap-node needs a node name"},
        {"resize 4294967360 4294967360\n",
         "line 1: resize needs a width and height from 64 pixels"},
        {"resize 64 8193\n", "line 1: resize needs a width and height from 64 pixels"},
        {"wheel 10 10 1\n", "line 1: \"wheel\" takes 4 argument(s), got 3"},
        {"wheel 10 10 nan 1\n", "line 1: wheel needs X Y and the notches"},
        {"wheel 10 10 0 1e9\n", "line 1: a wheel turns at most 1000 notches at once"},
        {"expect-fullscreen maybe\n", "line 1: expect-fullscreen takes on or off"},
        {"draw-every-frame yes\n", "line 1: draw-every-frame takes on or off"},
        {"wait 0.1\nexpect-fullscreen on\n", "line 2: the window is not fullscreen"},
        {"wait 0.1\ntap-text \"a\0b\"\n"s,
         "line 2: a NUL byte (shown as \\0) is not allowed: tap-text \"a\\0b\""},
        {"wait 0.1\n\xEF\xBB\xBFwait 0.1\n",
         "line 2: unknown command"},  // a mark only counts at the start
    };
    EXPECT_TRUE(run("\xEF\xBB\xBFwait 0.1\n").ok);
    for (const auto& c : cases) {
        const auto outcome = run(c.script);
        EXPECT_FALSE(outcome.ok) << c.script;
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << c.script << " gave: " << outcome.message;
    }
}

TEST_F(ScenarioInput, AFrameStartsOnlyOnceBackgroundWorkHasHandedItsResultBack) {
    // No script runs in this test, so the harness is started by hand before work is queued and a
    // frame is asked for.
    ASSERT_TRUE(harness.boot());
    std::promise<void> release;
    // Atomic because the worker sets it while the test's own thread reads it.
    std::atomic<bool> finished{false};
    bool completed = false;
    // share() makes the future copyable, so the task that captures it can be copied too.
    TaskPool::instance().enqueue(
        TaskKind::Other, [gate = release.get_future().share(), &finished] {
            gate.wait();
            finished = true;
        },
        [&](void*) { completed = true; });
    // The worker is held up in real time while the game's clock stands still.
    std::thread slow([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    harness.frame();
    // Joined before the checks and before the locals go: the thread uses the promise by reference,
    // and destroying a thread that was not joined ends the program.
    slow.join();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(harness.failure().empty());
}

TEST_F(ScenarioInput, BackgroundWorkThatNeverReturnsFailsTheRunWithAClearMessage) {
    ASSERT_TRUE(harness.boot());
    // Short, so that the test does not sit through the usual limit for work that is held up on
    // purpose.
    harness.setBackgroundTimeout(20);
    std::promise<void> release;
    TaskPool::instance().enqueue(TaskKind::Other, [gate = release.get_future().share()] { gate.wait(); }, nullptr);
    const auto outcome = run("wait 0.1\n");
    // The gate has to open before the wait below, which would otherwise never return. Emptying the
    // pool here keeps the blocked task from reaching into the next test, as the pool is shared.
    release.set_value();
    TaskPool::instance().waitUntilIdle();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "line 1: background work did not finish within 20 ms of real time: wait 0.1");
}

}  // namespace
