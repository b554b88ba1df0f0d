// The HTTP client against a real server on loopback.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "EffectsFixture.h"
#include "LoopbackServer.h"
#include "engine/platform/HttpClient.h"

namespace effects_test {
namespace {

using engine::HttpClient;
using engine::HttpReplyLimit;
using engine::HttpResponse;

// Shared path for the tests below: send() posts and pumps frames until the handler runs. The
// client is reached through instance(), so a changed timeout would carry over into the next test
// unless it is put back.
class HttpClientTest : public EffectsFixture {
protected:
    void TearDown() override {
        // Restored before the base class destroys the harness.
        HttpClient::instance().setTimeout(30);
        EffectsFixture::TearDown();
    }

    // Posts and pumps frames until the handler has run; records where it ran.
    std::optional<HttpResponse> send(const std::string& url, const std::string& body,
                                     const std::string& tag, HttpReplyLimit limit = {}) {
        // Stays empty if the handler has not run within the 20 seconds of pumping, so callers
        // assert has_value() before reading it. That wait is longer than the 0.5 and 15 second
        // timeouts set below, which lets the client report its own timeout first.
        std::optional<HttpResponse> got;
        HttpClient::instance().post(
            url, body, tag,
            [&](const HttpResponse& r) {
                got = r;
                handlerOnFrameThread_ = std::this_thread::get_id() == frameThread_;
                // The thread alone proves too little: a handler called straight from post() would
                // also run on this thread, but outside a frame.
                handlerInFrame_ = engine::Director::instance().isInFrame();
            },
            limit);
        pumpUntil([&] { return got.has_value(); }, 20);
        return got;
    }

    // Overwritten by each send(), so they describe the latest request only.
    bool handlerOnFrameThread_ = false, handlerInFrame_ = false;
};

TEST_F(HttpClientTest, PostsTheFormBodyWithOnlyTheContentTypeAndAnswersOnTheFrameThread) {
    LoopbackServer server(LoopbackServer::Mode::Answer, 200, "terima kasih");
    // Values are encoded one by one before joining, so the & and = between fields stay separators
    // while those inside a value are escaped: "a&b c" becomes a%26b+c. The empty mapel field still
    // keeps its name and equals sign.
    const std::string body = "username=" + HttpClient::formEncode("a&b c") +
                             "&mapel=&kelas=" + HttpClient::formEncode("5=lima") +
                             "&pertanyaan=" + HttpClient::formEncode("2+2?");
    auto response = send(server.url("/bimbelnurvelo/submit.php"), body, "Get test");
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->succeeded);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "terima kasih");
    EXPECT_EQ(response->tag, "Get test");
    EXPECT_TRUE(response->error.empty());
    EXPECT_TRUE(handlerOnFrameThread_);
    EXPECT_TRUE(handlerInFrame_);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const ReceivedRequest& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/bimbelnurvelo/submit.php");
    EXPECT_EQ(r.body, "username=a%26b+c&mapel=&kelas=5%3Dlima&pertanyaan=2%2B2%3F");
    EXPECT_EQ(r.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("content-length"), std::to_string(body.size()));
    // Compared as a complete set, so an extra header such as User-Agent or Accept fails the test,
    // while header order does not matter.
    std::set<std::string> names;
    for (const auto& h : r.headers) names.insert(h.first);
    EXPECT_EQ(names, (std::set<std::string>{"host", "content-type", "content-length"}));
}

TEST_F(HttpClientTest, EveryStatusIsAResponseWithItsBody) {
    LoopbackServer server;
    struct Case {
        int status;
        std::string body;
    };
    // Here succeeded means that an HTTP answer arrived, not that its status was good: 404 and 500
    // count as succeeded and keep their bodies.
    for (const Case& c : {Case{200, ""}, Case{404, "tidak ada"}, Case{500, "rusak"}}) {
        server.answerWith(c.status, c.body);
        auto response = send(server.url("/x"), "a=1", "status");
        ASSERT_TRUE(response.has_value()) << c.status;
        EXPECT_TRUE(response->succeeded) << c.status;
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->body, c.body);
    }
}

