// The tools panel of a practice question as a player uses it: sliding it in and out, the
// calculator's keys and lines, the scribble pad's strokes, colours, sizes and eraser, and the
// question share.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "PracticeFixture.h"
#include "app/PictureShare.h"
#include "content/StoredKeys.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toast.h"
#include "practice/Bermain.h"
#include "practice/QuestionShare.h"
#include "quiz/ToolsPanel.h"

using namespace practice_test;

namespace {

constexpr float kW = 768;  // the visible width at the default frame size

// A question with three options, the tools at hand.
struct ToolsFixture : ::testing::Test {
    void SetUp() override {
        // The tester's own pictures folder, which a headless run leaves alone.
        setenv("XDG_PICTURES_DIR", pictures.path().c_str(), 1);
        Q q;
        q.text = "Berapa 2 + 3?";
        q.right = "5";
        q.wrong = {"4", "6"};
        device.useBank({{q}});
        game = std::make_unique<GameHarness>(device.options());
        toGrid(h());
        openLevel(h(), 0);
        ASSERT_TRUE(Bermain::instance);
    }
    void TearDown() override { unsetenv("XDG_PICTURES_DIR"); }
    engine::testing::Harness& h() { return game->harness; }
    quiz::ToolsPanel& tools() { return Bermain::instance->tools(); }
    quiz::ScribblePad& pad() { return tools().pad(); }

    void tapTools() { h().tap(h().screenCentreOf(*tools().button())); }
    // Opens the panel from the closed state and waits out the slide, then picks the scribble tab
    // if asked. A failed ASSERT in here leaves only this helper; the test that called it runs on.
    void openOn(bool scribble) {
        tapTools();
        h().wait(0.6);
        ASSERT_TRUE(tools().isOpen());
        if (scribble) tapNode(h(), "alat-coretan");
    }
    // The sheet's pixel under a point of the screen (top-left design units).
    uint32_t sheetPixel(engine::Vec2 point) {
        engine::RenderTarget& sheet = *pad().sheet();
        const engine::Vec2 at = sheet.convertToNodeSpace(h().toWorld(point));
        const engine::Pixels pixels = sheet.readPixels();
        // Node space counts y up from the bottom while pixel rows count down from the top, so the
        // row is mirrored: in a sheet 1000 high, y = 10.4 becomes row 1000 - 1 - 10 = 989. The
        // point has to lie over the sheet.
        return pixels.at(static_cast<int>(at.x), pixels.height - 1 - static_cast<int>(at.y));
    }
    // How many pixels of the sheet's row under `point` are not transparent.
    int inkAcross(engine::Vec2 point) {
        engine::RenderTarget& sheet = *pad().sheet();
        const engine::Vec2 at = sheet.convertToNodeSpace(h().toWorld(point));
        const engine::Pixels pixels = sheet.readPixels();
        const int row = pixels.height - 1 - static_cast<int>(at.y);
        int n = 0;
        // Alpha is the top byte of an ARGB pixel. The whole row is counted, so other ink at the
        // same height adds to the result and a caller has to clear the sheet first.
        for (int x = 0; x < pixels.width; ++x) n += (pixels.at(x, row) >> 24) != 0;
        return n;
    }
    // Looks at alpha only, so a pixel that is fully transparent counts as blank whatever its
    // colour bytes hold.
    bool sheetBlank() {
        const engine::Pixels pixels = pad().sheet()->readPixels();
        return std::all_of(pixels.argb.begin(), pixels.argb.end(), [](uint32_t p) { return (p >> 24) == 0; });
    }
    // The option button of source index `source` (the calculator's keys are named by their
    // labels, so the search stays in the question's scroll view).
    engine::Button* option(int source) {
        // Depth-first search that returns the first node with the wanted name. It is a
        // std::function because the lambda has to call itself by name.
        std::function<engine::Node*(engine::Node&)> find = [&](engine::Node& n) -> engine::Node* {
            if (n.getName() == std::to_string(source)) return &n;
            for (const auto& c : n.getChildren())
                if (engine::Node* found = find(*c)) return found;
            return nullptr;
        };
        engine::Node* scroll = h().findNode("bermain-scroll");
        // Null when the scroll view is absent, when no node has the name, or when the node found
        // is not a Button.
        return scroll ? dynamic_cast<engine::Button*>(find(*scroll)) : nullptr;
    }

