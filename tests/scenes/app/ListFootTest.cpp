// The foot of every list and question view, at the frame sizes of a small phone, a tall phone
// and a tablet: the view reaches down to the bottom edge (or to the button standing there),
// its last row or option scrolls fully into view, clear of the floating tools button, and an
// arrow at its lower edge tells the child while anything is still hidden below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../FrameSizes.h"
#include "../GameHarness.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "tryout/AnswerRecord.h"
#include "tryout/Pembahasan.h"

namespace {

using engine::Node;
using engine::Rect;


bool inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.5f;
    return inner.minX() >= outer.minX() - e && inner.maxX() <= outer.maxX() + e &&
           inner.minY() >= outer.minY() - e && inner.maxY() <= outer.maxY() + e;
}

Rect screenRect() {
    const engine::Size s = engine::Director::instance().getVisibleSize();
    return {0, 0, s.width, s.height};
}

// The lowest thing the list holds that a child would read: a row, a card, an option.
Node* lastItem(engine::ScrollView& view) {
    Node* lowest = nullptr;
    for (const auto& child : view.getInnerContainer()->getChildren()) {
        if (!child->isVisible() || child->getScaleY() == 0) continue;
        const engine::Size c = child->getContentSize();
        if (c.width < 100 || c.height < 50) continue;  // a mark or a help, not a row
        if (!lowest || worldBox(*child).minY() < worldBox(*lowest).minY()) lowest = child.get();
    }
    return lowest;
}

bool arrowShown(engine::testing::Harness& h) {
    Node* arrow = h.findNode("lagi-di-bawah");
    return arrow && arrow->isVisibleInTree();
}

std::string reviewOfTwenty() {
    std::vector<tryout::AnswerItem> items;
    for (int k = 1; k <= 20; ++k) {
        const std::string n = std::to_string(k);
        items.push_back({"Soal nomor " + n + ", apakah jawabannya?", "Benar " + n, k % 3 ? "Benar " + n : "Salah"});
    }
    return tryout::recordXml(items);
}

struct Foot {
    const char* screen;
    const char* view;
    const char* standsAtFoot;  // a button the view ends above ("" when it reaches the edge)
    bool tools;                // the tools button floats over the view's foot
    const char* start = "";    // what the child taps first to see the list (the exam's start)
};

TEST(ListFoot, TheLastRowScrollsFullyIntoViewAndClearOfTheTools) {
    const Foot kFeet[] = {
        {"Bermain", "bermain-scroll", "", true},
        {"Bermain2", "bermain2-scroll", "", true, "mainmenu/btn_mulai.png"},
        {"Stage", "stage-scroll", "", false},
        {"PilihMapel", "pilihmapel-scroll", "ujian/b_cetak.png", false},
        {"Laporan", "laporan-scroll", "", false},
        {"PilihBermain", "pilihbermain-list", "", false},
        {"Pembahasan", "pembahasan-scroll", "", false},
    };
    Pembahasan::xml_pembahasan = reviewOfTwenty();
    for (FrameSize size : kFrameSizes) {
        for (const Foot& foot : kFeet) {
            SCOPED_TRACE(sizeName(size) + " " + foot.screen);
            GameHarness game(headlessOptions(size.width, size.height), foot.screen);
            auto& h = game.harness;
            h.wait(3.0);  // every row has grown in
            ASSERT_EQ(h.sceneClass(), foot.screen);
            if (*foot.start) {
                Node* start = h.findNode(foot.start);
                ASSERT_TRUE(start);
                h.tap(h.screenCentreOf(*start));
                h.wait(2.0);
            }
            auto* view = dynamic_cast<engine::ScrollView*>(h.findNode(foot.view));
            ASSERT_TRUE(view);
            const Rect viewBox = worldBox(*view);
            if (*foot.standsAtFoot) {
                Node* button = h.findNode(foot.standsAtFoot);
                ASSERT_TRUE(button);
                const Rect buttonBox = worldBox(*button);
                EXPECT_GE(viewBox.minY(), buttonBox.maxY());
                EXPECT_LE(viewBox.minY(), buttonBox.maxY() + 30) << "a strip is left under the list";
            } else {
                EXPECT_NEAR(viewBox.minY(), 0, 0.5f) << "the view stops short of the bottom edge";
            }
            const bool longer = view->getInnerContainerSize().height > view->getContentSize().height + 2;
            EXPECT_EQ(arrowShown(h), longer);

            for (int turn = 0; turn < 4; ++turn) {  // the review is many screens long
                h.wheel(h.screenCentreOf(*view), {0, -60});
                h.wait(1.0);
            }
            Node* last = lastItem(*view);
            ASSERT_TRUE(last);
            const Rect lastBox = worldBox(*last);
            EXPECT_TRUE(inside(lastBox, viewBox)) << "the last row stays cut at the view's edge";
            EXPECT_TRUE(inside(lastBox, screenRect()));
            EXPECT_FALSE(arrowShown(h)) << "the arrow stays at the end of the list";
            if (foot.tools) {
                Node* tools = h.findNode("alat");
                ASSERT_TRUE(tools);
                EXPECT_FALSE(worldBox(*tools).intersects(lastBox)) << "the last option lies under the tools";
            }
        }
    }
}

}  // namespace
