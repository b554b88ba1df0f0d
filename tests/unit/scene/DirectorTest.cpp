// The Director booted headless: fitting the design to the frame, the virtual clock, scene
// replacement with and without a fade, background, tasks, overlays and captures.
#include <gtest/gtest.h>

#include <ostream>

#include <SDL_image.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "SceneTestSupport.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

using engine::Director;
using engine::FitPolicy;
using engine::LifecycleEvent;
using scene_test::HeadlessDirector;
using scene_test::RecordingScene;

namespace {

// One row of the fit table. The frame size, design size and policy are fed to the Director;
// visible, scale and viewport are the values it must then report.
struct FitCase {
    const char* name;
    int frameW, frameH;
    float designW, designH;
    FitPolicy policy;
    // In design points. The side that the policy leaves free is rounded up: 1920 / 1.40625 =
    // 1365.33 is expected as 1366, and 1600 / 0.9375 = 1706.67 as 1707.
    engine::Size visible;
    // Frame pixels per design point, as in 1080 / 768 = 1.40625.
    float scale;
    engine::PixelRect viewport;  // the frame's pixels the design is drawn on
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// Booting is left to the test body, because the frame size comes from the parameter. The Director
// is one shared instance, so it is shut down after each row, even when an ASSERT has cut the body
// short.
class DirectorFit : public ::testing::TestWithParam<FitCase> {
protected:
    void TearDown() override { Director::instance().shutdown(); }
};

TEST_P(DirectorFit, VisibleSizeFillsTheFrameOrIsLetterboxed) {
    const auto& c = GetParam();
    engine::DirectorConfig config;
    config.headless = true;
    config.frameWidth = c.frameW;
    config.frameHeight = c.frameH;
    auto& d = Director::instance();
    ASSERT_TRUE(d.init(config));
    d.setDesignResolutionSize(c.designW, c.designH, c.policy);
    EXPECT_EQ(d.getFrameSize(), (engine::Size(static_cast<float>(c.frameW), static_cast<float>(c.frameH))));
    EXPECT_EQ(d.getWinSize(), c.visible);
    EXPECT_EQ(d.getVisibleSize(), c.visible);
    EXPECT_EQ(d.getVisibleOrigin(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(d.getFrameScale(), c.scale);
    EXPECT_EQ(d.renderer().viewport(), c.viewport);
    // The design's bottom-left and top-right corners land on the viewport's corners, in
    // window pixels; the same in both directions.
    const engine::Vec2 bottomLeft = d.designToWindow({0, 0});
    // Design y grows upwards and window y downwards, so the design's origin belongs at the
    // viewport's lower edge, y + h.
    EXPECT_NEAR(bottomLeft.x, c.viewport.x, 0.5);
    EXPECT_NEAR(bottomLeft.y, c.viewport.y + c.viewport.h, 0.5);
    const engine::Vec2 topRight = d.designToWindow({c.visible.width, c.visible.height});
    // The tolerance is one design point in pixels, since the visible size may be rounded up by
    // almost that much: 1366 * 1.40625 = 1920.94 on a frame 1920 pixels high.
    EXPECT_NEAR(topRight.x, c.viewport.x + c.viewport.w, c.scale);
    EXPECT_NEAR(topRight.y, c.viewport.y, c.scale);
    // The way there and back must cancel out whatever the rounding of the viewport, hence the much
    // tighter tolerance.
    const engine::Vec2 back = d.windowToDesign(d.designToWindow({100, 200}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
    // A scene made now is as large as the visible area.
    EXPECT_EQ(engine::Scene::create()->getContentSize(), c.visible);
    EXPECT_EQ(engine::Layer::create()->getContentSize(), c.visible);
}

// The kept side sets the scale as long as the other side of the design still fits. For the
// 1536x2048 tablet, 1536 / 768 = 2 would need 2560 rows, so the scale drops to 2048 / 1280 = 1.6;
// the design is then 1229 pixels wide and (1536 - 1229) / 2 leaves a bar of 153. The lambda turns
// the name into part of the test's name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Frames, DirectorFit,
    ::testing::Values(
        FitCase{"exact", 768, 1280, 768, 1280, FitPolicy::FixedWidth, {768, 1280}, 1.0f, {0, 0, 768, 1280}},
        FitCase{"phone_1080x1920", 1080, 1920, 768, 1280, FitPolicy::FixedWidth, {768, 1366}, 1.40625f,
                {0, 0, 1080, 1920}},
        FitCase{"tall_720x1600", 720, 1600, 768, 1280, FitPolicy::FixedWidth, {768, 1707}, 0.9375f,
                {0, 0, 720, 1600}},
        // Keeping the width would cut off the bottom of the design: bars left and right.
        FitCase{"tablet_1536x2048", 1536, 2048, 768, 1280, FitPolicy::FixedWidth, {768, 1280}, 1.6f,
                {153, 0, 1229, 2048}},
        FitCase{"portrait_on_a_wide_screen", 1920, 1080, 768, 1280, FitPolicy::FixedWidth, {768, 1280}, 0.84375f,
                {636, 0, 648, 1080}},
        FitCase{"landscape_fixed_height", 1920, 1080, 1280, 768, FitPolicy::FixedHeight, {1366, 768}, 1.40625f,
                {0, 0, 1920, 1080}},
        FitCase{"landscape_exact", 1280, 768, 1280, 768, FitPolicy::FixedHeight, {1280, 768}, 1.0f,
                {0, 0, 1280, 768}},
        // Keeping the height would cut off the sides: bars above and below.
        FitCase{"landscape_in_a_tall_window", 768, 1280, 1280, 768, FitPolicy::FixedHeight, {1280, 768}, 0.6f,
                {0, 409, 768, 461}}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

using DirectorTest = HeadlessDirector;

// Only the frame size is passed on a resize; the design size and policy have to be remembered from
// before. 1080 / 768 gives 1.40625 again, and with it 1366 visible points of height.
TEST_F(DirectorTest, FrameResizeRefitsWithTheLastPolicy) {
    director().setFrameSize(1080, 1920);
    EXPECT_EQ(director().getFrameSize(), (engine::Size{1080, 1920}));
    EXPECT_EQ(director().getVisibleSize(), (engine::Size{768, 1366}));
    director().setFrameSize(-5, 10);  // refused
    EXPECT_EQ(director().getFrameSize(), (engine::Size{1080, 1920}));
    // The whole frame is drawn: a capture has the new size.
    const auto pixels = engine::ScreenCapture::read(director().window()->sdlRenderer());
    EXPECT_EQ(pixels.width, 1080);
    EXPECT_EQ(pixels.height, 1920);
    engine::Log::clear();
}

TEST_F(DirectorTest, WindowPixelsMapToDesignPoints) {
    // The scale is now 384 / 768 = 0.5. Window point (192, 160) is therefore 192 / 0.5 = 384
    // across and (640 - 160) / 0.5 = 960 up from the bottom.
    director().setFrameSize(384, 640);  // half the design size
    const engine::Vec2 p = director().windowToDesign({0, 640});
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
    const engine::Vec2 q = director().windowToDesign({192, 160});
    EXPECT_NEAR(q.x, 384, 1e-3);
    EXPECT_NEAR(q.y, 960, 1e-3);
    const engine::Vec2 back = director().designToWindow(q);
    EXPECT_NEAR(back.x, 192, 1e-3);
    EXPECT_NEAR(back.y, 160, 1e-3);
}

TEST_F(DirectorTest, AdvanceRunsWholeFramesAndCarriesTheRest) {
    struct Case {
        double seconds;
        unsigned framesAfter;
    };
    // 1/60 s frames: the remainders add up across calls.
    const Case steps[] = {{0.1, 6}, {0.01, 6}, {0.01, 7}, {1.0 / 60, 8}, {0.0, 8}, {-1.0, 8}, {1.0, 68}};
    // In frames, 0.1 s is 6; each 0.01 s is 0.6, so the first adds none and the second makes 1.2,
    // which runs one and carries 0.2. Zero and negative times must neither run a frame nor eat
    // into that rest.
    for (const auto& s : steps) {
        director().advance(s.seconds);
        EXPECT_EQ(director().frameCount(), s.framesAfter) << "after advancing " << s.seconds;
    }
    // Total time counts only the frames that ran; the 0.2 frame still carried is not in it.
    EXPECT_NEAR(director().totalTime(), 68.0 / 60, 1e-9);

    director().setAnimationInterval(0.5);
    // The small rest carried over is far below the new interval of 0.5 s, so one second gives
    // exactly two more frames.
    director().advance(1.0);
    EXPECT_EQ(director().frameCount(), 70u);
    director().setAnimationInterval(0);  // refused
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 0.5);
    engine::Log::clear();
}

TEST_F(DirectorTest, ActionTimingFollowsTheFrameClock) {
    auto scene = RecordingScene::make("s", nullptr);
    director().runWithScene(scene);
    auto node = engine::Node::create();
    scene->addChild(node);
    int steps = 0;
    // An interval of 0 means a call on every frame, so half a second at 1/60 s is 30 calls. The
    // scene's own world step must keep the same pace.
    node->schedule([&](float) { ++steps; }, 0, "count");
    director().advance(0.5);
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(scene->worldSteps, 30);
}

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrameOldExitsFirst) {
    auto first = RecordingScene::make("first", &journal);
    director().runWithScene(first);
    EXPECT_EQ(director().getRunningScene(), first.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"first:enter", "first:ready"}));
    journal.clear();

    std::weak_ptr<engine::Scene> watchFirst = first;
    // The test gives up its own reference so that the weak pointer expires as soon as the Director
    // lets go of the old scene, which has to happen within the frame that switches.
    first.reset();
    director().replaceScene(RecordingScene::make("second", &journal));
    EXPECT_EQ(journal, std::vector<std::string>{});  // nothing happens until a frame
    director().stepFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"first:exit", "second:enter", "second:ready"}));
    EXPECT_TRUE(watchFirst.expired());
}

