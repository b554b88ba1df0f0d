/*
 * Gives the HTTP client tests a real peer over TCP whose replies they control. The constructor
 * binds the socket and starts one thread, which accepts a connection, reads the request, records
 * it and then replies as the mode says, before taking the next. The test thread changes the reply
 * and reads the records under a mutex shared with that thread. The destructor stops and joins the
 * thread before it closes the sockets.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 at a free port, run by the test itself: it records
// every request as received (method, path, headers, body bytes) and either answers with a
// set status and body, holds the connection open without a word, or answers 200 with a body
// that never ends (chunks of the set body, sent until the client hangs up).
#include "tests/support/FreePort.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace effects_test {

struct ReceivedRequest {
    std::string method, path, body;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

    // Ask in lower case, as the comparison is exact. The first of several equal names wins, and a
    // missing header looks the same as an empty one.
    std::string header(const std::string& name) const {
        for (const auto& h : headers)
            if (h.first == name) return h.second;
        return "";
    }
};

class LoopbackServer {
public:
    // Fixed for the server's lifetime, unlike the status and body, which answerWith() can change
    // between requests.
    enum class Mode { Answer, Silent, Endless };

    explicit LoopbackServer(Mode mode = Mode::Answer, int status = 200, std::string body = "ok")
        : mode_(mode), status_(status), body_(std::move(body)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, which getsockname() reads back after the bind.
        // If binding or listening fails, port_ stays 0.
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(listen_, 16) == 0) {
            socklen_t len = sizeof addr;
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
            port_ = ntohs(addr.sin_port);
        }
        // Started last, once the socket and port are set, so the thread can use them without the
        // lock.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // The order matters: held_ has no lock, so it may be read only once the thread has ended.
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // `extraHeaders`: whole header lines, each ending in "\r\n".
    void answerWith(int status, std::string body, std::string extraHeaders = "") {
        // Replaces all three under one lock, and handle() copies them under the same lock, so a
        // reply never mixes an old status with a new body.
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        extraHeaders_ = std::move(extraHeaders);
    }
    // Returns a copy, so the test can look through it while the thread goes on recording.
    std::vector<ReceivedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Body bytes sent so far by an endless answer.
    size_t bytesStreamed() const { return streamed_; }

    // A port nothing listens on: bound, then closed again.
    static int refusedPort() { return test_support::freeLoopbackPort(); }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The short wait lets an idle server notice stop_ within about 20 ms instead of
            // blocking in accept().
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            handle(fd);
        }
    }

    // Reads one request; false when the peer went away first.
    bool readRequest(int fd, ReceivedRequest& out) {
        std::string data;
        char buf[4096];
        size_t headEnd = std::string::npos;
        size_t want = 0;
        for (;;) {
            // Complete once the head, its 4-byte blank line and the announced body are in: a head
            // of 120 bytes with Content-Length 3 needs 127.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + want) break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return false;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
            // Searches all the data so far, because the blank line may be split between two reads.
            // The head is parsed just once, when it is first found.
            if (headEnd == std::string::npos &&
                (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                parseHead(data.substr(0, headEnd), out);
                const std::string length = out.header("content-length");
                want = length.empty() ? 0 : static_cast<size_t>(std::stoul(length));
            }
        }
        out.body = data.substr(headEnd + 4, want);
        return true;
    }

    static void parseHead(const std::string& head, ReceivedRequest& out) {
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        // For "POST /x HTTP/1.1" the spaces are at 4 and 7, so the path is the 2 characters from
        // 5.
        const size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
        out.method = first.substr(0, sp1);
        out.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // The head comes without its closing blank line, so the last header has no line end after
        // it; npos then takes the rest and ends the loop.
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(
                start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            // Splits at the first colon only, so a host value keeps its port.
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon), value = line.substr(colon + 1);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            // Drops leading spaces; a value of nothing but spaces becomes empty.
            value.erase(0, value.find_first_not_of(' '));
            out.headers.emplace_back(name, value);
        }
    }

    void handle(int fd) {
        ReceivedRequest request;
        if (!readRequest(fd, request)) {
            ::close(fd);
            return;
        }
        int status;
        std::string body, extra;
        {
            std::lock_guard lock(mutex_);
            // Recorded before any reply goes out, so a client that has its answer will find the
            // request in requests().
            requests_.push_back(request);
            status = status_;
            body = body_;
            extra = extraHeaders_;
        }
        if (mode_ == Mode::Silent) {
            held_.push_back(fd);  // never answered; closed when the server goes
            return;
        }
        if (mode_ == Mode::Endless) {
            stream(fd, body.empty() ? std::string(4096, 'x') : body);
            ::close(fd);
            return;
        }
        // The extra headers go right before the blank line, which is why each must bring its own
        // line end. MSG_NOSIGNAL keeps a client that has already hung up from killing the test
        // with SIGPIPE.
        const std::string reply = "HTTP/1.1 " + std::to_string(status) +
                                  " Whatever\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n" + extra + "\r\n" + body;
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(fd);
    }

    // "200" without a length, then `chunk` again and again until the peer goes or the server
    // stops.
    void stream(int fd, const std::string& chunk) {
        // With no length given, only the closing of the connection would mark the end of the body.
        const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) < 0) return;
        while (!stop_) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            if (p.revents & (POLLERR | POLLHUP)) return;
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) return;
            // Counts what the socket accepted, which may be less than a full chunk.
            streamed_ += static_cast<size_t>(n);
        }
    }

    Mode mode_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> streamed_{0};
    // Guards the reply settings and requests_. The two atomics above are shared without it.
    mutable std::mutex mutex_;
    int status_;
    std::string body_;
    std::string extraHeaders_;
    std::vector<ReceivedRequest> requests_;
    std::vector<int> held_;  // server thread only, until it has joined
    std::thread thread_;
};

}  // namespace effects_test
