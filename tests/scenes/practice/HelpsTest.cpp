// The helps of a practice question as a player uses them: the row under the question, the
// confirmations, the options they take away or the two picks, and the panel with the ways to
// earn more.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "../GrownUp.h"
#include "PracticeFixture.h"
#include "app/GrownUpCheck.h"
#include "app/HostCallbacks.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItemImage.h"
#include "practice/Bermain.h"

using namespace practice_test;

namespace {

// One subject whose questions have 3, 2, 1 and 0 wrong answers, each level open.
Q withWrong(int wrong) {
    Q q;
    q.text = "Soal dengan " + std::to_string(wrong) + " jawaban salah";
    // Q starts out with one default wrong answer, "Salah". Without the clear, withWrong(0) would
    // still have one and withWrong(2) would have three.
    q.wrong.clear();
    for (int k = 1; k <= wrong; ++k) q.wrong.push_back("Salah " + std::to_string(k));
    return q;
}

// Level n of the single subject has 3 - n wrong answers, so level 0 shows four options and level 3
// only the right one. Bank and stored data both lie in the device's temporary directory, so the
// device is declared before each GameHarness that runs on it.
struct HelpDevice {
    HelpDevice() { device.useBank({{withWrong(3), withWrong(2), withWrong(1), withWrong(0)}}); }
    engine::RuntimeOptions options() const {
        auto o = device.options();
        // Every game started from these options draws from the same seed, which is what lets
        // ASeededRunRemovesTheSameOption compare two runs.
        o.seed = 7;
        return o;
    }
    Device device;
};

// A question of the bank above, reached from the grid with its row and options popped in.
void openQuestion(GameHarness& game, int level) {
    auto& h = game.harness;
    // The keys read opened<subject>_<level>. They are written before the walk, so they are in the
    // store when the grid is built. The loop starts at 1 because level 0 can be entered without a
    // flag.
    for (int j = 1; j < 4; ++j) h.store().setBool("opened0_" + std::to_string(j), true);
    toGrid(h);
    openLevel(h, level);
}

// Null both when no node has that name and when the node is something other than a Button. Callers
// either go through tapButton, which checks, or use the result directly.
engine::Button* button(engine::testing::Harness& h, const std::string& name) {
    return dynamic_cast<engine::Button*>(h.findNode(name));
}

// Help `kind`'s button: 0 "Hilang 2 Jawaban", 1 "Hilang 1 Jawaban", 2 "Pilih 2 Jawaban", 3 the
// lamp.
engine::Button* help(engine::testing::Harness& h, int kind) {
    // Kinds count from 0 but node names from 1: kind 0 is "hint1" and the lamp, kind 3, is
    // "hint4".
    return button(h, "hint" + std::to_string(kind + 1));
}

// The option showing source option `source` (0 is the right answer).
engine::Button* option(engine::testing::Harness& h, int source) {
    // The node's name is the index in the bank, while its tag is the place on screen. Tests pick
    // an option by name, so they don't depend on how the options were laid out.
    return button(h, std::to_string(source));
}

// The result is in source order, not in screen order. Sources that this question lacks are
// skipped, so its size is the number of options shown.
std::vector<engine::Button*> options(engine::testing::Harness& h) {
    std::vector<engine::Button*> all;
    for (int source = 0; source < 6; ++source)
        if (engine::Button* b = option(h, source)) all.push_back(b);
    return all;
}

// An open confirmation or panel disables the options too, so this tells removed options from
// remaining ones only after the dialog has closed.
size_t enabledOptions(engine::testing::Harness& h) {
    const auto all = options(h);
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [](engine::Button* b) { return b->isEnabled(); }));
}

// It taps the place on screen whether or not the button is enabled, so it also serves to press a
// removed option or a row already taken. The assertion leaves only this helper: on null the
// failure is recorded and the calling test goes on.
void tapButton(engine::testing::Harness& h, engine::Button* b) {
    ASSERT_TRUE(b);
    h.tap(h.screenCentreOf(*b));
}

// Presses help `kind` and waits for its confirmation to have grown.
void askHelp(engine::testing::Harness& h, int kind) {
    tapButton(h, help(h, kind));
    h.wait(0.6);
}

