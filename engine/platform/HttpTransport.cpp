// The desktop's transport: curl's multi interface on one network thread of its own.
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"

namespace engine {

struct HttpClient::Request {
    std::string url, body;
    HttpResponse response;
    Handler handler;
    HttpReplyLimit limit;
    bool cutOff = false;        // the body passed the limit
    bool statusReached = false;  // a status-only request stopped at the first body byte
    long timeoutMs = 30000;
    long connectTimeoutMs = 10000;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};

    ~Request() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // curl's body callback. Taking fewer bytes than given ends the transfer.
    static size_t collect(char* data, size_t size, size_t count, void* user) {
        Request& r = *static_cast<Request*>(user);
        const size_t n = size * count;
        if (r.limit.statusOnly) {
            r.statusReached = true;
            return 0;
        }
        if (n > r.limit.bytes - r.response.body.size()) {
            r.cutOff = true;
            return 0;
        }
        r.response.body.append(data, n);
        return n;
    }
};

namespace {

// The user's no_proxy list with the loopback names added.
const std::string& noProxy() {
    static const std::string list = [] {
        std::string out = "localhost,127.0.0.1,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"})
            if (const char* v = std::getenv(name); v && *v) return std::string(v) + "," + out;
        return out;
    }();
    return list;
}

}  // namespace

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    if (!multi_) logWarning("http: curl could not start");
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (thread_.joinable()) thread_.join();
    // Requests still open are dropped without an answer: the process is ending.
    for (auto& r : running_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), r->easy);
    running_.clear();
    queued_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

void HttpClient::post(const std::string& url, const std::string& body, const std::string& tag,
                      Handler handler, HttpReplyLimit limit) {
    if (!hasHttpScheme(url) || !multi_) {
        logWarning("http: cannot send %s to \"%s\"", tag.c_str(), url.c_str());
        HttpResponse failed;
        failed.tag = tag;
        failed.error = multi_ ? "not an http or https URL" : "curl is not available";
        deliver(std::move(handler), std::move(failed));
        return;
    }
    auto request = std::make_unique<Request>();
    request->url = url;
    request->body = body;
    request->response.tag = tag;
    request->handler = std::move(handler);
    request->limit = limit;
    {
        std::lock_guard lock(mutex_);
        request->timeoutMs = static_cast<long>(std::lround(timeout_ * 1000.0));
        request->connectTimeoutMs = static_cast<long>(std::lround(std::min(connectTimeout_, timeout_) * 1000.0));
        queued_.push_back(std::move(request));
        ++pending_;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::start(std::unique_ptr<Request> r) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        r->response.error = "curl could not make a request";
        {
            std::lock_guard lock(mutex_);
            --pending_;
        }
        deliver(std::move(r->handler), std::move(r->response));
        return;
    }
    r->easy = easy;
    // Only the content type is ours; the empty "Expect:" and "Accept:" lines stop curl from
    // adding those headers itself.
    r->headers = curl_slist_append(r->headers, "Content-Type: application/x-www-form-urlencoded");
    r->headers = curl_slist_append(r->headers, "Expect:");
    r->headers = curl_slist_append(r->headers, "Accept:");
    curl_easy_setopt(easy, CURLOPT_URL, r->url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, r->headers);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r->timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r->connectTimeoutMs);
    // A redirect is an answer like any other: never followed, so a post cannot be sent on to
    // another host or scheme; and curl speaks nothing but HTTP and HTTPS here.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Request::collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
    // Loopback never goes through a proxy; other exceptions the user set still hold.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy().c_str());
    // Certificate and host-name checks stay at curl's defaults: on.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    running_.push_back(std::move(r));
}

void HttpClient::finish(void* easyHandle, int curlCode) {
    CURL* easy = static_cast<CURL*>(easyHandle);
    auto it = std::find_if(running_.begin(), running_.end(),
                           [&](const auto& r) { return r->easy == easy; });
    if (it == running_.end()) return;
    std::unique_ptr<Request> r = std::move(*it);
    running_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);

    HttpResponse& response = r->response;
    const auto code = static_cast<CURLcode>(curlCode);
    // A status-only request ends its own transfer at the body; that is its answer.
    const bool stoppedByUs = code == CURLE_WRITE_ERROR && r->statusReached;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if ((code == CURLE_OK || stoppedByUs) && status > 0) {
        response.succeeded = true;
        response.status = status;
    } else {
        response.succeeded = false;
        response.status = 0;
        response.body.clear();
        if (r->cutOff) {
            char why[80];
            std::snprintf(why, sizeof why, "the reply is longer than %zu bytes; cut off there", r->limit.bytes);
            response.error = why;
        } else {
            response.error = r->error[0] ? r->error : curl_easy_strerror(code);
        }
        log("http: %s to %s got no response: %s", response.tag.c_str(), r->url.c_str(),
            response.error.c_str());
    }
    {
        std::lock_guard lock(mutex_);
        --pending_;
    }
    deliver(std::move(r->handler), std::move(response));
}

void HttpClient::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<std::unique_ptr<Request>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            fresh.swap(queued_);
        }
        for (auto& r : fresh) start(std::move(r));

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);

        // Sleeps until a socket is ready, a timer is due or post() wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace engine
