// The page's transport: the browser's fetch, which answers on the frame thread itself. The
// browser follows redirects on its own and adds the headers it must (Origin among them); a
// server on another origin has to allow the page's origin in its reply, or the browser keeps
// the answer from the page and the request fails.
#include <emscripten/fetch.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"

namespace engine {

struct HttpClient::Request {
    std::string url, body;
    HttpResponse response;
    Handler handler;
    HttpReplyLimit limit;
};

namespace {

const char* const kHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};

}  // namespace

HttpClient::HttpClient() = default;

// Requests still open are dropped without an answer: the page is going.
HttpClient::~HttpClient() = default;

void HttpClient::post(const std::string& url, const std::string& body, const std::string& tag,
                      Handler handler, HttpReplyLimit limit) {
    if (!hasHttpScheme(url)) {
        logWarning("http: cannot send %s to \"%s\"", tag.c_str(), url.c_str());
        HttpResponse failed;
        failed.tag = tag;
        failed.error = "not an http or https URL";
        deliver(std::move(handler), std::move(failed));
        return;
    }
    auto* r = new Request{url, body, {}, std::move(handler), limit};
    r->response.tag = tag;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = kHeaders;
    attr.requestData = r->body.data();
    attr.requestDataSize = r->body.size();
    attr.userData = r;
    {
        std::lock_guard lock(mutex_);
        attr.timeoutMSecs = static_cast<unsigned long>(std::lround(timeout_ * 1000.0));
        ++pending_;
    }
    // Success and failure alike: the browser calls onerror for a status outside 2xx too.
    attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
        std::unique_ptr<Request> request(static_cast<Request*>(fetch->userData));
        HttpResponse& response = request->response;
        const bool cutOff = !request->limit.statusOnly && fetch->numBytes > request->limit.bytes;
        if (fetch->status > 0 && !cutOff) {
            response.succeeded = true;
            response.status = fetch->status;
            if (!request->limit.statusOnly) response.body.assign(fetch->data, fetch->numBytes);
        } else {
            if (fetch->status > 0) {
                char why[80];
                std::snprintf(why, sizeof why, "the reply is longer than %zu bytes; cut off there",
                              request->limit.bytes);
                response.error = why;
            } else {
                // The browser does not say why: no network, a refused connection, a timeout
                // or a reply the server did not allow this page to read look the same.
                response.error = "the browser got no answer it may read (offline, refused, timed out or not allowed "
                                 "across origins)";
            }
            log("http: %s to %s got no response: %s", response.tag.c_str(), request->url.c_str(),
                response.error.c_str());
        }
        emscripten_fetch_close(fetch);
        HttpClient& client = HttpClient::instance();
        {
            std::lock_guard lock(client.mutex_);
            --client.pending_;
        }
        deliver(std::move(request->handler), std::move(response));
    };
    emscripten_fetch(&attr, url.c_str());
}

}  // namespace engine