// Works only while a confirmation stands, as it looks for the button by its text. The wait lets
// the dialog shrink away before the caller counts options or looks for its title.
void answer(engine::testing::Harness& h, const char* yaOrTidak) {
    tapText(h, yaOrTidak);
    h.wait(0.6);
}

// The lamp opens the panel.
void openPanel(engine::testing::Harness& h) {
    tapButton(h, help(h, 3));
    h.wait(0.6);
}

// The fallback text equals no count, so a missing label fails the comparison with a readable value
// instead of crashing on null.
std::string labelText(engine::testing::Harness& h, const std::string& name) {
    auto* label = dynamic_cast<engine::Label*>(h.findNode(name));
    return label ? label->getString() : "(not shown)";
}

// Indexed by help kind; the lamp, kind 3, has no confirmation and so no entry.
const char* const kTitles[] = {"Hilang 2 Jawaban", "Hilang 1 Jawaban", "Pilih 2 Jawaban"};

// A key never written gives nullopt. Tests use this to show that nothing was saved at all, which
// getInt with a default could not tell from a saved default.
std::optional<std::string> stored(engine::testing::Harness& h, const std::string& key) {
    return h.store().rawText(key);
}

// The false marks showing now.
size_t falseMarks() {
    // sprites() already leaves out hidden nodes, but a mark can be present at scale 0, so only
    // those with a scale above 0 count as showing.
    const auto all = sprites("bermain/j_false.png");
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [](engine::Sprite* s) { return s->getScale() > 0; }));
}

// The letter picture follows the place on screen: tag 2 looks for a child whose file begins with
// "bermain/btn_3". The option's own pictures begin with "bermain/btn_pilihan" and can't match. An
// option with no such child counts as showing no letter.
bool letterShown(engine::Button* b) {
    const std::string letter = "bermain/btn_" + std::to_string(b->getTag() + 1);
    for (const auto& child : b->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->getFileName().rfind(letter, 0) == 0) return sprite->isVisible();
    }
    return false;
}

// Follows one help from its confirmation to the next answer: the removed option is found by being
// disabled, then pressed to show that it is dead, and last another wrong option is pressed to show
// that the question still works.
TEST(Helps, HilangSatuTakesAwayExactlyOneWrongOptionWhichThenTakesNoTouch) {
    HelpDevice device;
    GameHarness game(device.options());
    auto& h = game.harness;
    openQuestion(game, 0);
    askHelp(h, 1);
    EXPECT_TRUE(h.hasText("Hilang 1 Jawaban"));
    EXPECT_TRUE(
        h.hasText("Dengan ini akan menghilangkan satu jawaban yang salah. Tekan YA untuk "
                  "melanjutkan."));
    answer(h, "Ya");

    std::vector<engine::Button*> removed;
    for (engine::Button* b : options(h))
        if (!b->isEnabled()) removed.push_back(b);
    ASSERT_EQ(removed.size(), 1u);
    // Name "0" is the right answer, which a help must never take away.
    EXPECT_NE(removed[0]->getName(), "0");
    EXPECT_FALSE(letterShown(removed[0]));
    EXPECT_EQ(removed[0]->picture()->getFileName(), "bermain/btn_pilihan_disable.png");
    for (engine::Button* b : options(h)) {
        if (b == removed[0]) continue;
        EXPECT_TRUE(letterShown(b)) << b->getName();
    }
    // One help per question, and confirming it costs nothing.
    for (int kind = 0; kind < 3; ++kind) EXPECT_FALSE(help(h, kind)->isEnabled()) << kind;
    // The key "hint" is still unwritten, so the count was neither lowered nor saved again with the
    // same value.
    EXPECT_FALSE(stored(h, "hint").has_value());

    tapButton(h, removed[0]);
    // Long enough for a false mark to come up and for a wrong answer to be judged, had the press
    // counted. An unwritten "nyawa" then means that no life was taken.
    h.wait(2.0);
    EXPECT_FALSE(stored(h, "nyawa").has_value());
    EXPECT_EQ(falseMarks(), 0u);
    // The others still answer.
    engine::Button* otherWrong = nullptr;
    // Two wrong options are left of the three; the loop ends with the later one, and either would
    // do.
    for (engine::Button* b : options(h))
        if (b != removed[0] && b->getName() != "0") otherWrong = b;
    tapButton(h, otherWrong);
    // Lives were never stored before this press, so "4" is one below the starting five.
    EXPECT_EQ(stored(h, "nyawa").value_or("?"), "4");
}

