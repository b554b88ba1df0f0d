/*
 * Plays the main menu, settings and report screens from the outside: a test boots a game, taps,
 * types and lets game time pass, then compares scenes, texts, panel scales and stored values with
 * what the player should get. The helpers build on one another, toSetting going through
 * toMainMenu, so a change in the start-up or a screen switch shows first as a failure there. Two
 * games made one after the other from the same Device stand for a restart, and the first must be
 * out of scope before the second starts. The records of sounds, toasts, opened links and warnings,
 * like the task pool, are shared by the whole process, so a test clears or counts them from a
 * known point. The waits are fitted to the animations: a longer animation needs longer waits here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "../GameHarness.h"
#include "../GrownUp.h"
#include "content/StoredKeys.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Toast.h"
#include "app/AppDelegate.h"
#include "app/GrownUpCheck.h"
#include "hub/Setting.h"
#include "tests/support/SoundRecording.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::Director;

namespace {

// A device that lives across restarts: every GameHarness made on it reads what the last stored.
struct Device {
    // The data folder is made up front, because a store is expected to open in it. One test later
    // swaps this folder for a plain file to take that away.
    Device() : dir(temp.path()) { fs::create_directories(dir / "data"); }
    // Builds fresh options on each call from the current state of the device. The data folder is
    // the same each time, which is what lets a second game read what the first stored; the asset
    // folder is replaced only when a test has set one, otherwise the headless default stands.
    engine::RuntimeOptions options() const {
        auto o = headlessOptions();
        o.dataDir = (dir / "data").string();
        if (!assets.empty()) o.assetDir = assets;
        return o;
    }
    // A question bank of its own: `levels` questions per subject.
    void useBank(const std::vector<int>& levels) {
        const fs::path root = dir / "assets";
        fs::create_directories(root / "soal");
        auto plist = [](const std::string& body) {
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
        };
        std::string index = "<array>";
        // One file and one index entry per subject. With {9, 4, 5} this writes soal/uji0.plist to
        // soal/uji2.plist holding 9, 4 and 5 questions, shown as "Mapel 0" to "Mapel 2". The icon
        // and sound are the same for all subjects.
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string file = "soal/uji" + std::to_string(i) + ".plist";
            index += "<dict><key>soal</key><string>" + file + "</string><key>nama_mapel</key><string>Mapel " +
                     std::to_string(i) +
                     "</string><key>icon</key><string>mapel/icon_shalat.png</string><key>suara</key>"
                     "<string>sound/mapel/shalat.mp3</string></dict>";
            std::string questions = "<array>";
            // Each question has one right answer, "Ya", and one wrong one, "Tidak". A level count
            // of 0 would leave an empty array, so the subject exists without questions.
            for (int j = 0; j < levels[i]; ++j) {
                questions += "<dict><key>pertanyaan</key><string>Soal " + std::to_string(j) +
                             "</string><key>jawaban_benar</key><string>Ya</string><key>jawaban</key><array><dict>"
                             "<key>teks</key><string>Tidak</string></dict></array></dict>";
            }
            // The stream is a temporary, so the file is closed and flushed at the end of this
            // statement, before a game can read it.
            std::ofstream(root / file) << plist(questions + "</array>");
        }
        std::ofstream(root / "datasoal.plist") << plist(index + "</array>");
        // Takes effect through options(), so a test calls useBank before it builds its game. The
        // trailing slash is part of the value because the path is kept as a plain string.
        assets = root.string() + "/";
    }
    // Must stay declared before dir: members are initialised in declaration order, and dir takes
    // its value from temp.path(). The temporary folder belongs to the device, so it lasts as long
    // as the games made on it.
    test_support::TempDir temp;
    fs::path dir;
    std::string assets;
};

// Waits out everything shown between the start and the menu in one go. A failed ASSERT returns
// from this helper alone; the calling test goes on with its next line.
void toMainMenu(engine::testing::Harness& h) {
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
}

// Two seconds cover both the scene switch and the header sliding in afterwards. Until the header
// has arrived the back key is ignored, so a shorter wait would break the tests that leave with it.
void toSetting(engine::testing::Harness& h) {
    toMainMenu(h);
    h.tap(h.screenCentreOf(*h.findNode("mainmenu/b_setting.png")));
    h.wait(2.0);
    ASSERT_EQ(h.sceneClass(), "Setting");
}

// Needs the name panel open, since it taps the edit box to give it the focus. There is no
// select-all: 40 backspaces empty the box as long as it holds at most 40 characters, and extra
// ones find nothing left to delete. An empty text leaves the box cleared.
void clearAndType(engine::testing::Harness& h, const std::string& text) {
    h.tap(h.screenCentreOf(*h.findNode("nama-input")));
    for (int i = 0; i < 40; ++i) h.key("backspace");
    if (!text.empty()) h.type(text);
}

// Holds the settings' worker back, so a reset stays queued until letGo (or the end of scope).
// Keeps the worker busy until let go; meanwhile the harness's frames do not wait for it, so
// the game goes on with the reset still queued.
struct HeldWorker {
    explicit HeldWorker(engine::testing::Harness& h) : harness(h) {
        // Has to come before the blocking task is queued: a harness still waiting for background
        // work would hang on its next frame, as that task ends only when letGo is called.
        harness.setWaitForBackgroundWork(false);
        // The task does nothing but wait for the promise. share() turns the move-only future into
        // one that can be copied, so the lambda that holds it can be copied too.
        engine::TaskPool::instance().enqueue(engine::TaskKind::Other, [f = release.get_future().share()] { f.wait(); },
                                             nullptr);
    }
    // Lets go even when an ASSERT leaves the test early; otherwise the worker would stay blocked
    // for the tests that follow. The body runs before the members are destroyed, so the promise is
    // still there to be set.
    ~HeldWorker() { letGo(); }
    // May be called by hand and again by the destructor: held guards set_value, which throws when
    // a promise is set twice. The pool is then drained before the harness goes back to waiting, so
    // on return the tasks queued behind the block have run. Their completions may still need a
    // frame of the game.
    void letGo() {
        if (held) release.set_value();
        held = false;
        engine::TaskPool::instance().waitUntilIdle();
        harness.setWaitForBackgroundWork(true);
    }
    engine::testing::Harness& harness;
    std::promise<void> release;
    bool held = true;
};

// Starts and ends on the main menu. The waits let the panel grow before typing and shrink after
// OK, so the caller can read the label and the store straight away. The title "OK" is a label; the
// tap goes to the node that tapTargetFor gives for it.
void rename(engine::testing::Harness& h, const std::string& text) {
    h.tap(h.screenCentreOf(*h.findNode("mainmenu/edit_nama.png")));
    h.wait(0.6);
    clearAndType(h, text);
    h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("OK"))));
    h.wait(0.7);
}

TEST(MainMenu, RenamingShowsTheShortNameAndSurvivesARestart) {
    Device device;
    {
        // The inner block ends this game before the second one opens the same data folder, so the
        // second can know the name only from what was stored.
        GameHarness game(device.options());
        auto& h = game.harness;
        toMainMenu(h);
        EXPECT_TRUE(h.hasText("username"));
        rename(h, "Muhammad Rizky Pratama");
        EXPECT_TRUE(h.hasText("Muhammad R."));
        // The label shows the short form while the store keeps the full one. The "?" stands for a
        // missing key, so a failure tells a key never written from a wrong name.
        EXPECT_EQ(h.store().rawText("username").value_or("?"), "Muhammad Rizky Pratama");
    }
    GameHarness again(device.options());
    toMainMenu(again.harness);
    EXPECT_TRUE(again.harness.hasText("Muhammad R."));
}

TEST(MainMenu, ReopeningTheNamePanelAndConfirmingKeepsALongNameWhole) {
    const std::string names[] = {
        "Muhammad Abdurrahman",
        "Siti Nurhaliza Putri",
        "\xD8\xB9\xD8\xA8\xD8\xAF\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 \xD8\xA8\xD9\x86",  // Arabic
        "\xE3\x82\xA2\xE3\x83\x9F\xE3\x83\xBC\xE3\x83\xAB \xE3\x83\x8F\xE3\x82\xB5\xE3\x83\xB3",  // kana
        "\xD0\x90\xD0\xB9\xD1\x88\xD0\xB0 \xD0\xA0\xD0\xB0\xD1\x85\xD0\xBC\xD0\xB0\xD0\xBD",          // Cyrillic
    };
    for (const std::string& name : names) {
        // size() counts UTF-8 bytes, not characters. The check keeps the list honest: a name added
        // here that is too short would not exercise the case the test is about.
        ASSERT_GT(name.size(), 12u);
        // OK and the back key both close the panel with saving, so each name goes through both,
        // each time in a new game.
        for (const char* confirm : {"OK", "back"}) {
            SCOPED_TRACE(name + " / " + confirm);
            GameHarness game;
            auto& h = game.harness;
            toMainMenu(h);
            rename(h, name);
            h.tap(h.screenCentreOf(*h.findNode("mainmenu/edit_nama.png")));
            h.wait(0.6);
            const auto* input = dynamic_cast<engine::EditBox*>(h.findNode("nama-input"));
            ASSERT_TRUE(input);
            // The heart of the test: the box must be filled from the stored name, not from the
            // shortened label. Were it filled with "Muhammad A.", confirming without typing would
            // overwrite the full name.
            EXPECT_EQ(input->getText(), name);
            if (std::string(confirm) == "OK") {
                h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("OK"))));
            } else {
                h.key("back");
            }
            h.wait(0.7);
            EXPECT_EQ(h.store().rawText("username").value_or("?"), name);
            EXPECT_TRUE(h.hasText(MyHelper::ToNamaPendek(name)));
        }
    }
}

TEST(MainMenu, AnEmptyNameStaysEmptyAcrossARestartAndAnyScriptIsKeptWhole) {
    Device device;
    {
        GameHarness game(device.options());
        toMainMenu(game.harness);
        rename(game.harness, "");
        EXPECT_FALSE(game.harness.hasText("username"));
        // An empty name is a stored value of its own. A missing key would read "?" here, and the
        // default "username" would then come back at the next start.
        EXPECT_EQ(game.harness.store().rawText("username").value_or("?"), "");
    }
    {
        GameHarness game(device.options());
        toMainMenu(game.harness);
        EXPECT_FALSE(game.harness.hasText("username"));
        const std::string arabic = "\xD8\xB9\xD8\xA8\xD8\xAF \xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xF0\x9F\x98\x80\xF0\x9F\x98\x80";
        rename(game.harness, arabic);
        EXPECT_EQ(game.harness.store().rawText("username").value_or("?"), arabic);
        const engine::Label* name = dynamic_cast<engine::Label*>(game.harness.findNode("nama"));
        ASSERT_TRUE(name);
        // Compares with the same shortening the game uses, so the test pins that the label goes
        // through it, whatever the script, and not the exact short form.
        EXPECT_EQ(name->getString(), MyHelper::ToNamaPendek(arabic));
        // The shortened name stays inside its box.
        EXPECT_LE(name->getContentSize().width, 300.0f);
    }
}

TEST(MainMenu, TheBackKeyClosesTheNamePanelThenTheExitPanelThenOpensIt) {
    GameHarness game;
    auto& h = game.harness;
    toMainMenu(h);
    h.tap(h.screenCentreOf(*h.findNode("mainmenu/edit_nama.png")));
    h.wait(0.6);
    h.key("back");  // closes the name panel (keeping the name)
    h.key("back");  // during its animation: no second effect
    h.wait(0.7);
    // The back key saves what the box holds, and nothing was typed, so the name is still the
    // default. An absent key would read "?" and fail.
    EXPECT_EQ(h.store().rawText("username").value_or("?"), "username");
    // A closed panel stays in the scene at scale 0 and an open one has scale 1, so the scale is
    // what tells the two apart. The pointer stays usable through the rest of the test because the
    // scene does not change.
    engine::Node* panel = h.findNode("mainmenu/panel_exit.png");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getScale(), 0.0f);
    EXPECT_FALSE(h.hasText("Keluar"));
    h.key("back");  // opens the exit question
    h.wait(0.6);
    EXPECT_EQ(panel->getScale(), 1.0f);
    EXPECT_TRUE(h.hasText("Keluar"));
    // The main buttons are off while it is open.
    h.tap(h.screenCentreOf(*h.findNode("mainmenu/b_setting.png")));
    // Long enough for a scene switch to have begun and ended, had the tap on the settings button
    // gone through.
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    h.key("back");  // closes it
    h.wait(1.1);
    EXPECT_EQ(panel->getScale(), 0.0f);
    EXPECT_FALSE(h.hasEnded());
}

// Both answers end the app, but only "Review" may reach the host on the way. The recorded host
// calls are searched in both cases, so a rating request after "Keluar" fails as well.
TEST(MainMenu, LaterEndsTheAppAndReviewAsksTheHostFirst) {
    for (const char* choice : {"Keluar", "Review"}) {
        GameHarness game;
        auto& h = game.harness;
        toMainMenu(h);
        h.key("back");
        h.wait(0.6);
        // The loop's text doubles as the button title, so the two branches share the path up to
        // this tap.
        h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel(choice))));
        // The review leaves the game for the store: a grown-up lets it through first.
        if (std::string(choice) == "Review") grown_up::pass(h);
        EXPECT_TRUE(h.hasEnded()) << choice;
        const auto& calls = game.host->calls();
        const bool rated = std::any_of(calls.begin(), calls.end(), [](const HostCall& c) { return c.method == "ShowRateReview"; });
        EXPECT_EQ(rated, std::string(choice) == "Review");
    }
}

TEST(MainMenu, TheTitleFliesInExceptWhenComingBackFromSettings) {
    GameHarness game;
    auto& h = game.harness;
    toMainMenu(h);
    // The title's resting place, put through the game's own coordinate conversion so that it can
    // be compared exactly with the node's position.
    const engine::Vec2 home = MyHelper::ToNormal(384, 300);
    EXPECT_EQ(h.findNode("mainmenu/title.png")->getPosition(), home);
    h.tap(h.screenCentreOf(*h.findNode("mainmenu/b_setting.png")));
    h.wait(2.0);
    h.key("back");
    h.wait(1.8);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    // A static shared by the screens, so it survives the scene switch. It is expected back at -1
    // once the menu is up, whereas coming back from the report leaves it at 2 in the settings.
    EXPECT_EQ(MyHelper::prevScene, -1);
    h.frame();
    engine::Node* title = h.findNode("mainmenu/title.png");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getPosition(), home);
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
    // Position and scale alone could match a flight that has just ended; having no running actions
    // as well shows a title at rest.
    EXPECT_EQ(title->getNumberOfRunningActions(), 0u);
}

TEST(MainMenu, EachButtonLeadsToItsArea) {
    struct Case {
        const char* button;
        const char* area;
    };
    // The area is the class name of the scene that should run after the tap.
    const Case cases[] = {
        {"mainmenu/btn_mulai.png", "Stage"},
        {"mainmenu/b_ujian.png", "Riwayat"},
        {"mainmenu/b_mainGame.png", "PilihBermain"},
        {"mainmenu/b_setting.png", "Setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A tap leaves the menu, so each button gets a game of its own instead of a way back.
        GameHarness game;
        auto& h = game.harness;
        toMainMenu(h);
        engine::Node* button = h.findNode(c.button);
        ASSERT_TRUE(button);
        h.tap(h.screenCentreOf(*button));
        h.wait(2.0);
        EXPECT_EQ(h.sceneClass(), c.area);
    }
}

// The subtitle is said 2 s after the menu appears, unless the player has left by then: the
// next screen would cut it off a few milliseconds in.
TEST(MainMenu, TheSubtitleIsSaidOnlyWhileThePlayerIsStillOnTheMenu) {
    struct Case {
        const char* button;  // null: stays
        double tapAt;
        size_t said;
    };
    const Case cases[] = {
        {nullptr, 0, 1},
        {"mainmenu/btn_mulai.png", 1.4, 0},
        {"mainmenu/b_ujian.png", 1.7, 0},
        {"mainmenu/b_mainGame.png", 1.95, 0},
        {"mainmenu/b_setting.png", 1.8, 0},
        {"mainmenu/btn_mulai.png", 2.1, 1},  // said before the tap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button ? c.button : "stays") + " at " + std::to_string(c.tapAt));
        // Starts at the menu itself and not at the first screen, so the times below count from the
        // moment the menu appears. The 8.2 s of toMainMenu would already be past the 2 s mark.
        GameHarness game(headlessOptions(), "MainMenu");
        auto& h = game.harness;
        ASSERT_TRUE(h.boot());
        ASSERT_EQ(h.sceneClass(), "MainMenu");
        if (c.button) {
            // The cases close in on the 2 s mark from both sides: a tap at 1.95 s must still keep
            // the subtitle from being said, and one at 2.1 s comes too late to.
            h.wait(c.tapAt);
            engine::Node* button = h.findNode(c.button);
            ASSERT_TRUE(button);
            h.tap(h.screenCentreOf(*button));
        }
        // Carries even the case that never taps to 3.0 s, and the earliest tap, at 1.4 s, to 4.4
        // s. A subtitle that had wrongly stayed scheduled would be on record by then.
        h.wait(3.0);
        const auto records = engine::Audio::instance().records();
        EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.file == "sound/subtitle.mp3"; }),
                  static_cast<long>(c.said));
    }
}

TEST(Setting, TheMusicSwitchIsStoredAndShowsAcrossARestart) {
    Device device;
    {
        GameHarness game(device.options());
        auto& h = game.harness;
        toSetting(h);
        h.tap(h.screenCentreOf(*h.findNode("setting/b_music-on.png")));
        EXPECT_EQ(h.store().rawText("music_off").value_or("?"), "true");
        // Switching off mutes the music without stopping it: the volume is 0 while it still counts
        // as playing. That is why switching on again only has to restore the level, 0.4 below.
        EXPECT_FLOAT_EQ(engine::Audio::instance().getBackgroundMusicVolume(), 0.0f);
        EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    }
    GameHarness game(device.options());
    auto& h = game.harness;
    toSetting(h);
    // Buttons are found by the name of their picture, so finding the "off" picture after the
    // restart already shows that the stored switch was read.
    engine::Node* off = h.findNode("setting/b_music-off.png");
    ASSERT_TRUE(off);
    h.tap(h.screenCentreOf(*off));
    EXPECT_EQ(h.store().rawText("music_off").value_or("?"), "false");
    EXPECT_FLOAT_EQ(engine::Audio::instance().getBackgroundMusicVolume(), 0.4f);
    EXPECT_TRUE(h.findNode("setting/b_music-on.png"));
}

// A restart as a sound card hears it: with the switch stored off the music is silent from its
// first note, and stored on it plays at the level the switch gives it.
TEST(Setting, AfterARestartTheRecordedMusicFollowsTheStoredSwitch) {
    for (const bool off : {true, false}) {
        SCOPED_TRACE(off ? "stored off" : "stored on");
        Device device;
        {
            GameHarness game(device.options());
            toMainMenu(game.harness);
            // Writes the switch straight into the store, so the second game meets it purely as a
            // stored value, without a tap having touched the volume.
            game.harness.store().setBool("music_off", off);
        }
        // Declared ahead of the game, so both outlive it: locals are destroyed in reverse order.
        test_support::DiskRecording recording;
        test_support::MixClock clock;
        GameHarness game(device.options());
        auto& h = game.harness;
        toMainMenu(h);
        // GTEST_SKIP returns from the whole test, so the second pass of the loop is left out too.
        if (!test_support::DiskRecording::active()) GTEST_SKIP() << "audio opened with another driver";
        clock.attach();
        auto& audio = engine::Audio::instance();
        ASSERT_TRUE(audio.isBackgroundMusicPlaying());
        audio.stopAllEffects();  // the menu's voices; what remains is the music
        // Lets three more buffers go by after the effects were stopped, so that sound already
        // mixed falls before the mark taken next and not into the measured half second.
        ASSERT_TRUE(clock.buffers(3));
        const size_t from = recording.bytes();
        ASSERT_TRUE(clock.advance(0.5));
        const std::vector<float> music = recording.samples(from);
        clock.detach();
        // Guards the silent case: a recording with no samples would also have a peak of 0 and pass
        // without proving anything.
        ASSERT_GT(music.size(), 20000u);
        if (off) {
            // Exactly 0, not merely quiet: one audible sample from the start of the music would
            // fail.
            EXPECT_EQ(test_support::DiskRecording::peak(music), 0.0f);
        } else {
            EXPECT_GT(test_support::DiskRecording::peak(music), 0.05f);
        }
    }
}

TEST(Setting, TidakRestoresTheScreenAndEveryButtonWorksAgain) {
    GameHarness game;
    auto& h = game.harness;
    toSetting(h);
    h.tap(h.screenCentreOf(*h.findNode("setting/b_reset.png")));
    grown_up::pass(h);
    h.wait(0.6);
    // Everything behind the panel is off.
    engine::OpenUrl::clearRecord();
    // The record was emptied just before, so any link found in it must come from this tap.
    h.tap(h.screenCentreOf(*h.findNode("setting/b_mail.png")));
    EXPECT_TRUE(engine::OpenUrl::opened().empty());
    h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("Tidak"))));
    h.wait(0.6);
    // The same button once the panel has shrunk: one tap and one grown-up check open exactly one
    // link, which shows that the button is back on and did not act twice.
    h.tap(h.screenCentreOf(*h.findNode("setting/b_mail.png")));
    grown_up::pass(h);
    EXPECT_EQ(engine::OpenUrl::opened().size(), 1u);
}

TEST(Setting, TheResetShowsItsProgressAndClearsOnlySolvedLevels) {
    Device device;
    device.useBank({10, 10, 10});
    GameHarness game(device.options());
    auto& h = game.harness;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 10; ++j) {
            // Even levels are solved, odd ones not: 5 of 10 in each subject. All are marked as
            // opened, to show later that the reset leaves that second set of flags alone.
            h.store().setBool(StoredKeys::doneKey(i, j), j % 2 == 0);
            h.store().setBool(StoredKeys::openedKey(i, j), true);
        }
    }
    h.store().setText(StoredKeys::latestPlayKey(1), "03-04-2026");
    toSetting(h);
    // Level 0 of subject 0 was stored as solved, and the table in memory has it by the time the
    // settings are open.
    EXPECT_EQ(MyHelper::data_score[0][0], 1);

    // Every progress text the label shows, in order.
    auto* setting = dynamic_cast<Setting*>(Director::instance().getRunningScene()->getChildByName("Setting"));
    ASSERT_TRUE(setting);
    h.tap(h.screenCentreOf(*h.findNode("setting/b_reset.png")));
    grown_up::pass(h);
    h.wait(0.6);
    h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("Ya"))));
    std::vector<std::string> shown;
    // The worker's pace is the machine's: follow it frame by frame until its completion ran.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Keeps a progress text only when it differs from the one before, so frames that repeat a
    // percentage add nothing. rfind with position 0 works as a starts-with test.
    auto look = [&] {
        for (const auto& text : h.visibleTexts()) {
            if (text.rfind("Menghapus Data\n", 0) == 0 && (shown.empty() || shown.back() != text)) shown.push_back(text);
        }
    };
    // Looks before each frame, so the text already on screen is not missed. The limit is real
    // time, not game time, because the worker runs at its own pace; on a stall the loop ends and
    // the ASSERT after it reports it.
    while (setting->isResetting() && std::chrono::steady_clock::now() < giveUp) {
        look();
        h.frame();
    }
    look();  // the frame that ran the completion also showed the last text
    ASSERT_FALSE(setting->isResetting());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Menghapus Data\n100%");
    // Percentages rise in the steps of the 30 levels, each rounded down (2 of 30 is 6%, not 7%);
    // a frame shows the last step the worker has reached.
    const std::vector<int> steps = {3,  6,  10, 13, 16, 20, 23, 26, 30, 33, 36, 40, 43, 46, 50,
                                    53, 56, 60, 63, 66, 70, 73, 76, 80, 83, 86, 90, 93, 96, 100};
    std::vector<int> seen;
    for (const auto& text : shown) {
        // "Menghapus Data" and its line break are 15 characters, so the rest of "Menghapus
        // Data\n43%" is "43%", from which stoi reads 43 and stops at the sign. A text without a
        // percentage is passed over, as stoi would throw on it.
        if (text.back() == '%') seen.push_back(std::stoi(text.substr(15)));
    }
    // Strictly rising, since repeats were dropped while collecting. With a single percentage seen
    // there is no pair to compare.
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_LT(seen[k - 1], seen[k]);
    // Checks membership and not the full list: a fast worker may pass several steps between two
    // frames, and the skipped ones never appear on the label.
    for (int p : seen) EXPECT_NE(std::find(steps.begin(), steps.end(), p), steps.end()) << p;
    EXPECT_TRUE(h.hasText("Data Berhasil Dihapus!"));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 10; ++j) {
            // Solved flags are stored as "false", not removed: a missing key would read "?" and
            // fail. This holds for the odd levels too, which were not solved to begin with.
            EXPECT_EQ(h.store().rawText(StoredKeys::doneKey(i, j)).value_or("?"), "false");
            EXPECT_EQ(h.store().rawText(StoredKeys::openedKey(i, j)).value_or("?"), "true");
        }
    }
    EXPECT_FALSE(setting->isResetting());

    // A second reset starts from the last percentage and ends at 100 again.
    h.wait(1.0);
    h.tap(h.screenCentreOf(*h.findNode("setting/b_reset.png")));
    grown_up::pass(h);
    h.wait(0.6);
    {
        // The reset queues up behind the blocked worker and cannot advance, which holds the label
        // at its starting text long enough to be read. Without the block the reset could be over
        // before the 0.1 s have passed.
        HeldWorker held(h);
        h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("Ya"))));
        h.wait(0.1);
        EXPECT_TRUE(h.hasText("Menghapus Data\n100%")) << ::testing::PrintToString(h.visibleTexts());
    }
    // The end of the block has drained the worker, but the game still needs frames to run the
    // completion that clears isResetting.
    const auto giveUpAgain = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (setting->isResetting() && std::chrono::steady_clock::now() < giveUpAgain) h.frame();
    EXPECT_FALSE(setting->isResetting());
    h.wait(1.0);

    // The report: 0 solved everywhere, the last days stay.
    h.tap(h.screenCentreOf(*h.findNode("setting/b_laporan.png")));
    // The stored day "03-04-2026" reads "03 April 2026" in the report, so the day comes first.
    // Subject 1 alone had a last day, and it must outlive both resets.
    h.wait(2.5);
    ASSERT_EQ(h.sceneClass(), "Laporan");
    EXPECT_TRUE(h.hasText("Soal Dikerjakan: 0/10"));
    EXPECT_TRUE(h.hasText("Terakhir Main: 03 April 2026"));
    EXPECT_FALSE(h.findNode("laporan-fill"));
}

TEST(Setting, EndingTheAppDuringAResetFinishesItAndLeavesAWholeStore) {
    engine::Log::clear();  // the warnings counted below are this run's own
    Device device;
    // 600 levels make the reset a long one, so that ending the app right after "Ya" meets it with
    // work left.
    device.useBank({200, 200, 200});
    {
        GameHarness game(device.options());
        auto& h = game.harness;
        for (int j = 0; j < 200; ++j) h.store().setBool(StoredKeys::doneKey(2, j), true);
        toSetting(h);
        h.tap(h.screenCentreOf(*h.findNode("setting/b_reset.png")));
        grown_up::pass(h);
        h.wait(0.6);
        h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("Ya"))));
        // No frame is waited for between the tap and this call. The block then destroys the game,
        // and by the end of that the reset must have been written out in full.
        Director::instance().end();  // the player closes the window at once
    }
    // Reads the result through a new game on the same folder, so it is the stored state that
    // counts, not what the first game had in memory.
    GameHarness again(device.options());
    for (int j = 0; j < 200; ++j) EXPECT_EQ(again.harness.store().rawText(StoredKeys::doneKey(2, j)).value_or("?"), "false") << j;
    // Counts from the clear at the top, so it covers the reset, the shutdown and the reopening of
    // the store.
    EXPECT_EQ(engine::Log::warningCount(), 0u);
}

TEST(Setting, NoOtherScreenIsBuiltWhileAResetIsUnderWay) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // taps on the panel's buttons ("Ya", "Tidak") or "back"
    };
    const Case cases[] = {
        {"Tidak while the panel closes after Ya", {"Ya", "Tidak"}},
        {"Ya while the panel closes after Tidak", {"Tidak", "Ya"}},
        {"Ya while leaving on the back key", {"back", "Ya"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        device.useBank({4, 4});
        GameHarness game(device.options());
        auto& h = game.harness;
        for (int j = 0; j < 4; ++j) h.store().setBool(StoredKeys::doneKey(1, j), true);
        toSetting(h);
        h.tap(h.screenCentreOf(*h.findNode("setting/b_reset.png")));
        grown_up::pass(h);
        h.wait(0.6);
        // With the worker blocked, a reset started below stays under way for as long as the test
        // looks at it. From here on the frames no longer wait for background work.
        HeldWorker worker(h);
        // There is no wait between the steps, so the second press arrives while the first is still
        // closing the panel or leaving the screen.
        for (const std::string& step : c.steps) {
            if (step == "back") {
                h.key("back");
            } else {
                engine::Label* label = h.findLabel(step);
                ASSERT_TRUE(label) << step;
                h.tap(h.screenCentreOf(*h.tapTargetFor(label)));
            }
        }
        h.wait(0.6);
        // Tries to walk out to the menu. The button is looked up first because the back key may
        // already have led away from the settings.
        if (engine::Node* home = h.findNode("stage/btn_home.png")) h.tap(h.screenCentreOf(*home));
        h.wait(2.0);
        // Two outcomes are allowed: the player has left and no reset was started, or the settings
        // are still there with the reset under way. In the first, the one pending task is the
        // blocking task itself.
        if (h.sceneClass() != "Setting") {
            // Left for the menu: then the reset must not have been started behind its back.
            EXPECT_EQ(engine::TaskPool::instance().pendingTasks(), 1u);
            // Letting go also drains the queue, so a reset that had slipped in would have changed
            // the flags before they are read below.
            worker.letGo();
            for (int j = 0; j < 4; ++j) EXPECT_EQ(h.store().rawText(StoredKeys::doneKey(1, j)).value_or("?"), "true");
            continue;
        }
        auto* setting = dynamic_cast<Setting*>(Director::instance().getRunningScene()->getChildByName("Setting"));
        ASSERT_TRUE(setting);
        EXPECT_TRUE(setting->isResetting());
        worker.letGo();
        // The worker has finished by now; this time gives the game the frames it needs to run the
        // completion.
        h.wait(1.0);
        EXPECT_FALSE(setting->isResetting());
        for (int j = 0; j < 4; ++j) EXPECT_EQ(h.store().rawText(StoredKeys::doneKey(1, j)).value_or("?"), "false");
        // Usable again once the reset is done.
        h.tap(h.screenCentreOf(*h.findNode("stage/btn_home.png")));
        h.wait(2.0);
        EXPECT_EQ(h.sceneClass(), "MainMenu");
    }
}

TEST(Setting, TheBackKeyIsIgnoredWhileTheHeaderSlidesIn) {
    GameHarness game;
    auto& h = game.harness;
    toMainMenu(h);
    h.tap(h.screenCentreOf(*h.findNode("mainmenu/b_setting.png")));
    h.wait(0.65);  // the switch happened; the header is still on its way (0.25 s)
    ASSERT_EQ(h.sceneClass(), "Setting");
    h.key("back");
    // Waits well past the slide, so a key press that was merely put off, and not dropped, would
    // show as a change of scene.
    h.wait(2.0);
    EXPECT_EQ(h.sceneClass(), "Setting");
    // The same key once the header is in place: it must work now, which shows that the first press
    // was ignored for its timing alone.
    h.key("back");
    h.wait(2.0);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
}

TEST(Setting, WithABrokenGameFontTheResetQuestionAndItsButtonsStillShowTheirTexts) {
    Device device;
    // This asset folder holds nothing but the broken font, placed under the path the game asks
    // for.
    fs::create_directories(device.dir / "assets/font");
    std::ofstream(device.dir / "assets/font/po.ttf") << "cut short";
    device.assets = (device.dir / "assets").string() + "/";
    GameHarness game(device.options());
    auto& h = game.harness;
    toSetting(h);
    h.tap(h.screenCentreOf(*h.findNode("setting/b_reset.png")));
    grown_up::pass(h);
    h.wait(0.6);
    for (const char* text :
         {"Reset Data?", "Apakah kamu yakin ingin menghapus data levelmu?", "Ya", "Tidak"}) {
        SCOPED_TRACE(text);
        engine::Label* label = h.findLabel(text);
        ASSERT_TRUE(label);
        // A label whose font gives no glyphs can still carry its text, so finding it is not
        // enough: it must also take up some width.
        EXPECT_GT(label->getContentSize().width, 0);
    }
    EXPECT_TRUE(engine::Log::contains("font font/po.ttf: its texts are drawn in"));
}

// With any one of these pictures unreadable, each screen on the way keeps a way on and out by touch.
TEST(Hub, ScreensStayUsableWithAnUnreadableButtonOrPanelPicture) {
    // The steps in taps are node names, "text:" followed by a button title, or "pass" for getting
    // through the grown-up check. The same broken home button is tried from two screens, the
    // settings and the report, since each has its own way back.
    struct Case {
        const char* picture;
        std::vector<const char*> taps;  // tap-node names, 2.5 s apart
        const char* endsOn;
    };
    const Case cases[] = {
        {"mainmenu/b_setting.png", {"mainmenu/b_setting.png"}, "Setting"},
        {"stage/btn_home.png", {"mainmenu/b_setting.png", "stage/btn_home.png"}, "MainMenu"},
        {"stage/btn_home.png",
         {"mainmenu/b_setting.png", "setting/b_laporan.png", "stage/btn_home.png"},
         "Setting"},
        {"bermain/panel_hint.png",
         {"mainmenu/b_setting.png", "setting/b_reset.png", "pass", "text:Tidak", "stage/btn_home.png"},
         "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " ending on " + c.endsOn);
        Device device;
        // The broken file lies under the same relative path as the real picture, so the game meets
        // it when it asks for that picture.
        const fs::path broken = device.dir / "assets" / c.picture;
        fs::create_directories(broken.parent_path());
        std::ofstream(broken) << "not a picture";
        device.assets = (device.dir / "assets").string() + "/";
        GameHarness game(device.options());
        auto& h = game.harness;
        toMainMenu(h);
        // Copies each step into a std::string, so that the comparison with "pass" compares
        // characters and not pointers.
        for (const std::string tap : c.taps) {
            SCOPED_TRACE(tap);
            if (tap == "pass") {
                // Passes through the test hook and not by touch, as the check is not what this
                // test is about. It fails when no check is open, which would mean the reset button
                // did not react.
                ASSERT_TRUE(screen::GrownUpCheck::passOpenForTesting());
                h.wait(2.5);
                continue;
            }
            // Nodes keep their picture's name even when the picture cannot be read, so the broken
            // button is still found. For a "text:" step this lookup is replaced just below.
            engine::Node* target = h.findNode(tap);
            if (tap.starts_with("text:")) {
                engine::Label* label = h.findLabel(tap.substr(5));
                target = label ? h.tapTargetFor(label) : nullptr;
            }
            ASSERT_TRUE(target);
            h.tap(h.screenCentreOf(*target));
            h.wait(2.5);
        }
        EXPECT_EQ(h.sceneClass(), c.endsOn);
    }
}

TEST(Setting, AResetTheStoreCannotKeepEndsWithAFailureToastNotTheSuccessOne) {
    GameHarness game;
    auto& h = game.harness;
    toSetting(h);
    // Stored before the limit is set, so at least one solved flag exists for the reset to clear.
    h.store().setBool("done0_0", true);
    // Full: the flags not stored yet (most of them) find no room.
    h.store().limitPagesForTesting(1);
    h.tap(h.screenCentreOf(*h.findNode("setting/b_reset.png")));
    grown_up::pass(h);
    h.wait(0.6);
    h.tap(h.screenCentreOf(*h.tapTargetFor(h.findLabel("Ya"))));
    h.wait(1.5);
    // Both toasts are checked, because showing the failure after the success would still mislead
    // the player.
    EXPECT_TRUE(h.hasText("Data Gagal Dihapus! Penyimpanan tidak bisa ditulis."));
    EXPECT_FALSE(h.hasText("Data Berhasil Dihapus!"));
    h.store().limitPagesForTesting(0);
}

TEST(MainMenu, ADeviceThatCannotKeepProgressTellsThePlayerOnce) {
    Device device;
    // The data folder is a file: no store can be made, the game plays on from memory.
    fs::remove_all(device.dir / "data");
    std::ofstream(device.dir / "data") << "not a folder";
    engine::Toast::clearRecord();
    GameHarness game(device.options());
    auto& h = game.harness;
    toMainMenu(h);
    const std::string told = AppDelegate::kCannotSaveText;
    // Counts afresh at each call, and by the exact text, so other toasts do not disturb the
    // figure.
    auto times = [&] {
        const auto& shown = engine::Toast::shown();
        return std::count(shown.begin(), shown.end(), told);
    };
    EXPECT_EQ(times(), 1);
    EXPECT_FALSE(h.store().setBool("music_off", true));  // a later failed write tells no more
    h.wait(0.5);
    EXPECT_EQ(times(), 1);
    EXPECT_TRUE(h.store().getBool("music_off"));  // while the session keeps what was set
}

TEST(MainMenu, ADamagedStoreStartsFromWhatItStillGivesAndTellsThePlayerOnce) {
    Device device;
    const std::string file = (device.dir / "data" / "settings.sqlite").string();
    {
        // Fills the store without a game. The block closes it before the file is cut, so nothing
        // is still open on the file or written to it afterwards.
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(file));
        store.setText("username", "Siti");
        // Keys after the name, so the pages that follow it hold only them.
        for (int i = 0; i < 600; ++i) store.setInt("zz" + std::to_string(1000 + i), i);
    }
    fs::resize_file(file, fs::file_size(file) - 4096);  // its last page lost
    engine::Toast::clearRecord();
    const std::string told = AppDelegate::kDamagedStoreText;
    auto times = [&] {
        const auto& shown = engine::Toast::shown();
        return std::count(shown.begin(), shown.end(), told);
    };
    {
        GameHarness game(device.options());
        auto& h = game.harness;
        toMainMenu(h);
        EXPECT_EQ(times(), 1);
        EXPECT_TRUE(h.hasText("Siti"));
        // The damaged file is kept beside the new store under this name, and is not thrown away.
        EXPECT_TRUE(fs::exists(file + ".corrupt-1"));
    }
    // The next start finds an intact store: nothing more to tell (each start clears the record).
    GameHarness again(device.options());
    toMainMenu(again.harness);
    EXPECT_EQ(times(), 0);
    EXPECT_TRUE(again.harness.hasText("Siti"));
}

TEST(Laporan, FiguresPercentageAndBarOfEachSubject) {
    Device device;
    device.useBank({9, 4, 5});
    GameHarness game(device.options());
    auto& h = game.harness;
    for (int j = 0; j < 7; ++j) h.store().setBool(StoredKeys::doneKey(0, j), true);
    for (int j = 0; j < 4; ++j) h.store().setBool(StoredKeys::doneKey(1, j), true);
    toSetting(h);
    h.tap(h.screenCentreOf(*h.findNode("setting/b_laporan.png")));
    h.wait(2.5);
    ASSERT_EQ(h.sceneClass(), "Laporan");
    // 7 of 9 is 77.8 percent and shows as 77%, so the figure is rounded down. The other two
    // subjects give 4 of 4 as 100% and 0 of 5 as 0%.
    EXPECT_TRUE(h.hasText("Soal Dikerjakan: 7/9"));
    EXPECT_TRUE(h.hasText("77%"));
    EXPECT_TRUE(h.hasText("100%"));
    EXPECT_TRUE(h.hasText("0%"));
    EXPECT_TRUE(h.hasText("Terakhir Main: -"));
    EXPECT_TRUE(h.hasText("Total Main: 0"));
    // Fills: 7/9 of the track, then a full one; the untouched subject has only its track.
    std::vector<float> fills;
    // A std::function and not a plain auto lambda, because the body calls itself by name. It
    // visits the tree in child order, so the widths come out in the order of the rows.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
        if (n.getName() == "laporan-fill") fills.push_back(n.getContentSize().width);
        for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*Director::instance().getRunningScene());
    ASSERT_EQ(fills.size(), 2u);
    // 550 * 7 / 9 = 427.78: the bar uses the exact ratio. Built from the rounded 77% it would be
    // 423.5 wide.
    EXPECT_NEAR(fills[0], 427.78f, 0.01f);
    EXPECT_FLOAT_EQ(fills[1], 550.0f);
    // Back to the settings, which places its header at once.
    h.key("back");
    h.wait(0.8);
    EXPECT_EQ(h.sceneClass(), "Setting");
    EXPECT_EQ(MyHelper::prevScene, 2);
}

// Ten subjects are more than the report's list shows at once: it scrolls down to the last.
TEST(Laporan, TheListScrollsToTheLastOfTenSubjects) {
    Device device;
    // The parentheses matter: this is ten subjects of four questions each, while braces would give
    // two subjects with 10 and 4.
    device.useBank(std::vector<int>(10, 4));
    GameHarness game(device.options());
    auto& h = game.harness;
    toSetting(h);
    h.tap(h.screenCentreOf(*h.findNode("setting/b_laporan.png")));
    h.wait(2.5);
    ASSERT_EQ(h.sceneClass(), "Laporan");
    engine::Node* list = h.findNode("laporan-scroll");
    engine::Label* last = h.findLabel("Mapel 9");
    ASSERT_TRUE(list && last);
    // A row counts as in the list when its centre lies within half the list's height of the list's
    // centre, so a row cut by the edge by less than half still counts. Only the vertical distance
    // is looked at.
    auto inList = [&](engine::Node& node) {
        const float apart = h.screenCentreOf(node).y - h.screenCentreOf(*list).y;
        return std::abs(apart) <= list->getContentSize().height / 2;
    };
    EXPECT_TRUE(inList(*h.findLabel("Mapel 0")->getParent()));
    EXPECT_FALSE(inList(*last->getParent()));
    // Twelve turns of the wheel are meant to go past what ten rows need, so the list has to come
    // to rest at its end. The second that follows lets it settle before the rows are measured.
    for (int i = 0; i < 12; ++i) h.wheel(h.screenCentreOf(*list), {0, -3});
    h.wait(1.0);
    EXPECT_TRUE(inList(*last->getParent()));
    EXPECT_FALSE(inList(*h.findLabel("Mapel 0")->getParent()));
}

TEST(Hub, ScreensOnATallPhone) {
    GameHarness game(headlessOptions(1080, 2340));
    auto& h = game.harness;
    toSetting(h);
    // The view keeps its width of 768 and takes its height from the shape of the window: 768 *
    // 2340 / 1080 = 1664.
    const engine::Size visible = Director::instance().getVisibleSize();
    EXPECT_FLOAT_EQ(visible.height, 1664);
    // The row of five keeps to the middle of the taller screen; report and reset stay under it.
    struct Placed {
        const char* picture;
        float x, y;
    };
    for (const Placed& p : {Placed{"setting/b_music-on.png", 114, 833}, Placed{"setting/b_fb.png", 654, 833},
                            Placed{"setting/b_laporan.png", 384, 553}, Placed{"setting/b_reset.png", 384, 453}}) {
        engine::Node* button = h.findNode(p.picture);
        ASSERT_TRUE(button) << p.picture;
        // The named node is the picture inside the button; its parent carries the place on the
        // screen.
        const engine::Vec2 at = button->getParent()->getPosition();
        EXPECT_NEAR(at.x, p.x, 0.01) << p.picture;
        EXPECT_NEAR(at.y, p.y, 0.01) << p.picture;
    }
}

// Presses at given times (seconds since the first), then the panels' scales at `lookAt`.
struct Press {
    // Counted from the first press and not from the one before. The list must be in rising order,
    // though two presses may share a time.
    double at;
    const char* what;  // "back", "text:" and a button's title, or the picture of a node to tap
};
// Turns the absolute times into waits: presses at 0, 0.2 and 0.3 looked at after 1.2 give waits of
// 0, 0.2, 0.1 and 0.9 s. Nodes are looked up at the moment of each press, so a step may tap
// something that an earlier one brought up.
void press(engine::testing::Harness& h, const std::vector<Press>& presses, double lookAt) {
    double now = 0;
    for (const Press& p : presses) {
        h.wait(p.at - now);
        now = p.at;
        const std::string what = p.what;
        if (what == "back") {
            h.key("back");
        } else if (what == "pass") {
            // Needs the grown-up check to be open at that moment. A failure ends the list of
            // presses here, and the caller's own checks still run.
            ASSERT_TRUE(screen::GrownUpCheck::passOpenForTesting());
        } else if (what.rfind("text:", 0) == 0) {
            engine::Label* label = h.findLabel(what.substr(5));
            ASSERT_TRUE(label) << what;
            h.tap(h.screenCentreOf(*h.tapTargetFor(label)));
        } else {
            engine::Node* node = h.findNode(p.what);
            ASSERT_TRUE(node) << p.what;
            h.tap(h.screenCentreOf(*node));
        }
    }
    h.wait(lookAt - now);
}

TEST(MainMenu, OneDialogAtATimeAndEachPressActsOnce) {
    const char* edit = "mainmenu/edit_nama.png";
    struct Case {
        const char* name;
        std::vector<Press> presses;
        double lookAt;
        // Scale 1 is an open panel and 0 a closed one; since a case names both, a second dialog
        // opening behind the first is caught.
        float exitScale, nameScale;
    };
    const Case cases[] = {
        {"back while the exit panel grows closes it once grown", {{0, "back"}, {0.2, "back"}, {0.3, "back"}}, 1.2, 0, 0},
        {"back while it shrinks is ignored", {{0, "back"}, {0.6, "back"}, {0.8, "back"}}, 2.0, 0, 0},
        {"the name box under the exit panel takes no touch", {{0, "back"}, {0.6, edit}}, 1.5, 1, 0},
        {"a double tap opens the name panel once", {{0, edit}, {0.2, edit}}, 0.55, 0, 1},
        {"back while the name panel grows closes only it", {{0, edit}, {0.2, "back"}, {0.3, "back"}}, 1.3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        auto& h = game.harness;
        toMainMenu(h);
        // Both panels are in the scene from the start, so they can be fetched before the presses
        // and read after them.
        engine::Node* exitPanel = h.findNode("mainmenu/panel_exit.png");
        engine::Node* input = h.findNode("nama-input");
        ASSERT_TRUE(exitPanel && input);
        press(h, c.presses, c.lookAt);
        EXPECT_FLOAT_EQ(exitPanel->getScale(), c.exitScale);
        EXPECT_FLOAT_EQ(input->getParent()->getScale(), c.nameScale);
        // Neither the default name nor the running game may be affected by the extra presses,
        // whichever panel took them.
        EXPECT_TRUE(h.hasText("username"));
        EXPECT_FALSE(h.hasEnded());
    }
}

// Batal closes the rename panel once and keeps the name as it was; whichever of Batal and OK
// comes first decides, and nothing after it acts again during that closing.
TEST(MainMenu, BatalLeavesTheNameAsItWasAndEachCloseActsOnce) {
    const char* edit = "mainmenu/edit_nama.png";
    struct Case {
        const char* name;
        std::vector<Press> presses;  // after "Budi" is typed into the open panel
        const char* shown;
    };
    const Case cases[] = {
        {"Batal", {{0, "text:Batal"}}, "username"},
        {"Batal twice", {{0, "text:Batal"}, {0.1, "text:Batal"}}, "username"},
        {"Batal then OK", {{0, "text:Batal"}, {0, "text:OK"}}, "username"},
        {"OK then Batal", {{0, "text:OK"}, {0.1, "text:Batal"}}, "Budi"},
        {"Batal then the back key", {{0, "text:Batal"}, {0.1, "back"}, {0.2, "back"}}, "username"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        auto& h = game.harness;
        toMainMenu(h);
        h.tap(h.screenCentreOf(*h.findNode(edit)));
        h.wait(0.6);
        clearAndType(h, "Budi");
        // Counts the touch sounds recorded so far. The first count is taken after the panel was
        // opened and the name typed, so the difference belongs to the closing alone.
        const auto sounds = [] {
            const auto records = engine::Audio::instance().records();
            return std::count_if(records.begin(), records.end(), [](const auto& r) { return r.file == "sound/touch.mp3"; });
        };
        const auto before = sounds();
        press(h, c.presses, 1.0);
        EXPECT_EQ(sounds(), before + 1) << "one close, one sound";
        engine::Node* input = h.findNode("nama-input");
        ASSERT_TRUE(input);
        EXPECT_FLOAT_EQ(input->getParent()->getScale(), 0);
        EXPECT_FLOAT_EQ(h.findNode("mainmenu/panel_exit.png")->getScale(), 0);
        EXPECT_TRUE(h.hasText(c.shown));
        // After Batal the name may never have been stored at all, so a missing key counts as the
        // default here, not as a failure.
        EXPECT_EQ(h.store().rawText("username").value_or("username"), c.shown);
        // The menu under it works again.
        h.tap(h.screenCentreOf(*h.findNode(edit)));
        h.wait(0.6);
        // Opening the panel once more shows that the buttons came back and that the ignored
        // presses left nothing pending.
        EXPECT_FLOAT_EQ(input->getParent()->getScale(), 1);
    }
}

TEST(MainMenu, NothingUnderAnOpenPanelTakesATouch) {
    const char* edit = "mainmenu/edit_nama.png";
    struct Case {
        const char* name;
        const char* opener;  // "back" opens the exit panel, the edit picture the name panel
        const char* under;   // what is tapped under the open panel
    };
    const Case cases[] = {
        {"edit under the exit panel", "back", edit},
        {"Mulai under the exit panel", "back", "mainmenu/btn_mulai.png"},
        {"Setting under the exit panel", "back", "mainmenu/b_setting.png"},
        {"Setting under the name panel", edit, "mainmenu/b_setting.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        auto& h = game.harness;
        toMainMenu(h);
        engine::Node* exitPanel = h.findNode("mainmenu/panel_exit.png");
        engine::Node* namePanel = h.findNode("nama-input")->getParent();
        // Sorts the two panels by role, so the checks below read the same whichever one the case
        // opens.
        engine::Node* open = std::string(c.opener) == "back" ? exitPanel : namePanel;
        engine::Node* other = open == exitPanel ? namePanel : exitPanel;
        // Looks 0.1 s after the second tap: had that tap opened the name panel, it would be
        // growing by now, with a scale above 0, and the next step would press its OK button.
        press(h, {{0, c.opener}, {0.6, c.under}}, 0.7);
        // Whatever the tap opened is confirmed at once, as a player would.
        if (engine::Label* ok = h.findLabel("OK"); ok && other == namePanel && namePanel->getScale() > 0) {
            h.tap(h.screenCentreOf(*h.tapTargetFor(ok)));
        }
        // Leaves time for a wrongly started scene switch to finish, so that the scene name below
        // would give it away.
        h.wait(1.5);
        EXPECT_EQ(h.sceneClass(), "MainMenu");
        EXPECT_FLOAT_EQ(open->getScale(), 1);
        EXPECT_FLOAT_EQ(other->getScale(), 0);
        h.key("back");  // closes the open panel, and only it
        h.wait(1.2);
        EXPECT_FLOAT_EQ(exitPanel->getScale(), 0);
        EXPECT_FLOAT_EQ(namePanel->getScale(), 0);
        EXPECT_FALSE(h.hasEnded());
    }
}

TEST(Setting, TheConfirmationOpensOnceAndClosesOncePerOpening) {
    const char* reset = "setting/b_reset.png";
    struct Case {
        const char* name;
        std::vector<Press> presses;
        double lookAt;
        float scale;
    };
    // In the first case the check is passed at 0.6 s and gone at 1.1 s, so the panel has grown by
    // 1.65 s. In the second, reset at 2.4 s and the pass at 3.0 s bring it back after 3.5 s, in
    // time for 4.1 s. In the third, Tidak at 1.3 s falls 0.2 s into the growing, and the close
    // must wait until it is done.
    const Case cases[] = {
        // The grown-up check comes first: it opens on reset, and once passed and shrunk (0.5 s)
        // the confirmation grows.
        {"a double tap on reset opens it once", {{0, reset}, {0.2, reset}, {0.6, "pass"}}, 1.65, 1},
        {"a double tap on Tidak closes it once, and reset opens it again",
         {{0, reset}, {0.6, "pass"}, {1.7, "text:Tidak"}, {1.8, "text:Tidak"}, {2.4, reset}, {3.0, "pass"}},
         4.1,
         1},
        {"Tidak while it grows closes it once grown",
         {{0, reset}, {0.6, "pass"}, {1.3, "text:Tidak"}, {1.4, "text:Tidak"}},
         2.3,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        auto& h = game.harness;
        toSetting(h);
        // The same panel node serves each opening, so one pointer, taken while it is still closed,
        // covers the whole list of presses.
        engine::Node* panel = h.findNode("bermain/panel_hint.png");
        ASSERT_TRUE(panel);
        press(h, c.presses, c.lookAt);
        EXPECT_FLOAT_EQ(panel->getScale(), c.scale);
    }
}

}  // namespace
