/*
 * Puts the exam's result, its review and the certificate on screen in a running game and checks
 * what each shows, plays, stores and hands to the host. Most tests set up a device with a question
 * bank, start the game on it and let show() replace the running scene directly; the last ones walk
 * from the main menu with scores or history already in the store. Sounds, toasts, message boxes
 * and log lines are read from records outside the game object, so several tests clear them just
 * before the step they measure. The waits matter as much as the taps, since panels, stars and
 * scene changes take time and a press that comes too early is expected to do nothing.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TryoutFixture.h"
#include "app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Toast.h"
#include "tryout/Hasil.h"
#include "tryout/History.h"
#include "tryout/Pembahasan.h"
#include "tryout/Sertifikat.h"
#include "tests/support/TempDir.h"
#include "tests/support/Warnings.h"

namespace {

using namespace tryout_test;
using engine::Director;

// Counts the nodes of that name on display. A hidden node ends the walk there, so its children are
// left out even when they are marked visible themselves. Without a running scene the count is 0.
int countNamed(const std::string& name) {
    int n = 0;
    // A std::function rather than auto, because the lambda calls itself and needs a name it can
    // capture.
    std::function<void(engine::Node&)> walk = [&](engine::Node& node) {
        if (!node.isVisible()) return;
        n += node.getName() == name;
        for (const auto& c : node.getChildren()) walk(*c);
    };
    if (engine::Node* scene = Director::instance().getRunningScene()) walk(*scene);
    return n;
}

// Counts over the whole sound record since it was last cleared, so a caller that wants the sounds
// of one step clears the record first.
int timesPlayed(const std::string& file) {
    int n = 0;
    for (const auto& r : engine::Audio::instance().records()) n += r.file == file;
    return n;
}

// The node named `name` in the running scene, shown or not.
engine::Node* named(const std::string& name) {
    // Null when nothing matches or no scene runs, so callers assert before use. The pointer is
    // borrowed from the scene tree.
    engine::Node* found = nullptr;
    std::function<void(engine::Node&)> walk = [&](engine::Node& node) {
        // Parents are tested before their children and the first match is kept; the walk still
        // visits the remaining nodes, but cannot replace it.
        if (!found && node.getName() == name) found = &node;
        for (const auto& c : node.getChildren()) walk(*c);
    };
    if (engine::Node* scene = Director::instance().getRunningScene()) walk(*scene);
    return found;
}

// The game past its splash, then the scene `make` builds shown at once.
void show(engine::testing::Harness& h,
          const std::function<std::shared_ptr<engine::Scene>()>& make) {
    // Skipped when a test has already waited out the splash to write to the store, or when it
    // calls show() a second time on the same game.
    if (!h.isBooted()) h.wait(8.2);
    h.wait(1.0);
    // The scene is built here and not by the caller, so that its construction runs inside a
    // started game. The frame after it lets the new scene take over before the caller looks.
    Director::instance().replaceScene(make());
    h.frame();
}

// An exam record whose first `right` answers are correct and the rest wrong. record(20, 17) gives
// items 1 to 17 the pick "Benar n" and items 18 to 20 the pick "Salah n"; record(0, 0) is a record
// without items.
std::string record(int items, int right) {
    std::vector<tryout::AnswerItem> all;
    for (int k = 0; k < items; ++k) {
        const std::string n = std::to_string(k + 1);
        all.push_back({"Soal nomor " + n + ", apakah jawabannya?", "Benar " + n,
                       k < right ? "Benar " + n : "Salah " + n});
    }
    return tryout::recordXml(all);
}

// A score that earns a star is green, below that red with a word of courage; the title bar
// names the subject.
TEST(Hasil, TheScoreAndItsStarsWithTheRaysForThree) {
    // The score is the share of right answers in percent: 17 of 20 gives 85. The cases sit close
    // to the steps between stars: 80 earns two and 85 three, 40 none and 45 one. Nothing right and
    // nothing wrong must give 0 and not divide by zero.
    struct Case {
        int benar, salah, score, stars;
    };
    const engine::Color4 red(232, 25, 25, 255);
    for (const Case c :
         {Case{17, 3, 85, 3}, Case{16, 4, 80, 2}, Case{9, 11, 45, 1}, Case{8, 12, 40, 0},
          Case{0, 0, 0, 0}, Case{13, 7, 65, 2}, Case{20, 0, 100, 3}}) {
        SCOPED_TRACE(std::to_string(c.benar) + "/" + std::to_string(c.benar + c.salah));
        Device device;
        device.useBank({plain(1)});
        GameHarness game(device.options());
        auto& h = game.harness;
        show(h, [&] {
            return Hasil::createScene(c.benar, c.salah, record(c.benar + c.salah, c.benar));
        });
        ASSERT_EQ(h.sceneClass(), "Hasil");
        // Cleared once the scene is up and before any star lands, so the star sounds counted below
        // belong to this result alone.
        engine::Audio::instance().clearRecords();
        h.wait(0.6);  // the panel has grown
        engine::Label* score = h.findLabel("Nilai : " + std::to_string(c.score));
        ASSERT_TRUE(score);
        // Compares two truths, so it fails both when a starless score is not red and when a score
        // with a star is.
        EXPECT_EQ(score->getTextColor() == red, c.stars == 0);
        EXPECT_EQ(h.hasText("Ayo belajar lagi, kamu pasti bisa!"), c.stars == 0);
        EXPECT_TRUE(h.hasText("Mapel 0"));
        EXPECT_TRUE(h.hasText("Benar : " + std::to_string(c.benar)));
        EXPECT_TRUE(h.hasText("Salah : " + std::to_string(c.salah)));
        // With the 0.6 above this is 2.4 seconds in, before the third star; the next wait goes on
        // to 4.4, when all the stars and the rays are in.
        h.wait(1.8);
        engine::Node* ray = named("hasil-sinar");
        ASSERT_TRUE(ray);
        EXPECT_EQ(ray->getScale(), 0);  // no rays before the third star
        h.wait(2.0);
        for (int k = 1; k <= 3; ++k) {
            engine::Node* star = named("hasil-bintang-" + std::to_string(k));
            ASSERT_TRUE(star);
            // Stars not earned are in the scene too, but flat: with two stars the first and second
            // stand at full height and the third at 0.
            EXPECT_FLOAT_EQ(star->getScaleY(), k <= c.stars ? 1.0f : 0.0f) << k;
        }
        EXPECT_EQ(timesPlayed("sound/star.mp3"), c.stars);
        EXPECT_EQ(countNamed("hasil-partikel"), c.stars);
        EXPECT_FLOAT_EQ(ray->getScale(), c.stars == 3 ? 1.0f : 0.0f);
        if (c.stars == 3) {
            // A single reading could not tell a fixed tilt from a turning picture, so the angle is
            // read twice, half a second apart.
            const float turned = ray->getRotation();
            h.wait(0.5);
            EXPECT_NE(ray->getRotation(), turned);  // turning on
        }
    }
}

// The rays are the soft-light picture named "result/sinar.png", one quad drawn 1100 across,
// whatever size the game's own picture or an art set's replacement has.
TEST(Hasil, TheRaysAreThePictureOfTheirNameAtTheirFullSize) {
    // 200 is smaller than the size the rays are drawn at and 1100 equal to it, so a picture drawn
    // at its own pixel size would fail the 200 case.
    for (int side : {0, 200, 1100}) {  // 0: the game's own picture
        SCOPED_TRACE(side);
        Device device;
        auto options = device.options();
        // Declared outside the branch and before the game, so the folder outlives the game that
        // loads its picture from there.
        test_support::TempDir temp;
        const std::filesystem::path art = temp.path();
        if (side > 0) {
            std::filesystem::create_directories(art / "result");
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_TRUE(picture);
            SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 255, 230, 120, 90));
            ASSERT_EQ(IMG_SavePNG(picture, (art / "result" / "sinar.png").c_str()), 0);
            SDL_FreeSurface(picture);
            options.assetDir = art.string() + "/";
        }
        GameHarness game(options);
        auto& h = game.harness;
        show(h, [&] { return Hasil::createScene(17, 3, record(20, 17)); });
        h.wait(4.5);  // the third star is in and the rays turn
        engine::Node* rays = named("hasil-sinar");
        ASSERT_TRUE(rays);
        // One child that is a sprite: rays put together from several pieces would fail here.
        ASSERT_EQ(rays->getChildren().size(), 1u);
        auto* picture = dynamic_cast<engine::Sprite*>(rays->getChildren().front().get());
        ASSERT_TRUE(picture) << "the rays are not a picture";
        EXPECT_EQ(picture->getFileName(), "result/sinar.png");
        const engine::Size c = picture->getContentSize();
        // The box is taken in world coordinates, so it includes the scale of the parents and the
        // angle the rays have reached at this moment.
        const engine::Rect drawn = picture->getNodeToWorldTransform().applyToRect({0, 0, c.width, c.height});
        // turning, its box is at least the picture's own width across
        EXPECT_GE(drawn.size.width, 2 * screen::kRaysRadius - 1);
        // A square of side s turned by some angle has a box between s and s times the square root
        // of 2, the latter at 45 degrees. 1.4143 is just above that root, so for 1100 the limit is
        // about 1556 and the check holds at whatever angle the rays are caught.
        EXPECT_LE(drawn.size.width, 2 * screen::kRaysRadius * 1.4143f);
    }
}

// The detail button is pressed once too early and then twice more with the back key behind it; a
// single move to the review may come out of it all.
TEST(Hasil, TheReviewWaitsForThePanelAndEveryWayOutActsOnce) {
    Device device;
    device.useBank({plain(3)});
    GameHarness game(device.options());
    auto& h = game.harness;
    show(h, [&] { return Hasil::createScene(2, 1, record(3, 2)); });
    h.wait(0.3);  // the panel is still growing
    tapNode(h, "hasil-detail");
    // The early press already asks for the advertisement, although it does not change the scene.
    EXPECT_EQ(hostCalls(game, "showAdInterstitial"), 1);
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "Hasil");  // pressed while the panel grew: it stays
    // Three ways out in a row without a wait between them: the first must win, or the back key
    // would lead to the subject list and the review could be tracked twice.
    tapNode(h, "hasil-detail");
    tapNode(h, "hasil-detail");
    h.key("back");
    h.wait(0.8);
    ASSERT_EQ(h.sceneClass(), "Pembahasan");
    EXPECT_EQ(hostCalls(game, "trackLayar", "[SCENE] Pembahasan"), 1);
    h.wait(0.6);
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("pembahasan-tally"))->getString(), "2/3");
}

// The second press comes while the scene is already leaving and must not open the list again,
// which the single tracking call shows.
TEST(Hasil, TheBackKeyClosesToTheSubjectList) {
    Device device;
    device.useBank({plain(3)});
    GameHarness game(device.options());
    auto& h = game.harness;
    show(h, [&] { return Hasil::createScene(2, 1, record(3, 2)); });
    h.wait(1.0);
    h.key("back");
    h.key("back");
    h.wait(0.8);
    EXPECT_EQ(h.sceneClass(), "PilihMapel");
    EXPECT_EQ(hostCalls(game, "trackLayar", "[SCENE] Pilih Mapel Ujian"), 1);
}

// The marks are counted among the direct children of each numbered box, so an item without a mark
// or with both would upset the totals.
TEST(Pembahasan, EveryItemShowsItsAnswersMarkAndTheTally) {
    Device device;
    device.useBank({plain(3)});
    GameHarness game(device.options());
    auto& h = game.harness;
    show(h, [&] { return Pembahasan::createScene(record(20, 17)); });
    h.wait(1.0);
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("pembahasan-tally"))->getString(), "17/20");
    int ticks = 0, crosses = 0, captions = 0;
    for (int k = 1; k <= 20; ++k) {
        engine::Node* box = h.findNode("pembahasan-" + std::to_string(k));
        ASSERT_TRUE(box) << k;
        for (const auto& child : box->getChildren()) {
            ticks += child->getName() == "pembahasan-benar";
            crosses += child->getName() == "pembahasan-salah";
            // The player's own answer has a caption just where it was wrong: 3 captions for 3
            // crosses, none for the 17 right items.
            if (auto* label = dynamic_cast<engine::Label*>(child.get()))
                captions += label->getString() == "Jawabanmu:";
        }
    }
    EXPECT_EQ(ticks, 17);
    EXPECT_EQ(crosses, 3);
    EXPECT_EQ(captions, 3);
    EXPECT_TRUE(h.hasText("Salah 20"));
    // Item 1 was answered correctly, so its wrong text must not appear. This relies on hasText
    // matching a whole label, since "Salah 18" and "Salah 19" belong to the wrong items of this
    // record.
    EXPECT_FALSE(h.hasText("Salah 1"));
    // Boxes hang one under the other, 20 apart.
    engine::Node* first = h.findNode("pembahasan-1");
    engine::Node* second = h.findNode("pembahasan-2");
    // A box is placed by its top edge and y grows upwards, so the next top is this top less the
    // height and the gap. A box at 900 with a height of 200 puts the next at 680.
    EXPECT_FLOAT_EQ(first->getPositionY() - first->getContentSize().height - 20,
                    second->getPositionY());
}

// An unanswered question counts as not right, hence 2/3 for two right answers and one never given.
TEST(Pembahasan, ATimeOutShowsBelumDikerjakanAndOneLineQuestionsTakeTwo) {
    Device device;
    device.useBank({plain(3)});
    GameHarness game(device.options());
    auto& h = game.harness;
    const std::string longer = "Shalat apakah yang dikerjakan sesudah isya?";
    show(h, [&] {
        return Pembahasan::createScene(tryout::recordXml(std::vector<tryout::AnswerItem>{
            {"Rukun?", "5", "5"}, {longer, "5", "5"}, {"Wudhu?", "Niat", "Belum Dikerjakan"}}));
    });
    h.wait(1.0);
    EXPECT_TRUE(h.hasText("Belum Dikerjakan"));
    ASSERT_EQ(dynamic_cast<engine::Label*>(h.findLabel(longer))->getStringNumLines(), 2u);
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("pembahasan-tally"))->getString(), "2/3");
    // The first question is one short line and the second takes two, yet both boxes are equally
    // high: a short question is given the room of two lines.
    EXPECT_FLOAT_EQ(h.findNode("pembahasan-1")->getContentSize().height,
                    h.findNode("pembahasan-2")->getContentSize().height);
    // Arriving from elsewhere than the result, the header slides in.
    engine::Node* strip = named("pembahasan-header");
    ASSERT_TRUE(strip);
    EXPECT_FLOAT_EQ(strip->getPositionY(), Director::instance().getVisibleSize().height);
}

TEST(Pembahasan, ARecordThatDoesNotReadShowsTheMessageAndHomeStillWorks) {
    Device device;
    device.useBank({plain(3)});
    GameHarness game(device.options());
    auto& h = game.harness;
    // Both records are emptied before the scene is built, because the message and the log line are
    // expected as soon as show() returns.
    engine::MessageBox::clearRecord();
    engine::Log::clear();
    // The bare "<" inside the text is not well-formed XML, so the whole record is refused and the
    // tally below stays at 0/0.
    const std::string broken =
        "<?xml version=\"1.0\"?><hasil><item><soal>a < b</soal></item></hasil>";
    show(h, [&] { return Pembahasan::createScene(broken); });
    const auto shown = engine::MessageBox::shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Maaf!");
    EXPECT_EQ(shown[0].text, "Pembahasan ujian ini tidak dapat dibuka.");
    EXPECT_TRUE(engine::Log::contains("xml: " + broken));
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("pembahasan-tally"))->getString(), "0/0");
    // The words are on the game's panel over the review, which closes with its button.
    h.wait(0.6);
    EXPECT_TRUE(h.hasText("Pembahasan ujian ini tidak dapat dibuka."));
    tapText(h, "OK");
    h.wait(0.6);
    EXPECT_FALSE(h.hasText("Maaf!"));
    tapNode(h, "stage/btn_home.png");
    h.wait(0.8);
    EXPECT_EQ(h.sceneClass(), "PilihMapel");
}

TEST(Pembahasan, FromTheResultTheHeaderStandsStill) {
    Device device;
    device.useBank({plain(3)});
    GameHarness game(device.options());
    auto& h = game.harness;
    show(h, [&] { return Hasil::createScene(1, 0, record(1, 1)); });
    h.wait(1.0);
    tapNode(h, "hasil-detail");
    // Read just half a second after the tap: a header still sliding would not be at its final
    // height yet. The other test, which arrives from elsewhere, waits a full second.
    h.wait(0.5);
    h.frame();
    ASSERT_EQ(h.sceneClass(), "Pembahasan");
    engine::Node* strip = named("pembahasan-header");
    ASSERT_TRUE(strip);
    EXPECT_FLOAT_EQ(strip->getPositionY(), Director::instance().getVisibleSize().height);
    h.key("back");
    h.wait(0.7);
    EXPECT_EQ(h.sceneClass(), "PilihMapel");
}

// A history entry as the store keeps it: the month in English, and each score in an element named
// by its subject's index.
const char* const kEight =
    "<riwayat><tanggal>05 March "
    "2026</tanggal><mapel><0>85</0><1>70</1><2>90</2><3>100</3><4>60</4><5>75</5>"
    "<6>80</6><7>95</7></mapel></riwayat>";

TEST(Sertifikat, EverySubjectWithItsScoreTheAverageAndTheDate) {
    Device device;
    device.useBank(
        {plain(1), plain(1), plain(1), plain(1), plain(1), plain(1), plain(1), plain(1)});
    GameHarness game(device.options());
    auto& h = game.harness;
    show(h, [&] { return Sertifikat::createScene(tryout::certificateInput(kEight)); });
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Sertifikat");
    EXPECT_TRUE(h.hasText("Try Out Ujian Madrasah"));
    EXPECT_TRUE(h.hasText("username"));
    EXPECT_TRUE(h.hasText("05 Maret 2026"));  // stored as "05 March 2026"
    // The eight scores add up to 655, and 655 / 8 = 81.875 is rounded to 82.
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("sertifikat-rata"))->getString(), "82");
    engine::Node* certificate = h.findNode("sertifikat");
    ASSERT_TRUE(certificate);
    const float top = certificate->getContentSize().height;
    const int scores[] = {85, 70, 90, 100, 60, 75, 80, 95};
    for (int p = 0; p < 8; ++p) {
        auto* score =
            dynamic_cast<engine::Label*>(h.findNode("sertifikat-nilai-" + std::to_string(p)));
        ASSERT_TRUE(score) << p;
        EXPECT_EQ(score->getString(), std::to_string(scores[p]));
        // Positions count from the bottom of the certificate, so they are turned into distances
        // from its top. Rows are 36 apart from 623, which puts the eighth at 875.
        EXPECT_FLOAT_EQ(top - score->getPositionY(), 623 + 36 * p);
        EXPECT_TRUE(h.hasText("Mapel " + std::to_string(p)));
    }
    h.key("back");
    h.wait(0.8);
    EXPECT_EQ(h.sceneClass(), "PilihMapel");  // not opened from the try-out screens
}

// However many subjects an entry holds, its lines share the table on the certificate: in
// order, evenly apart, inside the table's body, and never on top of each other. An entry
// stored when the bank had eight subjects keeps its eight lines after the bank grows.
TEST(Sertifikat, AnyNumberOfSubjectsFitsTheTable) {
    // The body is 288 high, exactly eight rows of 36. The first of those is centred at 605 + 18 =
    // 623, the figure the test above expects, so more than eight lines have to move closer
    // together.
    constexpr float kBodyTop = 605, kBodyBottom = 893;
    struct Case {
        int lines;
        // Each average ends in a half and is rounded up: 50 to 57 gives 53.5 and so 54, 50 to 59
        // gives 54.5 and so 55, 50 to 63 gives 56.5 and so 57. Dropping the fraction would fail
        // all three.
        const char* average;  // of the scores 50, 51, ...
    };
    // The bank has ten subjects, so these entries hold fewer lines than the bank, as many, and
    // more.
    for (const auto& [lines, average] : {Case{8, "54"}, Case{10, "55"}, Case{14, "57"}}) {
        SCOPED_TRACE(lines);
        Device device;
        device.useBank(std::vector<std::vector<Q>>(10, plain(1)));
        GameHarness game(device.options());
        auto& h = game.harness;
        std::string entry = "<riwayat><tanggal>05 March 2026</tanggal><mapel>";
        for (int i = 0; i < lines; ++i)
            entry += "<" + std::to_string(i) + ">" + std::to_string(50 + i) + "</" +
                     std::to_string(i) + ">";
        show(h, [&] {
            return Sertifikat::createScene(tryout::certificateInput(entry + "</mapel></riwayat>"));
        });
        h.wait(1.0);
        engine::Node* certificate = h.findNode("sertifikat");
        ASSERT_TRUE(certificate);
        const float top = certificate->getContentSize().height;
        float previous = 0, step = 0;
        for (int p = 0; p < lines; ++p) {
            auto* score =
                dynamic_cast<engine::Label*>(h.findNode("sertifikat-nilai-" + std::to_string(p)));
            auto* name =
                dynamic_cast<engine::Label*>(h.findNode("sertifikat-mapel-" + std::to_string(p)));
            ASSERT_TRUE(score && name) << p;
            EXPECT_EQ(score->getString(), std::to_string(50 + p));
            // past the bank's ten subjects a line has a score but no name
            EXPECT_EQ(name->getString(), p < 10 ? "Mapel " + std::to_string(p) : "");
            const float below = top - score->getPositionY();
            // Half the height as drawn, scale included, because a line may be shrunk to fit its
            // row.
            const float half = score->getContentSize().height * score->getScaleY() / 2;
            EXPECT_GE(below - half, kBodyTop) << p;
            EXPECT_LE(below + half, kBodyBottom) << p;
            // The first gap sets the step that the later gaps must repeat.
            if (p == 1) step = below - previous;
            if (p > 1) {
                EXPECT_NEAR(below - previous, step, 0.01f) << p;
            }
            if (p > 0) {
                // Neighbouring centres are at least one drawn height apart, so two scores never
                // overlap.
                EXPECT_GE(below - previous, 2 * half) << p;
            }
            previous = below;
        }
        // Rows are numbered from 0, so a node with the number `lines` would be one row too many.
        EXPECT_FALSE(h.findNode("sertifikat-nilai-" + std::to_string(lines)));
        EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("sertifikat-rata"))->getString(),
                  average);
    }
}

// Three entries on one game, from odd to unreadable; none may keep the certificate from opening.
TEST(Sertifikat, AnEntryWithoutSubjectsOrWithAnUnknownOneStillShows) {
    Device device;
    device.useBank({plain(1)});
    GameHarness game(device.options());
    auto& h = game.harness;
    show(h, [&] {
        return Sertifikat::createScene(tryout::certificateInput(
            "<riwayat><tanggal>07 March "
            "2026</tanggal><mapel><0>80</0><9>60</9><nama>40</nama></mapel></riwayat>"));
    });
    h.wait(1.0);
    EXPECT_TRUE(h.hasText("Mapel 0"));
    // A row's number is its place in the entry and not the subject's index: the score of subject 9
    // stands in row 1.
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("sertifikat-nilai-1"))->getString(), "60");
    // The element that is not a number counts too: (80 + 60 + 40) / 3 = 60, where the first two
    // alone would give 70.
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("sertifikat-rata"))->getString(), "60");
    // With no subjects there is nothing to divide by, and the average is shown as 0.
    show(h, [&] {
        return Sertifikat::createScene(
            tryout::certificateInput("<riwayat><tanggal>x</tanggal><mapel/></riwayat>"));
    });
    h.wait(1.0);
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("sertifikat-rata"))->getString(), "0");
    // Given to the scene as it is, without certificateInput. The title still appears, but no
    // average is made up for an entry that cannot be read.
    show(h, [&] { return Sertifikat::createScene("tidak terbaca"); });
    h.wait(1.0);
    EXPECT_TRUE(h.hasText("Try Out Ujian Madrasah"));
    EXPECT_FALSE(h.findNode("sertifikat-rata"));
}

TEST(Sertifikat, ANameTooLongForItsLineIsDrawnSmallerThenShortened) {
    // Twelve characters at a time, so it stops at 528, the first multiple of 12 that is not below
    // 520.
    std::string endless;
    while (endless.size() < 520) endless += "Abdurrahman ";
    struct Case {
        std::string name;
        bool shortened;
    };
    const Case cases[] = {
        {"Aisyah", false},
        {"Siti Aisyah 😀 عبد الله", false},
        {"Muhammad Abdurrahman bin Abdullah", false},  // smaller, whole
        {"Muhammad Abdurrahman 😀😀😀 بن عبد الله الفلسطيني", true},
        {std::string(60, 'W'), true},
        {endless, true},  // far past any line: still drawn, and shortened
    };
    for (const Case& c : cases) {
        const std::string& name = c.name;
        SCOPED_TRACE(name);
        Device device;
        device.useBank({plain(1)});
        GameHarness game(device.options());
        auto& h = game.harness;
        // The splash is waited out here so that the name is in the store before the certificate is
        // built; show() then skips its own long wait.
        h.wait(8.2);
        h.store().setText("username", name);
        show(h, [&] { return Sertifikat::createScene(tryout::certificateInput(kEight)); });
        h.wait(1.0);
        engine::Node* label = h.findNode("sertifikat-nama");
        ASSERT_TRUE(label);
        // The width as seen is the label's width times its scale, since a long name is shrunk
        // first. The half unit allows for rounding, and the next check rules out a name that has
        // vanished.
        EXPECT_LE(label->getContentSize().width * label->getScale(), Sertifikat::kNameWidth + 0.5f);
        EXPECT_GT(label->getContentSize().width * label->getScale(), 0);
        auto* text = dynamic_cast<engine::Label*>(label);
        ASSERT_TRUE(text);
        ASSERT_EQ(text->lines().size(), 1u);
        // Also fails when a name that fits in a smaller size has been cut, not just when a long
        // one has not.
        EXPECT_EQ(text->lines()[0].ends_with(engine::Label::kEllipsis), c.shortened) << text->lines()[0];
        // Shrinking has a floor: the shown size may not drop below 48 * 0.4 = 19.2, less half a
        // unit, so a longer name has to be shortened instead.
        EXPECT_GE(text->getShownFontSize() * label->getScale(), 48 * 0.4f - 0.5f) << "big enough to read";
        EXPECT_EQ(test_support::warningsNaming("label"), 0u) << "no text texture refused";
    }
}

// Subjects 0 and 2 have scores and subject 1 has none, so the print button leads to a warning
// first, and "Ya" there goes on with 0 for the missing one.
TEST(Sertifikat, AnUnfinishedTryoutThroughTheWarningShowsZeroForTheRest) {
    Device device;
    device.useBank({plain(1), plain(1), plain(1)});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    h.store().setInt("nilai_0_ujian", 85);
    h.store().setInt("nilai_2_ujian", 70);
    h.store().setText("tanggal_ujian", "00-00-0000");
    tapNode(h, "mainmenu/b_ujian.png");
    h.wait(1.6);
    tapNode(h, "ujian/b_btn.png");
    h.wait(2.6);
    ASSERT_EQ(h.sceneClass(), "PilihMapel");
    tapNode(h, "ujian/b_cetak.png");
    h.wait(0.7);
    // Tapped twice on purpose: the scene is tracked once and the advertisement asked for once.
    tapText(h, "Ya");
    tapText(h, "Ya");
    h.wait(1.5);
    ASSERT_EQ(h.sceneClass(), "Sertifikat");
    EXPECT_EQ(hostCalls(game, "trackLayar", "[SCENE] Sertifikat"), 1);
    EXPECT_EQ(hostCalls(game, "showAdInterstitial"), 1);
    h.wait(0.6);
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("sertifikat-nilai-1"))->getString(), "0");
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("sertifikat-rata"))->getString(),
              "52");                                                   // 155 / 3
    EXPECT_TRUE(h.hasText(MyHelper::ToTanggal(StoredKeys::today(StoredKeys::kLongDate))));  // "no date" is not a date
    EXPECT_FALSE(h.hasText("00-00-0000"));
    EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 85);  // nothing stored
    EXPECT_EQ(h.store().getText("riwayat_tryout", ""), "");
    h.key("back");
    h.wait(0.8);
    EXPECT_EQ(h.sceneClass(), "Riwayat");
}

TEST(Sertifikat, SharingWritesTheCertificateOnBlackAndHandsItToTheHost) {
    Device device;
    device.useBank(
        {plain(1), plain(1), plain(1), plain(1), plain(1), plain(1), plain(1), plain(1)});
    test_support::TempDir own;  // the tester's pictures, which a headless run leaves alone
    // Set before the game starts. The folder behind it must still be empty at the end, as the
    // copies belong in the harness's own data folder.
    test_support::ScopedEnv pictures("XDG_PICTURES_DIR", own.path().c_str());
    GameHarness game(device.options());
    auto& h = game.harness;
    show(h, [&] { return Sertifikat::createScene(tryout::certificateInput(kEight)); });
    h.wait(1.0);
    // Shared twice, to show that the button and the screen work again after the first capture.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        tapNode(h, "ujian/b_share.png");
        h.wait(0.3);
        EXPECT_EQ(timesPlayed("sound/camera.mp3"), press);
        ASSERT_EQ(hostCalls(game, "ShareImage"), press);
        // The latest ShareImage call, so the second round checks its own arguments. Dereferencing
        // the result relies on the assertion just above, which ends the test when there is no such
        // call.
        const HostCall& call = [&]() -> const HostCall& {
            const HostCall* last = nullptr;
            for (const HostCall& c : game.host->calls()) {
                if (c.method == "ShareImage") last = &c;
            }
            return *last;
        }();
        const std::string path = std::get<std::string>(call.args.at(0));
        EXPECT_EQ(path, engine::FileUtils::instance().getWritablePath() +
                            "sertifikat/SertifikatMadrasah_.png");
        // rfind with start 0 finds the text at the very beginning or not at all, so this tests how
        // the message begins and leaves its end open.
        EXPECT_EQ(std::get<std::string>(call.args.at(1))
                      .rfind("Sertifikat  milikku. Download aplikasi Nurvelo disini: ", 0),
                  0u);
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_TRUE(loaded);
        // Converted to four bytes a pixel in the order red, green, blue, alpha, which the byte
        // arithmetic in `pixel` depends on.
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Rows are stepped by the pitch and not by the width times 4, as a surface may pad its
        // rows.
        auto pixel = [&](int x, int y) {
            const auto* p =
                static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        // Drawn at print resolution, three pixels per design unit.
        constexpr int k = Sertifikat::kPrintScale;
        EXPECT_EQ(picture->w, 768 * k);
        EXPECT_EQ(pixel(20 * k, 1260 * k), (std::array<int, 3>{0, 0, 0}));   // the surroundings
        // Black here means that the button was left out of the picture and not drawn into it.
        EXPECT_EQ(pixel(384 * k, 1217 * k), (std::array<int, 3>{0, 0, 0}));  // where the share button is
        EXPECT_NE(pixel(300 * k, 800 * k), (std::array<int, 3>{0, 0, 0}));   // the certificate
        SDL_FreeSurface(picture);
        // The screen is back as it was.
        EXPECT_TRUE(h.findNode("ujian/b_share.png"));
    }
    // Both certificates are kept where the player finds them, each under its date and time.
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(h.dataDir() + "/pictures"))
        copies.push_back(entry.path().filename().string());
    // The two presses can fall within the same second and must still leave two files, neither
    // replacing the other.
    ASSERT_EQ(copies.size(), 2u);
    // tm_year counts from 1900, so the sum is the current year in local time.
    const std::string year = std::to_string(1900 + [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_year;
    }());
    for (const std::string& name : copies)
        EXPECT_EQ(name.rfind("SertifikatMadrasah_" + year, 0), 0u) << name;
    EXPECT_TRUE(std::filesystem::is_empty(own.path()));
}

TEST(Sertifikat, AFailedCaptureSharesNothingAndGivesTheScreenBack) {
    Device device;
    device.useBank({plain(1)});
    GameHarness game(device.options());
    auto& h = game.harness;
    // The game is started first, so that the file is put in the writable folder this game uses.
    h.wait(8.2);
    // A file where the folder should be: the picture cannot be written.
    std::ofstream(engine::FileUtils::instance().getWritablePath() + "sertifikat") << "x";
    engine::Log::clear();
    show(h, [&] { return Sertifikat::createScene(tryout::certificateInput(kEight)); });
    h.wait(1.0);
    const auto notices = [] {
        const auto& shown = engine::Toast::shown();
        return std::count(shown.begin(), shown.end(), std::string("Gambar tidak dapat disimpan"));
    };
    // Cleared before the first press and not between the two, so the count goes from 1 to 2.
    engine::Toast::clearRecord();
    tapNode(h, "ujian/b_share.png");
    h.wait(0.3);
    EXPECT_TRUE(engine::Log::contains("Capture screen failed."));
    EXPECT_EQ(notices(), 1);  // the child is told, once
    EXPECT_TRUE(h.hasText("Gambar tidak dapat disimpan"));
    EXPECT_EQ(hostCalls(game, "ShareImage"), 0);
    EXPECT_TRUE(h.findNode("ujian/b_share.png"));
    tapNode(h, "ujian/b_share.png");  // and it can be tried again
    h.wait(0.3);
    // The camera sound comes with each press, even when the picture cannot be written; the share
    // call does not.
    EXPECT_EQ(timesPlayed("sound/camera.mp3"), 2);
    EXPECT_EQ(notices(), 2);
}

// Two entries with different dates, opened one after the other, so that showing the first or the
// last entry regardless would fail.
TEST(Sertifikat, OpenedFromTheHistoryItShowsThatEntryAndGoesBackThere) {
    Device device;
    device.useBank({plain(1), plain(1)});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    h.store().setText(
        "riwayat_tryout",
        "<riwayat><tanggal>05 March 2026</tanggal><mapel><0>85</0><1>40</1></mapel></riwayat>"
        "<riwayat><tanggal>06 March 2026</tanggal><mapel><0>10</0><1>20</1></mapel></riwayat>");
    tapNode(h, "mainmenu/b_ujian.png");
    h.wait(1.6);
    for (const char* date : {"05 Maret 2026", "06 Maret 2026"}) {
        SCOPED_TRACE(date);
        // One side is made a std::string because comparing two char pointers would compare
        // addresses and not the text.
        tapNode(h, date == std::string("05 Maret 2026") ? "lihat-0" : "lihat-1");
        tapNode(h, "ujian/b_btn.png");  // a second press while leaving does nothing
        h.wait(0.8);
        ASSERT_EQ(h.sceneClass(), "Sertifikat");
        h.wait(0.6);
        EXPECT_TRUE(h.hasText(date));
        h.key("back");
        h.wait(0.8);
        // Back leads to the history and not to the subject list, which is also where the next
        // round starts.
        ASSERT_EQ(h.sceneClass(), "Riwayat");
        h.wait(0.6);
    }
    // The second press on the way out would have opened the subject list; it was never tracked.
    EXPECT_EQ(hostCalls(game, "trackLayar", "[SCENE] Pilih Mapel Ujian"), 0);
}

// Both subjects have a score, so the print button opens the certificate without the warning and,
// unlike the unfinished case, without an advertisement.
TEST(Sertifikat, AFinishedTryoutGoesStraightToItsCertificate) {
    Device device;
    device.useBank({plain(1), plain(1)});
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    h.store().setInt("nilai_0_ujian", 90);
    h.store().setInt("nilai_1_ujian", 75);
    h.store().setText("tanggal_ujian", "08 March 2026");
    tapNode(h, "mainmenu/b_ujian.png");
    h.wait(1.6);
    tapNode(h, "ujian/b_btn.png");
    h.wait(2.6);
    ASSERT_EQ(h.sceneClass(), "PilihMapel");
    tapNode(h, "ujian/b_cetak.png");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Sertifikat");
    h.wait(0.6);
    EXPECT_TRUE(h.hasText("08 Maret 2026"));
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("sertifikat-rata"))->getString(),
              "83");  // 82.5
    EXPECT_EQ(hostCalls(game, "showAdInterstitial"), 0);
}

}  // namespace
