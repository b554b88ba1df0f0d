// The game's message panel over a made-up screen with a button and a back key of its own:
// the panel takes every touch and the back key until it has shrunk away, and its button,
// pressed however fast, closes it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../GameHarness.h"
#include "app/MessagePanel.h"
#include "app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/MessageBox.h"

namespace {

using namespace engine;

// The screen that lies under the panel. It counts the clicks and back keys that reach it, so a
// test can tell what the panel let through.
class UnderMessage : public screen::ScreenLayer {
public:
    bool init() {
        start("UnderMessage", "", [this] { ++backs; });
        const Size visible = Director::instance().getVisibleSize();
        if (auto button = Button::create("mainmenu/btn.png")) {
            button->setPosition(visible.width / 2, visible.height / 2);
            button->addClickEventListener([this](Button*) { ++taps; });
            under = button.get();
            addChild(button, screen::layer::kContent);
        }
        return true;
    }
    // Borrowed from the child added in init. It stays null if the button could not be created, and
    // init still returns true, so check it before tapUnder.
    Button* under = nullptr;
    int taps = 0, backs = 0;
};

struct MessageHarness {
    MessageHarness()
        : harness(headlessOptions(), [] {
              // The design size comes before the scene, because init places the button by the
              // visible size. The message panel is put in use here too, ahead of any message a
              // test shows.
              auto& d = Director::instance();
              d.setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
              screen::useMessagePanel();
              d.runWithScene(screen::createScene<UnderMessage>());
          }) {}
    // Dereferences the cast unchecked: call it while UnderMessage is a child of the running scene.
    UnderMessage& screen() const {
        return *dynamic_cast<UnderMessage*>(Director::instance().getRunningScene()->getChildByName("UnderMessage"));
    }
    // Taps the middle of the button and compares the counter before and after; false means the
    // touch did not get to the button.
    bool tapUnder() {
        const int before = screen().taps;
        harness.tap(harness.screenCentreOf(*screen().under));
        return screen().taps > before;
    }
    // The label is just the text, so the tap goes to the target the harness finds for it. A failed
    // ASSERT leaves this helper but not the test that called it.
    void tapOk() {
        Label* ok = harness.findLabel(screen::kMessageClose);
        ASSERT_TRUE(ok) << "no OK shown";
        harness.tap(harness.screenCentreOf(*harness.tapTargetFor(ok)));
    }
    engine::testing::Harness harness;
};

// Counts all the touch sounds on record, so callers compare it with an earlier count.
int touchSounds() {
    const auto records = Audio::instance().records();
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [](const auto& r) { return r.file == "sound/touch.mp3"; }));
}

TEST(MessagePanel, ShowsTitleAndTextOverTheScreenUntilOk) {
    MessageHarness m;
    ASSERT_TRUE(m.harness.boot());
    ASSERT_TRUE(m.screen().under);
    MessageBox::show("Bantuan telah habis.", "Bantuan Habis!");
    m.harness.wait(0.6);
    EXPECT_TRUE(m.harness.hasText("Bantuan Habis!"));
    EXPECT_TRUE(m.harness.hasText("Bantuan telah habis."));
    EXPECT_TRUE(screen::messageShowing());
    EXPECT_FALSE(m.tapUnder()) << "the screen under an open message";
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].title, "Bantuan Habis!");

    m.tapOk();
    m.harness.wait(0.25);
    EXPECT_FALSE(m.tapUnder()) << "while the message shrinks";
    // 0.25 + 0.35 = 0.6 s after OK, by when the panel must have shrunk away and given the touches
    // back.
    m.harness.wait(0.35);
    EXPECT_FALSE(screen::messageShowing());
    EXPECT_FALSE(m.harness.hasText("Bantuan Habis!"));
    EXPECT_TRUE(m.tapUnder());
    m.harness.key("back");
    EXPECT_EQ(m.screen().backs, 1) << "the screen has its back key again";
}

// OK twice, OK with the back key, the back key twice or while the panel still grows: the
// message closes once, with one touch sound, and the screen under hears no back key.
TEST(MessagePanel, EveryWayToCloseActsOnceAndTheScreenHearsNoBackKey) {
    enum class Press { OkTwice, OkThenBack, BackTwice, BackWhileGrowing };
    for (Press press : {Press::OkTwice, Press::OkThenBack, Press::BackTwice, Press::BackWhileGrowing}) {
        SCOPED_TRACE(static_cast<int>(press));
        MessageHarness m;
        ASSERT_TRUE(m.harness.boot());
        MessageBox::show("Teks", "Judul");
        // 0.2 s finds the panel still growing, 0.6 s finds it at rest.
        m.harness.wait(press == Press::BackWhileGrowing ? 0.2 : 0.6);
        const int sounds = touchSounds();
        switch (press) {
            case Press::OkTwice:
                m.tapOk();
                // Nothing is waited for between the presses: the OK label must still be there
                // while the panel closes, or the helper fails.
                m.tapOk();
                break;
            case Press::OkThenBack:
                m.tapOk();
                m.harness.key("back");
                break;
            case Press::BackTwice:
            case Press::BackWhileGrowing:
                m.harness.key("back");
                m.harness.key("back");
                break;
        }
        EXPECT_EQ(touchSounds(), sounds + 1);
        EXPECT_EQ(m.screen().backs, 0);
        // Looks again once the panel is surely gone, so that a back key passed on late, or a
        // message left open, would show up.
        m.harness.wait(1.0);
        EXPECT_FALSE(screen::messageShowing());
        EXPECT_FALSE(m.harness.hasText("Judul"));
        EXPECT_EQ(m.screen().backs, 0);
        EXPECT_TRUE(m.tapUnder());
    }
}

// A second message replaces the first at once; one OK closes it.
TEST(MessagePanel, ANewerMessageTakesThePlaceOfTheOneShowing) {
    MessageHarness m;
    ASSERT_TRUE(m.harness.boot());
    MessageBox::show("Pertama", "Satu");
    MessageBox::show("Kedua", "Dua");
    m.harness.wait(0.6);
    EXPECT_FALSE(m.harness.hasText("Satu"));
    EXPECT_TRUE(m.harness.hasText("Dua"));
    // Had the first message been queued instead of replaced, it would now come up and
    // messageShowing would stay true.
    m.tapOk();
    m.harness.wait(0.6);
    EXPECT_FALSE(screen::messageShowing());
    EXPECT_TRUE(m.tapUnder());
}

}  // namespace
