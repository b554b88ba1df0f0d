#pragma once
// PHP's own web server on 127.0.0.1 serving one endpoint, /bimbelnurvelo/submit.php, which
// appends what PHP's form parser made of each request ($_POST, in arrival order) with the raw
// body and the content type as one JSON line to a file. The tests read that file, so the
// server's parser, not ours, judges the encoding.
#include "tests/support/FreePort.h"
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace test_support {

struct FormPost {
    std::vector<std::pair<std::string, std::string>> fields;  // $_POST in order
    std::string raw, contentType, method;
};

class PhpFormServer {
public:
    // `status` is what the endpoint answers with.
    explicit PhpFormServer(int status = 200) : status_(status) {
        docroot_.write("bimbelnurvelo/submit.php", R"php(<?php
$entry = ['post' => $_POST, 'raw' => file_get_contents('php://input'),
          'type' => $_SERVER['CONTENT_TYPE'] ?? '', 'method' => $_SERVER['REQUEST_METHOD']];
file_put_contents(__DIR__ . '/../received.jsonl', json_encode($entry, JSON_FORCE_OBJECT) . "\n",
                  FILE_APPEND | LOCK_EX);
http_response_code((int)getenv('FORM_STATUS'));
echo 'terima kasih';
)php");
        // A port that was free a moment ago; another process may take it first, so try again.
        for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) start(freePort());
    }
    ~PhpFormServer() { stop(); }
    PhpFormServer(const PhpFormServer&) = delete;
    PhpFormServer& operator=(const PhpFormServer&) = delete;

    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    // Scheme, host and port, as NURVELO_SUBMIT_URL takes them.
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::vector<FormPost> posts() const {
        std::vector<FormPost> out;
        std::ifstream in(docroot_ / "received.jsonl");
        for (std::string line; std::getline(in, line);) {
            rapidjson::Document d;
            d.Parse(line.c_str(), line.size());
            FormPost p;
            if (d.HasParseError() || !d.IsObject()) {
                p.raw = "unreadable line: " + line;
                out.push_back(p);
                continue;
            }
            // Counted, not compared with the end: clang 14 finds rapidjson's iterator comparison
            // ambiguous under C++20.
            const rapidjson::Value& post = d["post"];
            auto member = post.MemberBegin();
            for (rapidjson::SizeType i = 0; i < post.MemberCount(); ++i, ++member) {
                const auto& m = *member;
                p.fields.emplace_back(
                    std::string(m.name.GetString(), m.name.GetStringLength()),
                    m.value.IsString() ? std::string(m.value.GetString(), m.value.GetStringLength())
                                       : std::string("(not a text)"));
            }
            p.raw.assign(d["raw"].GetString(), d["raw"].GetStringLength());
            p.contentType = d["type"].GetString();
            p.method = d["method"].GetString();
            out.push_back(std::move(p));
        }
        return out;
    }

private:
    static int freePort() { return test_support::freeLoopbackPort(); }

    static bool accepts(int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    void start(int port) {
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        std::string php = "php", dashS = "-S", dashT = "-t", root = docroot_.path();
        char* argv[] = {php.data(),   dashS.data(), const_cast<char*>(listen.c_str()),
                        dashT.data(), root.data(),  nullptr};
        std::vector<std::string> env{"FORM_STATUS=" + std::to_string(status_)};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const bool spawned = posix_spawnp(&pid, "php", &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!spawned) return;
        // Ready once it accepts; gone when the port was taken meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
            if (accepts(port)) {
                pid_ = pid;
                port_ = port;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }

    int status_;
    TempDir docroot_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace test_support
