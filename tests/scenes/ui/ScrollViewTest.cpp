#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/render/ColorLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

using engine::Button;
using engine::ScrollView;
using engine::Vec2;

namespace {

// A 768 x 600 view at y 300..900 over a 2000-high container; a button near the top of the
// content (container y 1850, on screen at y 750 while the top is shown).
struct ScrollStage {
    explicit ScrollStage(bool bounce = true) {
        stage = std::make_unique<WidgetStage>([this, bounce](engine::Scene& scene) {
            auto v = ScrollView::create();
            v->setContentSize({768, 600});
            v->setAnchorPoint({0.5f, 1});
            v->setPosition(384, 900);
            v->setInnerContainerSize({768, 2000});
            v->setBounceEnabled(bounce);
            v->setScrollBarEnabled(false);
            auto b = Button::create("mainmenu/btn.png", "mainmenu/btn2.png");
            b->setPosition(384, 1850);
            b->addClickEventListener([this](Button*) { ++clicks; });
            b->addTouchEventListener([this](Button*, Button::TouchEvent e) {
                if (e == Button::TouchEvent::Canceled) ++cancels;
            });
            button = b.get();
            v->addChild(b);
            view = v.get();
            scene.addChild(v);
        });
    }
    float y() const { return view->getInnerContainerPosition().y; }
    static constexpr float kTop = 600 - 2000;  // container position with its top shown

    std::unique_ptr<WidgetStage> stage;
    ScrollView* view = nullptr;
    Button* button = nullptr;
    int clicks = 0, cancels = 0;
};

TEST(ScrollView, StartsAtTheTopOfItsContainer) {
    ScrollStage s;
    EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop);
    EXPECT_FLOAT_EQ(s.view->getScrolledPercentVertical(), 0);
    // A container smaller than the view is grown to the view, and it cannot scroll.
    s.view->setInnerContainerSize({768, 100});
    EXPECT_EQ(s.view->getInnerContainerSize(), (engine::Size{768, 600}));
    EXPECT_FLOAT_EQ(s.y(), 0);
}

TEST(ScrollView, TapReachesTheButtonButADragOverItDoesNotClick) {
    ScrollStage s;
    s.stage->tap({384, 750});
    EXPECT_EQ(s.clicks, 1);

    // Drag starting on the button: the content follows the finger, the press is let go.
    s.stage->slowDrag({384, 750}, {384, 950 - 100});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.cancels, 1);
    EXPECT_NEAR(s.y(), ScrollStage::kTop + 100 - ScrollView::kDragThreshold, 6.0f);
    EXPECT_FALSE(s.button->isHighlighted());

    // Even ending back on the button the drag stays a scroll.
    const float before = s.y();
    s.stage->slowDrag({384, 700}, {384, 800}, 10);
    s.stage->slowDrag({384, 800}, {384, 700}, 10);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_NEAR(s.y(), before, 2 * ScrollView::kDragThreshold + 1);
}

TEST(ScrollView, PartOfAButtonScrolledOutOfTheViewCannotBeTouched) {
    ScrollStage s;
    // Scroll so the button sits across the view's top edge (y 900): its upper half is hidden.
    s.view->setInnerContainerPosition({0, ScrollStage::kTop + 150});  // button centre at 900
    s.stage->tap({384, 930});  // on the button, but above the view
    EXPECT_EQ(s.clicks, 0);
    s.stage->tap({384, 880});
    EXPECT_EQ(s.clicks, 1);
}

TEST(ScrollView, FlickKeepsMovingAndSlowsDown) {
    ScrollStage s;
    s.stage->drag({384, 400}, {384, 700}, 0.15);  // fast, finger lifted while moving
    const float released = s.y();
    s.stage->harness.wait(0.2);
    const float soon = s.y();
    s.stage->harness.wait(3.5);
    const float rest = s.y();
    s.stage->harness.wait(0.5);
    EXPECT_GT(soon, released + 50);
    EXPECT_GT(rest, soon);
    EXPECT_FLOAT_EQ(s.y(), rest);  // has come to rest
    EXPECT_LE(rest, 0);
    EXPECT_FALSE(s.view->isAutoScrolling());

    // The same distance ending in a rest does not fling.
    ScrollStage slow;
    slow.stage->slowDrag({384, 400}, {384, 700});
    const float held = slow.y();
    slow.stage->harness.wait(1.0);
    EXPECT_FLOAT_EQ(slow.y(), held);
}