TEST_F(DirectorTest, ReplacingFromInsideTheOldScenesStepIsSafe) {
    auto first = RecordingScene::make("first", &journal);
    director().runWithScene(first);
    std::weak_ptr<engine::Scene> watch = first;
    // The callback is kept by the scene itself. Capturing the shared pointer would make the scene
    // own itself and the expiry check below could not pass.
    auto* raw = first.get();
    first->schedule(
        [this, raw](float) {
            // The request must only be noted here: the next line still uses the old scene, and its
            // scheduler callback is still running. The scene may be destroyed only after this step
            // has unwound.
            Director::instance().replaceScene(RecordingScene::make("second", &journal));
            raw->removeAllChildren();
        },
        0, "leave");
    first.reset();
    journal.clear();
    director().stepFrame();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(journal, (std::vector<std::string>{"first:exit", "second:enter", "second:ready"}));
    // Six more frames, which would run into anything of the old scene still left in the schedule.
    director().advance(0.1);
}

// Red channel of the centre pixel of the frame drawn last.
int centreRed() {
    auto pixels = engine::ScreenCapture::read(Director::instance().window()->sdlRenderer());
    // Pixels are packed as ARGB, so red lies in bits 16 to 23.
    return static_cast<int>((pixels.at(pixels.width / 2, pixels.height / 2) >> 16) & 0xFF);
}

