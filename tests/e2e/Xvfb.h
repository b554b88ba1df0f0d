#pragma once
// A virtual X server of one test's own, for as long as the test holds it.
//
// Tests run side by side, so none may guess a free display number: the server picks one itself
// (-displayfd), claiming it with its lock file, and writes it to a pipe once it listens. The
// test then waits until the server's socket takes a connection before it starts a window on it.
// The server ends with the object, or with the thread that started it, should the test die first.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>

namespace e2e {

class XServer {
public:
    // Whether the build found Xvfb; tests that need a window skip without it.
    static bool available() { return !std::string(NURVELO_XVFB).empty(); }

    // Starts a server whose one screen is `screen` ("WIDTHxHEIGHTxDEPTH").
    explicit XServer(const std::string& screen = "1024x1024x24") {
        if (!available()) {
            error_ = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            error_ = std::string("no pipe for Xvfb: ") + std::strerror(errno);
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the starting thread, even when the test dies first.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            fcntl(fds[1], F_SETFD, 0);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execl(NURVELO_XVFB, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            error_ = std::string("cannot start Xvfb: ") + std::strerror(errno);
            close(fds[0]);
            return;
        }
        const std::string number = readNumber(fds[0]);
        close(fds[0]);
        if (number.empty()) {
            error_ = "Xvfb named no display (" + exitStatus() + ")";
            stop();
            return;
        }
        if (!waitUntilListening(number)) {
            error_ = "Xvfb on :" + number + " takes no connection (" + exitStatus() + ")";
            stop();
            return;
        }
        display_ = ":" + number;
    }

    ~XServer() { stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }
    // The start of a shell command line that runs on this server's display.
    // ":N", the server's display.
    const std::string& display() const { return display_; }
    std::string environment() const { return "DISPLAY=" + display_ + " XAUTHORITY=/dev/null "; }

private:
    static constexpr auto kStartLimit = std::chrono::seconds(30);

    // The display number the server writes once it is ready, or "" when it dies first.
    std::string readNumber(int fd) const {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[16];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;  // the server closed its end without a number
            text.append(buffer, static_cast<size_t>(n));
        }
        const size_t end = text.find('\n');
        if (end == std::string::npos || end == 0) return "";
        return text.substr(0, end);
    }

    // Connects to the display's local socket (the abstract one, else the file) until the server
    // accepts.
    bool waitUntilListening(const std::string& number) {
        const std::string path = "/tmp/.X11-unix/X" + number;
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (accepts(path, true) || accepts(path, false)) return true;
            if (reap(false)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    static bool accepts(const std::string& path, bool abstract) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
        std::memcpy(address.sun_path + offset, path.data(), std::min(path.size(), sizeof address.sun_path - 1 - offset));
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return false;
        const bool connected = connect(s, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        close(s);
        return connected;
    }

    // Collects the server's end, waiting for it or not; true once it has ended.
    bool reap(bool wait) {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, wait ? 0 : WNOHANG) != pid_) return false;
        pid_ = -1;
        ended_ = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                   : "killed by signal " + std::to_string(WTERMSIG(status));
        return true;
    }

    std::string exitStatus() {
        reap(false);
        return ended_.empty() ? "still running" : ended_;
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        reap(true);
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string ended_;  // how the server ended, once it has
};

}  // namespace e2e
