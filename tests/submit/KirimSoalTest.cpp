// The question form played as a player would, posting to PHP's own web server; what PHP's
// form parser makes of each request is what the tests judge.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/MyHelper.h"
#include "app/Screen.h"
#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Node.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Toast.h"
#include "submit/KirimSoal.h"
#include "tests/scenes/GameHarness.h"
#include "tests/support/PhpFormServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/Warnings.h"
#include "tests/unit/effects/LoopbackServer.h"

namespace {

using engine::HttpClient;
using test_support::FormPost;
using test_support::PhpFormServer;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The expected form, in the order the fields stand in the request. Comparing two Fields checks
// order as well as content, so a value sent under its neighbour's name or a swapped pair fails the
// test.
Fields form(const std::string& username, const std::string& mapel, const std::string& kelas,
            const std::string& pertanyaan, const std::string& benar, const std::string& jwb1,
            const std::string& jwb2) {
    return {{"username", username}, {"mapel", mapel}, {"kelas", kelas}, {"pertanyaan", pertanyaan},
            {"jwb_benar", benar},   {"jwb1", jwb1},   {"jwb2", jwb2}};
}

// Case-sensitive search for a piece of text in the log. The answer covers what was logged since
// the last Log::clear(), which open() and some tests call to leave earlier lines out.
bool anyLogLineHas(const std::string& part) {
    for (const std::string& line : engine::Log::lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Gives each test its own PHP server and a booted game showing the form. Tests drive the game
// through h(), press with send(), then wait with pumpUntil() or settle(), because the answer comes
// from outside the game and needs both frames and real time. pointAt() may be called again between
// presses: the tests expect the next send to use the new address.
class KirimSoalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a machine without PHP reports this
        // message instead of a string of timeouts.
        ASSERT_TRUE(server_.running()) << "php -S did not start; tools/setup.sh installs php-cli";
        pointAt(server_.base());
        open();
    }
    void TearDown() override {
        // The game goes first, while its server still runs. The timeout belongs to a shared client
        // that outlives the test, so a test's 0.5 or 2 seconds would otherwise carry over into the
        // next one.
        game_.reset();
        ::unsetenv("NURVELO_SUBMIT_URL");
        HttpClient::instance().setTimeout(30);
    }

    // A fresh device on the form, its entrance over.
    void open() {
        // Without this reset, make_unique would build the new game before the assignment destroyed
        // the old one, and two games would share the engine's singletons for a moment.
        game_.reset();
        engine::Log::clear();
        game_ = std::make_unique<GameHarness>(headlessOptions(), "KirimSoal");
        ASSERT_TRUE(h().boot());
        // Lets the entrance finish, since the form ignores a press while its header is sliding in.
        h().wait(1);
        ASSERT_EQ(h().sceneClass(), "KirimSoal");
    }
    engine::testing::Harness& h() { return game_->harness; }
    static void pointAt(const std::string& base) {
        ::setenv("NURVELO_SUBMIT_URL", base.c_str(), 1);
    }

    // Fields are tagged 1 to 7 in the order of form(): username, mapel, kelas, pertanyaan,
    // jwb_benar, jwb1, jwb2. The tap moves editing to that box, so text typed next lands there.
    void focus(int field) {
        engine::Node* box = h().findNode("field" + std::to_string(field));
        ASSERT_NE(box, nullptr) << field;
        h().tap(h().screenCentreOf(*box));
    }
    void fill(int field, const std::string& text) {
        focus(field);
        h().type(text);
    }
    // Presses the button and returns without waiting for any answer, which lets a test press again
    // while the request is still open.
    void send() {
        engine::Label* kirim = h().findLabel("Kirim");
        ASSERT_NE(kirim, nullptr);
        h().tap(h().screenCentreOf(*h().tapTargetFor(kirim)));
    }

    // Frames run while the network catches up, in real time, since the peer is a real process.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is checked before the deadline, so one that already holds runs no frame,
        // and one met in the last frame still counts as success.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h().frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Every request sent so far has been answered and its handler has run.
    bool settle() {
        // The count reaching zero is what the result reports; the frames after it run even when
        // the wait timed out.
        const bool answered =
            pumpUntil([] { return HttpClient::instance().pendingRequests() == 0; });
        h().wait(0.1);
        return answered;
    }
    // The count is the least to wait for, not a limit: all posts come back, so a request sent
    // twice makes the caller's size check fail. A timeout is not reported here either; it shows as
    // too few posts.
    std::vector<FormPost> postsAfterSettling(PhpFormServer& server, size_t count) {
        pumpUntil([&] { return server.posts().size() >= count; });
        settle();
        return server.posts();
    }

    // Declared before game_, so it is destroyed after it.
    PhpFormServer server_;
    std::unique_ptr<GameHarness> game_;
};

// Checks both what PHP parsed and the raw body. Different escapings can parse to the same value,
// so only the raw text pins the exact form: a space becomes +, a typed + becomes %2B, and "5%"
// becomes 5%25.
TEST_F(KirimSoalTest, EachValueArrivesWholeInItsOwnField) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> typed;  // field tag, text
        Fields expected;
        std::string raw;
    };
    const std::string name = "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF \xF0\x9F\x8C\x99";  // "محمد 🌙"
    const Case cases[] = {
        {"all fields empty",
         {},
         form("", "", "", "", "", "", ""),
         "username=&mapel=&kelas=&pertanyaan=&jwb_benar=&jwb1=&jwb2="},
        {"separators, a newline, Arabic and emoji",
         {{1, name},
          {2, "Fiqih"},
          {3, "5"},
          {4, "a & b = c + 5%"},
          {5, "satu\ndua"},
          {6, "x=1&y=2"},
          {7, "100%+"}},
         form(name, "Fiqih", "5", "a & b = c + 5%", "satu\ndua", "x=1&y=2", "100%+"),
         "username=%D9%85%D8%AD%D9%85%D8%AF+%F0%9F%8C%99&mapel=Fiqih&kelas=5"
         "&pertanyaan=a+%26+b+%3D+c+%2B+5%25&jwb_benar=satu%0Adua&jwb1=x%3D1%26y%3D2&jwb2=100%25%"
         "2B"},
    };
    // The server outlives each open(), so its posts add up over the cases: one after the first,
    // two after the second.
    size_t sent = 0;
    for (const Case& c : cases) {
        // Boxes keep their text after a send, so each case needs a fresh form.
        open();
        for (const auto& [field, text] : c.typed) fill(field, text);
        send();
        const auto posts = postsAfterSettling(server_, ++sent);
        ASSERT_EQ(posts.size(), sent) << c.what;
        const FormPost& p = posts.back();
        EXPECT_EQ(p.method, "POST") << c.what;
        EXPECT_EQ(p.contentType, "application/x-www-form-urlencoded") << c.what;
        EXPECT_EQ(p.fields, c.expected) << c.what;
        EXPECT_EQ(p.raw, c.raw) << c.what;
    }
}

