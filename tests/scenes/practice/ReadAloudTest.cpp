// Reading a question aloud from the speaker on its panel: what is heard and in what order,
// what stops it, the setting that reads each question as it appears, and where the speaker
// sits on every layout of the panel.
#include <gtest/gtest.h>

#include <map>

#include "ReadAloudFixture.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "quiz/ReadAloud.h"

using namespace practice_test;
using quiz::ReadAloud;

namespace {

// As with the helps, the name is the index in the bank, 0 being the right answer, and the tag is
// the place on screen.
engine::Button* option(engine::testing::Harness& h, int source) {
    return dynamic_cast<engine::Button*>(h.findNode(std::to_string(source)));
}

// The speaker button's node is named "baca"; its normal picture shows whether a reading is going
// on.
engine::Button* speaker(engine::testing::Harness& h) {
    return dynamic_cast<engine::Button*>(h.findNode("baca"));
}

// One question "Bacakan soal ini" with the answer "Benar" and two wrong ones, each with a clip.
struct Reading {
    // The question is in the bank twice, so there is a second level to move on to with the same
    // clips. useBank has to come first, because speakable writes into the assets folder that it
    // sets. The order of the texts decides the file numbers: the first becomes t0, the last t3.
    Reading() {
        Q q;
        q.text = "Bacakan soal ini";
        q.wrong = {"Salah satu", "Salah dua"};
        device.useBank({{q, q}});
        speakable(device, {"Bacakan soal ini", "Benar", "Salah satu", "Salah dua"});
    }
    // text -> its clip, as the index of the device names them
    std::string clip(const std::string& text) const {
        const std::map<std::string, std::string> files{{"Bacakan soal ini", "baca/t0.mp3"},
                                                        {"Benar", "baca/t1.mp3"},
                                                        {"Salah satu", "baca/t2.mp3"},
                                                        {"Salah dua", "baca/t3.mp3"}};
        // A text outside the map throws, so a mistyped expectation can't pass as an empty name.
        return files.at(text);
    }
    Device device;
};

// The records are cleared last, so that only what is heard from the open question onwards counts.
void openFirstQuestion(engine::testing::Harness& h) {
    toGrid(h);
    openLevel(h, 0);
    engine::Audio::instance().clearRecords();
}

TEST(ReadAloud, ATapReadsTheQuestionThenEachOptionWithItsLetterInTheOrderShown) {
    Reading r;
    GameHarness game(r.device.options());
    auto& h = game.harness;
    openFirstQuestion(h);
    ASSERT_TRUE(speaker(h));
    // Taken before the tap, since the music is turned down for as long as the reading lasts.
    const float music = engine::Audio::instance().getBackgroundMusicVolume();
    tapNode(h, "baca");
    EXPECT_EQ(heard(), std::vector<std::string>{r.clip("Bacakan soal ini")});
    EXPECT_EQ(speaker(h)->normalFile(), "bermain/b_baca2.png");
    EXPECT_FLOAT_EQ(engine::Audio::instance().getBackgroundMusicVolume(),
                    music * ReadAloud::kMusicDip);
    // The letter waits for the question's clip and the pause after it.
    h.wait(1.0 + ReadAloud::kAfterQuestion - 0.05);
    // The clip's length is the 1.0 s given in the index. This check falls 0.05 s before the letter
    // is due and the next one 0.05 s after it, so a pause of another length fails one of the two.
    EXPECT_EQ(heard().size(), 1u);
    h.wait(0.1);
    EXPECT_EQ(heard().size(), 2u);
    h.wait(10);
    std::vector<std::string> expected{r.clip("Bacakan soal ini")};
    const char* const sources[] = {"Benar", "Salah satu", "Salah dua"};
    // The options may stand in any order, so the expected list is built from their tags: each
    // answer's text goes to the place where its button is shown.
    std::vector<std::string> shown(3);
    for (int s = 0; s < 3; ++s) shown[static_cast<size_t>(option(h, s)->getTag())] = sources[s];
    const char* const letters[] = {"baca/l0.mp3", "baca/l1.mp3", "baca/l2.mp3"};
    for (size_t p = 0; p < 3; ++p) {
        // Letters follow the places and texts follow the buttons. Three options give three pairs,
        // so with the question seven clips are expected.
        expected.push_back(letters[p]);
        expected.push_back(r.clip(shown[p]));
    }
    EXPECT_EQ(heard(), expected);
    // Done by itself: the speaker and the music are as before.
    EXPECT_EQ(speaker(h)->normalFile(), "bermain/b_baca.png");
    EXPECT_FLOAT_EQ(engine::Audio::instance().getBackgroundMusicVolume(), music);
}

// What is being read is marked by a highlight behind it: the question's panel, then each
// option from its letter to the end of its text; nothing once the reading is over.
TEST(ReadAloud, TheHighlightFollowsThePartBeingRead) {
    Reading r;
    GameHarness game(r.device.options());
    auto& h = game.harness;
    openFirstQuestion(h);
    EXPECT_FALSE(h.findNode("baca-sorot"));
    engine::Node* panel = speaker(h)->getParent();
    const auto marked = [&]() -> engine::Node* {
        engine::Node* glow = h.findNode("baca-sorot");
        return glow ? glow->getParent() : nullptr;
    };
    const auto optionAt = [&](int position) -> engine::Node* {
        for (int s = 0; s < 3; ++s)
            if (option(h, s)->getTag() == position) return option(h, s);
        return nullptr;
    };
    tapNode(h, "baca");
    EXPECT_EQ(marked(), panel);
    // Each clip lasts 1 s: the question and its pause, then per option its letter and its text.
    const float letter = 1.0f + ReadAloud::kAfterLetter, text = 1.0f + ReadAloud::kAfterOption;
    h.wait(1.0 + ReadAloud::kAfterQuestion + 0.05);
    EXPECT_EQ(marked(), optionAt(0));
    h.wait(letter);
    EXPECT_EQ(marked(), optionAt(0));  // its text, after its letter
    h.wait(text);
    EXPECT_EQ(marked(), optionAt(1));
    h.wait(2 * (letter + text));
    EXPECT_FALSE(h.findNode("baca-sorot"));
    EXPECT_EQ(heard().size(), 7u);
}

TEST(ReadAloud, ASecondTapStopsAndAThirdStartsOver) {
    Reading r;
    GameHarness game(r.device.options());
    auto& h = game.harness;
    openFirstQuestion(h);
    const float music = engine::Audio::instance().getBackgroundMusicVolume();
    tapNode(h, "baca");
    h.wait(0.3);
    tapNode(h, "baca");
    h.wait(10);
    // Ten seconds would be enough for the whole reading, so a single clip shows that the rest was
    // dropped and not merely delayed.
    EXPECT_EQ(heard().size(), 1u);
    EXPECT_EQ(speaker(h)->normalFile(), "bermain/b_baca.png");
    EXPECT_FLOAT_EQ(engine::Audio::instance().getBackgroundMusicVolume(), music);
    tapNode(h, "baca");
    // The third tap begins with the question again and doesn't go on from where the second one
    // stopped.
    EXPECT_EQ(heard(), (std::vector<std::string>{r.clip("Bacakan soal ini"), r.clip("Bacakan soal ini")}));
}

TEST(ReadAloud, WhatThePlayerDoesNextStopsTheReading) {
    struct Case {
        const char* name;
        std::function<void(engine::testing::Harness&)> act;
        const char* scene;  // where the player is once it has acted
        int helps = 20;     // the helps the player owns
    };
    const Case cases[] = {
        {"an option is chosen", [](auto& h) { h.tap(h.screenCentreOf(*option(h, 1))); }, "Bermain"},
        {"the right option, then the next question",
         [](auto& h) {
             h.tap(h.screenCentreOf(*option(h, 0)));
             h.wait(2.5);
         },
         "Bermain"},
        {"home", [](auto& h) { tapNode(h, "stage/btn_home.png"); }, "Soal"},
        {"the back key", [](auto& h) { h.key("back"); }, "Soal"},
        {"a help is asked for", [](auto& h) { tapNode(h, "hint2"); }, "Bermain"},
        {"a help with none left", [](auto& h) { tapNode(h, "hint2"); }, "Bermain", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r;
        GameHarness game(r.device.options());
        auto& h = game.harness;
        h.store().setInt("hint", c.helps);
        openFirstQuestion(h);
        const float music = engine::Audio::instance().getBackgroundMusicVolume();
        tapNode(h, "baca");
        h.wait(0.3);
        ASSERT_TRUE(h.findNode("baca-sorot"));
        c.act(h);
        EXPECT_FALSE(h.findNode("baca-sorot"));  // nothing is marked as read any more
        h.wait(10);
        EXPECT_EQ(h.sceneClass(), c.scene);
        EXPECT_EQ(heard().size(), 1u);
        EXPECT_FLOAT_EQ(engine::Audio::instance().getBackgroundMusicVolume(), music);
    }
}

TEST(ReadAloud, ATextWithoutItsClipIsLeftOutAndNothingWithoutAnyIsPlayed) {
    Device device;
    Q heardQ;
    heardQ.text = "Soal bersuara";
    heardQ.wrong = {"Tanpa suara"};
    Q silent;
    silent.text = "Soal bisu";
    silent.right = "Benar bisu";
    silent.wrong = {"Salah bisu"};
    device.useBank({{heardQ, silent}});
    // Only the first question and its right answer get clips, t0 and t1. "Tanpa suara" and every
    // text of the second question are left without.
    speakable(device, {"Soal bersuara", "Benar"});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.store().setBool("opened0_1", true);
    openFirstQuestion(h);
    engine::Log::clear();
    tapNode(h, "baca");
    h.wait(10);
    // The question, then the one option with a clip after its letter.
    ASSERT_EQ(heard().size(), 3u);
    // The middle clip is a letter that depends on where "Benar" is placed, so it isn't compared. A
    // count of 3 also means that the option without a clip loses its letter too.
    EXPECT_EQ(heard()[0], "baca/t0.mp3");
    EXPECT_EQ(heard()[2], "baca/t1.mp3");
    EXPECT_TRUE(engine::Log::contains("ReadAloud: the option \"Tanpa suara\" has no spoken clip"));
    // A missing clip is logged, but not as a warning.
    EXPECT_EQ(engine::Log::warningCount(), 0u);

    h.key("back");
    h.wait(2.2);
    openLevel(h, 1);
    engine::Audio::instance().clearRecords();
    tapNode(h, "baca");
    h.wait(5);
    EXPECT_TRUE(heard().empty());
    // With nothing to play, the speaker must not be left showing its reading picture.
    EXPECT_EQ(speaker(h)->normalFile(), "bermain/b_baca.png");
    EXPECT_TRUE(engine::Log::contains("ReadAloud: the question \"Soal bisu\" has no spoken clip"));
}

TEST(ReadAloud, TheShippedBankReadsItsFirstQuestion) {
    // No device options are passed, so this game runs on the bank and clips that ship with it.
    GameHarness game;
    auto& h = game.harness;
    toStage(h);
    tapText(h, "Shalat");
    h.wait(2.7);
    openLevel(h, 0);
    engine::Audio::instance().clearRecords();
    const auto* text = dynamic_cast<engine::Label*>(h.findNode("pertanyaan"));
    ASSERT_TRUE(text);
    // The clip is looked up by the text as the label shows it, so this also checks that the
    // shipped index has that exact text as a key.
    const ReadAloud::Clip clip = ReadAloud::clipOf(text->getString());
    ASSERT_FALSE(clip.file.empty()) << text->getString();
    tapNode(h, "baca");
    EXPECT_EQ(heard(), std::vector<std::string>{clip.file});
    // heard() keeps only file names; the records are gone through again to see that the file was
    // really found.
    for (const auto& r : engine::Audio::instance().records())
        if (r.file == clip.file) {
            EXPECT_TRUE(r.found);
        }
}

TEST(ReadAloud, TheSettingReadsEachQuestionAsItAppearsAndIsKept) {
    Reading r;
    {
        GameHarness game(r.device.options());
        auto& h = game.harness;
        h.wait(8.2);
        tapNode(h, "mainmenu/b_setting.png");
        h.wait(2);
        ASSERT_EQ(h.sceneClass(), "Setting");
        EXPECT_TRUE(h.findNode("setting/b_baca-off.png"));
        tapNode(h, "setting/b_baca-off.png");
        // The choice is stored on the tap itself, not on leaving the settings.
        EXPECT_EQ(h.store().rawText("baca_otomatis").value_or("?"), "true");
        EXPECT_TRUE(h.findNode("setting/b_baca-on.png"));
    }
    // A new game on the same device, so the setting can only come from the stored data.
    GameHarness game(r.device.options());
    auto& h = game.harness;
    h.wait(8.2);
    tapNode(h, "mainmenu/b_setting.png");
    h.wait(2);
    EXPECT_TRUE(h.findNode("setting/b_baca-on.png"));  // kept across the restart
    h.key("back");
    h.wait(3);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    // The walk is written out because toStage would wait through the start of the game again, and
    // openFirstQuestion clears the records only after the automatic reading has begun.
    tapNode(h, "mainmenu/btn_mulai.png");
    h.wait(2.5);
    tapText(h, "Mapel 0");
    h.wait(2.7);
    engine::Audio::instance().clearRecords();
    tapNode(h, "level-1");
    h.wait(2.6);
    ASSERT_EQ(h.sceneClass(), "Bermain");
    // Only the first clip is compared: by now the reading may already have reached the letters.
    EXPECT_EQ(heard().front(), r.clip("Bacakan soal ini"));
    // The next question is read too, once it appears.
    h.wait(10);
    engine::Audio::instance().clearRecords();
    h.tap(h.screenCentreOf(*option(h, 0)));
    h.wait(3.5);
    ASSERT_TRUE(h.hasText("Soal 2 dari 2"));
    // Guards the next line, as front() must not be called on an empty list.
    ASSERT_FALSE(heard().empty());
    EXPECT_EQ(heard().front(), r.clip("Bacakan soal ini"));
}

// The speaker's box on screen, and the box of a node drawn on the panel.
engine::Rect screenBox(const engine::Node& n) {
    const engine::Size s = n.getContentSize();
    // Two opposite corners are converted and then sorted, so the box keeps a positive size even if
    // a node is mirrored.
    const engine::Vec2 a = n.convertToWorldSpace({0, 0}), b = n.convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

TEST(ReadAloud, TheSpeakerCoversNoTextPictureOrPlateInAnyLayout) {
    const std::string longest(200, 'a');  // the small text size, six lines
    std::string words;
    for (int k = 0; k < 12; ++k) words += "Manakah yang termasuk rukun shalat? ";
    words.pop_back();
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> picture;
    };
    const Case cases[] = {
        {"shortest", "Apa?", std::nullopt},
        {"long", words, std::nullopt},
        {"long without spaces", longest, std::nullopt},
        {"shortest with a wide picture", "Apa?", "birdclimb/wall-bottom.png"},
        {"short with a picture", "Gambar apakah ini?", "soal/gambar/haji_kabah.png"},
        {"long with a picture", words, "soal/gambar/haji_kabah.png"},
        // the tallest centred layout: text and picture just fit under the panel's least height
        {"tallest short panel", "Gambar", "soccer/gawang1.png"},
    };
    const std::pair<int, int> sizes[] = {{768, 1280}, {1080, 2340}};
    // Each layout is tried on a 3:5 screen and on a much taller one, with a new device and game
    // every time.
    for (const auto& [w, hgt] : sizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w) + "x" + std::to_string(hgt));
            Device device;
            Q q;
            q.text = c.text;
            q.image = c.picture;
            device.useBank({{q}});
            speakable(device, {c.text});
            GameHarness game(device.options(w, hgt));
            auto& h = game.harness;
            toGrid(h);
            openLevel(h, 0);
            engine::Node* panel = h.findNode("bermain/bx.png");
            engine::Node* button = speaker(h);
            ASSERT_TRUE(panel && button);
            const engine::Rect p = screenBox(*panel), b = screenBox(*button);
            // over the panel: within its width, its lower half on the panel
            EXPECT_GE(b.minX(), p.minX());
            EXPECT_LE(b.maxX(), p.maxX());
            // The speaker may stick out over the panel's top edge, but by no more than half of its
            // height.
            EXPECT_LE(b.midY(), p.maxY());
            EXPECT_GT(b.minY(), p.minY());
            for (const char* part : {"pertanyaan", "gambar", "bermain/panelindex.png"}) {
                engine::Node* n = h.findNode(part);
                // Cases without a picture have no "gambar" node, and such a part is passed over.
                if (!n) continue;
                EXPECT_FALSE(b.intersects(screenBox(*n))) << part;
            }
            // and it takes the tap there
            tapNode(h, "baca");
            EXPECT_EQ(speaker(h)->normalFile(), "bermain/b_baca2.png");
        }
    }
}

}  // namespace