// Whatever turns the options back on later, a removed one stays removed and a used help stays
// used.
TEST(Helps, ARemovedOptionAndAUsedHelpStayThroughEveryLaterStep) {
    enum class Then { GameOverYa, PanelClosed, HostResume };
    for (Then then : {Then::GameOverYa, Then::PanelClosed, Then::HostResume}) {
        HelpDevice device;
        GameHarness game(device.options());
        auto& h = game.harness;
        h.store().setInt("nyawa", 1);
        openQuestion(game, 0);
        askHelp(h, 1);
        answer(h, "Tidak");
        askHelp(h, 0);
        answer(h, "Ya");
        ASSERT_EQ(enabledOptions(h), 2u);
        if (then == Then::PanelClosed) {
            tapButton(h, help(h, 3));
            h.wait(0.6);
            tapButton(h, button(h, "help-close"));
            h.wait(0.6);
        } else {
            engine::Button* wrong = nullptr;
            for (engine::Button* b : options(h))
                if (b->isEnabled() && b->getName() != "0") wrong = b;
            tapButton(h, wrong);
            h.wait(2.2);
            ASSERT_TRUE(h.hasText("Game Over"));
            if (then == Then::HostResume) {
                HostCallbacks::callResumeGame();
            } else {
                tapText(h, "Ya");
            }
            h.wait(1.0);
            ASSERT_FALSE(h.hasText("Game Over"));
        }
        EXPECT_EQ(enabledOptions(h), 2u) << static_cast<int>(then);
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_FALSE(help(h, kind)->isEnabled()) << static_cast<int>(then) << " " << kind;
        }
    }
}

TEST(Helps, EachQuestionOffersTheHelpsItHasRoomFor) {
    struct Case {
        int level;  // 3, 2, 1 and 0 wrong answers
        bool offered[3];
        size_t leftByHilangSatu;  // options still taking touches afterwards
    };
    const Case cases[] = {
        {0, {true, true, true}, 3},
        {1, {false, true, true}, 2},
        {2, {false, true, true}, 1},
        {3, {false, false, false}, 1},
    };
    for (const Case& c : cases) {
        HelpDevice device;
        GameHarness game(device.options());
        auto& h = game.harness;
        openQuestion(game, c.level);
        for (int kind = 0; kind < 3; ++kind)
            EXPECT_EQ(help(h, kind)->isEnabled(), c.offered[kind]) << c.level << " " << kind;
        EXPECT_TRUE(help(h, 3)->isEnabled());  // the lamp takes presses from the start
        if (!c.offered[1]) continue;
        // Declining turns the row on again, but never a help the question has no room for.
        askHelp(h, 1);
        answer(h, "Tidak");
        for (int kind = 0; kind < 3; ++kind)
            EXPECT_EQ(help(h, kind)->isEnabled(), c.offered[kind]) << c.level << " " << kind;
        askHelp(h, 1);
        answer(h, "Ya");
        EXPECT_EQ(enabledOptions(h), c.leftByHilangSatu) << c.level;
        EXPECT_TRUE(option(h, 0)->isEnabled());
    }
}

TEST(Helps, HilangDuaTakesAwayTwoDifferentWrongOptions) {
    HelpDevice device;
    GameHarness game(device.options());
    auto& h = game.harness;
    openQuestion(game, 0);
    askHelp(h, 0);
    EXPECT_TRUE(h.hasText("Hilang 2 Jawaban"));
    answer(h, "Ya");
    // Two of four remain only if the draws hit different options; drawing the same one twice would
    // leave 3.
    ASSERT_EQ(enabledOptions(h), 2u);
    EXPECT_TRUE(option(h, 0)->isEnabled());
}

// The same seed removes the same option: the draws come from the engine's generator.
TEST(Helps, ASeededRunRemovesTheSameOption) {
    std::vector<std::string> removed;
    // Each run gets a fresh device and harness and makes the same steps, so both start from the
    // same seed and an empty store.
    for (int run = 0; run < 2; ++run) {
        HelpDevice device;
        GameHarness game(device.options());
        auto& h = game.harness;
        openQuestion(game, 0);
        askHelp(h, 1);
        answer(h, "Ya");
        for (engine::Button* b : options(h))
            if (!b->isEnabled()) removed.push_back(b->getName());
    }
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0], removed[1]);
}

