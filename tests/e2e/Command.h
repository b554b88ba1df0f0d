#pragma once
// Runs a shell command line for the end-to-end tests and gathers what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace e2e {

struct CommandRun {
    int status = -1;     // the exit status, -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

inline CommandRun run(const std::string& command) {
    CommandRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// The value of `name=` in the program's "stats ..." line, or "".
inline std::string statsField(const std::string& output, const std::string& name) {
    const size_t line = output.rfind("stats ");
    if (line == std::string::npos) return "";
    const size_t end = output.find('\n', line);
    const std::string stats = " " + output.substr(line + 6, end == std::string::npos ? std::string::npos : end - line - 6) + " ";
    const size_t at = stats.find(" " + name + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + name.size() + 2;
    return stats.substr(from, stats.find(' ', from) - from);
}

}  // namespace e2e
