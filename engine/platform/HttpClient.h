#pragma once
// Asynchronous HTTP POST: over libcurl on the desktop, where requests run on one network
// thread of their own (several at once through curl's multi interface), and through the
// browser's fetch in a page. Every response is handed to the frame thread through the
// MainThreadQueue, so the handler may touch the scene.
//
// The request carries the body as given with the content type
// application/x-www-form-urlencoded and no other header of ours (curl adds the Host and
// Content-Length lines HTTP needs). TLS certificates and host names are verified. Redirects
// are delivered as responses, never followed. A request gives up after its connect time limit
// (10 s) or its whole-request limit (30 s), so no answer is awaited for ever. A reply is kept
// up to a limit set per request (1 MB unless told otherwise), so an endless one cannot fill
// the memory: a longer reply is cut off there, logged and delivered as failed.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

struct HttpResponse {
    std::string tag;         // as given to post()
    bool succeeded = false;  // a response arrived (whatever its status)
    long status = 0;         // the HTTP status code; 0 without a response
    std::string body;
    std::string error;  // why no response arrived; empty when one did
};

// How much of its reply a request keeps.
struct HttpReplyLimit {
    static constexpr size_t kDefaultBytes = 1024 * 1024;
    // The most of the body kept; a reply with a longer body is cut off there and fails.
    size_t bytes = kDefaultBytes;
    // Only the status is wanted: the reply ends once it is known, its body is never read and
    // the response comes with an empty body.
    bool statusOnly = false;
};

class HttpClient {
public:
    using Handler = std::function<void(const HttpResponse&)>;

    static HttpClient& instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends `body` to `url` and later calls `handler` on the frame thread. An empty or
    // non-http(s) URL fails at once (the handler still runs, on the next frame).
    void post(const std::string& url, const std::string& body, const std::string& tag,
              Handler handler, HttpReplyLimit limit = {});

    // Whole-request time limit (connecting included) for requests started afterwards.
    void setTimeout(double seconds);
    double timeout() const;
    // Time limit for connecting (capped by the whole-request limit).
    void setConnectTimeout(double seconds);
    double connectTimeout() const;

    // Requests sent and not yet answered (their handlers may still be queued afterwards).
    size_t pendingRequests() const;

    // One form value percent-encoded as an HTML form sends it: letters, digits and "-._*"
    // stay, a space becomes '+', every other byte becomes %XX (upper-case hex).
    static std::string formEncode(std::string_view value);

private:
    HttpClient();
    struct Request;
    void run();
    void start(std::unique_ptr<Request> request);
    void finish(void* easy, int curlCode);
    static void deliver(Handler handler, HttpResponse response);
    static bool hasHttpScheme(const std::string& url);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Request>> queued_;  // waiting for the network thread
    size_t pending_ = 0;
    double timeout_ = 30.0;
    double connectTimeout_ = 10.0;
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM*, used by the network thread (and wakeup from any)
    std::vector<std::unique_ptr<Request>> running_;  // network thread only
    std::thread thread_;
};

}  // namespace engine