// A fade of 1 s spends 0.5 s darkening the old scene and 0.5 s lightening the new one. The test
// stops at the middle of each half and one frame before each turning point, so a switch or an end
// that is off by one frame fails.
TEST_F(DirectorTest, FadeGoesThroughBlackAndSwitchesHalfway) {
    auto oldScene = RecordingScene::make("old", &journal, {255, 255, 255, 255});
    director().runWithScene(oldScene);
    oldScene.reset();
    director().stepFrame();
    EXPECT_EQ(centreRed(), 255);
    journal.clear();

    auto fresh = RecordingScene::make("new", &journal, {255, 0, 0, 255});
    auto* freshRaw = fresh.get();
    director().replaceScene(std::move(fresh), 1.0f);
    EXPECT_TRUE(director().isInTransition());

    // 15 of the 30 frames of the way out, so white is dimmed by half: 255 / 2 is about 128.
    director().advance(0.25);  // half of the way out
    EXPECT_NE(director().getRunningScene(), freshRaw);
    EXPECT_NEAR(centreRed(), 128, 4);
    // 14 more frames make 29, the last one before the switch.
    director().advance(0.25 - 1.0 / 60);
    EXPECT_NE(director().getRunningScene(), freshRaw);
    EXPECT_TRUE(journal.empty());

    director().advance(1.0 / 60);  // 0.5 s: the switch, drawn black
    EXPECT_EQ(director().getRunningScene(), freshRaw);
    // "ready" is held back until the fade is over, unlike in a replacement without a fade, where
    // it follows "enter" in the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"old:exit", "new:enter"}));
    EXPECT_EQ(centreRed(), 0);

    director().advance(0.25);
    EXPECT_NEAR(centreRed(), 128, 4);
    director().advance(0.25 - 1.0 / 60);
    EXPECT_TRUE(director().isInTransition());
    director().advance(1.0 / 60);  // 1.0 s: done
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(journal.back(), "new:ready");
    EXPECT_EQ(centreRed(), 255);
}

