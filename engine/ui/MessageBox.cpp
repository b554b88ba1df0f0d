/*
 * Records each message, logs it, then hands it to the presenter if one is set; this state sits in
 * function-local statics, built on first use.
 */
#include "engine/ui/MessageBox.h"

#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::mutex& recordMutex() {
    static std::mutex m;
    return m;
}

std::vector<MessageBox::Shown>& record() {
    static std::vector<MessageBox::Shown> r;
    return r;
}

MessageBox::Presenter& presenter() {
    static MessageBox::Presenter p;
    return p;
}

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    {
        // Released before the presenter runs, so a presenter may call shown() without deadlocking
        // on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(recordMutex());
        record().push_back({title, text});
    }
    log("message box: %s: %s", title.c_str(), text.c_str());
    if (presenter()) presenter()(title, text);
}

void MessageBox::setPresenter(Presenter p) { presenter() = std::move(p); }

std::vector<MessageBox::Shown> MessageBox::shown() {
    std::lock_guard<std::mutex> lock(recordMutex());
    // Copied while the lock is held; later messages leave the caller's list unchanged.
    return record();
}

void MessageBox::clearRecord() {
    std::lock_guard<std::mutex> lock(recordMutex());
    record().clear();
}

}  // namespace engine