TEST(ScrollView, PullingPastAnEndBouncesBackOnlyWhenBounceIsOn) {
    struct Case {
        bool bounce;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.bounce ? "bounce" : "no bounce");
        ScrollStage s(c.bounce);
        s.stage->down({384, 800});
        for (int i = 1; i <= 10; ++i) s.stage->move({384, 800 - 20.0f * i});  // pull the top down
        if (c.bounce) EXPECT_LT(s.y(), ScrollStage::kTop - 50);
        else EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop);
        s.stage->harness.wait(0.2);
        s.stage->up({384, 600});
        s.stage->harness.wait(ScrollView::kBounceBackSeconds + 0.1);
        EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop);
    }
}

TEST(ScrollView, WheelOverTheViewScrollsItAndStopsAtTheEnds) {
    struct Case {
        const char* name;
        std::vector<Vec2> notches;  // one wheel event each, over the view
        float y;                    // the container's place after them
    };
    constexpr float step = ScrollView::kWheelStep;
    const Case cases[] = {
        {"down one notch shows what lies below", {{0, -1}}, ScrollStage::kTop + step},
        {"down three, up one", {{0, -1}, {0, -1}, {0, -1}, {0, 1}}, ScrollStage::kTop + 2 * step},
        {"up at the top stays, even with bounce on", {{0, 2}}, ScrollStage::kTop},
        {"far down stops at the bottom", {{0, -100}}, 0},
        {"a touchpad's quarter notch", {{0, -0.25f}}, ScrollStage::kTop + step / 4},
        {"a sideways wheel does not move a vertical view", {{3, 0}}, ScrollStage::kTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollStage s;
        for (Vec2 n : c.notches) s.stage->wheel({384, 750}, n);  // over the button, too
        EXPECT_FLOAT_EQ(s.y(), c.y);
        EXPECT_EQ(s.clicks, 0);
        EXPECT_FALSE(s.button->isHighlighted());
    }
}

TEST(ScrollView, WheelElsewhereOrOverAHiddenViewDoesNothing) {
    ScrollStage s;
    s.stage->wheel({384, 1000}, {0, -1});  // above the view
    s.stage->wheel({384, 200}, {0, -1});   // below it
    EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop);
    s.view->setTouchEnabled(false);
    s.stage->wheel({384, 600}, {0, -1});
    EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop);
    s.view->setTouchEnabled(true);
    s.view->setVisible(false);
    s.stage->wheel({384, 600}, {0, -1});
    EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop);
}

TEST(ScrollView, VerticalWheelScrollsAHorizontalViewSideways) {
    ScrollView* view = nullptr;
    WidgetStage stage([&view](engine::Scene& scene) {
        auto v = ScrollView::create();
        v->setDirection(ScrollView::Direction::Horizontal);
        v->setContentSize({768, 300});
        v->setInnerContainerSize({2000, 300});
        v->setPosition(0, 500);
        view = v.get();
        scene.addChild(v);
    });
    stage.wheel({384, 650}, {0, -1});  // down: on to the right
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -ScrollView::kWheelStep);
    stage.wheel({384, 650}, {-0.5f, 0});  // a touchpad half a notch to the left
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -ScrollView::kWheelStep / 2);
    stage.wheel({384, 650}, {0, 5});
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
}

TEST(ScrollView, TouchDisabledAndSwallowing) {
    ScrollStage s;
    s.view->setTouchEnabled(false);
    s.stage->slowDrag({384, 400}, {384, 700});
    EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop);
    s.stage->tap({384, 750});
    EXPECT_EQ(s.clicks, 1);  // the children still work

    // A swallowing view keeps touches from what lies behind; a non-swallowing one passes them on.
    for (bool swallow : {true, false}) {
        int behind = 0;
        WidgetStage stage([&](engine::Scene& scene) {
            auto back = Button::create("mainmenu/btn_mulai.png");
            back->setPosition(384, 400);
            back->addClickEventListener([&](Button*) { ++behind; });
            scene.addChild(back);
            auto view = ScrollView::create();
            view->setContentSize({768, 600});
            view->setSwallowTouches(swallow);
            scene.addChild(view);
        });
        stage.tap({384, 400});
        EXPECT_EQ(behind, swallow ? 0 : 1);
    }
}