TEST_F(DirectorTest, FadeAskedForInsideAFrameStartsCountingNextFrame) {
    auto first = RecordingScene::make("first", &journal);
    director().runWithScene(first);
    first->scheduleOnce(
        [this](float) { Director::instance().replaceScene(RecordingScene::make("second", &journal), 0.2f); }, 0,
        "go");
    first.reset();
    journal.clear();
    // The fade's clock starts after the asking frame, whose 1/60 s is therefore left out. The
    // switch then comes at half of 0.2 s, which is 0.1 s later.
    const double start = director().totalTime() + 1.0 / 60;  // the frame in which it is asked
    int frames = 0;
    // The journal stays empty until the old scene exits at the switch. The limit of 100 frames
    // ends the loop if that never happens.
    while (journal.empty() && frames < 100) {
        director().stepFrame();
        ++frames;
    }
    EXPECT_NEAR(director().totalTime() - start, 0.1, 1e-6);
}

TEST_F(DirectorTest, TouchesAreIgnoredDuringAFade) {
    auto scene = RecordingScene::make("s", nullptr);
    director().runWithScene(scene);
    int began = 0;
    auto l = engine::TouchListener::create();
    // The comma operator counts the call and then returns true, which claims the touch.
    l->onTouchBegan = [&](const engine::Touch&) { return ++began, true; };
    scene->addTouchListener(l);
    director().replaceScene(RecordingScene::make("t", nullptr), 0.5f);
    director().input().touchBegan(1, {10, 10});
    EXPECT_EQ(began, 0);
    director().advance(0.5);
    // A new touch id, after the whole 0.5 s of the fade, so this one is a fresh touch in the new
    // scene.
    director().input().touchBegan(2, {10, 10});
    EXPECT_EQ(began, 0);  // the old scene's listener is gone with it
    // The fade must not leave touch input switched off behind it.
    EXPECT_TRUE(director().input().isTouchEnabled());
}

