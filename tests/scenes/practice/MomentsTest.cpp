// The moments of a practice question as a child sees them: the verdict on the options, the
// cheer of a right answer, a heart lost, the tools button making room for a mark, and the
// panel of a finished subject.
#include <gtest/gtest.h>

#include "PracticeFixture.h"
#include "app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "practice/FinishedPanel.h"

using namespace practice_test;

namespace {

// The option at display position `position` (0 the top one).
engine::Button* atPosition(engine::testing::Harness& h, int position) {
    for (int source = 0; source < 6; ++source) {
        auto* b = dynamic_cast<engine::Button*>(h.findNode(std::to_string(source)));
        if (b && b->getTag() == position) return b;
    }
    return nullptr;
}

engine::Button* bySource(engine::testing::Harness& h, int source) {
    return dynamic_cast<engine::Button*>(h.findNode(std::to_string(source)));
}

engine::Label* labelOf(engine::Button& b) {
    for (const auto& child : b.getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label;
    return nullptr;
}

void tapButton(engine::testing::Harness& h, engine::Node* b) {
    ASSERT_TRUE(b);
    h.tap(h.screenCentreOf(*b));
}

Q fourOptions(const std::string& text) {
    Q q;
    q.text = text;
    q.wrong = {"Salah satu", "Salah dua", "Salah tiga"};
    return q;
}

// A device whose first subject has two questions of four options, on its first question.
struct FourOptions {
    explicit FourOptions(int lives = 5, int width = 768, int height = 1280) {
        device.useBank({{fourOptions("Soal satu"), fourOptions("Soal dua")}});
        game = std::make_unique<GameHarness>(device.options(width, height));
        game->harness.store().setInt("nyawa", lives);
        toGrid(game->harness);
        openLevel(game->harness, 0);
    }
    engine::testing::Harness& h() { return game->harness; }
    Device device;
    std::unique_ptr<GameHarness> game;
};

const char* const kNormal = "bermain/btn_pilihan_normal.png";
const char* const kRight = "bermain/btn_pilihan_benar.png";
const char* const kWrong = "bermain/btn_pilihan_salah.png";

TEST(Moments, TheOptionPickedShowsItsVerdictUntilTheQuestionGoesOn) {
    {
        FourOptions play;
        auto& h = play.h();
        engine::Audio::instance().clearRecords();
        tapButton(h, bySource(h, 2));
        EXPECT_EQ(bySource(h, 2)->normalFile(), kWrong);
        for (int source : {0, 1, 3}) EXPECT_EQ(bySource(h, source)->normalFile(), kNormal) << source;
        EXPECT_FALSE(h.findNode("benar"));  // no cheer for a wrong answer
        h.wait(1.6);  // the mark has gone: the question waits again
        EXPECT_EQ(bySource(h, 2)->normalFile(), kNormal);
    }
    {
        FourOptions play;
        auto& h = play.h();
        engine::Audio::instance().clearRecords();
        tapButton(h, bySource(h, 0));
        EXPECT_EQ(bySource(h, 0)->normalFile(), kRight);
        h.wait(0.2);
        EXPECT_TRUE(h.findNode("benar-partikel"));
        engine::Node* banner = h.findNode("benar");
        ASSERT_TRUE(banner);
        EXPECT_GT(banner->getScale(), 0.5f);
        bool cheered = false;
        for (const auto& r : engine::Audio::instance().records()) cheered |= r.file == "sound/ceting.mp3";
        EXPECT_TRUE(cheered);
        h.wait(1.4);
        EXPECT_FALSE(h.findNode("benar"));  // gone before the next question comes
        EXPECT_EQ(h.sceneClass(), "Bermain");
    }
}

// With "Pilih 2 Jawaban" both wrong picks turn red.
TEST(Moments, TwoWrongPicksBothTurnRed) {
    FourOptions play;
    auto& h = play.h();
    tapButton(h, h.findNode("hint3"));
    h.wait(0.6);
    tapText(h, "Ya");
    h.wait(0.6);
    tapButton(h, bySource(h, 1));
    tapButton(h, bySource(h, 3));
    EXPECT_EQ(bySource(h, 1)->normalFile(), kWrong);
    EXPECT_EQ(bySource(h, 3)->normalFile(), kWrong);
    EXPECT_EQ(bySource(h, 0)->normalFile(), kNormal);
}

TEST(Moments, AnOptionAHelpTookAwayGreysItsText) {
    FourOptions play;
    auto& h = play.h();
    tapButton(h, h.findNode("hint1"));  // "Hilang 2 Jawaban"
    h.wait(0.6);
    tapText(h, "Ya");
    h.wait(0.6);
    int greyed = 0;
    for (int source = 0; source < 4; ++source) {
        engine::Button* b = bySource(h, source);
        ASSERT_TRUE(b);
        engine::Label* label = labelOf(*b);
        ASSERT_TRUE(label);
        const bool removed = !b->isEnabled();
        greyed += removed;
        EXPECT_EQ(label->getTextColor() == screen::kBlack, !removed) << source;
    }
    EXPECT_EQ(greyed, 2);
    EXPECT_TRUE(bySource(h, 0)->isEnabled());
}

// On the 768 x 1280 screen the tools button floats over the lowest option's mark, not the
// top one's: it fades out of the mark's way and comes back once the mark has gone.
TEST(Moments, TheToolsButtonMakesRoomForAMarkUnderIt) {
    struct Case {
        int position;
        bool makesRoom;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        FourOptions play;
        auto& h = play.h();
        engine::Node* tools = h.findNode("alat");
        ASSERT_TRUE(tools);
        tapButton(h, atPosition(h, c.position));
        h.wait(0.5);  // the mark has popped up
        EXPECT_EQ(tools->getOpacity(), c.makesRoom ? 0 : 255) << c.position;
        h.wait(1.2);
        EXPECT_EQ(tools->getOpacity(), 255) << c.position;
    }
}

// The lost heart pops and fades at the wrong answer; the others slide, never jump, to their
// places for one heart fewer. Hearts sit 74 apart around the middle, half a heart over for an
// even count.
TEST(Moments, ALostHeartPopsAwayAndTheRowSlidesTogether) {
    struct Case {
        int lives;
        float firstBefore, firstAfter;
    };
    for (const Case c : {Case{5, 236, 273}, Case{3, 310, 347}}) {
        FourOptions play(c.lives);
        auto& h = play.h();
        const auto hearts = sprites("level/life.png");
        ASSERT_EQ(hearts.size(), static_cast<size_t>(c.lives));
        engine::Sprite* lost = hearts.back();
        engine::Sprite* first = hearts.front();
        EXPECT_FLOAT_EQ(first->getPositionX(), c.firstBefore);
        tapButton(h, bySource(h, 1));
        h.wait(0.2);
        EXPECT_TRUE(lost->isVisible());
        EXPECT_GT(lost->getScale(), 1.0f) << c.lives;
        EXPECT_LT(lost->getOpacity(), 255) << c.lives;
        EXPECT_FLOAT_EQ(first->getPositionX(), c.firstBefore);  // the row waits for the pop
        h.wait(0.35);
        EXPECT_FALSE(lost->isVisible());
        EXPECT_GT(first->getPositionX(), c.firstBefore) << c.lives;
        EXPECT_LT(first->getPositionX(), c.firstAfter) << c.lives;
        h.wait(0.5);
        EXPECT_FLOAT_EQ(first->getPositionX(), c.firstAfter) << c.lives;
        EXPECT_EQ(sprites("level/life.png").size(), static_cast<size_t>(c.lives - 1));
    }
}

// The last heart pops too, and the game over brings all five back as they were.
TEST(Moments, TheLastHeartPopsAndComesBackWholeAfterTheGameOver) {
    FourOptions play(1);
    auto& h = play.h();
    tapButton(h, bySource(h, 1));
    h.wait(0.2);
    ASSERT_EQ(sprites("level/life.png").size(), 1u);
    EXPECT_GT(sprites("level/life.png").front()->getScale(), 1.0f);
    h.wait(2.0);
    ASSERT_TRUE(h.hasText("Game Over"));
    tapText(h, "Ya");
    h.wait(1.0);
    const auto hearts = sprites("level/life.png");
    ASSERT_EQ(hearts.size(), 5u);
    for (engine::Sprite* heart : hearts) {
        EXPECT_FLOAT_EQ(heart->getScale(), 1.0f);
        EXPECT_EQ(heart->getOpacity(), 255);
    }
}

TEST(Moments, AFinishedSubjectEarnsStarsByTheHeartsLeft) {
    const int stars[] = {1, 1, 1, 2, 2, 3};  // by hearts left, 0 to 5
    for (int hearts = 0; hearts <= 5; ++hearts)
        EXPECT_EQ(practice::finishedStars(hearts), stars[hearts]) << hearts;
}

// The back key while the question leaves does nothing; the panel comes, and "Lanjut" pressed
// twice with the back key leads to one grid.
TEST(Moments, TheFinishedPanelGoesOnOnceHoweverItIsPressed) {
    FourOptions play;
    auto& h = play.h();
    h.store().setBool("opened0_1", true);
    tapButton(h, bySource(h, 0));
    h.wait(2.0);  // the next question
    ASSERT_TRUE(h.hasText("Soal 2 dari 2"));
    tapButton(h, bySource(h, 0));
    h.wait(2.0);  // the question leaves
    h.key("back");
    EXPECT_EQ(h.sceneClass(), "Bermain");
    h.wait(0.6);
    ASSERT_TRUE(h.hasText("Selamat!"));
    ASSERT_TRUE(h.hasText("Mapel 0"));
    engine::Node* lanjut = h.findNode("selesai-lanjut");
    ASSERT_TRUE(lanjut);
    tapButton(h, lanjut);
    tapButton(h, lanjut);
    h.key("back");
    h.wait(1.0);  // the panel grows in full, then shrinks away
    ASSERT_EQ(h.sceneClass(), "Soal");
    engine::Node* grid = h.findNode("Soal");
    h.wait(3.0);  // nothing else goes on: the panel's own wait is over
    EXPECT_EQ(h.findNode("Soal"), grid);
    EXPECT_EQ(h.sceneClass(), "Soal");
}

}  // namespace