    // Members are destroyed in reverse order: the game goes first, then the device it was started
    // from, and the pictures directory last.
    test_support::TempDir pictures;
    Device device;
    std::unique_ptr<GameHarness> game;
};

// --- sliding ---

TEST_F(ToolsFixture, EveryPressOrderLeavesThePanelAtARestPlace) {
    struct Step {
        enum { Tools, Close, Back } press;
        double waitAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool open;
    };
    // Each row lists presses with the wait after each one, then the state expected at rest. A
    // press that arrives during a slide is expected to change nothing: the second tap of the
    // double tap does not close the panel, and the tools button pressed 0.2 into the slide out
    // does not open it again.
    const Case cases[] = {
        {"double tap on the tools button", {{Step::Tools, 0}, {Step::Tools, 1.0}}, true},
        {"back key while it slides in", {{Step::Tools, 0.2}, {Step::Back, 1.0}}, true},
        {"back key twice while it slides out", {{Step::Tools, 0.7}, {Step::Back, 0.1}, {Step::Back, 1.0}}, false},
        {"close button twice", {{Step::Tools, 0.7}, {Step::Close, 0}, {Step::Close, 1.0}}, false},
        {"tools button while it slides out", {{Step::Tools, 0.7}, {Step::Back, 0.2}, {Step::Tools, 1.0}}, false},
    };
    // The cases run one after another in the same game, so each has to end with the panel closed
    // for the next to start from the same place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the first press, since the tools button travels along with the panel.
        const engine::Vec2 home = tools().button()->getPosition();
        for (const Step& s : c.steps) {
            if (s.press == Step::Tools) {
                h().tap(h().screenCentreOf(*tools().button()));
            } else if (s.press == Step::Close) {
                // Looked up anew for each press, and the press is left out if the node is not
                // there.
                if (engine::Node* close = h().findNode("alat-tutup")) h().tap(h().screenCentreOf(*close));
            } else {
                h().key("back");
            }
            h().wait(s.waitAfter);
        }
        EXPECT_EQ(tools().isOpen(), c.open);
        EXPECT_EQ(tools().isClosed(), !c.open);
        // Exact positions catch a panel that stopped part way. Open, the panel is at x = 0 and the
        // button 768 to the left of its home; closed, the panel is at 768 and the button is back
        // home.
        EXPECT_FLOAT_EQ(tools().panel()->getPositionX(), c.open ? 0 : kW);
        EXPECT_FLOAT_EQ(tools().button()->getPositionX(), c.open ? home.x - kW : home.x);
        if (c.open) {
            h().key("back");
            h().wait(1.0);
        }
        // An ASSERT, because the following cases would mean nothing if they started with the panel
        // still open.
        ASSERT_TRUE(tools().isClosed());
        EXPECT_EQ(h().sceneClass(), "Bermain");  // no back key went past the panel
    }
}

// Option 0 is on and option 1 off before the panel opens. Both have to come back that way, so
// closing must restore the remembered states and not simply enable everything.
TEST_F(ToolsFixture, ClosingGivesBackWhatWasEnabledWhenItOpened) {
    option(1)->setEnabled(false);  // as a help leaves a removed option
    openOn(false);
    EXPECT_FALSE(option(0)->isEnabled());
    h().key("back");
    h().wait(0.7);
    EXPECT_TRUE(option(0)->isEnabled());
    EXPECT_FALSE(option(1)->isEnabled());
    auto* scroll = dynamic_cast<engine::ScrollView*>(h().findNode("bermain-scroll"));
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->isTouchEnabled());
    // The answer is taken as before.
    h().tap(h().screenCentreOf(*option(0)));
    // Option 0 is the right answer, so the tap marks the question as done. A missing key reads as
    // "?" and fails the comparison like any wrong value.
    EXPECT_EQ(h().store().rawText("done0_0").value_or("?"), "true");
}

