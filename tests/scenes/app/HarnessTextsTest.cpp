/*
 * Checks that an open message box counts as visible text to the harness, title and body alike. The
 * inner block ends the first run, so a second harness can show that neither the text nor the
 * record outlives it.
 */
#include <gtest/gtest.h>

#include "../GameHarness.h"
#include "engine/ui/MessageBox.h"

namespace {

TEST(HarnessTexts, MessagesCountAsShownTextWhileTheyShowAndEachRunStartsWithoutThem) {
    {
        GameHarness game;
        ASSERT_TRUE(game.harness.boot());
        EXPECT_FALSE(game.harness.hasText("Soal terkirim"));
        engine::MessageBox::show("Terima kasih!", "Soal terkirim");
        game.harness.wait(0.6);
        EXPECT_TRUE(game.harness.hasText("Soal terkirim"));
        EXPECT_TRUE(game.harness.hasText("Terima kasih!"));
        EXPECT_EQ(engine::MessageBox::shown().size(), 1u);
    }
    GameHarness next;
    ASSERT_TRUE(next.harness.boot());
    EXPECT_FALSE(next.harness.hasText("Soal terkirim"));
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

}  // namespace