TEST_F(HttpClientTest, ARedirectIsTheAnswerAndIsNotFollowed) {
    LoopbackServer server, elsewhere;
    // Only the first target has a server that could record a followed redirect. For the ftp and
    // file targets the evidence is that the 302 and its own body come back unchanged.
    const std::string targets[] = {elsewhere.url("/lain"), "ftp://127.0.0.1/lain", "file:///etc/passwd"};
    for (const std::string& target : targets) {
        server.answerWith(302, "pindah", "Location: " + target + "\r\n");
        auto response = send(server.url("/kirim"), "a=1", "redirect");
        ASSERT_TRUE(response.has_value()) << target;
        EXPECT_TRUE(response->succeeded) << target;
        EXPECT_EQ(response->status, 302) << target;
        EXPECT_EQ(response->body, "pindah") << target;
    }
    // One request per target, so a repeated request to the first server would show here as well.
    EXPECT_EQ(server.requests().size(), std::size(targets));
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(HttpClientTest, TwoQuickPostsSendTwoIdenticalRequests) {
    LoopbackServer server;
    int answered = 0;
    std::set<std::string> tags;
    // Both posts are made before any frame is pumped, so neither handler's result can influence
    // the other. Equal url, body and tag must not make the client merge them.
    for (int i = 0; i < 2; ++i)
        HttpClient::instance().post(server.url("/kirim"), "jwb1=&jwb2=", "Get test",
                                    [&](const HttpResponse& r) {
                                        // Adds 1 only for a good answer. A failed one leaves the
                                        // count short, and the pump below gives up after 20
                                        // seconds.
                                        answered += r.succeeded && r.status == 200;
                                        tags.insert(r.tag);
                                    });
    ASSERT_TRUE(pumpUntil([&] { return answered == 2; }, 20));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, requests[1].body);
    EXPECT_EQ(requests[0].path, requests[1].path);
    EXPECT_EQ(tags, std::set<std::string>{"Get test"});
    EXPECT_EQ(HttpClient::instance().pendingRequests(), 0u);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersHitsTheTimeout) {
    LoopbackServer server(LoopbackServer::Mode::Silent);
    // Far below the 20 seconds send() pumps for, so the failure comes from the client and not from
    // an empty optional.
    HttpClient::instance().setTimeout(0.5);
    auto response = send(server.url("/diam"), "a=1", "slow");
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->status, 0);
    EXPECT_NE(response->error.find("timed out"), std::string::npos) << response->error;
    EXPECT_EQ(server.requests().size(), 1u);  // it was sent, just never answered
    EXPECT_TRUE(handlerOnFrameThread_);
}