// The last heart lost while the panel comes in: the game-over dialog opens over it, and
// closing the panel does not wake the options under the dialog.
TEST_F(ToolsFixture, AGameOverUnderThePanelKeepsTheOptionsOff) {
    h().store().setInt("nyawa", 1);
    // Option 1 is a wrong answer and costs the one heart that is left. The tools button is tapped
    // with no wait in between, so the panel is already on its way when the dialog comes.
    h().tap(h().screenCentreOf(*option(1)));
    tapTools();
    h().wait(2.0);
    ASSERT_TRUE(h().hasText("Game Over"));
    ASSERT_TRUE(tools().isOpen());
    h().key("back");  // closes the panel first
    h().wait(0.7);
    EXPECT_TRUE(tools().isClosed());
    EXPECT_TRUE(h().hasText("Game Over"));
    // The options were off because of the dialog as well as the panel, so closing the panel alone
    // must not turn them on.
    EXPECT_FALSE(option(0)->isEnabled());
    EXPECT_FALSE(option(1)->isEnabled());
    EXPECT_FALSE(tools().button()->isEnabled());
    // Answering the dialog is what brings the options and the tools button back.
    h().tap(h().screenCentreOf(*h().tapTargetFor(h().findLabel("Ya"))));
    h().wait(0.8);
    EXPECT_TRUE(option(0)->isEnabled());
    EXPECT_TRUE(tools().button()->isEnabled());
}

// --- calculator ---

TEST_F(ToolsFixture, KeysTypeAndTheLinesShowTheExpressionAndResult) {
    openOn(false);
    // Multiplication binds first: 12 + (3 x 4) = 24, where working from left to right would give
    // 60. The first two keys also show that digits join into one number.
    for (const char* key : {"1", "2", "+", "3", "x", "4", "="}) tapNode(h(), key);
    EXPECT_EQ(tools().expressionLine()->getString(), "12+3x4");
    EXPECT_EQ(tools().displayLine()->getString(), "24");
    tapNode(h(), "C");
    EXPECT_EQ(tools().displayLine()->getString(), "0");
    EXPECT_EQ(tools().expressionLine()->getString(), "");
}

TEST_F(ToolsFixture, ALongExpressionShowsItsEndWithinTheScreen) {
    openOn(false);
    // Types 0+2+4+6+8+0+... by alternating an even digit and a plus sign, 400 characters in all,
    // far more than one line can show. It calls buttonClick directly instead of tapping each key.
    for (int i = 0; i < 400; ++i) tools().buttonClick(i % 2 ? "+" : std::to_string(i % 10));
    const std::string d = tools().calculator().display();
    const std::string shown = tools().displayLine()->getString();
    // The shown text must be the shorter one, or the subtraction in the next check would not give
    // a start position inside the typed text.
    ASSERT_LT(shown.size(), d.size());
    EXPECT_EQ(d.substr(d.size() - shown.size()), shown);  // the end of what was typed
    EXPECT_LE(tools().displayLine()->getContentSize().width, kW - 40);
    // The lower bound keeps the line from passing by showing next to nothing: it has to fill more
    // than 384 of the 768 units.
    EXPECT_GT(tools().displayLine()->getContentSize().width, kW / 2);
    tools().buttonClick("=");
    // The result is short enough to be shown whole, while the upper line now holds the long
    // expression and is cut to its end in the same way.
    EXPECT_EQ(tools().displayLine()->getString(), tools().calculator().display());
    const std::string e = tools().calculator().expression();
    const std::string upper = tools().expressionLine()->getString();
    EXPECT_EQ(e.substr(e.size() - upper.size()), upper);
    EXPECT_LT(tools().expressionLine()->getContentSize().width, kW - 40);
}

// --- the pad ---

