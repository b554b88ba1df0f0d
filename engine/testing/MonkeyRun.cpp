/*
 * Runs a monkey test as a series of forked child processes and turns their outcomes into one exit
 * status. runMonkey hands a shrinking event budget to runSegment, which forks; the child plays one
 * start in runChild and sends a text summary back through a pipe, and runSegment parses it and
 * adds its screen counts to a map shared by all starts. Exit status and summary together decide
 * whether the loop stops, fails or starts the game again. The required screens are judged, or
 * written out for later, after a loop that ended without a fault.
 */
#include "engine/testing/MonkeyRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/testing/Monkey.h"

namespace engine::testing {
namespace {

// A default Segment describes a child that never reported. `status` is -1 when pipe, fork or
// waitpid failed, and has to be tested for that before the wait macros are applied to it.
struct Segment {
    bool reported = false;  // the child sent its summary
    bool ended = false;     // the game ended itself
    long sent = 0;
    int status = 0;  // raw waitpid status
};

// One write may take fewer bytes than offered, so this resumes at `done` until the text is out. On
// an error it gives up silently, leaving the reader with a shortened summary.
void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Reads until end of file, which comes once no process holds the pipe's write end: either the
// child closed it or it died.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// The child: one start of the game; the summary goes back through `fd`.
[[noreturn]] void runChild(int fd, const MonkeyOptions& options, const DeviceFactory& newDevice) {
    MonkeyReport report;
    {
        // The inner block destroys the monkey and then its harness before the summary goes out.
        // std::exit below does not destroy locals, so without the block their destructors would
        // never run.
        std::unique_ptr<Harness> harness = newDevice();
        Monkey monkey(*harness, options);
        report = monkey.run();
    }
    if (report.end == MonkeyReport::End::Fault) std::fprintf(stderr, "%s\n", report.fault.c_str());
    // The summary is words split by whitespace, such as "sent 400", "ended 1", "screen Title 250".
    // The parent reads it with >>, so a screen name must be a single word.
    std::string summary = "sent " + std::to_string(report.eventsSent) + "\n";
    summary += std::string("ended ") + (report.end == MonkeyReport::End::GameEnded ? "1" : "0") + "\n";
    for (const auto& [screen, count] : report.visited)
        summary += "screen " + screen + " " + std::to_string(count) + "\n";
    writeAll(fd, summary);
    ::close(fd);
    std::fflush(nullptr);
    // exit, not _exit: the sanitizer's leak check runs at exit.
    std::exit(report.end == MonkeyReport::End::Fault ? Monkey::kFaultStatus : 0);
}

Segment runSegment(const MonkeyOptions& options, const DeviceFactory& newDevice, std::map<std::string, long>& visited) {
    Segment segment;
    int fds[2];
    if (::pipe(fds) != 0) {
        segment.status = -1;
        return segment;
    }
    std::fflush(nullptr);  // what is buffered is printed once, not once per process
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], options, newDevice);
    }
    ::close(fds[1]);
    // The parent's own copy of the write end has to be closed by now, or this read would never see
    // end of file. Reading comes before waitpid because a child blocked on a full pipe could not
    // exit.
    const std::string summary = pid > 0 ? readAll(fds[0]) : "";
    ::close(fds[0]);
    if (pid < 0 || ::waitpid(pid, &segment.status, 0) != pid) {
        segment.status = -1;
        return segment;
    }
    std::istringstream in(summary);
    std::string word;
    while (in >> word) {
        if (word == "sent") {
            in >> segment.sent;
            segment.reported = true;
        } else if (word == "ended") {
            in >> segment.ended;
        } else if (word == "screen") {
            std::string name;
            long count = 0;
            in >> name >> count;
            // Adds to the count rather than setting it, since several starts may reach the same
            // screen.
            visited[name] += count;
        }
    }
    return segment;
}

// The event the child was carrying out when it died: the replay's last line.
std::string lastEvent(const std::string& replayPath) {
    // Skips blank lines and # comments. A file that cannot be opened gives "", and the caller then
    // leaves the event out of its message.
    std::ifstream in(replayPath);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') last = line;
    return last;
}