TEST(ScrollView, ScrollToTopArrivesOnTime) {
    ScrollStage s;
    s.view->jumpToBottom();
    EXPECT_FLOAT_EQ(s.y(), 0);
    EXPECT_FLOAT_EQ(s.view->getScrolledPercentVertical(), 100);
    s.view->scrollToTop(0.5f);
    s.stage->harness.wait(0.25);
    EXPECT_LT(s.y(), 0);
    EXPECT_GT(s.y(), ScrollStage::kTop);
    s.stage->harness.wait(0.26);
    EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop);
    s.view->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(s.y(), ScrollStage::kTop / 2);
}

// Reads one pixel of a screenshot (x right, y down in pixels).
SDL_Color pixelAt(const std::string& path, int x, int y) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr);
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST(ScrollView, DrawsItsContentOnlyInsideTheView) {
    WidgetStage stage([](engine::Scene& scene) {
        auto view = ScrollView::create();
        view->setContentSize({400, 400});
        view->setPosition(184, 440);  // x 184..584, y 440..840
        view->setInnerContainerSize({400, 1200});
        view->setScrollBarEnabled(false);
        // Red content covering the whole container and more.
        view->addChild(engine::ColorLayer::create(engine::Color4(255, 0, 0, 255), 800, 1200));
        scene.addChild(view);
    });
    const std::string path = stage.harness.dataDir() + "/clip.png";
    ASSERT_TRUE(stage.harness.shot(path));
    const SDL_Color inside = pixelAt(path, 384, 1280 - 640);
    const SDL_Color above = pixelAt(path, 384, 1280 - 900);
    const SDL_Color right = pixelAt(path, 650, 1280 - 640);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(above.r, 0);
    EXPECT_EQ(right.r, 0);
}

TEST(ListView, StacksItemsFromTheTopWithTheMargin) {
    engine::ListView* list = nullptr;
    std::vector<Button*> rows;
    int clicked = -1;
    WidgetStage stage([&](engine::Scene& scene) {
        auto l = engine::ListView::create();
        l->setContentSize({708, 1042});
        l->setAnchorPoint({0.5f, 1});
        l->setPosition(384, 1152);
        l->setItemsMargin(10);
        for (int i = 0; i < 6; ++i) {
            auto row = engine::Node::create();
            row->setContentSize({704, 224});
            row->setAnchorPoint({0, 0.5f});
            auto b = Button::create("mainmenu/btn_mulai.png");  // 440 x 150
            b->setAnchorPoint({0, 0.5f});
            b->setPosition(0, 112);
            b->setTag(i);
            b->addClickEventListener([&](Button* sender) { clicked = sender->getTag(); });
            rows.push_back(b.get());
            row->addChild(b);
            l->pushBackCustomItem(row);
        }
        list = l.get();
        scene.addChild(l);
    });
    const float inner = 6 * 224 + 5 * 10;
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, inner);
    for (int i = 0; i < 6; ++i) {
        const engine::Rect box = list->getItem(static_cast<size_t>(i))->getBoundingBox();
        EXPECT_FLOAT_EQ(box.maxY(), inner - 234.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(box.minX(), 0) << i;
    }
    // Row 0 is at the top of the view; the list scrolls to show the last row.
    stage.tap({200, 1152 - 112});
    EXPECT_EQ(clicked, 0);
    list->jumpToBottom();
    stage.tap({200, 110 + 112});
    EXPECT_EQ(clicked, 5);
    stage.slowDrag({200, 800}, {200, 300});  // starts on a row button; back towards the top
    EXPECT_EQ(clicked, 5);
    EXPECT_LT(list->getInnerContainerPosition().y, -300);
}

}  // namespace