TEST_F(ToolsFixture, AMoveOf10UnitsLays5DotsAndATapOne) {
    // Dots are laid 2 units apart, so a move of 10 adds 5. With one for the touch down and one for
    // the release the stroke has 7. A release adds its dot only after a move, which is why a plain
    // tap leaves just one.
    openOn(true);
    const engine::Vec2 p{200, 500};
    const long before = pad().dotsLaid();
    h().touchDown(p);
    EXPECT_EQ(pad().dotsLaid(), before + 1);
    h().touchMove(p + engine::Vec2{10, 0});
    EXPECT_EQ(pad().dotsLaid(), before + 1 + 5);
    h().touchUp(p + engine::Vec2{10, 0});
    EXPECT_EQ(pad().dotsLaid(), before + 1 + 5 + 1);

    const long tapped = pad().dotsLaid();
    h().tap({400, 700});
    EXPECT_EQ(pad().dotsLaid(), tapped + 1);
    EXPECT_EQ(sheetPixel({400, 700}), 0xFF000000u);  // black, the brush colour at start
    EXPECT_EQ(sheetPixel({205, 500}) >> 24, 0xFFu);   // the stroke is solid between its ends
}

TEST_F(ToolsFixture, SeveralFingersDrawAtOnce) {
    openOn(true);
    // The two strokes are interleaved on purpose. If the pad kept a single last point for both
    // fingers, moving finger 1 would draw from (100, 800) to (300, 400), straight through (200,
    // 600), which is checked to be empty below.
    h().fingerDown(1, {100, 400});
    h().fingerDown(2, {100, 800});
    h().fingerMove(1, {300, 400});
    h().fingerMove(2, {300, 800});
    h().fingerUp(1, {300, 400});
    h().fingerUp(2, {300, 800});
    for (float x : {100.f, 200.f, 300.f}) {
        EXPECT_EQ(sheetPixel({x, 400}) >> 24, 0xFFu) << x;
        EXPECT_EQ(sheetPixel({x, 800}) >> 24, 0xFFu) << x;
    }
    EXPECT_EQ(sheetPixel({200, 600}) >> 24, 0u);
}

TEST_F(ToolsFixture, TheEraserAndClearMakeTheSheetTransparentAgain) {
    openOn(true);
    h().drag({100, 500}, {400, 500}, 0.2);
    // A lone dot away from the stroke, to show later that the eraser touches only what it passes
    // over and that clear removes the rest.
    h().tap({600, 300});
    ASSERT_EQ(sheetPixel({250, 500}) >> 24, 0xFFu);
    tapNode(h(), "bermain/b_penghapus.png");
    EXPECT_TRUE(pad().isEraser());
    // The eraser starts 50 units before the stroke and ends 50 after it, so both of its ends are
    // covered. Its cursor shows only while the finger is down.
    h().touchDown({50, 500});
    EXPECT_TRUE(pad().eraserCursor()->isVisible());
    h().touchMove({450, 500});
    h().touchUp({450, 500});
    EXPECT_FALSE(pad().eraserCursor()->isVisible());
    for (float x : {100.f, 250.f, 400.f}) EXPECT_EQ(sheetPixel({x, 500}), 0u) << x;  // cleared, not painted
    EXPECT_EQ(sheetPixel({600, 300}) >> 24, 0xFFu);  // the rest stays

    tapNode(h(), "bermain/b_pensil.png");
    EXPECT_FALSE(pad().isEraser());
    tapNode(h(), "bermain/b_clear.png");
    EXPECT_TRUE(sheetBlank());
}

