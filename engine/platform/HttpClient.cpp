/*
 * Guards the settings and the open-request count with one mutex, because the frame thread sets and
 * reads them while the network thread lowers the count. A response takes one way out: deliver()
 * packs it with its handler into a task for the frame loop. The URL check and the form encoder
 * keep no state.
 */
#include "engine/platform/HttpClient.h"

#include <cctype>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/MainThreadQueue.h"

// What every transport shares: the time limits, the count of open requests, delivery on the
// frame thread and form encoding. The transport itself (HttpTransport.cpp) is curl on the
// desktop and the browser's fetch in a page.
namespace engine {

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

bool HttpClient::hasHttpScheme(const std::string& url) {
    auto starts = [&](const char* prefix) {
        const size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

void HttpClient::setTimeout(double seconds) {
    std::lock_guard lock(mutex_);
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(seconds > 0)) {
        logWarning("http: timeout %f is not positive; keeping %f s", seconds, timeout_);
        return;
    }
    timeout_ = seconds;
}

void HttpClient::setConnectTimeout(double seconds) {
    std::lock_guard lock(mutex_);
    if (!(seconds > 0)) {
        logWarning("http: connect timeout %f is not positive; keeping %f s", seconds, connectTimeout_);
        return;
    }
    connectTimeout_ = seconds;
}

double HttpClient::connectTimeout() const {
    std::lock_guard lock(mutex_);
    return connectTimeout_;
}

double HttpClient::timeout() const {
    std::lock_guard lock(mutex_);
    return timeout_;
}

size_t HttpClient::pendingRequests() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void HttpClient::deliver(Handler handler, HttpResponse response) {
    if (!handler) return;
    MainThreadQueue::instance().post(
        [handler = std::move(handler), response = std::move(response)] { handler(response); });
}

std::string HttpClient::formEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Worst case, every byte escaped, so the loop never reallocates.
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '*') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            // Works on bytes, not characters: "é" in UTF-8 is C3 A9 and becomes "%C3%A9".
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

}  // namespace engine
