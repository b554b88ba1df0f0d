/*
 * Records and logs a message before deciding whether a dialog can be shown, so the record also
 * holds messages that never reached the screen. One mutex guards the record for writing, reading
 * and clearing.
 */
#include "engine/ui/MessageBox.h"

#include <SDL.h>

#include <mutex>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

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

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    {
        // The lock ends with this block; held over the dialog, it would block other threads until
        // the player answers.
        std::lock_guard<std::mutex> lock(recordMutex());
        record().push_back({title, text});
    }
    log("message box: %s: %s", title.c_str(), text.c_str());
    auto& director = Director::instance();
    if (!director.isInitialized() || director.isHeadless()) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), director.sdlWindow()) != 0)
        logWarning("message box could not be shown: %s", SDL_GetError());
}

std::vector<MessageBox::Shown> MessageBox::shown() {
    // The copy for the caller is made while the lock is held.
    std::lock_guard<std::mutex> lock(recordMutex());
    return record();
}

void MessageBox::clearRecord() {
    std::lock_guard<std::mutex> lock(recordMutex());
    record().clear();
}

}  // namespace engine
