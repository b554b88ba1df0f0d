// The tests' own X servers: started side by side, each claims a display of its own and takes
// connections before a test opens a window on it, and it ends with the test that held it.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/Command.h"
#include "tests/e2e/Xvfb.h"
#include "tests/support/TempDir.h"

TEST(XServer, ServersStartedTogetherEachGetTheirOwnDisplay) {
    if (!e2e::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    constexpr int kServers = 8;
    std::vector<std::string> displays(kServers), errors(kServers);
    std::vector<pid_t> pids(kServers);
    std::latch started(kServers), checked(1);
    std::vector<std::thread> holders;
    for (int i = 0; i < kServers; ++i) {
        holders.emplace_back([&, i] {
            const e2e::XServer server("320x240x24");
            if (server.running()) displays[i] = server.environment();
            errors[i] = server.error();
            pids[i] = server.pid();
            started.count_down();
            checked.wait();
        });
    }
    started.wait();

    test_support::TempDir temp;
    const std::string script = temp / "quit.txt";
    std::ofstream(script) << "wait 0.1\nquit\n";
    const auto window = [&](const std::string& display) {
        return e2e::run(display + "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 " + NURVELO_PROGRAM +
                        " --size 240x400 --mute --log --skip-splash --data-dir " + (temp / "device") + " --script " +
                        script);
    };
    std::set<std::string> distinct;
    for (int i = 0; i < kServers; ++i) {
        EXPECT_FALSE(displays[i].empty()) << errors[i];
        distinct.insert(displays[i]);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kServers));
    // A window opens on one at once, and every server has ended with the thread that held it.
    // (Whether a window still opens on a freed display says nothing: a server another test
    // starts meanwhile may take its number.)
    const e2e::CommandRun opened = window(displays.back());
    EXPECT_EQ(opened.status, 0) << opened.output;

    checked.count_down();
    for (auto& t : holders) t.join();
    for (const pid_t pid : pids) {
        EXPECT_GT(pid, 0);
        EXPECT_EQ(::kill(pid, 0), -1) << "server " << pid << " still runs";
    }
}

// With no display to reach, the game does not run on in a window no one sees: it says so and
// fails. (SDL would fall back to drawing nowhere.) DISPLAY is left unset rather than naming the
// display of a server that has ended: a server another test starts meanwhile may take its number.
TEST(XServer, AWindowWithNoDisplayToReachFailsAndSaysWhy) {
    test_support::TempDir temp;
    const std::string script = temp / "quit.txt";
    std::ofstream(script) << "wait 0.1\nquit\n";
    const e2e::CommandRun run = e2e::run("env -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "
                                         "ASAN_OPTIONS=detect_leaks=0 " + std::string(NURVELO_PROGRAM) +
                                         " --mute --log --data-dir " + (temp / "device") + " --script " + script);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("no display to open a window on"), std::string::npos) << run.output;
}
