/*
 * Drives menus, sliders and the message box on a headless stage and checks what they report back.
 * Each fixture builds its widgets inside the WidgetStage callback, keeps bare pointers to them,
 * and lets their listeners append to a vector. The tests then send touches in world points and
 * compare that vector and the widgets' state with what the touches should have caused. The
 * listeners capture the fixture's address, so a fixture has to stay where it was built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

using engine::Menu;
using engine::MenuItemImage;
using engine::Slider;
using engine::Vec2;

namespace {

// Two items of 440 x 150 side by side, in a menu at the scene's origin.
struct MenuStage {
    MenuStage() {
        stage = std::make_unique<WidgetStage>([this](engine::Scene& scene) {
            auto a = MenuItemImage::create("mainmenu/btn_mulai.png", "mainmenu/btn_mulai2.png", [this](engine::Node*) { taps.push_back("a"); });
            auto b = MenuItemImage::create("mainmenu/b_ujian.png", "mainmenu/b_ujian2.png", [this](engine::Node*) { taps.push_back("b"); });
            // Taken around its position, this item covers y 825 to 975 and the other one y 325 to
            // 475, which leaves 475 to 825 free for touches that must miss both.
            a->setPosition(384, 900);
            b->setPosition(384, 400);
            first = a.get();
            second = b.get();
            auto m = Menu::create({a, b});
            m->setPosition(0, 0);
            menu = m.get();
            scene.addChild(m);
        });
    }
    std::unique_ptr<WidgetStage> stage;
    Menu* menu = nullptr;
    MenuItemImage *first = nullptr, *second = nullptr;
    std::vector<std::string> taps;
};

TEST(Menu, EachItemRunsItsCallbackAndShowsPressed) {
    MenuStage s;
    s.stage->down({384, 900});
    EXPECT_EQ(s.first->picture()->getFileName(), "mainmenu/btn_mulai2.png");
    EXPECT_EQ(s.second->picture()->getFileName(), "mainmenu/b_ujian.png");
    // Lifting on the item runs its callback, so this down and up pair supplies the "a" expected
    // below.
    s.stage->up({384, 900});
    EXPECT_EQ(s.first->picture()->getFileName(), "mainmenu/btn_mulai.png");
    s.stage->tap({384, 400});
    s.stage->tap({384, 650});  // between the items: nothing
    EXPECT_EQ(s.taps, (std::vector<std::string>{"a", "b"}));

    // Sliding off an item before lifting does not run it.
    s.stage->down({384, 900});
    // 700 is below the first item's lower edge at 825 and above the second's upper edge at 475, so
    // the lift hits neither and the count stays at 2.
    s.stage->move({384, 700});
    s.stage->up({384, 700});
    EXPECT_EQ(s.taps.size(), 2u);
}

TEST(Menu, DisabledMenuOrItemDoesNothing) {
    MenuStage s;
    s.menu->setEnabled(false);
    s.stage->tap({384, 900});
    s.stage->tap({384, 400});
    EXPECT_TRUE(s.taps.empty());
    EXPECT_EQ(s.first->picture()->getFileName(), "mainmenu/btn_mulai.png");
    s.menu->setEnabled(true);
    // The menu is on again and only this item is off, so of the next two taps just the one on the
    // first item is recorded.
    s.second->setEnabled(false);
    s.stage->tap({384, 400});
    s.stage->tap({384, 900});
    EXPECT_EQ(s.taps, std::vector<std::string>{"a"});
    // Pictures changed at run time show at once.
    ASSERT_TRUE(s.first->setNormalImage("setting/b_rate.png"));
    EXPECT_EQ(s.first->picture()->getFileName(), "setting/b_rate.png");
}

TEST(Menu, ItemsInAScrollViewDoNotRunWhenDraggedOver) {
    std::vector<int> taps;
    WidgetStage stage([&](engine::Scene& scene) {
        auto view = engine::ScrollView::create();
        view->setContentSize({768, 800});
        view->setInnerContainerSize({768, 2000});
        auto item = MenuItemImage::create("mainmenu/btn_mulai.png", "", [&](engine::Node*) { taps.push_back(1); });
        // The view opens with its container at y 800 - 2000 = -1200, which puts 1600 at 400.
        item->setPosition(384, 1600);  // on screen at 400 with the top shown
        auto menu = Menu::create({item});
        menu->setPosition(0, 0);
        view->addChild(menu);
        scene.addChild(view);
    });
    // The rest at the end of the drag prevents a fling, so the content stands still for the tap
    // that follows.
    stage.slowDrag({384, 400}, {384, 600});
    EXPECT_TRUE(taps.empty());
    // The item has followed the finger up by 200 less the drag threshold, so this point is still
    // on it.
    stage.tap({384, 590});
    EXPECT_EQ(taps.size(), 1u);
}

struct SliderStage {
    SliderStage() {
        stage = std::make_unique<WidgetStage>([this](engine::Scene& scene) {
            auto s = Slider::create();
            s->loadBarTexture("bermain/brush2.png");  // 240 x 14
            s->loadProgressBarTexture("bermain/brush2.png");
            s->loadSlidBallTextures("bermain/brush_bar.png");
            s->setPosition(384, 640);  // x 264..504
            s->setPercent(50);
            s->addEventListener([this](Slider* sender, Slider::EventType e) {
                // Other event types are dropped, so the list holds one entry for each reported
                // change of the percent.
                if (e == Slider::EventType::PercentChanged) heard.push_back(sender->getPercent());
            });
            slider = s.get();
            scene.addChild(s);
        });
    }
    std::unique_ptr<WidgetStage> stage;
    Slider* slider = nullptr;
    std::vector<int> heard;
};

// Both renderers are measured against the 240-wide bar: 25 % puts the thumb at x 60 and cuts the
// progress texture to a width of 60, while 150 is read back as 100 and gives 240 for both.
TEST(Slider, SetPercentIsClampedAndMovesThumbAndProgress) {
    SliderStage s;
    struct Case {
        int set, read;
    };
    for (const Case c : {Case{50, 50}, Case{-5, 0}, Case{150, 100}, Case{25, 25}}) {
        s.slider->setPercent(c.set);
        EXPECT_EQ(s.slider->getPercent(), c.read);
        EXPECT_FLOAT_EQ(s.slider->thumbRenderer()->getPositionX(), 240.0f * static_cast<float>(c.read) / 100);
        EXPECT_FLOAT_EQ(s.slider->progressRenderer()->getTextureRect().size.width, 240.0f * static_cast<float>(c.read) / 100);
    }
    EXPECT_TRUE(s.heard.empty());  // only a finger's changes are heard
}

TEST(Slider, DraggingTheThumbChangesThePercent) {
    SliderStage s;
    s.stage->down({384, 640});  // the thumb at 50 %
    // x 324 is 60 into the 240-wide bar, hence 25 %. The y of 650 has no influence, because just
    // the horizontal place counts once the thumb is held.
    s.stage->move({264 + 60, 650});  // 25 %, a little off the bar's line
    s.stage->move({100, 640});       // past the left end: 0 %
    s.stage->up({100, 640});
    EXPECT_EQ(s.slider->getPercent(), 0);
    // Pressing the thumb where it already stands and lifting at the last place add nothing, so
    // only the two moves are heard.
    EXPECT_EQ(s.heard, (std::vector<int>{25, 0}));
    // The thumb is now at the left end, so this touch lands on the bar itself, at its right edge:
    // 240 / 240 gives 100 %.
    s.stage->tap({504, 640});  // a tap on the bar jumps there
    EXPECT_EQ(s.slider->getPercent(), 100);

    s.slider->setEnabled(false);
    // On an enabled slider this tap would give 50 %.
    s.stage->tap({384, 640});
    EXPECT_EQ(s.slider->getPercent(), 100);
}

// The record is static and outlives a stage, so it is cleared before and after use. The log is
// emptied when the stage is built, so the line found in it comes from this test.
TEST(MessageBox, HeadlessIsRecordedAndLoggedWithoutWaiting) {
    WidgetStage stage([](engine::Scene&) {});
    engine::MessageBox::clearRecord();
    // The text comes first and the title second, while the log line puts the title in front.
    engine::MessageBox::show("Data berhasil dikirim", "Kirim Soal");
    engine::MessageBox::show("Periksa koneksi", "Gagal");
    const auto shown = engine::MessageBox::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Kirim Soal");
    EXPECT_EQ(shown[0].text, "Data berhasil dikirim");
    EXPECT_EQ(shown[1].title, "Gagal");
    EXPECT_TRUE(engine::Log::contains("Kirim Soal: Data berhasil dikirim"));
    stage.harness.wait(0.1);  // the frame loop goes on
    engine::MessageBox::clearRecord();
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

}  // namespace
