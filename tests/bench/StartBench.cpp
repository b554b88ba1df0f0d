// Start-up of the real program: from spawning `nurvelo --headless --skip-splash` on a fresh
// device to reading the stats line it prints once the main menu's first frame is drawn; the
// peak resident memory then and at exit (wait4's ru_maxrss), and the pictures decoded. Each
// repetition is one process; a table of min / median / max follows the benchmark's own.
//
// `--size` is the frame the program opens (its default otherwise): a tall phone or a tablet
// loads the sharper picture sets.
//
//   build/tests/bench/start_bench [--benchmark_repetitions=10] [--program=PATH] [--size=WxH]
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

std::string& program() {
    static std::string path = NURVELO_PROGRAM;
    return path;
}

// One start of the program.
struct Start {
    double firstFrameMs = 0;
    long firstFrameRssKb = 0;  // peak resident memory when the first frame was drawn
    long exitRssKb = 0;        // peak over the whole run
    long pictures = 0;
};

std::string& frameSize() {
    static std::string size;
    return size;
}

std::map<std::string, std::string> statsFields(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return fields;
}

// Runs the program once on `script`; "" or why the start does not count.
std::string startOnce(const std::string& script, Start& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> args = {program(), "--headless", "--skip-splash",
                                     "--mute",  "--script",   script};
    if (!frameSize().empty()) {
        args.push_back("--size");
        args.push_back(frameSize());
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto spawned = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, program().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        return "cannot start " + program();
    }

    // Other lines (the physics library's banner) may come first.
    FILE* childOut = fdopen(pipeFds[0], "r");
    std::string stats;
    char line[1024];
    while (childOut && std::fgets(line, sizeof line, childOut)) {
        if (std::string(line).rfind("stats ", 0) == 0) {
            out.firstFrameMs = std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - spawned)
                                   .count();
            stats = line;
            break;
        }
    }
    while (childOut && std::fgets(line, sizeof line, childOut)) {
    }
    if (childOut) std::fclose(childOut);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return "lost the child";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the program failed its scenario";
    if (stats.empty()) return "the program printed no stats";
    auto fields = statsFields(stats);
    if (fields["scene"] != "MainMenu" || fields["frames"] != "1")
        return "the stats are not of the main menu's first frame";
    out.firstFrameRssKb = std::atol(fields["peak-rss-kb"].c_str());
    out.pictures = std::atol(fields["pictures"].c_str());
    out.exitRssKb = usage.ru_maxrss;
    return "";
}

std::vector<Start>& starts() {
    static std::vector<Start> all;
    return all;
}

void startToMainMenu(benchmark::State& state) {
    test_support::TempDir dir;
    const std::string script = dir.write("start.txt", "print-stats\n");
    for (auto _ : state) {
        Start start;
        const std::string problem = startOnce(script, start);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
        state.SetIterationTime(start.firstFrameMs / 1e3);
        starts().push_back(start);
        state.counters["peak_rss_kb"] = static_cast<double>(start.exitRssKb);
        state.counters["pictures"] = static_cast<double>(start.pictures);
    }
}

BENCHMARK(startToMainMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void printRow(const char* what, std::vector<double> values, const char* unit, int decimals = 1) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    std::printf("%-34s %10.*f %10.*f %10.*f  %s\n", what, decimals, values.front(), decimals,
                median, decimals, values.back(), unit);
}

void printTable() {
    const auto& all = starts();
    if (all.empty()) return;
    auto column = [&all](auto field) {
        std::vector<double> values;
        for (const Start& s : all) values.push_back(static_cast<double>(field(s)));
        return values;
    };
    std::printf("\n%zu starts of %s%s%s\n%-34s %10s %10s %10s\n", all.size(), program().c_str(),
                frameSize().empty() ? "" : " at ", frameSize().c_str(), "", "min", "median", "max");
    printRow("spawn to first main-menu frame",
             column([](const Start& s) { return s.firstFrameMs; }), "ms");
    printRow("peak resident at first frame",
             column([](const Start& s) { return s.firstFrameRssKb / 1024.0; }), "MiB");
    printRow("peak resident over the run",
             column([](const Start& s) { return s.exitRssKb / 1024.0; }), "MiB");
    printRow("pictures decoded by first frame", column([](const Start& s) { return s.pictures; }),
             "", 0);
}

}  // namespace

int main(int argc, char** argv) {
    // One start is one repetition: ten of them unless asked otherwise.
    static std::string repetitions = "--benchmark_repetitions=10";
    std::vector<char*> rest;
    bool repetitionsGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--program=", 0) == 0) {
            program() = arg.substr(10);
            continue;
        }
        if (arg.rfind("--size=", 0) == 0) {
            frameSize() = arg.substr(7);
            continue;
        }
        repetitionsGiven |= arg.rfind("--benchmark_repetitions", 0) == 0;
        rest.push_back(argv[i]);
    }
    if (!repetitionsGiven) rest.push_back(repetitions.data());
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    printTable();
    benchmark::Shutdown();
    return 0;
}