// Leaves level 0 waiting for a pair: all four options still take touches, and the next tap on one
// is the first pick.
void startTwoPicks(GameHarness& game) {
    auto& h = game.harness;
    openQuestion(game, 0);
    askHelp(h, 2);
    EXPECT_TRUE(h.hasText("Pilih 2 Jawaban"));
    EXPECT_TRUE(h.hasText(
        "Dengan ini anda dapat memilih dua jawaban sekaligus. Tekan YA untuk melanjutkan"));
    answer(h, "Ya");
}

TEST(Helps, APairHoldingTheRightOptionIsRight) {
    struct Case {
        int first, second;  // source options
    };
    // The right option comes first in one pair and second in the other, so neither position may
    // decide the result.
    for (const Case c : {Case{0, 2}, Case{3, 0}}) {
        HelpDevice device;
        GameHarness game(device.options());
        auto& h = game.harness;
        startTwoPicks(game);
        tapButton(h, option(h, c.first));
        h.wait(0.3);
        // One pick judges nothing yet; it shows as chosen.
        EXPECT_FALSE(stored(h, "done0_0").has_value());
        EXPECT_FALSE(stored(h, "nyawa").has_value());
        EXPECT_EQ(option(h, c.first)->normalFile(), "bermain/btn_pilihan_pressed.png");
        tapButton(h, option(h, c.second));
        // Read straight after the tap: the second pick is judged and saved at once, not when the
        // animation ends.
        EXPECT_EQ(stored(h, "done0_0").value_or("?"), "true") << c.first;
        EXPECT_FALSE(stored(h, "nyawa").has_value());
        // The right option turns to its "benar" picture even when it was the first pick or was
        // paired with a wrong one, and the wrong half of the pair costs no life.
        EXPECT_EQ(option(h, 0)->normalFile(), "bermain/btn_pilihan_benar.png");
        h.wait(2.0);
        EXPECT_TRUE(h.hasText("Soal 2 dari 4")) << c.first;
    }
}

TEST(Helps, TwoWrongPicksCostOneLifeAndShowTwoMarks) {
    HelpDevice device;
    GameHarness game(device.options());
    auto& h = game.harness;
    startTwoPicks(game);
    tapButton(h, option(h, 1));
    h.wait(0.2);
    tapButton(h, option(h, 1));  // the same option again is no pair
    h.wait(0.6);
    EXPECT_EQ(falseMarks(), 0u);
    EXPECT_FALSE(stored(h, "nyawa").has_value());

    tapButton(h, option(h, 2));
    h.wait(0.6);
    // Each wrong pick gets its mark, but the pair is one answer: lives go from five to 4, not to
    // 3.
    EXPECT_EQ(falseMarks(), 2u);
    EXPECT_EQ(stored(h, "nyawa").value_or("?"), "4");
    h.wait(1.2);
    // 1.8 s after the pair was judged the marks are gone, and by then the row of hearts has caught
    // up with the stored 4.
    EXPECT_EQ(falseMarks(), 0u);
    EXPECT_EQ(sprites("level/life.png").size(), 4u);
    // The first pick stays chosen, and every further pick is judged with it at once.
    EXPECT_EQ(option(h, 1)->normalFile(), "bermain/btn_pilihan_pressed.png");
    // One tap is enough here: option 1 still stands as the first pick, so this makes the pair 1
    // and 3, both wrong, and takes lives from 4 to 3.
    tapButton(h, option(h, 3));
    EXPECT_EQ(stored(h, "nyawa").value_or("?"), "3");
    h.wait(1.8);
    // The pair is now 1 and 0, which holds the right option, so the question is solved although
    // its first pick was wrong from the start.
    tapButton(h, option(h, 0));
    EXPECT_EQ(stored(h, "done0_0").value_or("?"), "true");
}

