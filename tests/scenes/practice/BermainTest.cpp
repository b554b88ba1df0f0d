// The play screen, as a player sees it: the question, the verdicts, the hearts and the end of
// the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "PracticeFixture.h"
#include "app/HostCallbacks.h"
#include "content/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "practice/Bermain.h"

using namespace practice_test;

namespace {

// The option button that shows source option `source` (0 is the right answer).
engine::Button* option(engine::testing::Harness& h, int source) {
    // The node is looked up by its source index as its name, so the result does not depend on
    // where the option is drawn. No such node, or a node that is not a button, gives null, so
    // callers check before use.
    return dynamic_cast<engine::Button*>(h.findNode(std::to_string(source)));
}

// Taps through the screen position, so the touch takes the same path as a player's. The assertion
// inside returns from this helper alone: on a missing option the calling test records a failure
// and runs on.
void tapOption(engine::testing::Harness& h, int source) {
    engine::Button* b = option(h, source);
    ASSERT_TRUE(b) << "option " << source << " is not shown";
    h.tap(h.screenCentreOf(*b));
}

// Matches any string argument of any host method, whole text against whole text. A call counts
// once even when several of its arguments match, and arguments of other types are passed over.
size_t screenReports(const GameHarness& game, const std::string& name) {
    const auto& calls = game.host->calls();
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const HostCall& c) {
        return std::any_of(c.args.begin(), c.args.end(), [&](const HostArg& a) {
            const auto* text = std::get_if<std::string>(&a);
            return text && *text == name;
        });
    }));
}

// Judged by the dialog's title text, so it holds for the dialog and not for the game-over mark,
// which is a picture that comes before it.
bool dialogShown(engine::testing::Harness& h) {
    return h.hasText("Game Over");
}

// Just the opening of the message; the test compares it as a prefix, so the rest of the text may
// vary.
const char* const kMessageStart = "Seluruh soal pada bagian ini akan terkunci";