// Dark pixels (the box's black letters) inside a rectangle of the screen, top-left design units.
size_t darkPixelsIn(engine::testing::Harness& h, engine::Rect box) {
    // Zero also stands for a screenshot that could not be taken or read, so a check that letters
    // are drawn cannot pass on a failed shot.
    test_support::TempDir dir;
    const std::string file = dir / "form.png";
    if (!h.shot(file)) return 0;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return 0;
    // One fixed 32-bit layout, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the
    // shifts below depend on it.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!shot) return 0;
    const engine::Vec2 from = h.toPixels(box.origin), to = h.toPixels(box.origin + engine::Vec2{box.size.width, box.size.height});
    size_t dark = 0;
    // The corners are put in order for y, so the loop works whichever of them lands higher in the
    // picture, and it stops at the picture's last row.
    for (int y = static_cast<int>(std::min(from.y, to.y)); y < static_cast<int>(std::max(from.y, to.y)) && y < shot->h; ++y) {
        // The pitch is in bytes and may include padding, so the row is found with a byte pointer
        // before it is read as pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch);
        for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x) && x < shot->w; ++x) {
            const uint32_t p = row[x];
            // All three channels must be dark: (79, 79, 79) counts, (80, 0, 0) does not.
            if (((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) ++dark;
        }
    }
    SDL_FreeSurface(shot);
    return dark;
}