TEST(Helps, DecliningAHelpKeepsTheCountAndTurnsTheLampOn) {
    HelpDevice device;
    GameHarness game(device.options());
    auto& h = game.harness;
    openQuestion(game, 0);
    // Nothing is stored yet, so this is the count that a new player starts with.
    EXPECT_EQ(labelText(h, "hint-count"), "20");
    askHelp(h, 0);
    // While the confirmation stands, the options behind it must not take an answer.
    EXPECT_FALSE(option(h, 0)->isEnabled());
    answer(h, "Tidak");
    EXPECT_FALSE(h.hasText("Hilang 2 Jawaban"));
    EXPECT_EQ(labelText(h, "hint-count"), "20");
    EXPECT_FALSE(stored(h, "hint").has_value());
    for (int kind = 0; kind < 4; ++kind) EXPECT_TRUE(help(h, kind)->isEnabled()) << kind;
    EXPECT_EQ(enabledOptions(h), 4u);
    // The home button is reached through its picture: the sprite is found by file name and its
    // parent is the button.
    engine::Node* home = h.findNode("stage/btn_home.png");
    ASSERT_TRUE(home);
    auto* homeButton = dynamic_cast<engine::Button*>(home->getParent());
    ASSERT_TRUE(homeButton);
    EXPECT_TRUE(homeButton->isEnabled());
}

TEST(Helps, NoHelpLeftShowsBantuanHabisAndPointsToTheLamp) {
    HelpDevice device;
    GameHarness game(device.options());
    auto& h = game.harness;
    h.store().setInt("hint", 0);
    openQuestion(game, 0);
    EXPECT_EQ(labelText(h, "hint-count"), "0");
    tapButton(h, help(h, 1));
    h.wait(0.6);
    EXPECT_TRUE(h.hasText("Bantuan Habis!"));
    EXPECT_TRUE(
        h.hasText("Bantuan telah habis, silakan menekan tombol bantuan (gambar lampu) untuk "
                  "menambah jumlah bantuan"));
    EXPECT_FALSE(h.hasText("Hilang 1 Jawaban"));
    EXPECT_EQ(enabledOptions(h), 4u);
    // The message is the game's own panel: nothing under it takes a tap until OK.
    ASSERT_TRUE(help(h, 3)->isEnabled());
    tapButton(h, help(h, 3));
    h.wait(0.6);
    EXPECT_FALSE(h.hasText("Dapatkan Tambahan Bantuan"));
    tapText(h, "OK");
    h.wait(0.6);
    EXPECT_FALSE(h.hasText("Bantuan Habis!"));
    // The lamp the message names opens the panel.
    tapButton(h, help(h, 3));
    h.wait(0.6);
    EXPECT_TRUE(h.hasText("Dapatkan Tambahan Bantuan"));
    EXPECT_EQ(labelText(h, "help-panel-count"), "0");
}

// Two fingers on the same button in one frame, the dialog's buttons pressed twice or both,
// and the back key while the dialog still grows: each help is asked for and answered once.
TEST(Helps, EveryPressDuringOneOpeningActsOnce) {
    // HelpTwice and YaTwice repeat one button, YaThenTidak presses both answers, and
    // BackWhileGrowing closes the dialog before it has its full size. The first three must end
    // with one option removed, the last with none.
    enum class Press { HelpTwice, YaTwice, YaThenTidak, BackWhileGrowing };
    for (Press press :
         {Press::HelpTwice, Press::YaTwice, Press::YaThenTidak, Press::BackWhileGrowing}) {
        HelpDevice device;
        GameHarness game(device.options());
        auto& h = game.harness;
        openQuestion(game, 0);
        const auto at = [&](engine::Node* n) { return h.screenCentreOf(*n); };
        if (press == Press::HelpTwice) {
            h.fingerDown(1, at(help(h, 1)));
            // The second finger lands before the first lifts and with no frame in between, so both
            // presses reach a button that is still enabled.
            h.fingerDown(2, at(help(h, 1)));
            h.fingerUp(1, at(help(h, 1)));
            h.fingerUp(2, at(help(h, 1)));
            h.wait(0.6);
            answer(h, "Ya");
        } else if (press == Press::BackWhileGrowing) {
            tapButton(h, help(h, 1));
            // Shorter than the 0.6 s that askHelp allows for growing, so both back presses arrive
            // in the middle of the animation.
            h.wait(0.2);
            h.key("back");
            h.key("back");
            h.wait(1.2);
        } else {
            askHelp(h, 1);
            // Both targets are looked up while the dialog stands. The second press then comes one
            // frame after the first, when the dialog has its answer but is still on screen.
            engine::Node* ya = h.tapTargetFor(h.findLabel("Ya"));
            engine::Node* second =
                press == Press::YaTwice ? ya : h.tapTargetFor(h.findLabel("Tidak"));
            h.fingerDown(1, at(ya));
            h.fingerUp(1, at(ya));
            h.frame();
            h.fingerDown(2, at(second));
            h.fingerUp(2, at(second));
            h.wait(0.6);
        }
        const int p = static_cast<int>(press);
        // The second back press must not go through to the question and leave it while the dialog
        // is closing.
        EXPECT_EQ(h.sceneClass(), "Bermain") << p;
        EXPECT_FALSE(h.hasText("Hilang 1 Jawaban")) << p;
        if (press == Press::BackWhileGrowing) {
            EXPECT_EQ(enabledOptions(h), 4u);
            EXPECT_TRUE(help(h, 1)->isEnabled());
        } else {
            // Exactly one of the four options is gone: a doubled "Ya" doesn't remove a second one,
            // and a later "Tidak" doesn't undo the first.
            EXPECT_EQ(enabledOptions(h), 3u) << p;
            EXPECT_FALSE(help(h, 1)->isEnabled()) << p;
        }
        EXPECT_FALSE(stored(h, "hint").has_value()) << p;
        // The dialog opens again for nothing else: the next back leaves the question.
        h.key("back");
        h.wait(1.0);
        EXPECT_EQ(h.sceneClass(), "Soal") << p;
    }
}

