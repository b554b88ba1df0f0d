/*
 * Checks how a button turns touches into phases and clicks, which picture it shows in which state,
 * and what happens when a picture file cannot be loaded. ButtonStage puts one button into a scene
 * and records what its two listeners hear; the tests send down, move and up through its stage and
 * compare. The test with two overlapping buttons builds its own scene. Touch positions assume a
 * button of 260 x 100 around (384, 640), unless a test changes its picture or size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Button.h"

using engine::Button;
using engine::Vec2;

namespace {

constexpr const char* kNormal = "mainmenu/btn.png";
constexpr const char* kPressed = "mainmenu/btn2.png";
constexpr const char* kDisabled = "bermain/btn_pilihan_disable.png";

struct ButtonStage {
    // The normal picture comes last here, though create takes it first, which lets a test replace
    // just the pressed and disabled files.
    explicit ButtonStage(const std::string& pressed = kPressed,
                         const std::string& disabled = kDisabled,
                         const std::string& normal = kNormal)
        : stage([this, pressed, disabled, normal](engine::Scene& scene) {
              auto b = Button::create(normal, pressed, disabled);
              b->setPosition(384, 640);  // 260 x 100, so x 254..514, y 590..690
              b->addClickEventListener([this](Button*) { ++clicks; });
              b->addTouchEventListener([this](Button*, Button::TouchEvent e) { events.push_back(e); });
              // The scene keeps the button once it is added, so this raw pointer holds as long as
              // stage does.
              button = b.get();
              scene.addChild(b);
          }) {}
    int clicks = 0;
    std::vector<Button::TouchEvent> events;
    Button* button = nullptr;
    // Must stay the last member: its constructor runs the lambda above, which sets button, and an
    // initialiser running later would put that back to nullptr. It is also destroyed first, while
    // the counters its listeners write to still exist.
    WidgetStage stage;
};

using E = Button::TouchEvent;

// A click needs a press that begins on the button and a lift on it; leaving in between does not
// spoil it. The top edge is at y 690, so a move to 800 is outside: lifting at 900 gives Canceled,
// while coming back to 650 gives Ended and a click. A touch that begins at 760 gives no events,
// even when it is lifted at the centre.
TEST(Button, TouchPhasesAndClicks) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down at the first point, moves, up at the last
        int clicks;
        std::vector<E> events;
    };
    const Case cases[] = {
        {"tap", {{384, 640}, {384, 640}}, 1, {E::Began, E::Ended}},
        {"slide within", {{300, 620}, {350, 640}, {480, 660}}, 1, {E::Began, E::Moved, E::Ended}},
        {"slide off and end outside", {{384, 640}, {384, 800}, {384, 900}}, 0, {E::Began, E::Moved, E::Canceled}},
        {"slide off and back", {{384, 640}, {384, 800}, {384, 650}, {384, 650}}, 1, {E::Began, E::Moved, E::Moved, E::Ended}},
        {"begin outside", {{384, 760}, {384, 640}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonStage s;
        s.stage.down(c.path.front());
        // Moves are sent for the points between the first and the last, so the two-point tap has
        // none and expects no Moved.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) s.stage.move(c.path[i]);
        s.stage.up(c.path.back());
        EXPECT_EQ(s.clicks, c.clicks);
        EXPECT_EQ(s.events, c.events);
        EXPECT_FALSE(s.button->isHighlighted());
    }
}

TEST(Button, ShowsThePictureOfItsState) {
    ButtonStage s;
    EXPECT_EQ(s.button->picture()->getFileName(), kNormal);
    s.stage.down({384, 640});
    EXPECT_EQ(s.button->picture()->getFileName(), kPressed);
    s.stage.move({384, 900});  // slid off: no longer pressed
    EXPECT_EQ(s.button->picture()->getFileName(), kNormal);
    // Lifted first, so the disabled picture is checked on a button at rest; disabling during a
    // press is covered in the next test.
    s.stage.up({384, 900});
    s.button->setEnabled(false);
    EXPECT_EQ(s.button->picture()->getFileName(), kDisabled);
}

TEST(Button, DisabledTakesNoTouchesAndLetsThemThrough) {
    int behind = 0;
    Button* button = nullptr;
    int clicks = 0;
    WidgetStage stage([&](engine::Scene& scene) {
        // Added first, so it lies underneath at the same place and hears a touch that the upper
        // button refuses.
        auto back = Button::create(kNormal);
        back->setPosition(384, 640);
        back->addClickEventListener([&](Button*) { ++behind; });
        scene.addChild(back);
        auto b = Button::create(kNormal, kPressed, kDisabled);
        b->setPosition(384, 640);
        b->addClickEventListener([&](Button*) { ++clicks; });
        button = b.get();
        scene.addChild(b);
    });
    button->setEnabled(false);
    stage.tap({384, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 1);  // the touch went on to the button below
    EXPECT_EQ(button->picture()->getFileName(), kDisabled);

    // Disabled in the middle of a press: lifting the finger does not click.
    button->setEnabled(true);
    // The press begins while the button is enabled and the move of 6 stays well inside its bounds,
    // so disabling alone must stop the click.
    stage.down({384, 640});
    button->setEnabled(false);
    stage.move({390, 640});
    stage.up({390, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->picture()->getFileName(), kDisabled);
}

// A missing pressed or disabled picture does not stop the button: it takes the normal file for
// that state and goes on clicking.
TEST(Button, MissingPicturesFallBackToTheNormalOne) {
    ButtonStage s("mainmenu/no_such_pressed.png", "mainmenu/no_such_disabled.png");
    EXPECT_EQ(s.button->pressedFile(), kNormal);
    EXPECT_EQ(s.button->disabledFile(), kNormal);
    EXPECT_TRUE(engine::Log::contains("no_such_pressed.png"));
    s.stage.down({384, 640});
    EXPECT_EQ(s.button->picture()->getFileName(), kNormal);
    s.stage.up({384, 640});
    EXPECT_EQ(s.clicks, 1);
}

// Without a normal picture there is no picture size to take over, so the button uses kStandInSize.
// The pressed picture stays out as well, although its file can be loaded.
TEST(Button, AnUnreadableNormalPictureGivesAStandInThatShowsItsTitleAndWorks) {
    const std::string broken = "mainmenu/no_such_normal.png";
    ButtonStage s(kPressed, kDisabled, broken);
    ASSERT_TRUE(s.button);
    s.button->setTitleText("Ya");
    EXPECT_EQ(s.button->getContentSize(), Button::kStandInSize);
    EXPECT_EQ(s.button->picture()->getFileName(), broken);  // still found by its file
    EXPECT_TRUE(s.stage.harness.hasText("Ya"));
    s.stage.down({384, 640});
    EXPECT_EQ(s.button->picture()->getFileName(), broken);  // no picture swaps in when pressed
    s.stage.up({384, 640});
    EXPECT_EQ(s.clicks, 1);
    // The picture node can be looked up by its file name, and that holds for the file that failed
    // to load too.
    EXPECT_EQ(s.stage.harness.findNode(broken), s.button->picture());
}

TEST(Button, PicturesChangeAtRunTimeAndNineSliceFollowsTheSize) {
    ButtonStage s;
    // A successful load also resizes the button to the new picture, from 260 x 100 to 650 x 120. A
    // failed one returns false and leaves the current picture in place.
    ASSERT_TRUE(s.button->loadTextureNormal("bermain/btn_pilihan_benar.png"));
    EXPECT_EQ(s.button->picture()->getFileName(), "bermain/btn_pilihan_benar.png");
    EXPECT_EQ(s.button->getContentSize(), (engine::Size{650, 120}));
    EXPECT_EQ(s.button->pressedFile(), kPressed);  // the other pictures stay
    EXPECT_FALSE(s.button->loadTextureNormal("nope/missing.png"));
    EXPECT_EQ(s.button->picture()->getFileName(), "bermain/btn_pilihan_benar.png");

    s.button->setScale9Enabled(true);
    s.button->setContentSize({500, 200});
    s.stage.down({384 + 240, 640 + 90});  // inside 500 x 200, outside the 650 x 120 picture's height
    // The pressed picture has to take the 500 x 200 set on the button, not its own size.
    EXPECT_EQ(s.button->picture()->getContentSize(), (engine::Size{500, 200}));
    EXPECT_EQ(s.button->picture()->getFileName(), kPressed);
    EXPECT_EQ(s.button->picture()->getContentSize(), (engine::Size{500, 200}));
    s.stage.up({384 + 240, 640 + 90});
    EXPECT_EQ(s.clicks, 1);
}

// A tap at the centre of the title has to reach the button, and the harness has to name the button
// as the label's tap target. Cascading opacity is what lets the title fade together with the
// button.
TEST(Button, TitleFollowsTheButtonAndFadesWithIt) {
    ButtonStage s;
    s.button->setTitleText("OK");
    s.button->setTitleFontSize(45);
    s.button->enableTitleOutline({107, 59, 38, 255}, 6);
    EXPECT_TRUE(s.stage.harness.hasText("OK"));
    EXPECT_EQ(s.stage.harness.tapTargetFor(s.stage.harness.findLabel("OK")), s.button);
    s.stage.harness.tap(s.stage.harness.screenCentreOf(*s.stage.harness.findLabel("OK")));
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(s.button->isCascadeOpacityEnabled());
}

}  // namespace
