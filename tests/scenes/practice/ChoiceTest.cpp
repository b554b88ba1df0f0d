// The subject list and the level grid, as a player sees them.
#include <gtest/gtest.h>

#include "PracticeFixture.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"

using namespace practice_test;

namespace {

// Hearts stand 74 apart around the middle, so an odd number has one at 0 and an even number has
// none there: two lives give -37 and 37. With nothing stored there are five.
TEST(Soal, TheHeartsAreCentredForTheLivesLeft) {
    struct Case {
        std::optional<int> stored;   // none: a first run
        std::vector<float> offsets;  // from the middle of the screen
    };
    const Case cases[] = {
        {std::nullopt, {-148, -74, 0, 74, 148}},
        {3, {-74, 0, 74}},
        {2, {-37, 37}},
        {1, {0}},
    };
    for (const Case& c : cases) {
        Device device;
        device.useBank({plain(3)});
        GameHarness game(device.options());
        auto& h = game.harness;
        // A first run leaves the key absent instead of storing 5, so the default number of lives
        // is tested as well.
        if (c.stored) h.store().setInt("nyawa", *c.stored);
        toGrid(h);
        // The hearts are compared by index with the offsets, so they must come in order from left
        // to right.
        const auto hearts = sprites("level/life.png");
        ASSERT_EQ(hearts.size(), c.offsets.size()) << c.offsets.size() << " lives";
        for (size_t k = 0; k < hearts.size(); ++k)
            EXPECT_FLOAT_EQ(centreX(*hearts[k]) - 384, c.offsets[k]);
    }
}

// Levels in a row stand 160 apart. Two left over on the second page give -80 and 80, and a full
// row of four runs from -240 to 240.
TEST(Soal, PagesHoldTwentyAndAShortLastRowIsCentred) {
    struct Case {
        int questions;
        bool nextShown;
        std::vector<float> lastRow;  // x from the middle of the levels after 20, on page 2
    };
    const Case cases[] = {
        {20, false, {}}, {21, true, {0}}, {22, true, {-80, 80}}, {24, true, {-240, -80, 80, 240}}};
    for (const Case& c : cases) {
        Device device;
        device.useBank({plain(c.questions)});
        GameHarness game(device.options());
        auto& h = game.harness;
        toGrid(h);
        EXPECT_TRUE(h.hasText("LEVEL 1"));
        EXPECT_FALSE(h.findNode("level/b_left.png")) << c.questions;
        EXPECT_EQ(h.findNode("level/b_right.png") != nullptr, c.nextShown) << c.questions;
        EXPECT_TRUE(h.findNode("level-20"));
        // Exactly 20 questions fill the first page and need no second, so there is nothing further
        // to check for that case.
        if (!c.nextShown) continue;
        tapNode(h, "level/b_right.png");
        h.wait(0.5);
        EXPECT_TRUE(h.hasText("LEVEL 2"));
        EXPECT_TRUE(h.findNode("level/b_left.png"));
        EXPECT_FALSE(h.findNode("level/b_right.png"));
        for (size_t k = 0; k < c.lastRow.size(); ++k) {
            // Page 2 begins with level 21, so entry k of the row belongs to level 21 + k.
            engine::Node* b = h.findNode("level-" + std::to_string(21 + k));
            ASSERT_TRUE(b) << c.questions;
            EXPECT_FLOAT_EQ(centreX(*b) - 384, c.lastRow[k]) << c.questions;
        }
        // A swipe back and the buttons agree on the page.
        h.drag({150, 700}, {650, 700}, 0.2);
        // The drag went from left to right, which turns back to page 1. The wait lets the page
        // settle before the arrows are checked.
        h.wait(0.6);
        EXPECT_TRUE(h.hasText("LEVEL 1"));
        EXPECT_FALSE(h.findNode("level/b_left.png"));
        EXPECT_TRUE(h.findNode("level/b_right.png"));
    }
}

TEST(Soal, LevelsAreLockedOpenOrSolvedAndALockedOneOnlyShakes) {
    Device device;
    device.useBank({plain(4)});
    GameHarness game(device.options());
    auto& h = game.harness;
    // Solved but locked stays locked; level 1 is open whatever its key says.
    h.store().setBool("done0_0", true);
    h.store().setBool("opened0_1", true);
    h.store().setBool("done0_2", true);
    toGrid(h);
    auto picture = [&](int level) {
        auto* b = dynamic_cast<engine::Button*>(h.findNode("level-" + std::to_string(level)));
        return b ? b->normalFile() : std::string("none");
    };
    EXPECT_EQ(picture(1), "level/b3.png");
    EXPECT_EQ(picture(2), "level/b2.png");
    EXPECT_EQ(picture(3), "level/b1.png");
    EXPECT_EQ(picture(4), "level/b1.png");
    EXPECT_FALSE(h.hasText("3"));
    EXPECT_TRUE(h.hasText("Mapel 0")) << "the grid does not name its subject";
    const size_t sounds = engine::Audio::instance().records().size();
    engine::Node* locked = h.findNode("level-3");
    tapNode(h, "level-3");
    h.wait(0.1);
    EXPECT_NE(locked->getRotation(), 0) << "the locked level does not shake";
    tapNode(h, "level-3");  // again while it shakes
    h.wait(1.5);
    EXPECT_EQ(h.sceneClass(), "Soal");
    EXPECT_EQ(locked->getRotation(), 0);
    const auto records = engine::Audio::instance().records();
    ASSERT_EQ(records.size(), sounds + 1) << "a tap while shaking knocks again";
    EXPECT_EQ(records.back().file, "sound/terkunci.mp3");
    EXPECT_TRUE(records.back().found);
}

// The back key while a locked level shakes leaves once, and the level leaves standing straight.
TEST(Soal, TheBackKeyWhileALockedLevelShakesLeavesOnce) {
    Device device;
    device.useBank({plain(4)});
    GameHarness game(device.options());
    auto& h = game.harness;
    toGrid(h);
    engine::Node* locked = h.findNode("level-2");
    tapNode(h, "level-2");
    h.wait(0.05);
    h.key("back");
    h.key("back");
    EXPECT_EQ(locked->getRotation(), 0);
    h.wait(0.3);
    tapNode(h, "level-2");  // a knock while leaving says nothing
    h.wait(1.2);
    EXPECT_EQ(h.sceneClass(), "Stage");
    int knocks = 0;
    for (const auto& r : engine::Audio::instance().records()) knocks += r.file == "sound/terkunci.mp3";
    EXPECT_EQ(knocks, 1);
}

// A level opened since the grid was last shown pops with a sparkle once it has grown in; the
// grid seen for the first time, or again with nothing new, stays still.
TEST(Soal, ALevelOpenedSinceTheGridWasLastShownSparkles) {
    Device device;
    device.useBank({plain(3)});
    GameHarness game(device.options());
    auto& h = game.harness;
    // Where a sparkle shows during the grid's first two seconds (none: an empty name).
    auto sparkleAt = [&]() -> std::string {
        for (int k = 0; k < 20; ++k) {
            h.wait(0.1);
            if (engine::Node* sparkle = h.findNode("soal-kilau")) {
                for (const char* level : {"level-1", "level-2", "level-3"})
                    if (h.findNode(level)->getPosition() == sparkle->getPosition()) return level;
                return "elsewhere";
            }
        }
        return "";
    };
    toStage(h);
    tapText(h, "Mapel 0");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Soal");
    EXPECT_EQ(sparkleAt(), "");

    openLevel(h, 0);
    tapText(h, "Benar");
    h.wait(2.5);  // the next question
    ASSERT_EQ(h.sceneClass(), "Bermain");
    h.key("back");
    h.wait(0.6);
    ASSERT_EQ(h.sceneClass(), "Soal");
    EXPECT_EQ(sparkleAt(), "level-2");

    h.key("back");  // while the level pops
    h.key("back");
    h.wait(1.5);
    ASSERT_EQ(h.sceneClass(), "Stage");
    tapText(h, "Mapel 0");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Soal");
    EXPECT_EQ(sparkleAt(), "") << "a level greets the child again";
}

TEST(Soal, TwoTapsOpenTheFirstLevelTappedOnce) {
    Device device;
    device.useBank({plain(3)});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.store().setBool("opened0_1", true);
    toGrid(h);
    // Level 2 is tapped first and must win. The tap on level 1 and the back key arrive while the
    // change of screen is under way and must neither replace it nor count a second play.
    tapNode(h, "level-2");
    tapNode(h, "level-1");
    h.key("back");
    h.wait(1.1);
    ASSERT_EQ(h.sceneClass(), "Bermain");
    h.wait(1.0);
    EXPECT_TRUE(h.hasText("Soal 2 dari 3"));
    EXPECT_EQ(h.store().rawText("total_main_0").value_or("?"), "1");
}

TEST(Stage, CountsOnlySolvedLevelsAndHomeGoesBack) {
    Device device;
    device.useBank({plain(3), plain(2)});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.store().setBool("done0_0", true);
    // Leaves a gap at question 1, which is opened but not solved: the count is 2 because it adds
    // up solved levels and does not stop at the first unsolved one.
    h.store().setBool("done0_2", true);
    h.store().setBool("opened0_1", true);  // opened, never solved
    h.store().setBool("opened1_1", true);
    toStage(h);
    EXPECT_TRUE(h.hasText("Mapel 0"));
    auto count = [&](int subject) {
        auto* l =
            dynamic_cast<engine::Label*>(h.findNode("stage-solved-" + std::to_string(subject)));
        return l ? l->getString() : std::string("none");
    };
    EXPECT_EQ(count(0), "2");
    EXPECT_EQ(count(1), "0");
    h.key("back");
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_EQ(MyHelper::prevScene, 2);
}

TEST(Stage, MissingEmptyOrBrokenSubjectsAreListedAndTheirGridsDoNotCrash) {
    Device device;
    Q broken;
    // A bare string where the question's dictionary should be. It still counts as an entry, so the
    // grid shows a level for it.
    broken.raw = "<string>bukan soal</string>";
    device.useBank(std::vector<Device::Subject>{{{}, true}, {{}, false}, {{broken}, false}});
    GameHarness game(device.options());
    auto& h = game.harness;
    toStage(h);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.hasText("Mapel " + std::to_string(i)));
    // Leaving out the title, three subjects with a name and a count each make 3 * 2 = 6 texts, so
    // a subject that was dropped or listed twice would change the total.
    EXPECT_EQ(h.visibleTexts().size() - 1, 6u);  // the title, then a name and a 0 per subject
    for (int subject : {0, 1}) {
        // Cleared in each round, or the message logged for the first subject would satisfy the
        // check for the second.
        engine::Log::clear();
        tapText(h, "Mapel " + std::to_string(subject));
        h.wait(2.0);
        ASSERT_EQ(h.sceneClass(), "Soal");
        EXPECT_FALSE(h.findNode("level-1"));
        EXPECT_TRUE(engine::Log::contains("has no questions to show")) << subject;
        h.key("back");
        h.wait(2.0);
        ASSERT_EQ(h.sceneClass(), "Stage");
    }
    // Its one entry is not a question at all: the play screen goes straight back.
    tapText(h, "Mapel 2");
    h.wait(2.0);
    engine::Log::clear();
    // The level can be tapped like an ordinary one. The play screen is what turns the entry down,
    // logs it and returns to the grid.
    tapNode(h, "level-1");
    h.wait(1.5);
    EXPECT_EQ(h.sceneClass(), "Soal");
    EXPECT_TRUE(engine::Log::contains("cannot be played"));
}

}  // namespace