// A question typed past its 500 letters stops there: the box shows its last whole lines under
// a "…" row, the counter says how far it is, and the 500 letters are what is sent.
TEST_F(KirimSoalTest, AVeryLongQuestionStopsAtItsLimitAndIsSentAsShown) {
    const engine::Rect questionBox{{214, 520}, {340, 110}};  // inside the question's frame
    // The empty box must have no dark pixels, so those counted after typing come from the letters.
    ASSERT_EQ(darkPixelsIn(h(), questionBox), 0u);
    std::string question;
    // Three rounds add 13 + 6 + 6 = 25 bytes, so 360 such groups give exactly 9000. The limit of
    // 500 falls after 20 groups, on the space behind "puasa": the final comparison also requires
    // that this trailing space is sent. The text is ASCII, so bytes and letters agree in substr.
    for (int i = 0; question.size() < 9000; ++i) question += (i % 3 ? "puasa " : "zakat fitrah ");
    question.resize(9000);
    fill(4, question);
    h().wait(0.5);
    EXPECT_GT(darkPixelsIn(h(), questionBox), 500u);
    EXPECT_EQ(test_support::warningsNaming("label"), 0u);
    EXPECT_TRUE(h().hasText("500/500"));
    auto* box = dynamic_cast<engine::EditBox*>(h().findNode("field4"));
    ASSERT_TRUE(box);
    const auto& lines = box->textLabel()->lines();
    // A box with a single row puts the "…" in front of its text; a row holding only the mark needs
    // at least one more line below it.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], engine::Label::kEllipsis);
    send();
    const auto posts = postsAfterSettling(server_, 1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.back().fields, form("", "", "", question.substr(0, 500), "", "", ""));
}

// Every field stops at its limit, counted in letters however many bytes each takes.
TEST_F(KirimSoalTest, EachFieldCountsItsLettersUpToItsLimit) {
    struct Case {
        int field, limit;
        std::string letter;
    };
    // The letters take one, two or four bytes, so a limit counted in bytes would fail: field 4
    // must hold 500 letters, which are 2000 bytes.
    for (const Case& c : {Case{1, 60, "a"}, Case{2, 60, "\xD9\x85"}, Case{3, 20, "5"}, Case{4, 500, "\xF0\x9F\x8C\x99"},
                          Case{5, 200, "\xD8\xB9"}, Case{6, 200, "b"}, Case{7, 200, "\xC3\xA9"}}) {
        SCOPED_TRACE(c.field);
        const std::string limit = std::to_string(c.limit);
        EXPECT_TRUE(h().hasText("0/" + limit));
        fill(c.field, c.letter + c.letter + c.letter);
        EXPECT_TRUE(h().hasText("3/" + limit));
        std::string full;
        for (int i = 0; i < c.limit + 5; ++i) full += c.letter;
        for (int i = 0; i < 3; ++i) h().key("backspace");
        // Five letters too many are typed; the surplus must be dropped and the earlier ones kept.
        h().type(full);
        EXPECT_TRUE(h().hasText(limit + "/" + limit));
        auto* box = dynamic_cast<engine::EditBox*>(h().findNode("field" + std::to_string(c.field)));
        ASSERT_TRUE(box);
        // The cut is in bytes: for field 4 that is 4 * 500 = 2000 of the 2020 typed.
        EXPECT_EQ(box->getText(), full.substr(0, c.letter.size() * static_cast<size_t>(c.limit)));
    }
}

TEST_F(KirimSoalTest, WhatIsSentIsWhatTheBoxShowsAtThePress) {
    fill(1, "abc");
    for (int i = 0; i < 3; ++i) h().key("backspace");
    h().type("\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF");  // "محمد"
    h().key("backspace");                          // one letter, two bytes
    fill(4, "Berapa rakaat subuhh");
    // Removes the doubled "h", so the question mark follows "subuh".
    h().key("backspace");
    h().type("?");
    fill(5, "Dua");
    focus(4);  // editing moves on; the earlier box keeps its text
    send();
    const auto posts = postsAfterSettling(server_, 1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].fields,
              form("\xD9\x85\xD8\xAD\xD9\x85", "", "", "Berapa rakaat subuh?", "Dua", "", ""));
    // The boxes keep their texts after sending.
    EXPECT_TRUE(h().hasText("Berapa rakaat subuh?"));
    EXPECT_TRUE(h().hasText("Dua"));
}