// Looks for a substring in the lines logged since the last Log::clear(). The tests clear the log
// before each request so that an earlier case cannot satisfy a later check.
bool logged(const std::string& part) {
    for (const std::string& line : engine::Log::lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(HttpClientTest, AReplyLongerThanItsLimitIsCutOffAndFails) {
    LoopbackServer fixed;
    struct Case {
        size_t limit, bodySize;
        bool kept;
    };
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and 1001 fail. Zero is a real limit,
    // not a way of saying unlimited, so an empty body passes and a single byte fails. The last
    // case is large but stays under the default of 1048576.
    for (const Case& c : {Case{1000, 1000, true}, Case{1000, 1001, false}, Case{0, 0, true},
                          Case{0, 1, false}, Case{HttpReplyLimit::kDefaultBytes, 300000, true}}) {
        fixed.answerWith(200, std::string(c.bodySize, 'a'));
        engine::Log::clear();
        auto response = send(fixed.url("/x"), "a=1", "limit", HttpReplyLimit{c.limit});
        ASSERT_TRUE(response.has_value()) << c.limit << " " << c.bodySize;
        EXPECT_EQ(response->succeeded, c.kept) << c.limit << " " << c.bodySize;
        // A cut reply hands over no partial body: with 1001 bytes against 1000, the size is 0 and
        // not 1000.
        EXPECT_EQ(response->body.size(), c.kept ? c.bodySize : 0) << c.limit << " " << c.bodySize;
        EXPECT_EQ(logged("cut off"), !c.kept) << c.limit << " " << c.bodySize;
    }

    // An answer that never ends stops at the default megabyte, long before the time limit.
    LoopbackServer endless(LoopbackServer::Mode::Endless);
    // Shorter than the pumping in send(), so even if the limit did not trigger, a response would
    // come back, with an error other than the one checked below.
    HttpClient::instance().setTimeout(15);
    engine::Log::clear();
    auto response = send(endless.url("/tanpa-akhir"), "a=1", "endless");
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(response->body.empty());
    EXPECT_NE(response->error.find("longer than 1048576 bytes"), std::string::npos)
        << response->error;
    EXPECT_TRUE(logged("endless")) << "the cut is logged with the request's tag";
    // At least, not exactly: the server counts what it handed to its socket, which can be more
    // than the client had read when it hung up.
    EXPECT_GE(endless.bytesStreamed(), HttpReplyLimit::kDefaultBytes);
}

TEST_F(HttpClientTest, AStatusOnlyRequestGetsTheStatusAndLeavesTheBodyUnread) {
    LoopbackServer fixed, endless(LoopbackServer::Mode::Endless);
    HttpClient::instance().setTimeout(15);
    struct Case {
        const char* what;
        std::string url;
        int status;
        std::string body;
    };
    // The body is what the fixed server is told to send, not what the client should report; that
    // is expected to be empty each time. The endless server ignores these settings and succeeds
    // only if the client stops waiting once it has the status.
    const Case cases[] = {
        {"a short answer", fixed.url("/kirim"), 200, "terima kasih"},
        {"an error status", fixed.url("/kirim"), 404, "tidak ada"},
        {"an empty answer", fixed.url("/kirim"), 200, ""},
        {"an answer that never ends", endless.url("/kirim"), 200, ""},
    };
    for (const Case& c : cases) {
        fixed.answerWith(c.status, c.body);
        engine::Log::clear();
        HttpReplyLimit statusOnly;
        statusOnly.statusOnly = true;
        auto response = send(c.url, "a=1", "status", statusOnly);
        ASSERT_TRUE(response.has_value()) << c.what;
        EXPECT_TRUE(response->succeeded) << c.what << ": " << response->error;
        EXPECT_EQ(response->status, c.status) << c.what;
        EXPECT_TRUE(response->body.empty()) << c.what;
        EXPECT_TRUE(response->error.empty()) << c.what;
        // Dropping the connection with the body unread must not be logged as a failed request.
        EXPECT_FALSE(logged("no response")) << c.what;
    }
}

TEST_F(HttpClientTest, NoResponseFromARefusedPortOrABadUrl) {
    struct Case {
        std::string url;
    };
    // A connection that is refused, a url with nothing in it, and a scheme that is not HTTP. Each
    // must still reach the handler on the frame thread, with status 0 and an error text.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/submit.php"},
        {""},
        {"ftp://127.0.0.1/submit.php"},
    };
    for (const Case& c : cases) {
        auto response = send(c.url, "a=1", "refused");
        ASSERT_TRUE(response.has_value()) << c.url;
        EXPECT_FALSE(response->succeeded) << c.url;
        EXPECT_EQ(response->status, 0) << c.url;
        EXPECT_FALSE(response->error.empty()) << c.url;
        EXPECT_EQ(response->tag, "refused");
        EXPECT_TRUE(handlerOnFrameThread_) << c.url;
    }
}

// The HTTPS server script beside this file, run by python3 with a self-signed certificate.
class TlsServer {
public:
    // Starts the script with the log path as its argument and waits for the port on its standard
    // output. If a pipe or the process cannot be made, or the output ends without a line, port()
    // stays 0 and the test skips itself.
    explicit TlsServer(const std::string& requestLog) {
        const std::string script =
            (std::filesystem::path(__FILE__).parent_path() / "https_server.py").string();
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child gets one pipe as standard input and the other as standard output. It closes
        // the test's ends, since a child holding the write end of its own input would never see
        // that input end.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string python = "python3";
        char* argv[] = {python.data(), const_cast<char*>(script.c_str()),
                        const_cast<char*>(requestLog.c_str()), nullptr};
        // Returns an error number on failure. The -1 then keeps the read loop and the destructor
        // from touching a process that does not exist.
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, ::environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The test's copies of the child's ends must go before the loop below: with out[1] still
        // open here, read() would never report the end of output if the script exited without
        // printing a port.
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        // The first line is the port.
        std::string line;
        // Read byte by byte up to the newline or the end of output, so "4443\n" gives 4443.
        char c;
        while (pid_ > 0 && read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        close(out[0]);
        port_ = line.empty() ? 0 : std::atoi(line.c_str());
    }
    ~TlsServer() {
        if (stdin_ >= 0) close(stdin_);
        // The check matters because kill() with -1 would signal every process the user may signal.
        // Waiting afterwards reaps the child, so none is left behind as a zombie.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

TEST_F(HttpClientTest, AnUntrustedCertificateGivesNoResponse) {
    const std::string requestLog = harness_->dataDir() + "tls-requests.txt";
    TlsServer server(requestLog);
    // Port 0 means the script did not get as far as printing one, which says nothing about the
    // client.
    if (server.port() == 0)
        GTEST_SKIP() << "python3 or openssl is not available to run the HTTPS server";
    auto response =
        send("https://127.0.0.1:" + std::to_string(server.port()) + "/submit.php", "a=1", "tls");
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->status, 0);
    // The error must name the certificate, so a refused connection or a timeout cannot pass for
    // the expected failure.
    EXPECT_NE(response->error.find("certificate"), std::string::npos) << response->error;
    // The handshake failed, so the server never saw the request.
    EXPECT_FALSE(std::filesystem::exists(requestLog));
}

// Needs no fixture, as formEncode() is called without a client or a running engine.
TEST(HttpFormEncode, EncodesValuesAsAnHtmlForm) {
    struct Case {
        std::string in, out;
    };
    // Form rules differ from plain percent encoding: a space becomes +, so a real + must become
    // %2B, and ~ is escaped while * is not. Hex digits are upper case.
    const Case cases[] = {
        {"", ""},
        {"Abc019", "Abc019"},
        {"-._*", "-._*"},
        {"a b", "a+b"},
        {"a&b=c", "a%26b%3Dc"},
        {"1+1", "1%2B1"},
        {"~%/?\n", "%7E%25%2F%3F%0A"},
        {"\xC3\xA9", "%C3%A9"},  // é in UTF-8: each byte on its own
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::formEncode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace effects_test