TEST(Bermain, ARightAnswerStoresBothKeysAndTheNextQuestionComesWithoutPopIns) {
    Device device;
    // The outer list holds subjects, each a list of questions: here one subject with three
    // questions. Stored keys count both from zero, so done0_0 is the first question of the first
    // subject.
    device.useBank({plain(3)});
    {
        // The device outlives this game, while the inner block ends the game before the second one
        // starts. The second run therefore sees what was stored and nothing that was held in
        // memory.
        GameHarness game(device.options());
        auto& h = game.harness;
        toGrid(h);
        openLevel(h, 0);
        EXPECT_TRUE(h.hasText("Soal 1 dari 3"));
        tapOption(h, 0);
        // Read straight after the tap, with no wait: the answer must be stored before the verdict
        // has run. The "?" stands for a missing key, so a failure tells it apart from a stored
        // "false".
        EXPECT_EQ(h.store().rawText("done0_0").value_or("?"), "true");
        EXPECT_EQ(h.store().rawText("opened0_1").value_or("?"), "true");
        h.wait(1.8);
        ASSERT_EQ(h.sceneClass(), "Bermain");
        h.frame();
        EXPECT_TRUE(h.hasText("Soal 2 dari 3"));
        // Measured one frame after the change, when an opening animation would still show a
        // smaller scale. Full size here means that the next question appears already in place.
        EXPECT_FLOAT_EQ(h.findNode("bermain/bx.png")->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(option(h, 0)->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(option(h, 1)->getScale(), 1.0f);
        // The host's callbacks reach the question now shown.
        EXPECT_EQ(HostCallbacks::practice(), Bermain::instance);
        ASSERT_TRUE(Bermain::instance);
        // A pointer left over from the first question would also be non-null, so its scene is
        // compared with the running one.
        EXPECT_EQ(Bermain::instance->getScene(), engine::Director::instance().getRunningScene());
        EXPECT_EQ(h.store().rawText("total_main_0").value_or("?"),
                  "1");  // the next question is no new play
    }
    GameHarness again(device.options());
    auto& h = again.harness;
    toGrid(h);
    // Button names count from one and keys from zero: level-1 goes with done0_0 and shows the
    // solved picture, level-2 goes with opened0_1 and shows the open one.
    EXPECT_EQ(dynamic_cast<engine::Button*>(h.findNode("level-1"))->normalFile(), "level/b3.png");
    EXPECT_EQ(dynamic_cast<engine::Button*>(h.findNode("level-2"))->normalFile(), "level/b2.png");
    openLevel(h, 1);
    // Opening a level from the grid adds a play: 1 from the first run, 2 now, in the same stored
    // counter.
    EXPECT_EQ(h.store().rawText("total_main_0").value_or("?"), "2");
}

TEST(Bermain, TapsOnEveryOptionWhileTheVerdictRunsAreJudgedOnce) {
    Device device;
    Q four;
    four.text = "Empat pilihan";
    // Three wrong answers and the right one make four options, source indices 0 to 3.
    four.wrong = {"Dua", "Tiga", "Empat"};
    device.useBank({{four, four, four}});
    GameHarness game(device.options());
    auto& h = game.harness;
    toGrid(h);
    openLevel(h, 0);
    // Positions are taken before the first tap, since the loop goes on touching these places
    // whatever becomes of the buttons. All the questions are alike, so the places suit the next
    // one too.
    std::vector<engine::Vec2> at;
    for (int source = 0; source < 4; ++source) at.push_back(h.screenCentreOf(*option(h, source)));
    // The right one, then every option at once in each frame until the next question is built.
    h.tap(at[0]);
    // Counted once the first question is already on show, so a single new question must add
    // exactly one.
    const size_t reports = screenReports(game, "[SCENE] Kerjakan Soal");
    engine::Log::clear();
    // Kept to notice when another question takes over; it is compared and not dereferenced, as its
    // screen may be gone by then. The frame limit ends the loop if no change comes.
    const Bermain* first = Bermain::instance;
    for (int frame = 0; frame < 130 && Bermain::instance == first; ++frame) {
        // All four fingers go down before any is lifted, each with its own id from 1, so the
        // options are touched together within one frame.
        for (size_t f = 0; f < at.size(); ++f) h.fingerDown(static_cast<int>(f) + 1, at[f]);
        for (size_t f = 0; f < at.size(); ++f) h.fingerUp(static_cast<int>(f) + 1, at[f]);
        h.frame();
    }
    h.wait(0.5);
    EXPECT_TRUE(h.hasText("Soal 2 dari 3"));
    EXPECT_EQ(screenReports(game, "[SCENE] Kerjakan Soal"), reports + 1);
    // No life count was written, so no wrong option was judged. The two missing keys below show
    // that the touches did not spill over and answer the second question.
    EXPECT_FALSE(h.store().rawText("nyawa").has_value());
    EXPECT_FALSE(h.store().rawText("done0_1").has_value());
    EXPECT_FALSE(h.store().rawText("opened0_2").has_value());
}

TEST(Bermain, TwoWrongAnswersFromTwoLivesEndInTheGameOverDialog) {
    Device device;
    device.useBank({plain(2)});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.store().setInt("nyawa", 2);
    toGrid(h);
    openLevel(h, 0);
    tapOption(h, 1);
    EXPECT_EQ(h.store().rawText("nyawa").value_or("?"), "1");
    h.wait(0.6);
    EXPECT_TRUE(h.findNode("bermain/j-salah.png"));
    h.wait(1.2);
    EXPECT_EQ(sprites("level/life.png").size(), 1u);
    EXPECT_FALSE(dialogShown(h));
    tapOption(h, 1);
    // The last life is taken and the count refilled in one go: the store goes from 1 to 5 at the
    // tap, before the mark or the dialog shows.
    EXPECT_EQ(h.store().rawText("nyawa").value_or("?"), "5");  // lost at the tap
    h.wait(0.6);
    EXPECT_TRUE(h.findNode("bermain/j-gameOver.png"));
    h.wait(1.6);
    EXPECT_TRUE(dialogShown(h));
    const auto texts = h.visibleTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind(kMessageStart, 0) == 0; }));
    EXPECT_TRUE(h.hasText("Apakah anda ingin melanjutkan?"));
    // The refilled count is in the store alone at this point; the screen still draws no hearts.
    EXPECT_TRUE(sprites("level/life.png").empty());
    // Only "Ya" or "Tidak" lead on: home and the options are off.
    tapNode(h, "stage/btn_home.png");
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "Bermain");
    EXPECT_FALSE(option(h, 0)->isEnabled());
}

// The game over on question `level` of a subject of three, with the grid reached first.
void loseLastLife(engine::testing::Harness& h, int level) {
    // With one life left, a single wrong answer ends the game. It is stored before the grid and
    // the question are built, so both start from it.
    h.store().setInt("nyawa", 1);
    toGrid(h);
    openLevel(h, level);
    tapOption(h, 1);
    // Covers the game-over mark and the growth of the dialog, the 0.6 and 1.6 seconds waited
    // separately in the test above.
    h.wait(2.2);
    ASSERT_TRUE(dialogShown(h));
}