TEST_F(DirectorTest, BackgroundStopsFramesAndKeepsTasks) {
    std::vector<LifecycleEvent> heard;
    const int id = director().addLifecycleListener([&](LifecycleEvent e) { heard.push_back(e); });
    director().advance(0.1);
    const unsigned before = director().frameCount();

    director().enterBackground();
    director().enterBackground();  // once is enough
    int ran = 0;
    // Posted while in the background: it has to wait in the queue, neither run at once nor be
    // dropped.
    director().post([&] { ++ran; });
    director().advance(1.0);
    EXPECT_EQ(director().frameCount(), before);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(director().pendingTasks(), 1u);

    director().enterForeground();
    // One frame's worth of time gives one frame. The second that passed in the background is not
    // caught up on.
    director().advance(1.0 / 60);
    EXPECT_EQ(director().frameCount(), before + 1);
    EXPECT_EQ(ran, 1);
    // Entering the background twice was heard once.
    EXPECT_EQ(heard, (std::vector<LifecycleEvent>{LifecycleEvent::Background, LifecycleEvent::Foreground}));

    // The window's minimise event takes the same path.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    director().handleEvent(e);
    EXPECT_TRUE(director().isInBackground());
    // The minimise event was the third one heard. With the listener removed first, the return to
    // the foreground is not heard and the count stays at 3.
    director().removeLifecycleListener(id);
    director().enterForeground();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(DirectorTest, EndStopsFramesAndTellsListeners) {
    int ends = 0;
    director().addLifecycleListener([&](LifecycleEvent e) { ends += e == LifecycleEvent::End; });
    director().end();
    // A repeated end must not tell the listeners again.
    director().end();
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(ends, 1);
    director().advance(1.0);
    EXPECT_EQ(director().frameCount(), 0u);
    director().mainLoop();  // returns at once
}

TEST_F(DirectorTest, TasksPostedFromOtherThreadsRunInOrderAtTheNextFrame) {
    std::vector<int> order;
    std::vector<std::thread> workers;
    std::atomic<int> offFrameThread{0};
    const auto frameThread = std::this_thread::get_id();
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < 50; ++i)
                director().post([&, w, i] {
                    if (std::this_thread::get_id() != frameThread) ++offFrameThread;
                    // No lock is needed as long as tasks run on the frame thread alone, which the
                    // atomic counter checks. The number holds both worker and position: 3049 is
                    // task 49 of worker 3, and v / 1000 gives the worker back.
                    order.push_back(w * 1000 + i);
                });
        });
    }
    // Joining first makes sure that all 200 tasks are queued before the one step that must run
    // them. The order between workers is left open; only the order within each one is checked.
    for (auto& t : workers) t.join();
    EXPECT_TRUE(order.empty());
    director().stepFrame();
    ASSERT_EQ(order.size(), 200u);
    EXPECT_EQ(offFrameThread.load(), 0);
    for (int w = 0; w < 4; ++w) {  // each worker's tasks keep their order
        int last = -1;
        for (int v : order) {
            if (v / 1000 != w) continue;
            EXPECT_GT(v, last);
            last = v;
        }
    }
    // A task posting a task: that one waits for the following frame.
    int second = 0;
    // The inner task is posted while the queue is being run. Were it run in the same frame, a task
    // that keeps posting itself would never let the frame finish.
    director().post([&] { director().post([&] { ++second; }); });
    director().stepFrame();
    EXPECT_EQ(second, 0);
    director().stepFrame();
    EXPECT_EQ(second, 1);
}

TEST_F(DirectorTest, OverlaysDrawAboveScenesAndRunAcrossReplacement) {
    director().runWithScene(RecordingScene::make("s", nullptr, {255, 255, 255, 255}));
    auto toast = RecordingScene::make("toast", nullptr, {0, 0, 255, 255});
    int steps = 0;
    toast->schedule([&](float) { ++steps; }, 0, "tick");
    director().addOverlay(toast);
    // An overlay starts running when it is added, without waiting for a frame.
    EXPECT_TRUE(toast->isRunning());
    director().replaceScene(RecordingScene::make("t", nullptr));
    director().advance(0.1);
    // All six frames of 0.1 s count, including the one in which the scene below is replaced.
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(centreRed(), 0);  // the blue overlay covers the white scene

    std::weak_ptr<engine::Node> watch = toast;
    // Leaving its parent must drop the Director's reference too, so that after the reset nothing
    // owns the overlay.
    toast->removeFromParent();  // an overlay may leave like any node
    toast.reset();
    EXPECT_TRUE(watch.expired());
    director().stepFrame();
    EXPECT_EQ(centreRed(), 255);
}