TEST_F(ToolsFixture, TheSliderSizesBothStampsFrom035To1) {
    openOn(true);
    engine::Slider& slider = *pad().slider();
    // Taken once, before the slider moves, so both drags aim 400 units to either side of the
    // starting place. That is far enough to reach the two ends.
    const engine::Vec2 thumb = h().screenCentreOf(*slider.thumbRenderer());
    struct Case {
        float towards;
        int percent;
        float scale;
        int ink;  // dot.png is 30 wide
    };
    // The ink expected is the dot's width times the scale: 30 x 0.35 = 10.5, about 11, and 30 x
    // 1.0 = 30. The check allows 2 pixels either way for the edges.
    for (const Case c : {Case{-400, 0, 0.35f, 11}, Case{400, 100, 1.0f, 30}}) {
        h().touchDown(h().screenCentreOf(*slider.thumbRenderer()));
        h().touchMove(thumb + engine::Vec2{c.towards, 0});
        h().touchUp(thumb + engine::Vec2{c.towards, 0});
        EXPECT_EQ(slider.getPercent(), c.percent);
        EXPECT_FLOAT_EQ(pad().penStamp()->getScale(), c.scale);
        EXPECT_FLOAT_EQ(pad().eraserStamp()->getScale(), c.scale);
        // Clears the dot of the previous size, which was laid at the same point and would be
        // counted in the same row.
        tapNode(h(), "bermain/b_clear.png");
        h().tap({384, 600});
        EXPECT_NEAR(inkAcross({384, 600}), c.ink, 2) << c.percent << " %";
    }
}

TEST_F(ToolsFixture, ThePaletteOpensClosesAndChoosesTheColour) {
    openOn(true);
    // The black dot stands for the whole palette: scale 1.4 when it is open and 0 when it is
    // closed.
    engine::MenuItemImage& black = *pad().paletteDot(0);
    tapNode(h(), "coretan-pilih-warna");
    h().wait(0.6);
    EXPECT_FLOAT_EQ(black.getScale(), 1.4f);
    tapNode(h(), "coretan-pilih-warna");  // the second press closes it
    h().wait(0.6);
    EXPECT_FLOAT_EQ(black.getScale(), 0);

    tapNode(h(), "coretan-pilih-warna");
    // Shorter than the 0.6 that the other steps give the animation, so the second press lands
    // while the dots are still growing.
    h().wait(0.1);
    tapNode(h(), "coretan-pilih-warna");  // also while it still opens
    h().wait(0.6);
    EXPECT_FALSE(pad().isPaletteOpen());
    EXPECT_FLOAT_EQ(black.getScale(), 0);

    tapNode(h(), "coretan-pilih-warna");
    h().wait(0.6);
    // Choosing a colour also closes the palette, without another press on its button.
    tapNode(h(), "coretan-warna-3");  // blue
    h().wait(0.6);
    EXPECT_FLOAT_EQ(black.getScale(), 0);
    EXPECT_EQ(pad().brushColor(), (engine::Color3{0, 0, 255}));
    h().tap({300, 600});
    EXPECT_EQ(sheetPixel({300, 600}), 0xFF0000FFu);
}

TEST_F(ToolsFixture, ThePadDrawsOnlyOnItsTabWhileThePanelIsOpen) {
    openOn(false);
    h().drag({100, 500}, {400, 500}, 0.2);  // on the calculator tab, over the key field
    h().tap({600, 300});
    // Neither the drag nor the tap may reach the pad behind the calculator tab. The count starts
    // at 0 because the fixture makes a new game for each test.
    EXPECT_EQ(pad().dotsLaid(), 0);
    tapNode(h(), "alat-coretan");
    EXPECT_TRUE(sheetBlank());
    h().key("back");
    h().wait(0.7);
    ASSERT_TRUE(tools().isClosed());
    h().tap({600, 300});
    EXPECT_EQ(pad().dotsLaid(), 0);
    // Opened again, it is still on the scribble tab and draws.
    tapTools();
    h().wait(0.6);
    h().tap({600, 300});
    EXPECT_EQ(pad().dotsLaid(), 1);
}

// --- share ---

