#pragma once
// Engine logging: printf-style lines, kept in a buffer that tests read and echoed to
// stderr when asked (--log). User text only ever goes in through "%s".
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning line is logged with the prefix "warning: " and counted (tests fail on warnings
// such as a missing asset).
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    static void setEcho(bool toStderr);
    static bool echo();
    static std::vector<std::string> lines();
    static bool contains(const std::string& substring);
    static size_t warningCount();
    static std::vector<std::string> warnings();
    static void clear();
    // Lines written before the buffer limit is hit are kept; older ones are dropped first.
    static constexpr size_t kMaxLines = 20000;
};

// For a line about something that may happen every frame: due() says yes the first time, then
// again only once `seconds` have passed since it last said yes.
class LogThrottle {
public:
    explicit LogThrottle(double seconds) : interval_(seconds) {}
    bool due();

private:
    std::chrono::duration<double> interval_;
    std::chrono::steady_clock::time_point last_{};
    bool once_ = false;
};

}  // namespace engine