TEST_F(DirectorTest, CaptureSavesTheNextFrameAsAPngOfFrameSize) {
    director().setFrameSize(300, 500);
    director().runWithScene(RecordingScene::make("s", nullptr, {255, 0, 0, 255}));
    const auto path = (std::filesystem::temp_directory_path() / "nurvelo-capture-test.png").string();
    // Clears away a file from an earlier run, which could otherwise pass for this capture.
    std::remove(path.c_str());
    bool called = false, okSeen = false;
    director().captureNextFrame(path, [&](bool ok, const std::string& p) {
        called = true;
        okSeen = ok;
        EXPECT_EQ(p, path);
    });
    // Asking only registers the capture; the picture is taken and the callback called in the next
    // step.
    EXPECT_FALSE(called);
    director().stepFrame();
    ASSERT_TRUE(called);
    EXPECT_TRUE(okSeen);
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 300);
    EXPECT_EQ(png->h, 500);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    const auto* px = static_cast<const uint32_t*>(rgba->pixels);
    // The pitch is in bytes, so it is divided by 4 to count pixels. Row 250, column 150 is the
    // centre of the 300 x 500 picture, and opaque red reads 0xFFFF0000 in ARGB.
    EXPECT_EQ(px[250 * (rgba->pitch / 4) + 150], 0xFFFF0000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    std::remove(path.c_str());

    // An unwritable place fails with a warning, and still answers.
    called = false;
    // The callback must come on failure as well, with ok false, so that a caller waiting for an
    // answer is not left hanging.
    director().captureNextFrame("/nonexistent-dir/x.png", [&](bool ok, const std::string&) {
        called = true;
        okSeen = ok;
    });
    director().stepFrame();
    EXPECT_TRUE(called);
    EXPECT_FALSE(okSeen);
    EXPECT_TRUE(engine::Log::contains("/nonexistent-dir/x.png"));
    engine::Log::clear();
}

// A picture the game shares leaves the notice above the scene out, even one covering the whole
// frame (whose cover would otherwise keep the scene from being drawn under it); a screenshot
// of the same frame keeps it, and so does the screen.
TEST_F(DirectorTest, ACaptureLeavesTheOverlaysOutUnlessAskedAndTheScreenKeepsThem) {
    director().runWithScene(RecordingScene::make("s", nullptr, {255, 255, 255, 255}));
    auto notice = RecordingScene::make("toast", nullptr, {0, 0, 255, 255});
    director().addOverlay(notice);
    director().stepFrame();
    const auto dir = std::filesystem::temp_directory_path();
    const std::string shared = (dir / "nurvelo-capture-shared.png").string(),
                      shot = (dir / "nurvelo-capture-shot.png").string();
    int saved = 0;
    const auto count = [&](bool ok, const std::string&) { saved += ok; };
    // Both captures are asked for before the same step, yet must differ: the default leaves the
    // overlays out and the second one asks for them.
    director().captureNextFrame(shared, count);
    director().captureNextFrame(shot, count, engine::CaptureOverlays::Shown);
    director().stepFrame();
    ASSERT_EQ(saved, 2);
    EXPECT_EQ(centreRed(), 0);  // the screen still shows the notice
    // Reads the centre pixel of a saved picture and deletes the file. A file that cannot be loaded
    // gives 0, which matches neither expected colour; it is written 0u so that both returns have
    // the same type.
    const auto centre = [](const std::string& path) {
        SDL_Surface* png = IMG_Load(path.c_str());
        if (!png) return 0u;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        const uint32_t p = static_cast<const uint32_t*>(rgba->pixels)[(rgba->h / 2) * (rgba->pitch / 4) + rgba->w / 2];
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(png);
        std::remove(path.c_str());
        return p;
    };
    EXPECT_EQ(centre(shared), 0xFFFFFFFFu);
    EXPECT_EQ(centre(shot), 0xFF0000FFu);

    // The frame after the capture is drawn whole again when the notice goes.
    notice->removeFromParent();
    // The left-out overlay must not upset what the renderer remembers of the screen: with the
    // notice gone, the white scene has to show again.
    director().stepFrame();
    EXPECT_EQ(centreRed(), 255);
}

// Red on the first frame, blue after.
class FirstFrameRed : public engine::Scene {
public:
    void draw(engine::Renderer& r, const engine::Transform& world, const engine::DrawState&) override {
        // Counted when the pixels are drawn, not when the frame is only looked at.
        if (!r.isSigning()) ++drawn;
        // The frame is counted before it is drawn, so the first one sees 1. The colour changes
        // once and then stays, which gives one changed picture followed by still ones.
        const bool first = Director::instance().frameCount() == 1;
        r.fillRect(world, engine::Rect{engine::Vec2{}, getContentSize()},
                   first ? engine::Color4{255, 0, 0, 255} : engine::Color4{0, 0, 255, 255});
    }
    int drawn = 0;
};