TEST(Bermain, YaGoesOnWithFiveLives) {
    for (bool fromHost : {false, true}) {
        Device device;
        device.useBank({plain(3)});
        GameHarness game(device.options());
        auto& h = game.harness;
        loseLastLife(h, 0);
        if (fromHost) {
            HostCallbacks::callResumeGame();
        } else {
            tapText(h, "Ya");
            tapText(h, "Tidak");  // the same opening: only the first choice counts
        }
        h.wait(1.0);
        EXPECT_FALSE(dialogShown(h)) << fromHost;
        EXPECT_EQ(sprites("level/life.png").size(), 5u);
        EXPECT_EQ(h.sceneClass(), "Bermain");
        // The options were off under the dialog, so a counted answer shows that they work again
        // and that the subject kept its progress.
        tapOption(h, 0);
        h.wait(2.0);
        EXPECT_TRUE(h.hasText("Soal 2 dari 3")) << fromHost;
        EXPECT_EQ(h.store().rawText("done0_0").value_or("?"), "true");
    }
}

// The host's resume can come while the game-over mark still shows: the player goes on without
// the dialog, whether or not a help's confirmation was declined before on the same question.
TEST(Bermain, TheHostsResumeBeforeTheGameOverDialogGoesOn) {
    for (bool declinedHelp : {false, true}) {
        SCOPED_TRACE(declinedHelp ? "after a declined help" : "no help asked");
        Device device;
        device.useBank({plain(3)});
        GameHarness game(device.options());
        auto& h = game.harness;
        h.store().setInt("nyawa", 1);
        toGrid(h);
        openLevel(h, 0);
        if (declinedHelp) {
            tapNode(h, "hint2");
            h.wait(0.6);
            tapText(h, "Tidak");
            h.wait(0.6);
        }
        tapOption(h, 1);
        // The mark shows at this moment and the dialog does not yet. The two seconds after the
        // resume run past the time when the dialog would have come, so its absence there means it
        // was called off.
        h.wait(0.6);
        HostCallbacks::callResumeGame();
        h.wait(2.0);
        EXPECT_FALSE(dialogShown(h));
        EXPECT_EQ(sprites("level/life.png").size(), 5u);
        tapOption(h, 0);
        h.wait(2.0);
        EXPECT_TRUE(h.hasText("Soal 2 dari 3"));
    }
}

TEST(Bermain, TidakOrTheBackKeyLocksTheSubjectAgain) {
    for (const char* how : {"Tidak", "back"}) {
        Device device;
        device.useBank({plain(3), plain(2)});
        GameHarness game(device.options());
        auto& h = game.harness;
        // Progress in both subjects: the keys of subject 0 must be reset, while done1_0 is the
        // control that must survive.
        h.store().setBool("done0_0", true);
        h.store().setBool("opened0_1", true);
        h.store().setBool("opened0_2", true);
        h.store().setBool("done1_0", true);
        loseLastLife(h, 1);
        // Cleared here so that the total found below was logged on the way back to the grid, not
        // on an earlier visit.
        engine::Log::clear();
        if (std::string(how) == "back") {
            // The second press must not lead on past the grid, which is checked below.
            h.key("back");
            h.key("back");
        } else {
            tapText(h, "Tidak");
            tapText(h, "Ya");
        }
        h.wait(1.2);
        ASSERT_EQ(h.sceneClass(), "Soal") << how;
        EXPECT_TRUE(engine::Log::contains("total done: 1"));  // the other subject's level
        EXPECT_EQ(h.store().rawText("done0_0").value_or("?"), "false");
        EXPECT_EQ(h.store().rawText("opened0_1").value_or("?"), "false");
        EXPECT_EQ(h.store().rawText("opened0_2").value_or("?"), "false");
        EXPECT_EQ(h.store().rawText("done1_0").value_or("?"), "true");
        EXPECT_EQ(h.store().rawText("nyawa").value_or("?"), "5");
        h.wait(1.5);
        // The first level stays open after the reset, needing no stored key, and loses its solved
        // picture; the second is locked again.
        EXPECT_EQ(dynamic_cast<engine::Button*>(h.findNode("level-1"))->normalFile(),
                  "level/b2.png")
            << how;
        EXPECT_EQ(dynamic_cast<engine::Button*>(h.findNode("level-2"))->normalFile(),
                  "level/b1.png");
        h.key("back");
        h.wait(2.0);
        ASSERT_EQ(h.sceneClass(), "Stage");
        auto* count = dynamic_cast<engine::Label*>(h.findNode("stage-solved-0"));
        ASSERT_TRUE(count);
        EXPECT_EQ(count->getString(), "0");
    }
}