// The host's granted help pays its cost, never going below none; it reaches only a help
// being asked for.
TEST(Helps, AHelpGrantedByTheHostIsPaidFromTheCount) {
    struct Case {
        int kind, before, after;
        size_t enabledAfter;
    };
    // "Hilang 2" costs 2 helps (20 to 18) and the other two cost 1 (20 to 19). With 1 left,
    // "Hilang 2" is still granted and the count stops at 0 instead of -1. enabledAfter is four
    // options minus those removed; two picks remove none.
    const Case cases[] = {{0, 20, 18, 2}, {1, 20, 19, 3}, {2, 20, 19, 4}, {0, 1, 0, 2}};
    for (const Case& c : cases) {
        HelpDevice device;
        GameHarness game(device.options());
        auto& h = game.harness;
        h.store().setInt("hint", c.before);
        openQuestion(game, 0);
        HostCallbacks::callHintBox();  // nothing asked for yet
        h.wait(0.1);
        EXPECT_EQ(labelText(h, "hint-count"), std::to_string(c.before));
        askHelp(h, c.kind);
        HostCallbacks::callHintBox();
        // The first call answers the open request and so the second finds none. Were it paid too,
        // the first case would end at 16 instead of 18.
        HostCallbacks::callHintBox();
        h.wait(0.7);
        EXPECT_FALSE(h.hasText(kTitles[c.kind]));
        EXPECT_EQ(stored(h, "hint").value_or("?"), std::to_string(c.after))
            << c.kind << " " << c.before;
        EXPECT_EQ(labelText(h, "hint-count"), std::to_string(c.after));
        EXPECT_EQ(enabledOptions(h), c.enabledAfter) << c.kind;
        for (int kind = 0; kind < 3; ++kind) EXPECT_FALSE(help(h, kind)->isEnabled());
    }
}

void tapNamed(engine::testing::Harness& h, const std::string& name) {
    tapNode(h, name);
}