// A window stretched far taller than it is wide asked for a sheet taller than the renderer
// holds, and only warned; the sheet is cut to what it can hold and still takes strokes.
TEST(ToolsPanelFrames, AWindowTallerThanTheRendererHoldsGetsTheTallestSheet) {
    Q q;
    q.text = "Berapa 2 + 3?";
    q.right = "5";
    q.wrong = {"4"};
    Device device;
    device.useBank({{q}});
    auto options = device.options();
    options.width = 200;
    options.height = 2500;  // 768 x 9600 design units
    engine::Log::clear();  // the warnings counted below are this run's own
    GameHarness game(options);
    auto& h = game.harness;
    toGrid(h);
    openLevel(h, 0);
    ASSERT_TRUE(Bermain::instance);
    quiz::ScribblePad& pad = Bermain::instance->tools().pad();
    ASSERT_TRUE(pad.sheet());
    EXPECT_EQ(pad.sheet()->getContentSize().height, static_cast<float>(engine::RenderTarget::largestSide()));
    EXPECT_TRUE(engine::Log::contains("scribble: the sheet is cut"));
    EXPECT_EQ(engine::Log::warningCount(), 0u);
}

TEST_F(ToolsFixture, ShareSavesTheScreenAndHandsItToTheHost) {
    tapNode(h(), "bermain/share.png");
    h().frame();
    const auto& calls = game->host->calls();
    auto share = std::find_if(calls.begin(), calls.end(), [](const HostCall& c) { return c.method == "ShareImage"; });
    ASSERT_NE(share, calls.end());
    ASSERT_EQ(share->args.size(), 2u);
    const std::string path = std::get<std::string>(share->args[0]);
    EXPECT_EQ(std::get<std::string>(share->args[1]), practice::QuestionShare::message());
    EXPECT_EQ(practice::QuestionShare::message().rfind(
                  "Apakah kamu bisa membantuku menyelesaikan soal ini? Download aplikasi Nurvelo disini: http", 0),
              0u);
    const std::filesystem::path file(path);
    EXPECT_TRUE(std::filesystem::equivalent(file.parent_path(), h().dataDir()));
    EXPECT_EQ(file.filename().string().rfind("screenshot_", 0), 0u);
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_TRUE(picture) << IMG_GetError();
    EXPECT_EQ(picture->w, 768);
    EXPECT_EQ(picture->h, 1280);
    SDL_FreeSurface(picture);
    // The copy the player finds stays in the data folder of a headless run.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(h().dataDir()) / "pictures" / file.filename()));
    EXPECT_TRUE(std::filesystem::is_empty(pictures.path()));
}

// The pixel of a saved picture at a design point (the frame is one pixel a unit), 0xAARRGGBB.
uint32_t pictureAt(const std::string& path, engine::Vec2 design) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return 0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const int x = static_cast<int>(design.x), y = argb->h - 1 - static_cast<int>(design.y);
    const uint32_t p = static_cast<const uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x];
    SDL_FreeSurface(argb);
    return p;
}

// A second share while the first one's notice shows: the notice is on screen, not in the
// picture, and the second copy goes beside the first.
TEST_F(ToolsFixture, ASecondShareLeavesTheFirstOnesNoticeOutAndItsCopyAlone) {
    const auto sharedPaths = [&] {
        std::vector<std::string> paths;
        for (const HostCall& c : game->host->calls())
            if (c.method == "ShareImage") paths.push_back(std::get<std::string>(c.args.at(0)));
        return paths;
    };
    tapNode(h(), "bermain/share.png");
    h().wait(0.5);
    ASSERT_EQ(sharedPaths().size(), 1u);
    engine::Node* toast = nullptr;
    for (const auto& n : engine::Director::instance().overlayRoot().getChildren())
        if (n->getName() == "toast") toast = n.get();
    ASSERT_TRUE(toast);
    // Inside the notice's board, off its text.
    const engine::Rect board = toast->getBoundingBox();
    const engine::Vec2 inside{board.origin.x + 14, board.origin.y + board.size.height / 2};
    const uint32_t before = pictureAt(sharedPaths()[0], inside);
    const std::string screen = h().dataDir() + "/screen.png";
    ASSERT_TRUE(h().shot(screen));
    EXPECT_NE(pictureAt(screen, inside), before);  // the notice covers that point on screen

    tapNode(h(), "bermain/share.png");
    h().wait(0.5);
    ASSERT_EQ(sharedPaths().size(), 2u);
    EXPECT_EQ(pictureAt(sharedPaths()[1], inside), before);
    size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(h().dataDir() + "/pictures")) {
        copies += entry.path().filename().string().rfind("screenshot_", 0) == 0;
    }
    EXPECT_EQ(copies, 2u);  // however close together, the second never replaces the first
}