TEST(Bermain, LeavingWhileTheWrongMarkShowsStillCostsTheLife) {
    Device device;
    device.useBank({plain(2)});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.store().setInt("nyawa", 3);
    toGrid(h);
    openLevel(h, 0);
    tapOption(h, 1);
    // Short enough that the wrong mark is still up when the back key comes. The life must be gone
    // both from the store and from the hearts drawn on the grid, 3 to 2.
    h.wait(0.3);
    h.key("back");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Soal");
    h.wait(1.0);
    EXPECT_EQ(sprites("level/life.png").size(), 2u);
    EXPECT_EQ(h.store().rawText("nyawa").value_or("?"), "2");
}

TEST(Bermain, HomeStoresNothingAndTheLastQuestionReturnsToTheGrid) {
    Device device;
    device.useBank({plain(2)});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.store().setBool("opened0_1", true);
    toGrid(h);
    openLevel(h, 0);
    tapNode(h, "stage/btn_home.png");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Soal");
    EXPECT_EQ(MyHelper::prevScene, 5);
    h.frame();
    EXPECT_EQ(Bermain::instance, nullptr);  // callbacks now find no question
    EXPECT_EQ(HostCallbacks::practice(), nullptr);
    // Leaving by home writes no answer, and the life count stays unwritten as long as no life is
    // lost. The opening itself is still recorded as the latest play.
    for (const char* key : {"done0_0", "nyawa", "opened0_2"})
        EXPECT_FALSE(h.store().rawText(key).has_value()) << key;
    EXPECT_FALSE(StoredKeys::latestPlay(0).empty());
    h.wait(1.5);
    openLevel(h, 1);
    EXPECT_TRUE(h.hasText("Soal 2 dari 2"));
    tapOption(h, 0);
    h.wait(2.0);
    EXPECT_EQ(h.sceneClass(), "Bermain");  // the question leaves upward first
    h.wait(1.0);
    EXPECT_TRUE(h.hasText("Selamat!"));  // then the finished subject's panel
    h.wait(3.6);
    ASSERT_EQ(h.sceneClass(), "Soal");
    EXPECT_EQ(h.store().rawText("done0_1").value_or("?"), "true");
    // The key after the last question is written as well: the subject has questions 0 and 1, yet
    // opened0_2 becomes true.
    EXPECT_EQ(h.store().rawText("opened0_2").value_or("?"), "true");
}