TEST(Helps, AVideoRewardStopsAbove94WhileMoreAdsAlwaysAddsFive) {
    struct Case {
        int before, after;
        bool thanked;
    };
    // The limit looks at the count before the reward: 94 still gets its five and reaches 99, while
    // 95 stays as it is and shows no reward layer.
    for (const Case c : {Case{94, 99, true}, Case{95, 95, false}}) {
        HelpDevice device;
        GameHarness game(device.options());
        auto& h = game.harness;
        h.store().setInt("hint", c.before);
        openQuestion(game, 0);
        openPanel(h);
        ASSERT_TRUE(h.hasText("Dapatkan Tambahan Bantuan"));
        EXPECT_EQ(labelText(h, "help-panel-count"), std::to_string(c.before));
        // The desktop shows no video: the button only sounds, and the host brings the reward.
        tapNamed(h, "help-video");
        h.wait(0.1);
        EXPECT_EQ(labelText(h, "help-panel-count"), std::to_string(c.before));
        HostCallbacks::callAddHintAmount();
        h.wait(0.1);
        EXPECT_EQ(labelText(h, "help-panel-count"), std::to_string(c.after)) << c.before;
        EXPECT_EQ(labelText(h, "hint-count"), std::to_string(c.after));
        EXPECT_EQ(h.store().getInt("hint", -1), c.after);
        // The reward layer takes the place of the offers, so exactly one of the two is showing.
        EXPECT_EQ(h.findNode("help-reward") != nullptr, c.thanked) << c.before;
        EXPECT_EQ(h.hasText("Dapatkan Tambahan Bantuan"), !c.thanked);
        if (!c.thanked) continue;
        EXPECT_TRUE(h.hasText("x 5"));
        // Two taps add 5 each and take 99 to 109: unlike the video reward, this button has no
        // upper limit.
        tapNamed(h, "help-more-ads");
        tapNamed(h, "help-more-ads");
        EXPECT_EQ(h.store().getInt("hint", -1), c.after + 10);
        EXPECT_EQ(labelText(h, "hint-count"), std::to_string(c.after + 10));
        // Closing the reward layer goes back to the offers; closing them closes the panel.
        tapNamed(h, "help-close");
        h.wait(0.6);
        EXPECT_TRUE(h.hasText("Dapatkan Tambahan Bantuan"));
        // The panel is still open after its first layer is closed, so the options have to stay
        // locked.
        EXPECT_EQ(enabledOptions(h), 0u);
        tapNamed(h, "help-close");
        h.wait(0.6);
        EXPECT_FALSE(h.hasText("Dapatkan Tambahan Bantuan"));
        EXPECT_EQ(enabledOptions(h), 4u);
        for (int kind = 0; kind < 4; ++kind) EXPECT_TRUE(help(h, kind)->isEnabled()) << kind;
    }
}

TEST(Helps, TheBackKeyClosesThePanelLayerByLayer) {
    HelpDevice device;
    GameHarness game(device.options());
    auto& h = game.harness;
    openQuestion(game, 0);
    openPanel(h);
    // Puts the reward layer on top of the offers, which gives the back key two layers to close.
    HostCallbacks::callAddHintAmount();
    h.wait(0.1);
    ASSERT_TRUE(h.findNode("help-reward"));
    h.key("back");
    // The reward layer goes at once; the panel beneath it needs the longer wait further down to
    // shrink.
    h.wait(0.1);
    EXPECT_TRUE(h.hasText("Dapatkan Tambahan Bantuan"));
    h.key("back");
    h.key("back");  // while it shrinks: nothing more
    h.wait(0.6);
    EXPECT_FALSE(h.hasText("Dapatkan Tambahan Bantuan"));
    EXPECT_EQ(h.sceneClass(), "Bermain");
    h.key("back");
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "Soal");
}

// The like and follow rows give their ten once; leaving at once keeps both the count and the
// greyed, disabled row.
TEST(Helps, AOneTimeRewardIsKeptAfterLeavingAtOnce) {
    struct Case {
        const char* row;
        const char* flag;
        const char* other;
    };
    const Case cases[] = {{"help-like", "udah_klik_fb", "help-follow"},
                          {"help-follow", "udah_klik_twitter", "help-like"}};
    std::vector<std::string> links;  // each row opens a page of its own
    for (const Case& c : cases) {
        HelpDevice device;
        {
            GameHarness game(device.options());
            auto& h = game.harness;
            openQuestion(game, 0);
            openPanel(h);
            engine::OpenUrl::clearRecord();
            const engine::Vec2 at = h.screenCentreOf(*h.findNode(c.row));
            h.fingerDown(1, at);
            h.fingerDown(2, at);
            h.fingerUp(1, at);
            h.fingerUp(2, at);
            h.frame();
            // The page lies outside the game: it opens once a grown-up answers the check, and
            // the panel comes back.
            EXPECT_TRUE(engine::OpenUrl::opened().empty()) << c.row;
            grown_up::pass(h);
            h.wait(0.6);
            ASSERT_EQ(engine::OpenUrl::opened().size(), 1u) << c.row;
            EXPECT_TRUE(h.hasText("Dapatkan Tambahan Bantuan"));
            links.push_back(engine::OpenUrl::opened()[0]);
            EXPECT_EQ(labelText(h, "help-panel-count"), "30") << c.row;
        }
        GameHarness again(device.options());
        auto& h = again.harness;
        EXPECT_EQ(h.store().getInt("hint", -1), 30) << c.row;
        EXPECT_TRUE(h.store().getBool(c.flag, false));
        toGrid(h);
        openLevel(h, 0);
        EXPECT_EQ(labelText(h, "hint-count"), "30");
        openPanel(h);
        auto* taken = dynamic_cast<engine::MenuItemImage*>(h.findNode(c.row));
        auto* other = dynamic_cast<engine::MenuItemImage*>(h.findNode(c.other));
        ASSERT_TRUE(taken && other);
        EXPECT_FALSE(taken->isEnabled());
        EXPECT_TRUE(other->isEnabled());
        const engine::Color3 grey = h.findNode(std::string(c.row) + "-row")->getColor();
        EXPECT_EQ(grey.r, 240);
        EXPECT_EQ(grey.g, 240);
        EXPECT_EQ(grey.b, 240);
        h.tap(h.screenCentreOf(*taken));
        h.frame();
        EXPECT_EQ(h.store().getInt("hint", -1), 30);
    }
    EXPECT_NE(links[0], links[1]);
}

}  // namespace

