/*
 * Checks that the harness counts the title and message of an open message box as visible text, and
 * that a box still open when one run ends is absent from the next.
 */
#include <gtest/gtest.h>

#include "../GameHarness.h"
#include "engine/ui/MessageBox.h"

namespace {

TEST(HarnessTexts, MessageBoxesCountAsShownTextAndEachRunStartsWithoutThem) {
    {
        GameHarness game;
        ASSERT_TRUE(game.harness.boot());
        EXPECT_FALSE(game.harness.hasText("Soal terkirim"));
        engine::MessageBox::show("Terima kasih!", "Soal terkirim");
        EXPECT_TRUE(game.harness.hasText("Soal terkirim"));
        EXPECT_TRUE(game.harness.hasText("Terima kasih!"));
    }
    GameHarness next;
    ASSERT_TRUE(next.harness.boot());
    EXPECT_FALSE(next.harness.hasText("Soal terkirim"));
}

}  // namespace
