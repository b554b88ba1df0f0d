// The program opened on a screen by name: the question form, reached through the command line
// and pointed at PHP's own web server through the environment.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/PhpFormServer.h"
#include "tests/support/TempDir.h"

namespace {

// Outcome of one run. A status of -1 means the pipe could not be opened or the shell did not exit
// normally, which no real exit code (0 to 255) can be mistaken for.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Puts `env` before the program's path, so the shell sets it for that one command; an empty `env`
// leaves only a leading space. Both strings reach the shell unquoted, so an argument with spaces
// must bring its own quotes.
ProgramRun runProgram(const std::string& env, const std::string& args) {
    ProgramRun run;
    FILE* pipe = popen((env + " " + NURVELO_PROGRAM + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    // Drains the pipe to its end before pclose waits, since a program blocked on a full pipe would
    // never exit.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(StartScene, TheFormOpensAfterTheSplashAndPostsToTheServerInTheEnvironment) {
    test_support::PhpFormServer server;
    ASSERT_TRUE(server.running()) << "php -S did not start; tools/setup.sh installs php-cli";
    test_support::TempDir dir;
    // The two waits bracket the splash: still up at 7 seconds, gone by 8.
    const std::string script = dir.write("kirim.txt", R"(wait 7
expect-scene Splash
wait 1
expect-scene KirimSoal
tap 384 575
type "a & b = c + 5%"
tap-text "Kirim"
wait-network
expect-text "a & b = c + 5%"
tap-node stage/btn_home.png
wait 1.5
expect-scene MainMenu
)");
    const ProgramRun run = runProgram("NURVELO_SUBMIT_URL=" + server.base(),
                                      "--headless --start-scene KirimSoal --script " + script);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto posts = server.posts();
    ASSERT_EQ(posts.size(), 1u);
    // The raw body pins the escaping: an unescaped & in the question would start a new field, and
    // a bare + would be read back as a space. Blank inputs are still sent, as empty values.
    EXPECT_EQ(posts[0].raw,
              "username=&mapel=&kelas=&pertanyaan=a+%26+b+%3D+c+%2B+5%25&jwb_benar=&jwb1=&jwb2=");
    ASSERT_EQ(posts[0].fields.size(), 7u);
    EXPECT_EQ(posts[0].fields[3],
              (std::pair<std::string, std::string>{"pertanyaan", "a & b = c + 5%"}));
}

// The form tells the player what became of a question: sent to a server that takes it, and
// refused by one that answers 500.
TEST(StartScene, TheFormSaysSentOrFailedAsTheServerAnswers) {
    struct Case {
        int status;
        const char* shown;
        const char* notShown;
    };
    // Each case's `notShown` is the other's `shown`, so a form showing both messages fails too.
    for (const Case& c : {Case{200, "Terkirim, terima kasih!", "Gagal mengirim, coba lagi"},
                          Case{500, "Gagal mengirim, coba lagi", "Terkirim, terima kasih!"}}) {
        SCOPED_TRACE(c.status);
        test_support::PhpFormServer server(c.status);
        ASSERT_TRUE(server.running()) << "php -S did not start; tools/setup.sh installs php-cli";
        test_support::TempDir dir;
        // The question is 27 characters long, hence the counter's step from 0/500 to 27/500. It
        // must still be on screen after either answer.
        const std::string script = dir.write("kirim.txt", std::string(R"(wait 1
expect-scene KirimSoal
expect-text "0/500"
tap 384 575
type "Berapa rakaat shalat subuh?"
expect-text "27/500"
tap-text "Kirim"
wait-network
expect-text ")") + c.shown + R"("
expect-no-text ")" + c.notShown + R"("
expect-text "Berapa rakaat shalat subuh?"
)");
        const ProgramRun run = runProgram("NURVELO_SUBMIT_URL=" + server.base(),
                                          "--headless --skip-splash --start-scene KirimSoal --script " + script);
        ASSERT_EQ(run.status, 0) << run.output;
        const auto posts = server.posts();
        // One post even after a 500: the form does not resend by itself.
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].fields[3],
                  (std::pair<std::string, std::string>{"pertanyaan", "Berapa rakaat shalat subuh?"}));
    }
}

// "Kirim" is only the start of KirimSoal, so a prefix does not count as a match.
TEST(StartScene, AnUnknownNameExitsWithTheListOfScreens) {
    const ProgramRun run = runProgram("", "--headless --start-scene Kirim");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("\"Kirim\""), std::string::npos) << run.output;
    for (const char* screen : {"KirimSoal", "MainMenu", "Setting"})
        EXPECT_NE(run.output.find(std::string("  ") + screen + "\n"), std::string::npos)
            << screen << run.output;
}

}  // namespace
