/*
 * Formats each message in full, then stores it under one mutex in a process-wide state that the
 * Log queries read. Those queries return copies, so callers can keep the results while other
 * threads go on logging.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    // Not trimmed along with lines, so a warning stays counted after its line has dropped out of
    // the buffer.
    std::vector<std::string> warnings;
    bool echo = false;
};

LogState& state() {
    // Built on first use, so logging works even from the constructors of other static objects.
    static LogState s;
    return s;
}

void append(std::string line, bool warning) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Echoing under the lock keeps the order on stderr the same as in the buffer.
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
    // Copied here, before the next statement moves the line away.
    if (warning) s.warnings.push_back(line);
    s.lines.push_back(std::move(line));
    if (s.lines.size() > Log::kMaxLines) s.lines.pop_front();
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // Measuring the length uses up a va_list, so that pass runs on a copy and args stays fresh for
    // the real one.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return fmt;
    std::string out(static_cast<size_t>(n), '\0');
    // The length n leaves out the terminator; the extra byte lands on the string's own closing
    // null.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    append(std::move(line), false);
}

void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = "warning: " + format(fmt, args);
    va_end(args);
    append(std::move(line), true);
}

void Log::setEcho(bool toStderr) {
    std::lock_guard lock(state().mutex);
    state().echo = toStderr;
}

bool Log::echo() {
    std::lock_guard lock(state().mutex);
    return state().echo;
}

std::vector<std::string> Log::lines() {
    std::lock_guard lock(state().mutex);
    return {state().lines.begin(), state().lines.end()};
}

bool Log::contains(const std::string& substring) {
    std::lock_guard lock(state().mutex);
    for (const auto& l : state().lines)
        if (l.find(substring) != std::string::npos) return true;
    return false;
}

size_t Log::warningCount() {
    std::lock_guard lock(state().mutex);
    return state().warnings.size();
}

std::vector<std::string> Log::warnings() {
    std::lock_guard lock(state().mutex);
    return state().warnings;
}

void Log::clear() {
    std::lock_guard lock(state().mutex);
    state().lines.clear();
    state().warnings.clear();
}

bool LogThrottle::due() {
    const auto now = std::chrono::steady_clock::now();
    // once_ is needed because last_ starts at the clock's epoch, which may be less than an
    // interval ago. A refusal leaves last_ alone: with 5 seconds, calls at 0, 3 and 6 give yes,
    // no, yes.
    if (once_ && now - last_ < interval_) return false;
    once_ = true;
    last_ = now;
    return true;
}

}  // namespace engine
