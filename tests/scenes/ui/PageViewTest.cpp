/*
 * Checks that a page view comes to rest on a whole page, whether it is moved by drag, flick, wheel
 * or call. PageStage builds three pages and records button clicks and page turns in two vectors.
 * The current index changes as soon as a turn is decided, but the container is still moving then
 * and the turn is heard only on arrival. Tests therefore call settle() before they look at the
 * position or the recorded turns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

using engine::Button;
using engine::PageView;
using engine::Vec2;

namespace {

// Three pages of 768 x 1280; each has a button in its middle.
struct PageStage {
    PageStage() {
        stage = std::make_unique<WidgetStage>([this](engine::Scene& scene) {
            auto v = PageView::create();
            v->setContentSize({768, 1280});
            for (int i = 0; i < 3; ++i) {
                auto page = engine::Node::create();
                auto b = Button::create("level/b2.png", "level/b2_.png");
                b->setPosition(384, 640);
                // The buttons share one place on their pages, so a tap at the screen's middle hits
                // whichever page is shown, and the tag tells which one it was.
                b->setTag(i);
                b->addClickEventListener([this](Button* sender) { clicks.push_back(sender->getTag()); });
                page->addChild(b);
                v->addPage(page);
            }
            v->addEventListener([this](PageView* sender, PageView::EventType) { turns.push_back(sender->getCurrentPageIndex()); });
            view = v.get();
            scene.addChild(v);
        });
    }
    // The container moves left as the pages advance: page i is shown at x = -768 * i.
    float x() const { return view->getInnerContainerPosition().x; }
    // The extra 0.05 s lets the last frame of a turn pass before anything is checked.
    void settle() { stage->harness.wait(PageView::kTurnSeconds + 0.05); }

    std::unique_ptr<WidgetStage> stage;
    PageView* view = nullptr;
    std::vector<int> clicks, turns;
};

TEST(PageView, PagesAreTheViewsSizeSideBySide) {
    PageStage s;
    ASSERT_EQ(s.view->getPageCount(), 3u);
    // The pages were added without a size of their own. The view gives them its own size and
    // widens the container to 3 * 768 = 2304.
    EXPECT_EQ(s.view->getInnerContainerSize(), (engine::Size{3 * 768, 1280}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.view->getPage(i)->getContentSize(), (engine::Size{768, 1280}));
        EXPECT_FLOAT_EQ(s.view->getPage(i)->getPositionX(), 768.0f * static_cast<float>(i));
    }
}

TEST(PageView, ReleaseAlwaysComesToRestOnAPage) {
    struct Case {
        const char* name;
        // Without a flick the limit is half a page, 384: -500 turns and -370 goes back. A flick
        // needs less, as -150 in 0.1 s is enough.
        float dx;       // finger travel, negative towards the next page
        bool flick;     // lifted while moving fast, or after a rest
        int page;
    };
    const Case cases[] = {
        {"short slow drag goes back", -200, false, 0},
        {"long slow drag turns", -500, false, 1},
        {"short flick turns", -150, true, 1},
        {"drag back past the first page", 300, false, 0},
        {"flick back past the first page", 150, true, 0},
        {"slow drag just short of half", -370, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStage s;
        // drag() lifts while the finger is moving, so its speed counts. slowDrag() rests 0.2 s
        // first, so only the distance decides.
        if (c.flick) s.stage->drag({500, 300}, {500 + c.dx, 300}, 0.1);
        else s.stage->slowDrag({500, 300}, {500 + c.dx, 300});
        // Read before settle(), because the target page is already fixed when the finger lifts.
        EXPECT_EQ(s.view->getCurrentPageIndex(), c.page);
        s.settle();
        EXPECT_FLOAT_EQ(s.x(), -768.0f * static_cast<float>(c.page));
        // Coming back to the page it started from is not a turn, so nothing is heard for page 0.
        EXPECT_EQ(s.turns, c.page ? std::vector<int>{c.page} : std::vector<int>{});
    }
}

TEST(PageView, TapDuringATurnStillEndsOnAPage) {
    PageStage s;
    s.view->scrollToPage(2);
    s.stage->harness.wait(0.1);  // halfway
    s.stage->tap({100, 100});  // the finger catches the content between pages
    s.settle();
    // Which page it ends on is left open. The position must be a whole number of pages and the
    // index must agree with it.
    const float pages = -s.x() / 768.0f;
    EXPECT_FLOAT_EQ(pages, std::round(pages));
    EXPECT_EQ(s.view->getCurrentPageIndex(), static_cast<int>(std::round(pages)));
}

TEST(PageView, ScrollToPageAndTheButtonsOnThePages) {
    PageStage s;
    s.view->scrollToPage(2);
    EXPECT_EQ(s.view->getCurrentPageIndex(), 2);
    EXPECT_TRUE(s.turns.empty());  // heard once the page has arrived
    s.settle();
    EXPECT_FLOAT_EQ(s.x(), -2 * 768.0f);
    EXPECT_EQ(s.turns, std::vector<int>{2});
    s.view->scrollToPage(9);  // clamped
    s.settle();
    EXPECT_EQ(s.view->getCurrentPageIndex(), 2);

    s.stage->tap({384, 640});
    EXPECT_EQ(s.clicks, std::vector<int>{2});
    // A swipe that starts on the button turns the page and does not click.
    s.stage->drag({384, 640}, {784, 640}, 0.1);
    s.settle();
    EXPECT_EQ(s.clicks, std::vector<int>{2});
    EXPECT_EQ(s.view->getCurrentPageIndex(), 1);
    // This call places the container at once, so no settle() is needed before the check.
    s.view->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(s.x(), 0);
}

TEST(PageView, WheelTurnsOnePageANotch) {
    struct Case {
        const char* name;
        // Small steps in one direction are added up until they reach a whole notch: three of 0.3
        // make 0.9 and stay, a fourth makes 1.2 and turns. In the last case the step back drops
        // the first 0.6, so the count ends at 0.6.
        std::vector<Vec2> events;  // wheel events, one frame apart
        int page;
    };
    const Case cases[] = {
        {"down turns to the next page", {{0, -1}}, 1},
        {"right turns to the next page", {{1, 0}}, 1},
        {"up on the first page stays", {{0, 1}}, 0},
        {"three notches at once turn one page", {{0, -3}}, 1},
        {"a notch during the turn is let go", {{0, -1}, {0, -1}}, 1},
        {"a touchpad's small steps turn once they add up to a notch", {{0, -0.3f}, {0, -0.3f}, {0, -0.3f}}, 0},
        {"... and then turn", {{0, -0.3f}, {0, -0.3f}, {0, -0.3f}, {0, -0.3f}}, 1},
        {"steps the other way start the count again", {{0, -0.6f}, {0, 0.3f}, {0, -0.6f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStage s;
        // There is no settle() between the events, so a second notch arrives while the first turn
        // is still running.
        for (Vec2 e : c.events) s.stage->wheel({384, 640}, e);
        s.settle();
        EXPECT_EQ(s.view->getCurrentPageIndex(), c.page);
        EXPECT_FLOAT_EQ(s.x(), -768.0f * static_cast<float>(c.page));
        EXPECT_TRUE(s.clicks.empty());
    }
    // Back again, a notch after each turn has arrived.
    PageStage s;
    s.view->setCurrentPageIndex(2);
    s.stage->wheel({384, 640}, {0, 1});
    s.settle();
    // The settle() before this is needed, since a notch during a turn is dropped.
    s.stage->wheel({384, 640}, {0, 1});
    s.settle();
    EXPECT_EQ(s.view->getCurrentPageIndex(), 0);
    // Page 2 was set directly and does not appear here; only the two turns by wheel are heard.
    EXPECT_EQ(s.turns, (std::vector<int>{1, 0}));
}

TEST(PageView, WheelOverAListThatCannotScrollTurnsThePage) {
    PageStage s;
    // A short list on the first page: nothing of it to scroll, so the page behind takes the wheel.
    auto list = engine::ScrollView::create();
    list->setContentSize({400, 300});
    list->setPosition(184, 100);
    engine::ScrollView* inner = list.get();
    s.view->getPage(0)->addChild(list);
    // The list covers x 184 to 584 and y 100 to 400, so the pointer is in its middle.
    s.stage->wheel({384, 250}, {0, -1});
    s.settle();
    EXPECT_EQ(s.view->getCurrentPageIndex(), 1);
    // Once it has more than it shows, the list scrolls and the page stays.
    s.view->setCurrentPageIndex(0);
    inner->setInnerContainerSize({400, 900});
    s.stage->wheel({384, 250}, {0, -1});
    // Gives a page turn time to finish if the wheel had started one, so the index and position
    // below are final.
    s.settle();
    EXPECT_EQ(s.view->getCurrentPageIndex(), 0);
    // With its top shown the container stands at 300 - 900 = -600, and one notch down raises it by
    // one wheel step.
    EXPECT_FLOAT_EQ(inner->getInnerContainerPosition().y, 300 - 900 + engine::ScrollView::kWheelStep);
}

}  // namespace