namespace {

// Helps 0 to 2 followed by the lamp, so one comparison covers the whole row.
std::array<bool, 4> enabled(const practice::HelpRow& row) {
    return {row.isEnabled(0), row.isEnabled(1), row.isEnabled(2), row.isEnabled(3)};
}

// A panel laid over the row (the tools) turns it off and leaves it as it found it, never
// turning on a help the question has no room for or one already used.
// Refused by the grown-up check (the back key, "Batal" or three wrong sums), the page stays shut,
// nothing is given, and the help panel comes back working.
TEST(Helps, TheMakersPageStaysShutWhenTheCheckIsRefused) {
    for (const char* refusal : {"back", "Batal", "wrong"}) {
        SCOPED_TRACE(refusal);
        HelpDevice device;
        GameHarness game(device.options());
        auto& h = game.harness;
        openQuestion(game, 0);
        openPanel(h);
        engine::OpenUrl::clearRecord();
        h.tap(h.screenCentreOf(*h.findNode("help-like")));
        h.wait(0.6);
        ASSERT_TRUE(grown_up::askedSum(h));
        if (std::string(refusal) == "back") {
            h.key("back");
        } else if (std::string(refusal) == "Batal") {
            ASSERT_TRUE(grown_up::tapKey(h, "Batal"));
        } else {
            for (int i = 0; i < screen::GrownUpCheck::kTries; ++i) grown_up::answer(h, *grown_up::askedSum(h) + 1);
        }
        h.wait(1.2);
        EXPECT_TRUE(engine::OpenUrl::opened().empty());
        EXPECT_FALSE(h.store().getBool("udah_klik_fb", false));
        EXPECT_EQ(h.sceneClass(), "Bermain");
        EXPECT_TRUE(h.hasText("Dapatkan Tambahan Bantuan"));  // the panel is back
        auto* like = dynamic_cast<engine::MenuItemImage*>(h.findNode("help-like"));
        ASSERT_TRUE(like);
        EXPECT_TRUE(like->isEnabled());
    }
}

TEST(HelpRow, APanelOverTheRowLeavesItAsItFoundIt) {
    GameHarness game;
    ASSERT_TRUE(game.harness.boot());
    auto parent = engine::Node::create();
    practice::HelpRow row;
    row.build(*parent, 100, false, [](engine::Button*) {});
    row.ruleOut(practice::HelpRow::kHilang2);
    const std::array<bool, 4> atStart{false, true, true, true};
    ASSERT_EQ(enabled(row), atStart);

    practice::HelpRow::State saved = row.saveAndDisable();
    EXPECT_EQ(enabled(row), (std::array<bool, 4>{}));
    row.restore(saved);
    EXPECT_EQ(enabled(row), atStart);

    row.setLampEnabled(true);
    saved = row.saveAndDisable();
    row.markUsed();
    row.restore(saved);
    EXPECT_EQ(enabled(row), (std::array<bool, 4>{false, false, false, true}));
    row.setHelpsEnabled(true);
    EXPECT_EQ(enabled(row), (std::array<bool, 4>{false, false, false, true}));
}

}  // namespace