// "Kirim" takes no press while its send is under way; the answer tells the player and gives
// the button back.
TEST_F(KirimSoalTest, APressWhileSendingIsIgnoredAndTheAnswerTellsThePlayer) {
    // Held by pointer so that the test can destroy it midway, which closes the connection and ends
    // the open request.
    auto held = std::make_unique<effects_test::LoopbackServer>(effects_test::LoopbackServer::Mode::Silent);
    pointAt("http://127.0.0.1:" + std::to_string(held->port()));
    fill(2, "Tauhid");
    fill(4, "Siapa nabi terakhir?");
    engine::Toast::clearRecord();
    send();
    send();  // the same moment
    ASSERT_TRUE(pumpUntil([&] { return held->requests().size() == 1; }));
    send();  // while the server holds the answer back
    h().wait(0.5);
    send();
    h().wait(0.5);
    // Four presses so far, one request.
    EXPECT_EQ(held->requests().size(), 1u);
    EXPECT_EQ(HttpClient::instance().pendingRequests(), 1u);
    EXPECT_TRUE(engine::Toast::shown().empty());
    held.reset();  // no answer after all
    EXPECT_TRUE(settle());
    EXPECT_TRUE(h().hasText(KirimSoal::kNotSent));

    pointAt(server_.base());
    send();
    const auto posts = postsAfterSettling(server_, 1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].fields, form("", "Tauhid", "", "Siapa nabi terakhir?", "", "", ""));
    EXPECT_TRUE(h().hasText(KirimSoal::kSent));
    // Five presses in all give two messages, one for each request that was really made.
    EXPECT_EQ(engine::Toast::shown(), (std::vector<std::string>{KirimSoal::kNotSent, KirimSoal::kSent}));
    EXPECT_TRUE(h().hasText("Siapa nabi terakhir?"));  // the fields stay as they were
}

TEST_F(KirimSoalTest, AFailedSendSaysSoKeepsTheFieldsAndALaterPressStillSends) {
    PhpFormServer failing(500);
    ASSERT_TRUE(failing.running());
    PhpFormServer redirecting(302);
    ASSERT_TRUE(redirecting.running());
    // Started and then stopped, so that its address is a real one where nothing listens any more.
    PhpFormServer stopped;
    ASSERT_TRUE(stopped.running());
    stopped.stop();
    effects_test::LoopbackServer silent(effects_test::LoopbackServer::Mode::Silent);
    struct Case {
        const char* what;
        std::string base;
        // "onnect" leaves out the first letter to match it in either case.
        std::string logged;  // part of the line that says why
        double timeout;
    };
    const Case cases[] = {
        {"the server answers 500", failing.base(), "answered 500", 30},
        {"the server answers 302", redirecting.base(), "answered 302", 30},
        {"the connection is refused", stopped.base(), "onnect", 30},
        {"the server never answers", "http://127.0.0.1:" + std::to_string(silent.port()),
         "timed out", 0.5},
    };
    // Typed once for all cases: every later send relies on the boxes keeping their text through
    // failures and successes.
    fill(4, "Rukun Islam ada berapa?");
    fill(5, "Lima");
    size_t delivered = 0;
    for (const Case& c : cases) {
        engine::Log::clear();
        engine::Toast::clearRecord();
        HttpClient::instance().setTimeout(c.timeout);
        pointAt(c.base);
        send();
        EXPECT_TRUE(settle()) << c.what;
        EXPECT_EQ(h().sceneClass(), "KirimSoal") << c.what;
        EXPECT_TRUE(h().hasText(KirimSoal::kNotSent)) << c.what;
        EXPECT_EQ(engine::Toast::shown(), std::vector<std::string>{KirimSoal::kNotSent}) << c.what;
        EXPECT_TRUE(h().hasText("Rukun Islam ada berapa?")) << c.what;
        EXPECT_TRUE(anyLogLineHas(c.logged)) << c.what;
        EXPECT_TRUE(engine::Log::warnings().empty()) << c.what;

        // The same form now goes to the working server, which shows that the failure gave the
        // button back.
        HttpClient::instance().setTimeout(30);
        pointAt(server_.base());
        send();
        const auto posts = postsAfterSettling(server_, ++delivered);
        ASSERT_EQ(posts.size(), delivered) << c.what;
        EXPECT_EQ(posts.back().fields, form("", "", "", "Rukun Islam ada berapa?", "Lima", "", ""))
            << c.what;
        EXPECT_TRUE(h().hasText(KirimSoal::kSent)) << c.what;
    }
    // One post after one press: a failed send is not repeated on its own.
    EXPECT_EQ(failing.posts().size(), 1u);
    EXPECT_EQ(silent.requests().size(), 1u);
}