TEST_F(DirectorTest, AdvanceShowsItsLastFrameAndCapturesTheFrameAskedFor) {
    auto scene = std::make_shared<FirstFrameRed>();
    director().runWithScene(scene);
    const auto path = (std::filesystem::temp_directory_path() / "nurvelo-capture-first.png").string();
    director().captureNextFrame(path, nullptr);
    // 30 frames run, but only the first, which is captured, and the last, which stays on screen,
    // need their pixels drawn.
    director().advance(0.5);
    EXPECT_EQ(scene->drawn, 2);  // the captured frame and the last one
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    // The file must hold the red of frame 1, although 29 blue frames ran in the same call.
    EXPECT_EQ(static_cast<const uint32_t*>(argb->pixels)[0], 0xFFFF0000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
    std::remove(path.c_str());
    EXPECT_EQ(centreRed(), 0);  // blue now
    // A step that would show the same picture draws nothing new; a capture draws it anyway.
    director().stepFrame();
    EXPECT_EQ(scene->drawn, 2);
    director().captureNextFrame(path, nullptr);
    director().stepFrame();
    EXPECT_EQ(scene->drawn, 3);
    std::remove(path.c_str());
}

// A still picture is not drawn again until the window says what it showed may be lost: an
// event from the platform's queue (uncovered, shown, resized) draws the next frame anew.
TEST_F(DirectorTest, AStillPictureIsDrawnAgainAfterAWindowEvent) {
    auto scene = std::make_shared<FirstFrameRed>();
    director().runWithScene(scene);
    // Frame 1 is red and frame 2 blue; frames 3 to 5 would look the same as frame 2 and are
    // counted but not drawn.
    for (int i = 0; i < 5; ++i) director().stepFrame();
    EXPECT_EQ(scene->drawn, 2);  // red, then blue for good
    EXPECT_EQ(director().framesDrawn(), 2u);
    EXPECT_EQ(director().frameCount(), 5u);
    for (const Uint8 what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        // The event is addressed to the Director's own window, as one from the platform would be.
        event.window.windowID = SDL_GetWindowID(director().sdlWindow());
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        const int before = scene->drawn;
        // The first step takes the event from the queue and draws anew; the second has no reason
        // to, so two steps add one drawing.
        director().stepFrame();
        director().stepFrame();
        EXPECT_EQ(scene->drawn, before + 1) << static_cast<int>(what);
    }
    EXPECT_EQ(director().framesDrawn(), static_cast<unsigned>(scene->drawn));
}

TEST(DirectorBoot, InitAndShutdownRepeat) {
    auto& d = Director::instance();
    for (int i = 0; i < 3; ++i) {
        engine::DirectorConfig config;
        config.headless = true;
        config.frameWidth = 200 + i * 10;
        config.frameHeight = 300;
        ASSERT_TRUE(d.init(config)) << "boot " << i;
        EXPECT_EQ(d.frameCount(), 0u);
        EXPECT_FALSE(d.hasEnded());
        auto scene = RecordingScene::make("s", nullptr);
        std::weak_ptr<engine::Scene> watch = scene;
        // Left scheduled on purpose: shutdown has to clear it, as the step count at the end of the
        // round checks.
        scene->schedule([](float) {}, 0, "k");
        // Moved in, so the Director is the only owner and the weak pointer shows whether shutdown
        // released the scene.
        d.runWithScene(std::move(scene));
        d.advance(0.1);
        EXPECT_EQ(d.frameCount(), 6u);
        // Only the middle round ends before shutting down. That covers shutdown in both states,
        // and the third boot shows that the ended state does not carry over.
        if (i == 1) d.end();
        d.shutdown();
        EXPECT_TRUE(watch.expired());
        EXPECT_FALSE(d.isInitialized());
        EXPECT_EQ(d.scheduler().stepCount(), 0u);
    }
    d.shutdown();  // a second time is harmless
}

}  // namespace