TEST(Bermain, TheTextSizeFollowsTheByteLength) {
    struct Case {
        std::string text;
        float size;
    };
    const std::string e = "\xC3\xA9";  // one letter, two bytes
    // Up to 75 bytes give size 36, more give 30. The last case has 74 letters in 75 bytes and
    // keeps the large size.
    const Case cases[] = {
        {std::string(75, 'a'), 36},
        {std::string(76, 'a'), 30},
        {std::string(74, 'a') + e, 30},  // 75 letters, 76 bytes
        {std::string(73, 'a') + e, 36},
    };
    Device device;
    std::vector<Q> qs;
    for (const Case& c : cases) {
        Q q;
        q.text = c.text;
        qs.push_back(q);
    }
    device.useBank({qs});
    GameHarness game(device.options());
    auto& h = game.harness;
    // Starts at 1 because the first level is open without a key. The others are unlocked directly,
    // so each can be opened without answering the one before.
    for (size_t j = 1; j < qs.size(); ++j) h.store().setBool("opened0_" + std::to_string(j), true);
    toGrid(h);
    for (size_t j = 0; j < qs.size(); ++j) {
        openLevel(h, static_cast<int>(j));
        auto* text = dynamic_cast<engine::Label*>(h.findNode("pertanyaan"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getFontSize(), cases[j].size) << j;
        EXPECT_GE(h.findNode("bermain/bx.png")->getContentSize().height, 356.0f);
        h.key("back");
        h.wait(2.2);
    }
}

TEST(Bermain, APictureIsDrawnAtMostSixHundredWideButSizesThePanelByItsOwnHeight) {
    struct Case {
        const char* picture;
        float width, height;  // as the file holds it
    };
    const Case cases[] = {{"birdclimb/wall-bottom.png", 1024, 120},
                          {"soal/gambar/haji_kabah.png", 440, 260}};
    for (const Case& c : cases) {
        Device device;
        Q q;
        q.text = "Gambar apakah ini?";
        q.image = c.picture;
        device.useBank({{q}});
        GameHarness game(device.options());
        auto& h = game.harness;
        toGrid(h);
        openLevel(h, 0);
        engine::Node* picture = h.findNode("gambar");
        ASSERT_TRUE(picture) << c.picture;
        EXPECT_FLOAT_EQ(picture->getScale(), std::min(1.0f, 600 / c.width));
        const float text = h.findNode("pertanyaan")->getContentSize().height;
        const float panel = h.findNode("bermain/bx.png")->getContentSize().height;
        // The wide picture is drawn at 600/1024, about 70 high, yet adds its full 120: the panel
        // is text + 205, or 356 if that is more. The second picture is 440 wide, keeps scale 1 and
        // gives text + 345.
        EXPECT_FLOAT_EQ(panel, std::max(356.0f, text + 75 + c.height + 10)) << c.picture;
    }
}

TEST(Bermain, AStaleSubjectOrLevelGoesBackToTheGrid) {
    struct Case {
        int stage, soal;
    };
    // In a bank of one subject with two questions, these are a subject past the end, a level past
    // the end and a negative subject.
    for (const Case c : {Case{3, 0}, Case{0, 7}, Case{-1, 0}}) {
        Device device;
        device.useBank({plain(2)});
        GameHarness game(device.options());
        auto& h = game.harness;
        toGrid(h);
        engine::Log::clear();
        // The choice reaches the screen through these two shared values, so they are set before
        // the scene is created, as if left over from another bank.
        MyHelper::stage = c.stage;
        MyHelper::soal = c.soal;
        engine::Director::instance().replaceScene(Bermain::createScene());
        h.wait(0.5);
        EXPECT_EQ(h.sceneClass(), "Soal") << c.stage << " " << c.soal;
        EXPECT_TRUE(engine::Log::contains("cannot be played"));
    }
}

TEST(Bermain, AMalformedQuestionShowsWhatItHas) {
    Device device;
    Q noAnswers;
    // A question with no entry for wrong answers: the right one is the sole option, and tapping it
    // finishes this subject of one question.
    noAnswers.raw =
        "<dict><key>pertanyaan</key><string>Tanpa pilihan salah</string><key>jawaban_benar</key>"
        "<string>Benar</string></dict>";
    device.useBank({{noAnswers}});
    GameHarness game(device.options());
    auto& h = game.harness;
    toGrid(h);
    openLevel(h, 0);
    EXPECT_TRUE(h.hasText("Tanpa pilihan salah"));
    EXPECT_TRUE(h.hasText("Benar"));
    tapOption(h, 0);
    h.wait(7.0);  // the finished subject's panel goes on by itself
    EXPECT_EQ(h.sceneClass(), "Soal");
}

// Each level opened from the grid is one more play in the usage report; the next question
// after a right answer is not.
TEST(Bermain, LevelsOpenedFromTheGridCountAsPlaysInTheReport) {
    Device device;
    device.useBank({plain(3), plain(1)});
    GameHarness game(device.options());
    auto& h = game.harness;
    toGrid(h);
    openLevel(h, 0);
    tapOption(h, 0);
    h.wait(2.0);
    ASSERT_TRUE(h.hasText("Soal 2 dari 3"));
    h.key("back");
    h.wait(2.0);
    // The second opening from the grid. The plays are this one and the first, so 2, although three
    // question screens were shown; the one that followed the right answer adds none.
    openLevel(h, 0);
    h.key("back");
    h.wait(2.0);
    ASSERT_EQ(h.sceneClass(), "Soal");
    h.key("back");
    h.wait(2.0);
    h.key("back");
    h.wait(2.0);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    tapNode(h, "mainmenu/b_setting.png");
    h.wait(2.0);
    tapNode(h, "setting/b_laporan.png");
    h.wait(2.5);
    ASSERT_EQ(h.sceneClass(), "Laporan");
    // The first subject has 2 plays and 1 of 3 questions solved; the zero below belongs to the
    // second subject, which was not opened.
    EXPECT_TRUE(h.hasText("Total Main: 2")) << ::testing::PrintToString(h.visibleTexts());
    EXPECT_TRUE(h.hasText("Total Main: 0"));
    EXPECT_TRUE(h.hasText("Soal Dikerjakan: 1/3"));
}

}  // namespace