std::string howItDied(int status) {
    if (status == -1) return "the child process could not be started";
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return "the game died of signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    return "the game died with exit status " + std::to_string(WEXITSTATUS(status)) +
           " (a sanitizer report or an abort; see above)";
}

}  // namespace

int runMonkey(const MonkeyRunOptions& options, const DeviceFactory& newDevice) {
    const std::string replay = options.replayPath.empty() ? "no replay written" : "replay: " + options.replayPath;
    std::printf("monkey: seed %u, %ld events, %s\n", options.seed, options.events, replay.c_str());
    std::map<std::string, long> visited;
    // A run that fails leaves no list of screens behind, not the last run's.
    if (!options.visitedPath.empty()) std::remove(options.visitedPath.c_str());
    long remaining = options.events;
    int starts = 0;
    int status = 0;
    // The event budget spans all starts. With 1000 events, a first game that ends itself after 400
    // leaves 600 for the next, which gets segment 1 and the same seed.
    while (remaining > 0 && status == 0) {
        MonkeyOptions m;
        m.seed = options.seed;
        m.segment = starts++;
        m.events = remaining;
        m.replayPath = options.replayPath;
        m.replayCommand = options.replayCommand;
        m.datedKeys = options.datedKeys;
        const Segment segment = runSegment(m, newDevice, visited);
        remaining -= segment.sent;
        const bool cleanExit = segment.status != -1 && WIFEXITED(segment.status);
        // Tested before `reported`, because a child can leave with this status without having sent
        // a summary, and its fault line must not be followed by a second one.
        if (cleanExit && WEXITSTATUS(segment.status) == Monkey::kFaultStatus) {
            status = 1;  // the child named the fault itself
        } else if (!cleanExit || WEXITSTATUS(segment.status) != 0 || !segment.reported) {
            const std::string last = options.replayPath.empty() ? "" : lastEvent(options.replayPath);
            std::fprintf(stderr, "monkey: %s%s (seed %u; %s)\n", howItDied(segment.status).c_str(),
                         last.empty() ? "" : (" during \"" + last + "\"").c_str(), options.seed, replay.c_str());
            status = 1;
        } else if (segment.ended && segment.sent == 0) {
            std::fprintf(stderr, "monkey: the game ended before any event (seed %u; %s)\n", options.seed,
                         replay.c_str());
            status = 1;
        } else if (!segment.ended) {
            break;
        }
    }

    std::string list;
    for (const auto& [screen, count] : visited) list += " " + screen + " " + std::to_string(count) + ",";
    if (!list.empty()) list.pop_back();
    std::printf("monkey: %ld events in %d start%s of the game; screens visited (events):%s\n",
                options.events - remaining, starts, starts == 1 ? "" : "s", list.c_str());
    std::fflush(stdout);
    // Returning here keeps a failed run from writing its screens or being blamed for the ones it
    // missed.
    if (status != 0) return status;

    if (!options.visitedPath.empty()) {
        std::ofstream out(options.visitedPath, std::ios::trunc);
        for (const auto& name : options.requiredScreens) out << "required " << name << "\n";
        for (const auto& [screen, count] : visited) out << "reached " << screen << "\n";
        if (!out) {
            std::fprintf(stderr, "monkey: cannot write the screens reached to %s\n", options.visitedPath.c_str());
            return 1;
        }
        return 0;
    }
    // Shorter runs skip the check, as they may not have had the events to get everywhere. Names
    // must match exactly what the children reported.
    if (options.events >= options.requireFrom) {
        std::string missing;
        for (const auto& name : options.requiredScreens)
            if (!visited.count(name)) missing += (missing.empty() ? "" : ", ") + name;
        if (!missing.empty()) {
            std::fprintf(stderr, "monkey: never reached %s in %ld events (seed %u; %s)\n", missing.c_str(),
                         options.events, options.seed, replay.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace engine::testing