TEST_F(KirimSoalTest, AReplyThatNeverEndsIsLeftUnread) {
    effects_test::LoopbackServer endless(effects_test::LoopbackServer::Mode::Endless);
    // Well under the time limit: the form has its answer once the status is in.
    HttpClient::instance().setTimeout(2);
    pointAt("http://127.0.0.1:" + std::to_string(endless.port()));
    fill(4, "Berapa rukun iman?");
    engine::Log::clear();
    send();
    // settle() waits up to 20 seconds, so it would also accept a request ended by the 2-second
    // limit. The checks for "no response" and for the sent message rule that out.
    EXPECT_TRUE(settle());
    EXPECT_EQ(endless.requests().size(), 1u);
    EXPECT_FALSE(anyLogLineHas("no response"));
    EXPECT_TRUE(engine::Log::warnings().empty());
    EXPECT_EQ(h().sceneClass(), "KirimSoal");
    EXPECT_TRUE(h().hasText(KirimSoal::kSent));
}

TEST_F(KirimSoalTest, AnAnswerAfterLeavingTouchesNothing) {
    auto slow =
        std::make_unique<effects_test::LoopbackServer>(effects_test::LoopbackServer::Mode::Silent);
    pointAt("http://127.0.0.1:" + std::to_string(slow->port()));
    fill(4, "Apa arti tauhid?");
    send();
    // The request must have reached the server before the player leaves, or there would be no late
    // answer to test.
    ASSERT_TRUE(pumpUntil([&] { return slow->requests().size() == 1; }));
    h().key("back");
    h().wait(1.5);
    ASSERT_EQ(h().sceneClass(), "MainMenu");
    // Compared again after the answer, so a message or changed text on the menu would show up as a
    // difference.
    const std::vector<std::string> menu = h().visibleTexts();
    slow.reset();  // the held connection closes: the answer reaches a screen that is gone
    EXPECT_TRUE(settle());
    h().wait(0.5);
    EXPECT_EQ(h().sceneClass(), "MainMenu");
    EXPECT_EQ(h().visibleTexts(), menu);
    EXPECT_TRUE(anyLogLineHas("Get test"));
}

TEST_F(KirimSoalTest, HomeAndTheBackKeyLeaveToTheMainMenuOnce) {
    struct Case {
        const char* what;
        std::function<void(engine::testing::Harness&)> press;
    };
    const Case cases[] = {
        {"home button",
         [](engine::testing::Harness& g) {
             g.tap(g.screenCentreOf(*g.findNode("stage/btn_home.png")));
         }},
        {"back key", [](engine::testing::Harness& g) { g.key("back"); }},
    };
    for (const Case& c : cases) {
        open();
        fill(4, "Tidak dikirim");
        c.press(h());
        h().wait(0.5);
        EXPECT_EQ(h().sceneClass(), "KirimSoal") << c.what << ": the header is still rising";
        // The first check shows that the exit takes more than 0.5 seconds. If this press restarted
        // it, the form would still be there 0.5 seconds later, where the menu is expected.
        c.press(h());  // a second press does not restart or repeat the exit
        h().wait(0.5);
        EXPECT_EQ(h().sceneClass(), "MainMenu") << c.what;
        EXPECT_EQ(MyHelper::prevScene, screen::marker::kKirimSoal) << c.what;
        h().wait(1);
        engine::Node* title = h().findNode("mainmenu/title.png");
        ASSERT_NE(title, nullptr) << c.what;
        const engine::Vec2 at = h().screenCentreOf(*title);
        EXPECT_NEAR(at.x, screen::kTitleX, 1) << c.what;
        EXPECT_NEAR(at.y, screen::kTitleY, 1) << c.what;
        EXPECT_EQ(HttpClient::instance().pendingRequests(), 0u)
            << c.what << ": leaving sends nothing";
    }
    // Covers both cases, since they share one server.
    EXPECT_TRUE(server_.posts().empty());
}

TEST_F(KirimSoalTest, APressWhileTheHeaderSlidesInIsIgnored) {
    // Boots by hand because open() would wait out the entrance. The 2 seconds after the key are
    // longer than the exit takes in the test above, so a press that was merely delayed would be
    // noticed.
    game_.reset();
    game_ = std::make_unique<GameHarness>(headlessOptions(), "KirimSoal");
    ASSERT_TRUE(h().boot());
    h().key("back");
    h().wait(2);
    EXPECT_EQ(h().sceneClass(), "KirimSoal");
}

}  // namespace