// The picture cannot be written: every name the share could take in the next seconds is a
// folder already. The child is told once, and nothing is handed to the share sheet.
TEST_F(ToolsFixture, AShareWhosePictureCannotBeWrittenSaysSoOnce) {
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t < now + 30; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        std::filesystem::create_directories(h().dataDir() + "/" + practice::QuestionShare::fileName(local));
    }
    engine::Toast::clearRecord();
    engine::Log::clear();
    tapNode(h(), "bermain/share.png");
    h().wait(0.5);
    const auto& shown = engine::Toast::shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(sharing::kNotSaved)), 1);
    EXPECT_TRUE(h().hasText("Gambar tidak dapat disimpan"));
    EXPECT_TRUE(engine::Log::contains("Capture screen failed."));
    const auto& calls = game->host->calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const HostCall& c) { return c.method == "ShareImage"; }), 0);
}

// Losing the last life turns share off with home at the tap: nothing is captured during the
// game-over mark or under the dialog, and share comes back with the lives.
TEST_F(ToolsFixture, ShareIsOffFromTheLastLifeLostUntilThePlayerGoesOn) {
    const auto shares = [&] {
        const auto& calls = game->host->calls();
        return std::count_if(calls.begin(), calls.end(), [](const HostCall& c) { return c.method == "ShareImage"; });
    };
    h().store().setInt("nyawa", 1);
    ASSERT_TRUE(option(1));
    h().tap(h().screenCentreOf(*option(1)));
    struct Moment {
        double wait;
        const char* what;
    };
    for (const Moment m : {Moment{0.1, "the mark grows"}, Moment{0.6, "the mark holds"},
                           Moment{0.7, "the mark shrinks"}, Moment{0.8, "the dialog shows"}}) {
        SCOPED_TRACE(m.what);
        h().wait(m.wait);
        tapNode(h(), "bermain/share.png");
        h().frame();
        EXPECT_EQ(shares(), 0);
    }
    ASSERT_TRUE(h().hasText("Game Over"));
    EXPECT_FALSE(engine::Log::contains("capture: saved"));
    tapText(h(), "Ya");
    h().wait(1.0);
    tapNode(h(), "bermain/share.png");
    h().frame();
    EXPECT_EQ(shares(), 1);
}

TEST_F(ToolsFixture, OneCaptureAtATimeAndALateOneTouchesNoScreen) {
    auto count = [&] {
        const auto& calls = game->host->calls();
        return std::count_if(calls.begin(), calls.end(), [](const HostCall& c) { return c.method == "ShareImage"; });
    };
    const std::string dir = h().dataDir() + "/";
    {
        // While a.png is pending, b.png is refused and leaves no file. The frame ends the first
        // capture, so c.png is accepted, and the object is then destroyed with that one still
        // pending.
        practice::QuestionShare share;
        EXPECT_TRUE(share.capture(dir + "a.png"));
        EXPECT_FALSE(share.capture(dir + "b.png"));
        h().frame();
        EXPECT_FALSE(share.isCapturing());
        EXPECT_TRUE(share.capture(dir + "c.png"));
    }  // the screen goes before its capture ends
    h().frame();
    EXPECT_TRUE(std::filesystem::exists(dir + "a.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "b.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "c.png"));
    // Both accepted captures reached the host, the second one although its QuestionShare was
    // already gone.
    EXPECT_EQ(count(), 2);

    // A capture that cannot be written hands nothing on.
    practice::QuestionShare share;
    // The folder does not exist, so writing fails. The count stays at 2, and the object is no
    // longer capturing, so the failure does not block it.
    share.capture(dir + "no-such-folder/d.png");
    h().frame();
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(share.isCapturing());
}

}  // namespace
